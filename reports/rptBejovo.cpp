// Prints of the two document kinds the invoice layouts do not print.
#include "reports/rptBejovo.h"

#include "foundation/codes/YesNo.h"
#include "foundation/db/SqlText.h"
#include "foundation/settings/Beall.h"
#include "reports/NyomKozos.h"
#include "reports/data/PrintStore.h"
#include "reports/engine/DataSource.h"
#include "reports/rptSzla.h"

#include <QDateTime>
#include <QFile>
#include <QImage>

using namespace rpt;

namespace {

// The band width in millimetres: A4's 210 mm less the 10 mm left and right margins that
// buildSzlaModositReport sets.
constexpr double kWidth = 190;
const QString kArial = QStringLiteral("Arial");

// The PDF copy's path for a PDF print (empty for any other print), or why
// there is none.
Result<QString> pdfTarget(int szla, bool print, bool pdf) {
    // Only a print that is also a PDF gets a path; a preview or a paper print succeeds with an
    // empty path, which reportOutput receives as its PDF target.
    if (!(print && pdf))
        return QString();
    // A failure to work out the path is passed on unchanged, and the caller then stops before
    // anything is printed.
    return szlaPdfUtvonal(szla);
}

} // namespace

// Every read below is checked before the next one, so a failed read returns before the totals are
// recomputed or any output is made.
Result<void> bejovoNyomtat(int szla, bool print, bool pdf, const MsgAsker& kerdez) {
    printdata::PrintStore store;
    const Result<QString> kind = store.kind(szla);
    if (!kind.ok())
        return Failure(kind.error());
    const Result<QString> storno = store.cancelled(szla);
    if (!storno.ok())
        return Failure(storno.error());
    const Result<QString> bookedText = store.booked(szla);
    if (!bookedText.ok())
        return Failure(bookedText.error());
    const bool booked = isBooked(bookedText.value());
    // The printer name depends on the document kind and on whether this is a PDF output.
    const Result<QString> printer = szlaNyomtatoNev(kind.value(), pdf);
    if (!printer.ok())
        return Failure(printer.error());
    // The header totals follow the lines of a draft; a booked document keeps
    // what was booked.
    if (!booked)
        store.recomputeTotals(szla);
    // The PDF path is looked up only after a draft's totals have been recomputed.
    const Result<QString> pdfFile = pdfTarget(szla, print, pdf);
    if (!pdfFile.ok())
        return Failure(pdfFile.error());
    SzlaPrintOptions o;
    // isYes decides the storno flag from the stored cancelled text.
    o.storno = isYes(storno.value());
    o.bejovo = true;
    const Result<std::unique_ptr<Report>> report = buildSzlaReport(szla, o);
    if (!report.ok())
        return Failure(report.error());
    // The PDF path is empty unless both print and pdf are set, so other outputs get no PDF target.
    return reportOutput(*report.value(), kerdez, print, pdf, printer.value(), pdfFile.value());
}

