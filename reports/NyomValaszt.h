#pragma once
// The print-type dialog (preview, print on a chosen printer, export of the
// report's rows) and the run of a list report around it, with the page
// furniture every list report carries.

#include "reports/engine/DataSource.h"
#include "reports/engine/Report.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QRadioButton;

class Tfrm_NyomValaszt : public QDialog {
    Q_OBJECT
public:
    // Printers: the installed printers in the system's order.
    Tfrm_NyomValaszt(const QStringList& printers, bool offerHtml, QWidget* parent = nullptr);

    // 0 preview, 1 print, 2 CSV export, 3 HTML export.
    int choice() const;
    void setChoice(int item);
    QString printerName() const;
    void setPrinterName(const QString& name);
    int itemCount() const;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void choiceChanged();
    QButtonGroup* group_;
    QLabel* printerLabel_;
    QComboBox* printers_;
};

// Shows the dialog; -1 when it was not closed with OK, else the chosen item.
// An empty PrinterName becomes the first printer's name on entry; on OK it
// receives the list's text as typed.
int nyomValasztAblak(QString& printerName, bool offerHtml);

// Page header (title, issuer's name, address and telephone) and page footer
// ("Pennar", print time, title, "oldal: ", web address, the report's name,
// which tells which report printed the page) of a list report; the header
// band keeps the given height for the column captions below them (from 16 mm).
void listReportFurniture(rpt::Report& report, const QString& title, const QString& name,
                         double headerHeight = 20);

// Runs a list report: the print-type choice on the list printer of the
// settings (Beall.PrnEgyeb, proposed only), then preview, print or export of
// Rows.
void runListReport(rpt::Report& report, const rpt::Table& rows);

// The output a list report's print-type choice ended in: the preview
// (Print false) or a job for the chosen printer. The print-type window's
// run shows what the print asks and why it failed, over no window, as the
// end of the list report's run.
void listReportOutput(rpt::Report& report, bool print, const QString& printer);

// The print-type choice of a list report (0 preview, 1 print, 2 export; -1
// cancelled) on the list printer of the settings, proposed only: Printer
// receives the chosen one.
int listReportChoice(QString& printer);

// The export of a list report's rows: the delimited-text export window over
// them, with no file name proposed.
void listReportExport(const rpt::Table& rows);
