#pragma once
// What the list windows of the reports share: a search box above a grid over
// a keyset list and a status bar with the list's count. The grid sorts by a
// clicked column title; the arrow and page keys in the search box move to
// the grid and act there; a letter typed on the grid starts a search; Enter
// or a double click on a row does the window's row command; the status bar
// follows the count.

#include <QDialog>
#include <QString>

#include <functional>

class QAction;
class QBoxLayout;
class QToolBar;
class QLineEdit;
class QStatusBar;
class QTableView;
class TListDataset;

class TListaAblak : public QDialog {
    Q_OBJECT
public:
    TListDataset* list() const { return list_; }
    QTableView* grid() const { return grid_; }
    QString sortField() const { return sortField_; }
    // Orders the list by Field (a column title clicked).
    virtual void sortBy(const QString& field) = 0;

protected:
    explicit TListaAblak(QWidget* parent) : QDialog(parent) {}
    // The search box, the grid and the status bar, each made once by the
    // window where its layout wants it.
    QLineEdit* makeSearchBox(const QString& objectName);
    // The search box "edKeres" under its caption, both added to Layout.
    QLineEdit* makeLabelledSearchBox(QBoxLayout* layout, const QString& caption);
    QTableView* makeGrid(const QString& objectName);
    QStatusBar* makeStatusBar();
    // A command of the tool bar Bar: action Name with Text, its Key (empty
    // for none) working anywhere in the window, running Run.
    QAction* addToolCommand(QToolBar* bar, const char* name, const QString& text,
                            const QString& key, std::function<void()> run);
    // Shows List in the grid and ties the grid's clicks and current row and
    // the status bar to it.
    void bindList(TListDataset* list);
    void updateStatus();
    // Orders the list by Field, marks its column and makes it the column the
    // search box locates in (the list is read again by the caller).
    void orderBy(const QString& field);
    // Reads the list again, keeping its current row (the first when it had
    // none), and shows the count.
    void refreshKeepingRow();
    // Opens the list again on the row of its current key (the first row when
    // that is gone), and shows the count.
    void reopenOnCurrentKey();
    // Makes the first row whose search column starts with Text current.
    void locateTyped(const QString& text);
    // A text typed into the search box (or started on the grid).
    virtual void search(const QString& text) = 0;
    // Enter or a double click on a row; nothing by default.
    virtual void rowCommand() {}
    bool eventFilter(QObject* o, QEvent* e) override;
    // The grid's columns are fitted to its width (less what the list
    // reserves) whenever the window is resized.
    void fitColumnsOnResize() { fitColumns_ = true; }
    // Shown, the window takes the font size and the place it was left at;
    // closed, it keeps its place.
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    void resizeEvent(QResizeEvent* e) override;

    TListDataset* list_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* search_ = nullptr;
    QStatusBar* status_ = nullptr;
    QString sortField_;

private:
    bool fitColumns_ = false;
};