std::unique_ptr<Report> buildSzlaModositReport(int szla, int lang) {
    auto rows = printdata::readTableBound(
        QStringLiteral("SELECT * FROM vw_szlamodosit WHERE szla = ?"), {szla});
    auto r = std::make_unique<Report>();
    r->pageSize = Report::a4();
    r->margins = QMarginsF(10, 10, 10, 10);
    // With no row in the view the title stays empty.
    r->title = rows->rowCount() ? rows->value(0, QStringLiteral("szlastr")).toString() : QString();
    r->setData(rows);
    Band& d = r->detail();
    // The logo is added only when the setting names a file that exists and loads as an image;
    // otherwise the area stays blank and the type name still starts at x 70.
    if (!Beall.Pic1.isEmpty() && QFile::exists(Beall.Pic1)) {
        const QImage logo(Beall.Pic1);
        if (!logo.isNull())
            d.add(pictureElement(logo, {0, 0, 60, 18}, true));
    }
    // The document type name fills the 120 mm to the right of the 60 mm logo area (190 − 70).
    d.add(fieldElement(QStringLiteral("szlatip_nev"), {70, 0, kWidth - 70, 10}))
        .setFont(kArial, 16, true)
        .align(Qt::AlignRight | Qt::AlignVCenter)
        .wrap();
    struct RowDef {
        const char* name;
        const char* caption;
        const char* column;
    };
    // Each entry is the element name, its caption and the view column whose value fills the
    // right-hand cell.
    const RowDef defs[] = {
        {"QRLabel1", "Okirat kelte", "dat_kiadva"},
        {"QRLabel2", "Okirat sorszáma", "szlastr"},
        {"QRLabel3", "Módosított számla száma", "eredetistr"},
        {"QRLabel4", "Okirat kibocsátó neve", "ttulajdonos"},
        {"QRLabel5", "Kibocsátó székhelye", "tcimstr"},
        {"QRLabel6", "Kibocsátó adószáma", "tadoszam"},
        {"QRLabel7", "Vevő neve", "ugyfel_nev"},
        {"QRLabel8", "Vevő székhelye", "cimstr"},
        {"QRLabel9", "Vevő adószáma", "adoszam"},
        {"QRLabel10", "Módosított adat", "szlamodadat_nev"},
    };
    // The grid starts below the 18 mm logo; ten 7 mm rows end at y = 24 + 70 = 94.
    double y = 24;
    const double capW = 60, h = 7;
    // Each row is a 60 mm caption cell and a 130 mm value cell; both texts sit 1.5 mm inside their
    // cell, hence the widths less 3.
    for (const RowDef& def : defs) {
        d.add(boxElement({0, y, capW, h}));
        d.add(boxElement({capW, y, kWidth - capW, h}));
        // Captions hold accented letters and are read as UTF-8; element names and columns are
        // plain ASCII.
        d.add(labelElement(QString::fromLatin1(def.name), QString::fromUtf8(def.caption),
                           {1.5, y, capW - 3, h}))
            .setFont(kArial, 9, true)
            .align(Qt::AlignLeft | Qt::AlignVCenter);
        d.add(fieldElement(QString::fromLatin1(def.column), {capW + 1.5, y, kWidth - capW - 3, h}))
            .setFont(kArial, 9)
            .align(Qt::AlignLeft | Qt::AlignVCenter);
        y += h;
    }
    // The correct value may run to several lines: its cell grows.
    d.add(labelElement(QStringLiteral("QRLabel11"), QStringLiteral("Helyes adat"),
                       {1.5, y + 1, capW - 3, 5}))
        .setFont(kArial, 9, true);
    d.add(fieldElement(QStringLiteral("helyesertek"), {capW + 1.5, y + 1, kWidth - capW - 3, 5}))
        .setFont(kArial, 9)
        .formatWith([](const QVariant& v) { return sqlUnescape(v); })
        .autoStretch();
    // The rule is drawn across the full 190 mm at the top of the correct-value area and separates
    // it from the grid.
    d.add(lineElement(0, y, kWidth, y));
    // The base height is 94 + 8 = 102 mm; a stretched correct value makes the band taller.
    d.height = y + 8;

    Band& s = r->summary;
    s.alignToBottom = true;
    s.height = 30;
    s.add(fieldElement(QStringLiteral("megjegyzes"), {0, 0, kWidth, 4}))
        .setFont(kArial, 8)
        .formatWith([](const QVariant& v) { return sqlUnescape(v); })
        .autoStretch();
    s.add(lineElement(10, 24, 70, 24));
    s.add(labelElement(QStringLiteral("QRLabel31"), QStringLiteral("Kibocsátó (ph)"),
                       {10, 24.5, 60, 4}))
        .setFont(kArial, 8)
        .align(Qt::AlignHCenter);

    // The footer elements are named F1 to F7, and the layout name is given with them.
    documentFooter(*r,
                   {QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"),
                    QStringLiteral("F4"), QStringLiteral("F5"), QStringLiteral("F6"),
                    QStringLiteral("F7")},
                   QStringLiteral("qrSzlaModosit"));
    // Translation runs last, so every label added above is included.
    translateReport(*r, lang);
    return r;
}

Result<void> szlaModositNyomtat(int szla, bool print, bool pdf, const MsgAsker& kerdez) {
    // The PDF path is resolved first, so a failure there stops the print before the database is
    // read.
    const Result<QString> pdfFile = pdfTarget(szla, print, pdf);
    if (!pdfFile.ok())
        return Failure(pdfFile.error());
    const Result<int> lang = printdata::PrintStore().customerLanguage(szla);
    if (!lang.ok())
        return Failure(lang.error());
    auto report = buildSzlaModositReport(szla, lang.value());
    // Paper means a real print that is not a PDF; a preview and a PDF copy both use one copy.
    const bool paper = print && !pdf;
    // Every paper print of this document makes the settings' number of
    // copies, each counted.
    const int copies = paper ? Beall.Alappld : 1;
    // When the setting gives zero or fewer copies, a paper print returns success without printing
    // and without counting.
    if (copies <= 0)
        return {};
    report->copies = copies;
    // A PDF goes to the PDF printer setting, and anything else to the invoice printer.
    if (const Result<void> sent = reportOutput(*report, kerdez, print, pdf,
                                               pdf ? Beall.PrnPdf : Beall.PrnSzla, pdfFile.value());
        !sent.ok())
        return sent;
    // The print counter rises by the number of copies, and only after a paper output has
    // succeeded.
    if (paper)
        szlaNyomtatvaNovel(szla, copies);
    return {};
}
