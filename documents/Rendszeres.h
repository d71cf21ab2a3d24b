#pragma once
// Recurring items ("Rendszeres tételek"): the list with its filters, search
// and total, the edit dialog of one row, and the invoice run of a period
// (one document per customer or per row, one transaction per document).

#include <QDialog>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableView;
class TListDataset;
class QDoubleSpinBox;
class QSpinBox;

class Tfrm_Rendszeres : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Rendszeres(QWidget* parent = nullptr);

    QTableView* grid() const { return grid_; }
    QAction* action(const QString& name) const;

    // Base filters: none, one period ("yyyymm"), one item.
    void szures(const QString& cond, const QVariantList& values, const QString& action);
    void keres(const QString& text);
    void uj();
    void szerkeszt();
    void torol();
    // "Generál": period, mode, document kind and confirmation asked first.
    void general();
    // The run itself: every customer (or row, with perRow) due in the
    // period gets its document; the number of documents made.
    int generalIdoszak(const QString& period, bool perRow, const QString& kind);

private:
    void reopen();
    void updateTotal();
    TListDataset* list_;
    QTableView* grid_;
    QLineEdit* search_;
    QLabel* count_;
    QLabel* total_;
    QProgressBar* progress_;
    QString baseCond_ = QStringLiteral("(rendszeres > 0)");
    QVariantList baseValues_;
};

class Tfrm_Rendszeres_Szerkeszt : public QDialog {
    Q_OBJECT
public:
    Tfrm_Rendszeres_Szerkeszt(int id, const QString& cikkszam, int ugyfel, const QString& netto,
                              QWidget* parent = nullptr);
    QLineEdit* mezo(const QString& column) const;
    // "OK": stores the row; its key.
    int ment();
    // The stored row's key (-1 for a new row not yet stored).
    int kulcs() const { return id_; }

private:
    int id_;
    int ugyfel_;
    QString cikkszam_;
    int sor_ = 1;
    QLabel* cikkNev_;
    QLabel* ugyfelNev_;
};

void rendszeresAblak();
// The key of the saved row, -1 when cancelled.
int rendszeresSzerkeszt(int id, const QString& cikkszam, int ugyfel, const QString& netto);
