#pragma once
// The packaging and EPR fee reports of a period: per material, per item and
// material, and per document, item and material; and the dialog that chooses
// one of them.

#include "reports/engine/DataSource.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QDateEdit;
class QRadioButton;
class QButtonGroup;

// The rows of the reports, with the totals the report prints beside them:
// "mindossz" the grand total on every row, "cikkossz" the item's total
// (within the document for the per-document report) and "bizossz" the
// document's total, all exact sums of ossztermdij.
rpt::Table csomagolasSorok(bool epr, bool purchases, const QDate& from, const QDate& to);
rpt::Table csomagolasCikkSorok(bool epr, bool purchases, const QString& item, const QDate& from,
                               const QDate& to);
rpt::Table csomagolasBizSorok(bool epr, bool purchases, const QString& item, const QDate& from,
                              const QDate& to, int document);

// Each shows the print-type choice and prints, previews or exports its rows.
void csomagolasNyomtat(bool epr, bool purchases, const QDate& from, const QDate& to);
void csomagolasCikkNyomtat(bool epr, bool purchases, const QString& item, const QDate& from,
                           const QDate& to);
void csomagolasBizNyomtat(bool epr, bool purchases, const QString& item, const QDate& from,
                          const QDate& to, int document);

class Tfrm_CikkCsomNyom : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_CikkCsomNyom(QWidget* parent = nullptr);
    // The period buttons, Today being the day they count from.
    enum class Period { Today, Week, Month, LastMonth, Year };
    void setPeriod(Period p, const QDate& today);
    // Runs the chosen report; the dialog stays open.
    void run();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    QRadioButton* epr_;
    QRadioButton* purchases_;
    QButtonGroup* kinds_;
    QDateEdit* from_;
    QDateEdit* to_;
};

void cikkCsomNyomAblak(QWidget* parent = nullptr);
