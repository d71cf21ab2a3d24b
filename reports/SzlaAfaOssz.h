#pragma once
// The VAT summary window ("Áfa összesítés"): per invoice of a period its net
// and gross amounts split by VAT code, with the columns of the codes that
// carry amounts, filtered by currency and payment type, and its print.

#include "reports/ListaAblak.h"

#include <QDate>
#include <QDialog>
#include <QList>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStatusBar;
class QTableView;
class QWidget;
class TListDataset;

// One VAT column of the grid: its field (n1..n25, b1..b25) and its title.
struct TAfaOszlop {
    QString field;
    QString title;
};

class Tfrm_SzlaAfaOssz : public TListaAblak {
    Q_OBJECT
public:
    Tfrm_SzlaAfaOssz(const QDate& from, const QDate& to, QWidget* parent = nullptr);
    ~Tfrm_SzlaAfaOssz() override;

    // Reads the VAT columns of the period and the list's first page again.
    void refresh();

    const QList<TAfaOszlop>& vatColumns() const { return vatColumns_; }
    QString periodCaption() const;
    void sortBy(const QString& field) override;
    // Rows of documents whose lines use VAT codes above 25 (they have no
    // column); shown as a warning under the list.

    void setPeriod(const QDate& from, const QDate& to);

    // The print of the window's rows and columns.
    void print();

protected:
    void search(const QString& text) override;

private:
    void build();
    void copyValue();
    // The list's select and source for the columns shown and the order;
    // false (with the message shown) when the source cannot be built.
    bool applySource();

    QLabel* heading_ = nullptr;
    QLabel* warning_ = nullptr;
    QWidget* settings_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QRadioButton* byIssue_ = nullptr;
    QRadioButton* byFulfilment_ = nullptr;
    QComboBox* vat_ = nullptr;
    QComboBox* fiztip_ = nullptr;
    QList<TAfaOszlop> vatColumns_;
    int leftOut_ = 0;
    // The period and filters the list was last read with.
    struct Shown {
        bool byFulfilment = false;
        QDate from, to;
        QString currency, payment;
    } shown_;
};

// Opens the window for the period, modally.
void szlaAfaOsszesit(const QDate& from, const QDate& to);

// The print of the open window: its rows in its order, its VAT columns
// with their titles, grouped by customer or currency when sorted so.
void szlaAfaOsszNyomtat(const Tfrm_SzlaAfaOssz& window);
