// The warranty card of a document.
#include "reports/rptGari.h"

#include "foundation/codes/YesNo.h"
#include "foundation/db/SqlText.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "reports/NyomKozos.h"
#include "reports/SzlaOsszeg.h"
#include "reports/data/PrintStore.h"
#include "reports/engine/DataSource.h"

#include <QFile>
#include <QHash>
#include <QImage>

using namespace rpt;

namespace {

constexpr double kWidth = 190;
const QString kArial = QStringLiteral("Arial");

// Prints the number in plain decimal, so document 1234 gets the report title "Gar1234".
QString idNumberText(int v) {
    return QString::number(v);
}

} // namespace

// Builds the card in a fixed order: booked state, lines, issuer, serial numbers, then the page
// header, detail, summary and footer bands, and translation last. Only a failed read of the booked
// state returns a failure. The other reads go on with whatever table they return.
Result<std::unique_ptr<Report>> buildGariReport(int szla, int lang) {
    const printdata::PrintStore store;
    // The booked state is read first. If it cannot be read, the function returns before any other
    // query runs.
    const Result<QString> booked = store.booked(szla);
    if (!booked.ok())
        return Failure(booked.error());
    const bool draft = isDraft(booked.value());
    // A draft's card reads the draft lines.
    auto rows = printdata::readTableBound(
        draft ? QStringLiteral("SELECT * FROM vw_rptgari1 WHERE szla = ? ORDER BY szla, sor")
              : QStringLiteral("SELECT * FROM vw_rptgari WHERE szla = ? ORDER BY szla, sor"),
        {szla});
    // Only the first row of the issuer view is used. When the view is empty, ov yields empty
    // strings, so the issuer block prints blank instead of failing.
    const auto owner = readTable(QStringLiteral("SELECT * FROM vw_tulajdonos LIMIT 1;"));
    auto ov = [&](const char* c) {
        return owner->rowCount() ? owner->value(0, QString::fromLatin1(c)).toString() : QString();
    };
    // Serial numbers of every line at once, joined as the card prints them.
    QHash<int, QStringList> serials;
    {
        const auto g = store.serialNumbers(szla);
        for (int i = 0; i < g->rowCount(); ++i)
            serials[g->value(i, QStringLiteral("sor")).toInt()]
                << g->value(i, QStringLiteral("gyszam")).toString();
    }

    auto r = std::make_unique<Report>();
    r->pageSize = Report::a4();
    r->margins = QMarginsF(10, 10, 10, 10);
    r->title = QStringLiteral("Gar") + idNumberText(szla);
    // The line rows drive the detail band: it repeats once per row of this table.
    r->setData(rows);
    // Document-level values are read from the first line row. With no lines, each of them prints
    // empty.
    auto first = [&](const char* c) {
        return rows->rowCount() ? rows->value(0, QString::fromLatin1(c)).toString() : QString();
    };

    Band& p = r->pageHeader;
    // 52 mm holds everything placed below, down to the rule at 50.5 mm.
    p.height = 52;
    // The logo appears only when the setting names an existing file that decodes to an image.
    // Otherwise the header simply has no picture and nothing else moves.
    if (!Beall.Pic1.isEmpty() && QFile::exists(Beall.Pic1)) {
        const QImage logo(Beall.Pic1);
        if (!logo.isNull())
            p.add(pictureElement(logo, {0, 0, 60, 18}, true));
    }
    // With lines present, the card name comes from the first row, even if that value is empty.
    // Without lines, the setting is used, and the fixed Hungarian name when the setting is empty.
    const QString cardName =
        rows->rowCount()
            ? first("garjegystr")
            : (Beall.Garjegystr.isEmpty() ? QStringLiteral("Garanciajegy") : Beall.Garjegystr);
    p.add(textElement(cardName, {70, 0, kWidth - 70, 10}))
        .setFont(kArial, 18, true)
        .align(Qt::AlignRight | Qt::AlignVCenter);
    // cap and val add to the page header and return the element so callers can chain more
    // settings. Captions are 7 pt and values 8 pt.
    auto cap = [&](const QString& name, const QString& text, const QRectF& rc) -> Element& {
        return p.add(labelElement(name, text, rc)).setFont(kArial, 7);
    };
    auto val = [&](const QString& text, const QRectF& rc, bool bold = false) -> Element& {
        return p.add(textElement(text, rc)).setFont(kArial, 8, bold);
    };
    cap(QStringLiteral("QRLabel1"), QStringLiteral("Kiállító adatai"), {0, 20, 92, 3.5});
    val(ov("tulajdonos"), {0, 23.5, 92, 4}, true);
    val(ov("irszvaroscim"), {0, 27.5, 92, 3.5});
    cap(QStringLiteral("QRLabel2"), QStringLiteral("Adószám"), {0, 31, 18, 3.5});
    val(maskDisplay(Beall.Adoszammaszk, ov("adoszam")), {18, 31, 74, 3.5});
    cap(QStringLiteral("QRLabel3"), QStringLiteral("Telefon"), {0, 34.5, 18, 3.5});
    val(ov("telefon"), {18, 34.5, 74, 3.5});
    cap(QStringLiteral("QRLabel4"), QStringLiteral("Ügyfél adatai"), {98, 20, 92, 3.5});
    val(first("ugyfel_nev"), {98, 23.5, 92, 4}, true);
    // The address box is 7 mm high, so it wraps onto at most two 3.5 mm lines.
    val(first("ugyfelcim"), {98, 27.5, 92, 7}).wrap();
    cap(QStringLiteral("QRLabel5"), QStringLiteral("Számla"), {98, 35, 22, 3.5});
    val(first("szlastr"), {120, 35, 70, 3.5}, true);
    cap(QStringLiteral("QRLabel6"), QStringLiteral("Kiadás dátuma"), {98, 38.5, 22, 3.5});
    val(rows->rowCount() ? defaultText(rows->value(0, QStringLiteral("dat_kiadva"))) : QString(),
        {120, 38.5, 70, 3.5});
    // The x and width pairs tile the full 190 mm: 0+30, 30+95, 125+40, 165+25. The detail fields
    // below reuse the same x and width for each column.
    const struct {
        const char* name;
        const char* caption;
        double x, w;
    } cols[] = {{"QRLabel7", "Cikkszám", 0, 30},
                {"QRLabel8", "Megnevezés", 30, 95},
                {"QRLabel9", "Garancia / Jótállás", 125, 40},
                {"QRLabel10", "Menny.", 165, 25}};
    for (const auto& c : cols)
        p.add(labelElement(QString::fromLatin1(c.name), QString::fromUtf8(c.caption),
                           {c.x, 46, c.w, 4}))
            .setFont(kArial, 8, true);
    p.add(lineElement(0, 50.5, kWidth, 50.5, 0.3));

    // 12 mm holds the first row (0.5 to 4.5) and the serial-number box (5 to 10).
    Band& d = r->detail();
    d.height = 12;
    d.add(fieldElement(QStringLiteral("cikkszam"), {0, 0.5, 30, 4})).setFont(kArial, 8);
    d.add(fieldElement(QStringLiteral("cikkszam_nev"), {30, 0.5, 95, 4})).setFont(kArial, 8);
    d.add(fieldElement(QStringLiteral("gariido"), {125, 0.5, 40, 4})).setFont(kArial, 8);
    d.add(fieldElement(QStringLiteral("db"), {165, 0.5, 25, 4}))
        .setFont(kArial, 8)
        .formatWith([](const QVariant& v) { return formatDb(Decimal::fromVariant(v)); });
    d.add(labelElement(QStringLiteral("QRLabel11"), QStringLiteral("Gyártási számok"),
                       {30, 5, 30, 3.5}))
        .setFont(kArial, 7);
    // The frame runs from x 60 to the right edge. The list inside is inset by 1 mm on each side:
    // 61 wide 128.
    d.add(boxElement({60, 5, kWidth - 60, 5}));
    // The lambda captures the grouped serials by value, so it keeps its own copy after this
    // function returns. A line with no serial numbers prints an empty string.
    d.add(valueElement(
              [serials](const Context& c) {
                  return QVariant(serials.value(c.value(QStringLiteral("sor")).toInt())
                                      .join(QStringLiteral(", ")));
              },
              {61, 5.5, kWidth - 62, 4}))
        .setFont(kArial, 8)
        .autoStretch();

    Band& s = r->summary;
    s.height = 6;
    // Free text from the settings is unescaped from its SQL form before it prints under the lines.
    s.add(textElement(sqlUnescape(Beall.Garimegjegyzes), {0, 2, kWidth, 4}))
        .setFont(kArial, 8)
        .autoStretch();

    documentFooter(
        *r,
        {QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"), QStringLiteral("F4")},
        QStringLiteral("qrGari"), FooterForm::Short);
    // Runs after every element exists, so each caption placed above is translated into the
    // customer's language.
    translateReport(*r, lang);
    return r;
}

// The language comes from the document's customer. If that read fails, no report is built. Output
// goes to the "other" printer setting, never as a PDF.
Result<void> garijegyNyomtat(int szla, bool print, const MsgAsker& kerdez) {
    const Result<int> lang = printdata::PrintStore().customerLanguage(szla);
    if (!lang.ok())
        return Failure(lang.error());
    const Result<std::unique_ptr<Report>> report = buildGariReport(szla, lang.value());
    if (!report.ok())
        return Failure(report.error());
    return reportOutput(*report.value(), kerdez, print, false, Beall.PrnEgyeb);
}
