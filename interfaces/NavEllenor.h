#pragma once
// The window "Nav ellenőrzés": invoices of a period or of a range of invoice
// numbers (optionally of one payment type) listed, exported as delimited
// text, and written as the tax-audit invoice XML.

#include "foundation/db/SqlBuilder.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class TListDataset;
class THaladas;

class Tfrm_NavEllenor : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_NavEllenor(QWidget* parent = nullptr);

    void NavDatumLegyujt(const QDate& from, const QDate& to);
    void NavSzamLegyujt(int first, int last);
    // "Legyűjtés", "Excelbe...", "XML export", the payment-type button.
    void Legyujtes();
    void Excelbe();
    void xmlExport();
    void fiztipValaszt();

    TListDataset* list() const { return list_; }

    QRadioButton* rbDatum = nullptr;
    QRadioButton* rbSzam = nullptr;
    QDateEdit* dtTol = nullptr;
    QDateEdit* dtIg = nullptr;
    QCheckBox* cbTelj = nullptr;
    QLineEdit* edKezdo = nullptr;
    QLineEdit* edUtolso = nullptr;
    QCheckBox* cbFiztip = nullptr;
    QLineEdit* edFiztip = nullptr;
    QTableView* grid = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* bStop = nullptr;
    QLabel* lblValasztas = nullptr;
    QLabel* lblSzamla = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void openList(const SqlCond& condition);
    SqlCond paymentFilter() const;
    // The keys between the first and the last of the selection, bound.
    SqlCond keyRange() const;

    TListDataset* list_ = nullptr;
    int firstKey_ = 0;
    int lastKey_ = 0;
    // The period of a collection by date; null by number.
    QDate periodFrom_;
    QDate periodTo_;
    int fiztip_ = -1;
    THaladas* haladas_ = nullptr;
    bool running_ = false;
};

// Opens the window modally: by date with the period, otherwise with the
// first and last running invoice number.
void navEllenorAblak(int first, int last, bool byDate, const QDate& from, const QDate& to,
                     QWidget* parent = nullptr);
