#pragma once
// What every document print and list report shares: finding a printer by
// name, sending a laid-out report to the preview, a printer or a PDF file,
// the PDF folder, amount formats, caption translation and caption files,
// and the page furniture of the reports.

#include "foundation/load/PrintService.h"
#include "foundation/result/Result.h"
#include "foundation/text/MsgBox.h"
#include "reports/engine/Document.h"
#include "reports/engine/Report.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class Decimal;

namespace rpt {
class Table;
}
class QSqlQuery;

// ---- printers ---------------------------------------------------------------

// Names of the installed printers, in the system's order (none when the
// printing system does not answer in time).
QStringList installedPrinters();
// The installed printer whose name equals Name ignoring letter case; empty
// (the system's default printer) when Name is empty or not installed.
QString nyomtatoKeres(const QString& name);
QString nyomtatoKeres(const QString& name, const QStringList& installed);

// ---- PDF copies ---------------------------------------------------------------

// The PDF folder of the settings (Beall.PdfPath), created when missing.
// The failure says why when it is not set or cannot be made.
Result<QString> pdfMappa();
// "Nincs beállítva a PDF mappa..." — the message of a missing PDF folder.
QString pdfMappaHianyzik();

// Lays the report out and sends it: to the PDF file PdfFile (with pdf and
// printDirectly), to the printer (printDirectly), or to the preview. The
// failure says why the job did not reach its place: the preview's pages or
// the PDF file could not be made. A job for paper that no printer can take
// asks through Kerdez (the window's asker) with the reason whether the preview or a PDF copy in
// the PDF folder is wanted instead, and tells the copy made; it is a
// failure too, empty but for a copy that could not be written: nothing
// reached paper.
Result<void> reportOutput(rpt::Report& report, const MsgAsker& kerdez, bool printDirectly, bool pdf,
                          const QString& printerName, const QString& pdfFile = QString());
// Tells Kerdez the failure of a print that more prints follow, as an error
// box ("Hiba") with its text; nothing for a success or an empty text.
void tellFailure(const Result<void>& printed, const MsgAsker& kerdez);

// ---- texts --------------------------------------------------------------------

// With a pattern of the settings; Fallback when the setting is empty.
// formatFt and formatDb: the settings' money and quantity formats, with
// sensible defaults. Every value is the exact decimal read from the database.
QString formatWithPattern(const QString& pattern, const QString& fallback, const Decimal& value);
QString formatFt(const Decimal& value);
QString formatDb(const Decimal& value);
// A unit price: the money format, widened by the decimals the price has
// beyond it ("1 234,5" under a whole-forint format; 12.345678 is never
// printed rounded), so a price prints as it is stored and reported.
QString formatAr(const Decimal& value);

// Replaces the caption of every label whose tag is not 999 by its
// translation into language Lang (table nyelv). Lang 0 changes
// nothing and reads nothing.
void translateReport(rpt::Report& report, int lang);
// Translation of one text (Lang 0: the text).
QString translateText(const QString& text, int lang);
// While one lives, the translations above read the table nyelv once (the
// building of one report).
class TNyelvTabla;
class NyelvScope {
public:
    explicit NyelvScope(int lang);
    ~NyelvScope();
    NyelvScope(const NyelvScope&) = delete;
    NyelvScope& operator=(const NyelvScope&) = delete;

private:
    std::unique_ptr<TNyelvTabla> table_;
};

// Caption file of language Lang: DataDir/lang0<Lang>.ini, section "lang",
// keyed by label name; labels tagged 999 are skipped, a label without a key
// keeps its caption, an empty value gives an empty caption. Lang 0 opens
// nothing.
QString captionFilePath(int lang);
void loadCaptionFile(rpt::Report& report, int lang);

// Fixed texts of the page footers.
inline constexpr char kProductName[] = "Pennar";
inline constexpr char kCreditLine[] = "Pennar számlázó és készletkezelő program";
inline constexpr char kWebAddress[] = "www.pennar.hu";
inline constexpr char kRegulation[] = "Megfelel a 23/2014. (VI. 30.) NGM rendeletben előírtaknak";

// A value shown as it is (fields that the layout fills from data it read
// before, so that translation never touches them).
rpt::Element textElement(const QString& text, const QRectF& mm);

// A label of a page footer: 6-point Arial, kept out of translation.
rpt::Element& footerLabel(rpt::Band& f, const QString& name, const QString& text, const QRectF& mm,
                          Qt::Alignment align);
// The page number and count of a page footer ("oldal: 2/3").
rpt::Element& footerPageCount(rpt::Band& f, const QRectF& mm);
// What a page footer over 190 mm shows under its rule.
enum class FooterForm {
    // The product, the credit line and the time printed; the page count,
    // the regulation and the report's title; the web address under the
    // product and the report's name at the right. Seven labels.
    Document,
    // The product and the time printed; the page count and the web address
    // in the middle of the second row, the report's name at its right (the
    // warranty card). Four labels.
    Short,
};
// The page footer of a print over 190 mm in Form; Names are its labels'
// names in the order Form lists them. ReportName (the report's own name,
// "qrSzla") tells which report printed the page.
void documentFooter(rpt::Report& r, const QStringList& names, const QString& reportName,
                    FooterForm form = FooterForm::Document);

// ---- data ---------------------------------------------------------------------

// Runs SQL and reads every row; a server error is thrown as SqlError.
std::shared_ptr<rpt::Table> readTable(const QString& sql);
// The same with bound values, decimals as the server's exact text.
rpt::Table readTableExact(const QString& sql, const QVariantList& values);
