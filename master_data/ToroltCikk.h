#pragma once
// The window of deleted items and customers: lists them on two tabs,
// restores them, or deletes for good what no document uses.

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class TListDataset;
class QStatusBar;
class QTabWidget;
class QTableView;

class Tfrm_ToroltCikk : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_ToroltCikk(QWidget* parent = nullptr);
    ~Tfrm_ToroltCikk() override;

    // Opens both lists.
    void open();
    // "Helyreállít" (F3, double click) and "Töröl" (Ctrl+Del) on the
    // selected row of the active tab.
    void helyreallit();
    void Torol();
    // The search box: locates its text in the active list's sort column.
    void keres(const QString& text);
    // A title click: that column becomes the tab's sort column.
    void rendez(int tab, int column);

    QString statusText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Lista {
        QTableView* grid = nullptr;
        // The list's pages around the rows shown.
        TListDataset* model = nullptr;
        QString sortField;
        QList<int> percents;
    };
    void reopen(Lista& l, const QString& keepKey);
    void fitColumns();
    void updateStatus(const Lista& l);
    QString currentKey(const Lista& l) const;
    Lista& active();

    QTabWidget* tabs_ = nullptr;
    QLineEdit* edKeres_ = nullptr;
    QStatusBar* status_ = nullptr;
    Lista cikk_;
    Lista ugyfel_;
};

void toroltCikkAblak(QWidget* parent = nullptr);
