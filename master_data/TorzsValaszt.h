#pragma once
// What the item and customer pickers share: the bold header, the command bar
// closed by "Elfogad" and the closing command, the search box with
// "Összes látszik", the list with its status line, and the keys of the
// search box and the list.

#include "foundation/db/ListDataset.h"

#include <QDialog>
#include <QKeySequence>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableView;

class TorzsValaszt : public QDialog {
    Q_OBJECT
public:
    // The search box's text changed.
    virtual void search(const QString& text) = 0;
    // Sorts by the field of a grid column.
    virtual void sortBy(const QString& field) = 0;
    // The accept checks; false (with the message) keeps the picker open.
    virtual bool elfogad() = 0;
    virtual void szerkeszt() = 0;
    // "Összes látszik" ticked or cleared: the search starts again, empty.
    void setOsszes(bool on);

    int currentRow() const;
    void setCurrentRow(int row);
    QString statusText() const;

    TListDataset* model() const { return model_; }
    QTableView* grid() const { return grid_; }

protected:
    // A command of the bar before "Elfogad".
    struct Command {
        const char* name;
        const char* caption;
        QKeySequence key;
        std::function<void()> run;
    };
    struct Look {
        QString header;
        QList<Command> commands;
        QString closeCaption;
        // The settings show the whole list without a search: no
        // "Összes látszik".
        bool allShown = false;
        QList<TListColumn> columns;
        int reserved = 0;
        // A sort by a column header selects the search text.
        bool selectSearchAfterSort = false;
        QSize size;
    };
    // The picker named FormName; the derived class makes the list model
    // (Model, owned by the window) and then builds the window with build().
    TorzsValaszt(const QString& formName, const QString& title, bool pickMode, QWidget* parent);
    void build(TListDataset* model, const Look& look);
    void resizeColumns();

    bool eventFilter(QObject* obj, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

    QString formName_;
    bool pickMode_; // Enter and a double click choose the row (else a double click edits it)
    TListDataset* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    QCheckBox* osszes_ = nullptr;
    QLabel* status_ = nullptr;
};
