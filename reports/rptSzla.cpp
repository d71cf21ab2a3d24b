// The steps every invoice layout shares and the default A4 invoice layout.
#include "reports/rptSzla.h"

#include "documents/Kozos.h"
#include "documents/data/KindProperties.h"
#include "foundation/codes/DocKind.h"
#include "foundation/codes/YesNo.h"

#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/money/Amounts.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "reports/NyomKozos.h"
#include "reports/data/PrintStore.h"
#include "reports/engine/DataSource.h"
#include "reports/engine/Units.h"

#include <QDateTime>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace rpt;

// ---- shared steps ---------------------------------------------------------------

Result<int> szlaNyomtatva(int id) {
    return printdata::PrintStore().printCount(id);
}

// Number of copies. A PDF always gets 1, and so does any document printed before. Only a first
// paper print uses the base-copies setting, raised to at least 1. For example, a setting of 0
// gives 1 and a setting of 3 gives 3.
Result<int> szlaPeldany(int id, bool pdf) {
    if (pdf)
        return 1;
    const Result<int> printed = szlaNyomtatva(id);
    if (!printed.ok())
        return printed;
    if (printed.value() > 0)
        return 1;
    return std::max(1, Beall.Alappld);
}

// Adds Copies to the stored print count of the document.
void szlaNyomtatvaNovel(int id, int copies) {
    printdata::PrintStore().addPrints(id, copies);
}

Result<QString> szlaNyomtatoNev(const QString& kind, bool pdf) {
    // A kind without its row in the kinds table prints nothing: its flags
    // choose the printer and the draft mark (a letter that is no kind prints
    // as an invoice does).
    if (const Result<DocKind> k = docKindFromSql(kind); k.ok())
        if (const Result<KindFlags> flags = kindFlags(k.value()); !flags.ok())
            return Failure(flags.error());
    // Precedence: PDF output wins, then the proforma flag of the kind, then the invoice printer.
    // If the proforma lookup fails, the kind is treated as not proforma.
    if (pdf)
        return Beall.PrnPdf;
    if (letterKindHas(kind, KindFlag::ProformaPrinter).valueOr(false))
        return Beall.PrnProforma;
    return Beall.PrnSzla;
}

Result<QString> szlaPdfUtvonal(int id) {
    const Result<QString> folder = pdfMappa();
    if (!folder.ok())
        return folder;
    const Result<QString> named = szlaPdfNev(id, true);
    if (!named.ok())
        return named;
    const QString& name = named.value();
    // An empty name, "." or ".." is refused with a message. Otherwise, for example, folder
    // "C:/pdf" and name "SZ-12" give "C:/pdf/SZ-12.pdf".
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return Failure(QStringLiteral("A bizonylatnak nincs száma, PDF másolat nem készíthető."));
    return folder.value() + QLatin1Char('/') + name + QStringLiteral(".pdf");
}

// Gathers the run state in order: kind, booked state, printer, print count, an optional totals
// refresh, PDF path and copies. It then builds the layout through Build and sends it. The print
// count is read before the build, so the layout sees the count as it stood before this print. Any
// failed read stops the run before anything is output.
Result<void> szlaLayoutFuttat(int id, const QString& storno, bool printDirectly, bool pdf, int lang,
                              const SzlaLayoutFrame& frame, const SzlaLayoutBuildFn& build,
                              const MsgAsker& kerdez) {
    SzlaLayoutRun run;
    run.id = id;
    run.printDirectly = printDirectly;
    run.pdf = pdf;
    run.lang = lang;
    run.storno = isYes(storno);
    const printdata::PrintStore store;
    const Result<QString> kind = store.kind(id);
    if (!kind.ok())
        return Failure(kind.error());
    run.kind = kind.value();
    const Result<QString> booked = store.booked(id);
    if (!booked.ok())
        return Failure(booked.error());
    run.draft = !isBooked(booked.value());
    const Result<QString> printer = szlaNyomtatoNev(run.kind, pdf);
    if (!printer.ok())
        return Failure(printer.error());
    const Result<int> printed = szlaNyomtatva(id);
    if (!printed.ok())
        return Failure(printed.error());
    run.printed = printed.value();
    // Fresh stored totals before a first print, but never on a booked
    // document: printing must not change what was booked.
    if (frame.freshTotals && run.printed == 0 && run.draft)
        printdata::PrintStore().recomputeTotals(id);
    // A PDF path is made only for direct PDF output. A preview leaves pdfFile empty.
    if (printDirectly && pdf) {
        const Result<QString> pdfFile = szlaPdfUtvonal(id);
        if (!pdfFile.ok())
            return Failure(pdfFile.error());
        run.pdfFile = pdfFile.value();
    }
    const Result<int> copies = szlaPeldany(id, pdf);
    if (!copies.ok())
        return Failure(copies.error());
    run.copies = copies.value();
    // With chequePrinter set, paper output always goes to the invoice printer, even for a proforma
    // kind. PDF output keeps the printer chosen above.
    run.printer = frame.chequePrinter && !pdf ? Beall.PrnSzla : printer.value();
    // A layout that builds nothing leaves nothing to tell; one that cannot
    // read its document and an output that did not finish answer why.
    Result<std::unique_ptr<Report>> built = build(run);
    if (!built.ok())
        return Failure(built.error());
    std::unique_ptr<Report> report = std::move(built).value();
    if (!report)
        return Failure();
    // Separate jobs carry one copy each.
    report->copies = frame.separateCopies ? 1 : run.copies;
    // Only direct output is counted. A PDF counts only when the frame counts every copy.
    const bool counted = printDirectly && (!pdf || frame.countEveryCopy);
    // With separate copies, each copy is its own one-copy job. Otherwise one job carries all the
    // copies and raises the count by one. For example, 3 separate paper copies make 3 jobs and add
    // 3 to the count.
    const int jobs = frame.separateCopies ? run.copies : 1;
    for (int job = 0; job < jobs; ++job) {
        // A copy after the first is laid out again with the count it raised.
        if (job > 0 && frame.countEveryCopy) {
            const Result<int> printedNow = szlaNyomtatva(id);
            if (!printedNow.ok())
                return Failure(printedNow.error());
            run.printed = printedNow.value();
            Result<std::unique_ptr<Report>> again = build(run);
            if (!again.ok())
                return Failure(again.error());
            report = std::move(again).value();
            if (!report)
                return Failure();
            report->copies = 1;
        }
        // An output failure is returned unchanged, and the count is left as it was.
        if (const Result<void> sent =
                reportOutput(*report, kerdez, printDirectly, pdf, run.printer, run.pdfFile);
            !sent.ok())
            return sent;
        // Counted once the job was handed over: a failed print is no print.
        if (counted)
            szlaNyomtatvaNovel(id, 1);
        // A preview or a PDF stops after the first job, even when separate copies were asked for.
        if (!printDirectly || pdf)
            break;
    }
    return {};
}

// Cleans the statement lines. Whitespace is simplified, empty lines are dropped, and so is any
// line equal to Printed, ignoring case. Among lines that differ only in case, the first spelling
// and its position are kept. For example, ["  A  b", "a B", "X"] with Printed "x" give ["A b"].
QStringList szlaZaradekSorok(const QStringList& zaradek, const QString& printed) {
    QStringList out;
    const QString already = printed.simplified();
    for (const QString& z : zaradek) {
        const QString text = z.simplified();
        if (text.isEmpty() || text.compare(already, Qt::CaseInsensitive) == 0)
            continue;
        if (!out.contains(text, Qt::CaseInsensitive))
            out << text;
    }
    return out;
}

// ---- the default layout -------------------------------------------------------------

namespace {

constexpr double kWidth = 190; // A4 less 10 mm on both sides

const QString kArial = QStringLiteral("Arial");

// Reads header values from the first row of the line table. With no rows, v is an invalid variant,
// s is empty and flag is isYes of an empty string.
struct Header {
    std::shared_ptr<Table> rows;
    QVariant v(const char* column) const {
        return rows->rowCount() ? rows->value(0, QString::fromLatin1(column)) : QVariant();
    }
    QString s(const char* column) const { return v(column).toString(); }
    bool flag(const char* column) const { return isYes(s(column)); }
};

Element& captionAt(Band& b, const QString& name, const QString& text, const QRectF& r,
                   double size = 7) {
    return b.add(labelElement(name, text, r)).setFont(kArial, size);
}

Element& valueCell(Band& b, const QString& text, const QRectF& r, double size = 8,
                   bool bold = false) {
    return b.add(textElement(text, r)).setFont(kArial, size, bold);
}

// Width of a text in Arial of Size points, as the layout measures it.
double textWidthMm(const QString& text, double size) {
    // Divides the font's horizontal advance by the units per millimetre, giving the width in the
    // layout's millimetres.
    return QFontMetricsF(makeQFont(Font(kArial, size))).horizontalAdvance(text) / kUnitsPerMm;
}

// The largest size from Size down to MinSize (half points) at which the
// text fits WidthMm; MinSize when none does.
double fittingSize(const QString& text, double widthMm, double size, double minSize) {
    // For example, size 8 and minimum 6 try 8, 7.5, 7 and 6.5 in turn. If none fits, the result is
    // 6, and that size is returned without being measured.
    while (size > minSize && textWidthMm(text, size) > widthMm)
        size -= 0.5;
    return size;
}

QString moneyText(const Decimal& v, int decimals) {
    return szlaOsszegText(v, decimals);
}

Decimal decimalOf(const QVariant& v) {
    return Decimal::fromVariant(v);
}

QString remarkPlain(const QString& s) {
    return sqlUnescape(s);
}

// A received invoice: the supplier issued it (the document's customer) and
// the own firm is its buyer.
void buildReceivedParties(Band& t, const Header& h) {
    // Both parties start at 20 mm and both tax numbers sit on the 39 mm row. Unlike the issued
    // layout, there are no bank or registration rows.
    captionAt(t, QStringLiteral("QRLabel2"), QStringLiteral("Számlakibocsátó"), {0, 20, 92, 3.5});
    valueCell(t, h.s("ugyfel_nev"), {0, 23.5, 92, 8}, 9, true).wrap();
    valueCell(t, h.s("szlacim"), {0, 31.5, 92, 7}).wrap();
    captionAt(t, QStringLiteral("QRLabel25"), QStringLiteral("Adószám"), {0, 39, 22, 3.5});
    valueCell(t, maskDisplay(Beall.Adoszammaszk, h.s("adoszamstr")), {22, 39, 70, 3.5});
    captionAt(t, QStringLiteral("QRLabel3"), QStringLiteral("Vevő"), {98, 20, 50, 3.5});
    valueCell(t, h.s("ttulajdonos"), {98, 23.5, 92, 4.5}, 9, true);
    valueCell(t, h.s("tirszvaroscim"), {98, 28, 92, 3.5});
    captionAt(t, QStringLiteral("QRLabel28"), QStringLiteral("Adószám"), {98, 39, 22, 3.5});
    valueCell(t, maskDisplay(Beall.Adoszammaszk, h.s("tadoszam")), {120, 39, 70, 3.5});
}

// Places the logo, the title in the chosen language, the draft or storno mark, the parties, the
// period and currency row, and the six boxes. When the buyer rows run below 62 mm, extra pushes
// the period row and the boxes down and grows the band by the same amount.
void buildTitle(Report& r, const Header& h, const SzlaPrintOptions& o, const QString& engSzam) {
    Band& t = r.titleBand;
    t.height = 80;
    // How far the buyer's rows push the period row and the boxes down.
    double extra = 0;
    if (!Beall.Pic1.isEmpty() && QFile::exists(Beall.Pic1)) {
        const QImage logo(Beall.Pic1);
        if (!logo.isNull())
            t.add(pictureElement(logo, {0, 0, 60, 18}, true)).setName(QStringLiteral("Logo"));
    }
    const QString kind = h.s("szlatip");
    QString title = h.s("szlatip_nev");
    // Language 1 and 2 use their own name columns. Any other value uses the base name.
    if (o.lang == 1)
        title = h.s("szlatip_nev1");
    else if (o.lang == 2)
        title = h.s("szlatip_nev2");
    // The title is 14 pt when exactly one of the two holds: a received document, or the invoice
    // kind. Otherwise it is 20 pt.
    const bool small = o.bejovo != isKind(kind, DocKind::Invoice);
    valueCell(t, title, {80, 0, kWidth - 80, 9}, small ? 14 : 20, true)
        .align(Qt::AlignRight | Qt::AlignVCenter)
        .setName(QStringLiteral("qrdbTitle"));

    QString mark;
    // The draft mark takes precedence over the storno mark. Offer-like kinds never get the draft
    // mark, and a failed kind lookup counts as not offer-like.
    if (isDraft(h.s("konyvelve")) && !letterKindHas(kind, KindFlag::OfferLike).valueOr(false))
        mark = QStringLiteral("Könyveletlen bizonylat");
    else if (o.storno)
        mark = QStringLiteral("Sztornózott bizonylat");
    if (!mark.isEmpty())
        captionAt(t, QStringLiteral("Storno"), mark, {40, 10, 110, 6}, 14)
            .setBold()
            .align(Qt::AlignHCenter | Qt::AlignVCenter);

    if (o.bejovo) {
        buildReceivedParties(t, h);
    } else {
        // Issuer
        captionAt(t, QStringLiteral("QRLabel2"), QStringLiteral("Számlakibocsátó"),
                  {0, 20, 92, 3.5});
        valueCell(t, h.s("ttulajdonos"), {0, 23.5, 92, 4.5}, 9, true);
        // Issuer rows start at 39 mm and each one moves y down 3.5 mm.
        double y = 39;
        valueCell(t, h.s("tirszvaroscim"), {0, 28, 92, 3.5});
        valueCell(t, h.s("telephely1"), {0, 31.5, 92, 3.5}, 7);
        valueCell(t, h.s("telephely2"), {0, 35, 92, 3.5}, 7);
        auto issuerRow = [&](const QString& name, const QString& caption, const QString& value) {
            captionAt(t, name, caption, {0, y, 22, 3.5});
            valueCell(t, value, {22, y, 70, 3.5});
            y += 3.5;
        };
        QString tadoszam = maskDisplay(Beall.Adoszammaszk, h.s("tadoszam"));
        // On an intra-community supply the view falls back to the issuer's
        // community VAT number when the header has none.
        if (!h.s("tkozadoszamstr").isEmpty())
            tadoszam += QStringLiteral(", ") + h.s("tkozadoszamstr");
        issuerRow(QStringLiteral("QRLabel28"), QStringLiteral("Adószám/EUVAT"), tadoszam);
        issuerRow(QStringLiteral("QRLabel30"), QStringLiteral("Bankszámla"),
                  maskDisplay(Beall.Bankmaszk, h.s("tulbankszamla")));
        issuerRow(QStringLiteral("QRLabel34"), QStringLiteral("SWIFT"), h.s("swift"));
        issuerRow(QStringLiteral("QRLabel38"), QStringLiteral("IBAN"), h.s("iban"));
        issuerRow(QStringLiteral("QRLabel19"), QStringLiteral("Eng. szám"), engSzam);
        // When the registry-number setting is on, the caption is translated here. Otherwise it is
        // the fixed short caption, and the row appears only for an issuer flagged in the header.
        if (h.flag("tegyeni") || Beall.Vallig2cegjegyzek) {
            const QString cap = Beall.Vallig2cegjegyzek
                                    ? translateText(QStringLiteral("Cégjegyzékszám"), o.lang)
                                    : QStringLiteral("Nyilv.sz");
            // Tag 999: the caption is already in the customer's language.
            issuerRow(QStringLiteral("QRLabel33"), cap, h.s("tvallig"));
            // issuerRow adds the caption first and the value second, so size()-2 is the caption
            // just placed.
            t.elements[t.elements.size() - 2].setTag(999);
        }
        if (h.flag("tkata"))
            captionAt(t, QStringLiteral("Kisadozo"), QStringLiteral("*** Kisadózó ***"),
                      {0, y, 92, 3.5}, 8)
                .setBold();

        // Buyer
        captionAt(t, QStringLiteral("QRLabel3"), QStringLiteral("Vevő"), {98, 20, 50, 3.5});
        // The discount is shown only when it rounds to a non-zero whole number. For example, 0.4
        // stays hidden.
        if (const Decimal kedvezmeny = decimalOf(h.v("kedvezmeny"));
            !kedvezmeny.rounded(0).isZero()) {
            captionAt(t, QStringLiteral("k1"), QStringLiteral("Kedv.%"), {160, 20, 15, 3.5});
            valueCell(t, shownNumber(QStringLiteral("##0.##"), kedvezmeny), {175, 20, 15, 3.5})
                .align(Qt::AlignRight);
        }
        valueCell(t, h.s("ugyfel_nev"), {98, 23.5, 92, 8}, 9, true).wrap();
        valueCell(t, h.s("szlacim"), {98, 31.5, 92, 7}).wrap();
        const QString kellSzall = h.s("kellszallcim");
        y = 39;
        // The delivery address is shown when the flag is yes or empty and the address is not
        // empty. It uses rows 39 and 42.5. The rows after it start at 46.5 whether or not it was
        // shown.
        if ((isYes(kellSzall) || kellSzall.isEmpty()) && !h.s("ugyfcim").isEmpty()) {
            captionAt(t, QStringLiteral("QRLabel29"), QStringLiteral("Szállítás"),
                      {98, y, 22, 3.5});
            valueCell(t, h.s("ugyfcimnev"), {120, y, 70, 3.5});
            valueCell(t, h.s("ugyfcim"), {120, y + 3.5, 70, 3.5});
        }
        y = 46.5;
        auto buyerRow = [&](const QString& name, const QString& caption, const QString& value) {
            captionAt(t, name, caption, {98, y, 22, 3.5});
            valueCell(t, value, {120, y, 70, 3.5});
            y += 3.5;
        };
        buyerRow(QStringLiteral("QRLabel25"), QStringLiteral("Adószám"),
                 maskDisplay(Beall.Adoszammaszk, h.s("adoszamstr")));
        // A buyer in another member state is identified by it; printed as
        // stored, never through the Hungarian tax-number mask.
        if (!h.s("kozadoszam").trimmed().isEmpty()) {
            // The caption is wider than the others.
            captionAt(t, QStringLiteral("KozAdoszam"), QStringLiteral("Közösségi adószám"),
                      {98, y, 25, 3.5});
            valueCell(t, h.s("kozadoszam").trimmed(), {123, y, 67, 3.5});
            y += 3.5;
        }
        if (!h.s("idegenadoszam").isEmpty())
            buyerRow(QStringLiteral("QRLabel43"), QStringLiteral("Külf.adószám"),
                     h.s("idegenadoszam"));
        // With the setting off, the permit row always prints, even empty. With it on, the row
        // appears only when there is a number, and its caption is translated and tagged like the
        // issuer's.
        if (!Beall.Vallig2cegjegyzek || !h.s("engedelyszam").isEmpty()) {
            const QString cap = Beall.Vallig2cegjegyzek
                                    ? translateText(QStringLiteral("Eng. szám"), o.lang)
                                    : QStringLiteral("Eng. szám");
            buyerRow(QStringLiteral("QRLabel44"), cap, h.s("engedelyszam"));
            if (Beall.Vallig2cegjegyzek)
                t.elements[t.elements.size() - 2].setTag(999);
        }
        buyerRow(QStringLiteral("QRLabel24"), QStringLiteral("Hivatkozás"),
                 remarkPlain(h.s("mozgaz")).simplified());
        // For example, tax, community, foreign, permit and reference rows end at 46.5 + 5 × 3.5 =
        // 64. That gives extra 2 and a title height of 82. A received invoice keeps extra at 0.
        extra = std::max(0.0, y - 62);
        t.height += extra;
    }

    // Period, currency, rate
    double y = 62 + extra;
    if (Beall.Vanhonap) {
        captionAt(t, QStringLiteral("h1"), QStringLiteral("Időszak"), {0, y, 18, 3.5});
        valueCell(t, h.s("honap2"), {18, y, 60, 3.5});
    }
    captionAt(t, QStringLiteral("QRLabel37"), QStringLiteral("Devizanem"), {98, y, 22, 3.5});
    valueCell(t, h.s("vat"), {120, y, 15, 3.5});
    // A received invoice always shows the exchange rate. Issued ones show it only when the setting
    // asks.
    if (Beall.Kellarfolyam || o.bejovo) {
        captionAt(t, QStringLiteral("Arf1"), QStringLiteral("Árfolyam"), {140, y, 20, 3.5});
        valueCell(t, shownNumber(QStringLiteral("####0.00"), decimalOf(h.v("vatszorzo"))),
                  {160, y, 30, 3.5});
    }

    // The six boxes
    const bool longNumber = h.s("szlastr").size() > 15;
    struct BoxDef {
        const char* name;
        const char* caption;
        QString value;
        bool shrink;
    };
    const BoxDef boxes[] = {
        {"QRLabel5", "Bizonylatszám", h.s("szlastr"), longNumber},
        {"QRLabel22", "Fiz.mód.", h.s("fiztip_nev"), longNumber},
        {"QRLabel39", "Eredeti bizonylat", h.s("eredetistr"), longNumber},
        {"QRLabel20", "Teljesítés", defaultText(h.v("dat_szallhat")), false},
        {"QRLabel1", "Kiadva", defaultText(h.v("dat_kiadva")), false},
        {"QRLabel21", "Fiz.hat.", defaultText(h.v("dat_fizhat")), false},
    };
    // Each box is 190/6 ≈ 31.67 mm wide and 11 mm high. At 67 + extra, the boxes end at 78 +
    // extra, inside the band's 80 + extra.
    const double bw = kWidth / 6;
    for (int i = 0; i < 6; ++i) {
        const QRectF box(i * bw, 67 + extra, bw, 11);
        t.add(boxElement(box));
        captionAt(t, QString::fromLatin1(boxes[i].name), QString::fromUtf8(boxes[i].caption),
                  box.adjusted(1, 0.5, -1, -7), 6);
        valueCell(t, boxes[i].value, box.adjusted(1, 4.5, -1, -1), boxes[i].shrink ? 7 : 9,
                  !boxes[i].shrink)
            .align(Qt::AlignHCenter | Qt::AlignVCenter);
    }
}

struct Col {
    const char* name;
    const char* caption;
    double x, w;
    bool right;
};
// The columns tile 0 to 190 mm, with the last one ending at 168+22. Detail fields and the column
// captions share these rectangles by index.
const Col kCols[] = {
    {"QRLabel6", "#", 0, 8, false},
    {"QRLabel8", "Megnevezés", 8, 64, false},
    {"QRLabel7", "M.e.", 72, 14, false},
    {"QRLabel9", "Menny.", 86, 18, true},
    {"QRLabel10", "Nettó egys.ár", 104, 22, true},
    {"QRLabel11", "Nettó", 126, 21, true},
    {"QRLabel13", "Áfa / Áfa%", 147, 21, true},
    {"QRLabel14", "Bruttó", 168, 22, true},
};

QRectF columnRect(int i, double y, double h) {
    return {kCols[i].x, y, kCols[i].w, h};
}

Qt::Alignment colAlign(int i) {
    return kCols[i].right ? Qt::AlignRight : Qt::AlignLeft;
}

// Places all eight captions bold on one 4 mm row, with a rule at 5.6 mm inside the 6 mm band.
void buildColumnHeader(Report& r) {
    Band& c = r.columnHeader;
    c.height = 6;
    for (int i = 0; i < 8; ++i)
        captionAt(c, QString::fromLatin1(kCols[i].name), QString::fromUtf8(kCols[i].caption),
                  columnRect(i, 1, 4), 7)
            .setBold()
            .align(colAlign(i));
    c.add(lineElement(0, 5.6, kWidth, 5.6, 0.3));
}

// With reverseCharge set, the VAT amount column is left out; the rate row under it still prints. A
// row is 8 mm: the main values at 0 and the codes at 4. A remark line at 7.5 appears only when
// needed.
void buildDetail(Report& r, bool reverseCharge) {
    Band& d = r.detail();
    d.height = 8;
    // Rows whose line number is null are skipped and print nothing.
    d.printWhen = [](const Context& c) { return !c.value(QStringLiteral("sor")).isNull(); };
    auto money = [](const QVariant& v) { return formatFt(decimalOf(v)); };
    auto qty = [](const QVariant& v) { return formatDb(decimalOf(v)); };
    d.add(fieldElement(QStringLiteral("sor"), columnRect(0, 0, 4)));
    // A name wider than its column wraps within it, never over the unit.
    d.add(fieldElement(QStringLiteral("cikkszam_nev"), columnRect(1, 0, 4)))
        .wrap()
        .setName(QStringLiteral("cikkszam_nev"));
    d.add(fieldElement(QStringLiteral("mert"), columnRect(2, 0, 4)));
    d.add(fieldElement(QStringLiteral("db"), columnRect(3, 0, 4)))
        .align(Qt::AlignRight)
        .formatWith(qty);
    d.add(fieldElement(QStringLiteral("egysar"), columnRect(4, 0, 4)))
        .align(Qt::AlignRight)
        .formatWith([](const QVariant& v) { return formatAr(decimalOf(v)); });
    d.add(fieldElement(QStringLiteral("sornetto"), columnRect(5, 0, 4)))
        .align(Qt::AlignRight)
        .formatWith(money);
    if (!reverseCharge)
        d.add(fieldElement(QStringLiteral("sorafa"), columnRect(6, 0, 4)))
            .align(Qt::AlignRight)
            .formatWith(money);
    d.add(fieldElement(QStringLiteral("sorbrutto"), columnRect(7, 0, 4)))
        .align(Qt::AlignRight)
        .formatWith(money);
    const double y2 = 4;
    if (Beall.Vanszlacikkszam)
        d.add(fieldElement(QStringLiteral("cikkszam"), {8, y2, 30, 3.5})).setSize(7);
    d.add(fieldElement(QStringLiteral("kodtipus"), {38, y2, 14, 3.5})).setSize(7);
    d.add(fieldElement(QStringLiteral("vtsz"), {52, y2, 30, 3.5})).setSize(7);
    // An exempt or out-of-scope 0 % line shows its case ("AAM", "KBAET"),
    // not a rate of 0 %.
    d.add(valueElement(
              [](const Context& c) {
                  const QVariant eset = c.value(QStringLiteral("afaeset"));
                  return eset.toString().isEmpty() ? c.value(QStringLiteral("afakulcsstr")) : eset;
              },
              columnRect(6, y2, 3.5)))
        .setSize(7)
        .align(Qt::AlignRight)
        .setName(QStringLiteral("afakulcsstr"));
    // The weight caption and value appear only on lines whose weight rounds to a non-zero whole
    // number.
    if (Beall.Vansuly) {
        auto heavy = [](const Context& c) {
            return !decimalOf(c.value(QStringLiteral("suly"))).rounded(0).isZero();
        };
        d.add(labelElement(QStringLiteral("Suly1"), QStringLiteral("Súly"), {104, y2, 10, 3.5}))
            .setSize(7)
            .when(heavy);
        d.add(fieldElement(QStringLiteral("suly"), {114, y2, 33, 3.5}))
            .setSize(7)
            .formatWith([](const QVariant& v) { return formatDb(decimalOf(v)) + " kg"; })
            .when(heavy);
    }
    d.add(fieldElement(QStringLiteral("sormegj"), {8, 7.5, kWidth - 8, 3.5}))
        .setSize(7)
        .autoStretch()
        .setName(QStringLiteral("sormegj"));
    // What stands below the first row moves down by the name's extra lines.
    std::vector<double> tops;
    // Records each element's design top once, in element order, so the shift below always starts
    // from the design positions. Offsets do not add up from row to row.
    for (const Element& e : d.elements)
        tops.push_back(e.geometry.top());
    // Runs before each row. For example, a name wrapping to 3 lines with a line spacing of L mm
    // gives extra = 2L. Every element below the top row moves down by 2L, and the band becomes 8 +
    // 2L mm, or 12 + 2L with a remark. An empty remark is hidden.
    d.beforePrint = [tops](Band& b, const Context& c) {
        const bool remark = !c.value(QStringLiteral("sormegj")).toString().trimmed().isEmpty();
        double extra = 0;
        if (const Element* n = b.find(QStringLiteral("cikkszam_nev"))) {
            const QFont font = makeQFont(n->font);
            const QFontMetricsF metrics(font);
            const qsizetype lines =
                wrapParagraphs({c.value(QStringLiteral("cikkszam_nev")).toString()}, font, metrics,
                               n->geometry.width())
                    .size();
            extra = double(std::max<qsizetype>(0, lines - 1)) * metrics.lineSpacing() / kUnitsPerMm;
        }
        for (size_t i = 0; i < b.elements.size() && i < tops.size(); ++i)
            b.elements[i].geometry.moveTop(tops[i] + (tops[i] > 0 ? extra : 0));
        b.height = (remark ? 12 : 8) + extra;
        if (Element* e = b.find(QStringLiteral("sormegj")))
            e->visible = remark;
    };
}

// Length over 700 gives 6 pt, 501 to 700 gives 8 pt, and anything shorter gives 7 pt. For example,
// 600 characters print at 8 pt.
double remarkFontSize(int length) {
    if (length > 700)
        return 6;
    if (length > 500)
        return 8;
    return 7;
}

// Needs exactly two rows: row 0 holds the list of documents and their arrears, row 1 the total. It
// moves y down 8 mm. The list is 6 pt over 50 characters, 7 pt over 30, and 8 pt otherwise.
void buildArrears(Band& s, const SzlaPrintData& data, double& y) {
    if (!data.hatralek || data.hatralek->rowCount() != 2)
        return;
    const auto& q = data.hatralek;
    const QString list = q->value(0, QStringLiteral("szlastr")).toString();
    const double listSize = list.size() > 50 ? 6 : list.size() > 30 ? 7 : 8;
    auto amount = [&](int row) {
        return shownNumber(QStringLiteral("### ### ##0"),
                           decimalOf(q->value(row, QStringLiteral("hatralek"))));
    };
    captionAt(s, QStringLiteral("Hatralek1"), QStringLiteral("Hátralék"), {0, y, 20, 3.5}, 8)
        .setBold();
    valueCell(s, list, {20, y, 55, 3.5}, listSize).wrap();
    valueCell(s, amount(0), {75, y, 20, 3.5}).align(Qt::AlignRight);
    y += 4;
    captionAt(s, QStringLiteral("Hatralek2"), QStringLiteral("Összesen"), {0, y, 20, 3.5}, 8)
        .setBold();
    valueCell(s, amount(1), {75, y, 20, 3.5}, 8, true).align(Qt::AlignRight);
    y += 4;
}

// Lays the block out top-down with a running y, sets the band height to the final y + 1 mm, and
// keeps the band at the bottom of the page. The VAT-case statements go into a child band under the
// block.
void buildSummary(Report& r, const Header& h, const SzlaPrintData& tot, bool bejovo) {
    const TSzla& ctx = tot.ctx;
    Band& s = r.summary;
    s.alignToBottom = true;
    const bool huf = ctx.vat.compare(QStringLiteral("HUF"), Qt::CaseInsensitive) == 0;
    // Final totals come from the server's VAT rows and gross total, the currency, and the header's
    // rounding flag and amount. Their decimals format every amount below.
    const SzlaVegosszeg v = szlaVegosszegSzamol(tot.afa, tot.szlaBrutto, ctx.vat,
                                                h.flag("kellkerek"), decimalOf(h.v("kerek")));
    double y = 0;
    const QString termdij = remarkPlain(h.s("termdijszoveg")).trimmed();
    if (!termdij.isEmpty()) {
        valueCell(s, termdij, {0, y, kWidth, 3.5}, 7).autoStretch();
        y += 4;
    }
    // The remark on the left and the VAT table on the right both start at top.
    const double top = y;
    const QString remark = remarkPlain(h.s("megjegyzes")).trimmed();
    if (!remark.isEmpty())
        valueCell(s, remark, {0, top, 95, 3.5}, remarkFontSize(remark.size())).autoStretch();

    // VAT table on the right: caption, net, VAT, gross.
    const double xc = 98, xn = 130, xa = 150, xb = 170, w = 20;
    captionAt(s, QStringLiteral("QRLabel26"), QStringLiteral("Nettó"), {xn, y, w, 3.5})
        .align(Qt::AlignRight);
    captionAt(s, QStringLiteral("QRLabel27"), QStringLiteral("áthárított ÁFA"), {xa, y, w, 3.5})
        .align(Qt::AlignRight);
    captionAt(s, QStringLiteral("QRLabel40"), QStringLiteral("Bruttó"), {xb, y, w, 3.5})
        .align(Qt::AlignRight);
    y += 4;
    const int dec = v.decimals;
    const QString am = h.s("am");
    for (size_t i = 0; i < tot.afa.size(); ++i) {
        const SzlaAfaSor& row = tot.afa[i];
        const QString n = QString::number(i);
        QString caption = row.nev;
        // When the header's am flag is yes, the first VAT row's caption is replaced by "AM".
        if (i == 0 && isYes(am))
            caption = QStringLiteral("AM");
        // A long code name ("EU-n belüli termékértékesítés (KBAET)") shrinks,
        // and wraps when that is not enough, instead of running into the
        // amounts.
        const double capSize = fittingSize(caption, 32, 8, 6);
        // A row is 5.5 mm instead of 3.5 only when even the fitted size is wider than 32 mm. The
        // caption then wraps onto two lines.
        const double rowH = textWidthMm(caption, capSize) > 32 ? 5.5 : 3.5;
        // Tag 999: a code name is data, not a design caption.
        captionAt(s, QStringLiteral("lblAfa") + n, caption, {xc, y, 32, rowH}, capSize)
            .setTag(999)
            .wrap(rowH > 3.5);
        valueCell(s, moneyText(row.netto, dec), {xn, y, w, 3.5}).align(Qt::AlignRight);
        // On a reverse-charge document, the first row's VAT amount prints as "FA".
        valueCell(s, i == 0 && ctx.fa ? QStringLiteral("FA") : moneyText(row.afa, dec),
                  {xa, y, w, 3.5})
            .align(Qt::AlignRight);
        valueCell(s, moneyText(row.brutto, dec), {xb, y, w, 3.5}).align(Qt::AlignRight);
        y += rowH;
    }
    s.add(lineElement(xc, y + 0.3, kWidth, y + 0.3));
    y += 0.6;
    captionAt(s, QStringLiteral("QRLabel23"), QStringLiteral("Összesen"), {xc, y, 32, 4}, 8)
        .setBold();
    valueCell(s, moneyText(v.netto, dec), {xn, y, w, 4}, 8, true).align(Qt::AlignRight);
    valueCell(s, ctx.fa ? QStringLiteral("FA") : moneyText(v.afa, dec), {xa, y, w, 4}, 8, true)
        .align(Qt::AlignRight);
    valueCell(s, moneyText(v.brutto, dec), {xb, y, w, 4}, 8, true).align(Qt::AlignRight);
    y += 4.5;

    // Forint VAT, VAT text abroad, reverse-charge text.
    const bool fxRow = !huf && ctx.afas && !ctx.nemkellafaterhat;
    const bool abroadText =
        !ctx.afas && !ctx.fa && ctx.szla_orsz != QStringLiteral("HU") && !ctx.nemkellafaterhat;
    // Caption precedence: the reverse-charge text, then the abroad text, then the forint caption.
    // Only the forint case prints the rate and the forint VAT.
    if (fxRow || abroadText || ctx.fa) {
        QString caption = QStringLiteral("Áthárított ÁFA Forintban");
        double size = 7;
        if (abroadText) {
            caption = remarkPlain(h.s("vateuszoveg"));
            size = 6;
        }
        if (ctx.fa) {
            caption = Beall.Faszoveg;
            size = 6;
        }
        captionAt(s, QStringLiteral("Afa1"), caption, {xc, y, 52, 3.5}, size).wrap();
        if (fxRow) {
            valueCell(s,
                      QStringLiteral("(") +
                          shownNumber(QStringLiteral("####0.00"), decimalOf(h.v("vatszorzo"))) +
                          QStringLiteral(")"),
                      {xa, y, w, 3.5})
                .align(Qt::AlignRight);
            valueCell(s, moneyText(tot.afaft, 0), {xb, y, w, 3.5}).align(Qt::AlignRight);
        }
        y += 4;
    }
    // The statement the forint VAT caption already carries.
    const QString totalsText = ctx.fa       ? Beall.Faszoveg
                               : abroadText ? remarkPlain(h.s("vateuszoveg"))
                                            : QString();
    // A large "FA" mark sits just left of the VAT table at the table's top.
    if (ctx.fa)
        captionAt(s, QStringLiteral("FALabel"), QStringLiteral("FA"), {xc - 20, top, 18, 8}, 18)
            .setBold();

    // Payable unless the header says No explicitly. An empty value counts as payable.
    const bool payable = !isNo(h.s("vanfizetendo"));
    if (payable && v.kerekit) {
        captionAt(s, QStringLiteral("Kerek1"), QStringLiteral("Kerekítés"), {xc, y, 52, 3.5}, 8);
        valueCell(s, v.kerekitesText, {xb - 10, y, w + 10, 3.5}).align(Qt::AlignRight);
        y += 4;
    }
    if (payable) {
        captionAt(s, QStringLiteral("KerekCimke"), QStringLiteral("Fizetendő"), {xc, y, 40, 5}, 10)
            .setBold();
        valueCell(s, v.fizetendoText, {xc + 40, y, kWidth - xc - 40, 5}, 10, true)
            .align(Qt::AlignRight);
        // This layout's summary carries no amount in words; the layouts that
        // print one are described with it.
        y += 5.5;
    }
    if (Beall.Vansuly) {
        Decimal weight;
        // The total weight sums every row's weight, including rows that the detail band skips.
        for (int i = 0; i < h.rows->rowCount(); ++i)
            weight += decimalOf(h.rows->value(i, QStringLiteral("suly")));
        captionAt(s, QStringLiteral("Suly3"), QStringLiteral("Összes súly:"), {xc, y, 30, 3.5});
        valueCell(s, formatDb(weight) + QStringLiteral(" kg"), {xb - 20, y, w + 20, 3.5})
            .align(Qt::AlignRight);
        y += 4;
    }
    // Arrears start no higher than 12 mm below the remark's top, and never above the current y.
    double yl = std::max(y, top + 12);
    if (!bejovo)
        buildArrears(s, tot, yl);
    y = std::max(y, yl);
    // The signature lines sit 8 mm below the last content.
    if (h.flag("vanatvet")) {
        y += 8;
        s.add(lineElement(5, y, 60, y));
        s.add(lineElement(130, y, 185, y));
        captionAt(s, QStringLiteral("QRLabel31"), QStringLiteral("Kibocsátó (ph)"), {5, y, 55, 3.5})
            .align(Qt::AlignHCenter);
        captionAt(s, QStringLiteral("QRLabel32"), QStringLiteral("átvétel igazolás"),
                  {130, y, 55, 3.5})
            .align(Qt::AlignHCenter);
        y += 4;
    }
    s.height = y + 1;
    // The statements of the VAT cases, in Hungarian whatever the customer's
    // language (their wording is the law's), under the whole block.
    const QStringList zaradek = szlaZaradekSorok(tot.zaradek, totalsText);
    // Gives 3.5 mm per statement plus 1.5 mm. For example, two statements make a 8.5 mm child
    // band.
    if (!zaradek.isEmpty()) {
        const double hz = 3.5 * zaradek.size();
        Band& z = s.addChild(hz + 1.5);
        valueCell(z, zaradek.join(QLatin1Char('\n')), {0, 1, kWidth, hz}, 7, true)
            .autoStretch()
            .setName(QStringLiteral("Zaradek"));
    }
}

// Labels each page "Eredeti példány" only on the first copy of a first print, and "Másolat"
// otherwise. For example, a first print of 2 copies gives copy 0 the original label and copy 1 the
// copy label.
void buildPageHeader(Report& r, const SzlaPrintOptions& o) {
    Band& p = r.pageHeader;
    p.height = 4;
    const QString original = translateText(QStringLiteral("Eredeti példány"), o.lang);
    const QString copy = translateText(QStringLiteral("Másolat"), o.lang);
    const bool first = o.firstPrint;
    p.add(pageField([=](const PageInfo& i) { return first && i.copy == 0 ? original : copy; },
                    {kWidth - 60, 0, 60, 3.5}))
        .setFont(kArial, 7)
        .align(Qt::AlignRight)
        .setName(QStringLiteral("Peldany"));
}

void buildFooter(Report& r, const QString& layoutName) {
    documentFooter(r,
                   {QStringLiteral("QRLabel4"), QStringLiteral("qrlVer"),
                    QStringLiteral("QRLabel45"), QStringLiteral("QRLabel36"),
                    QStringLiteral("QRLabel46"), QStringLiteral("QRLabel18"),
                    QStringLiteral("QRLabel17")},
                   layoutName);
    // The element named QRLabel18, one of the names passed to documentFooter, is set to 5 pt.
    r.pageFooter.find(QStringLiteral("QRLabel18"))->setSize(5);
}

} // namespace

// Reads the lines, the document context, the server's VAT totals and the permit number. For issued
// documents it also reads the VAT-case statements and, with the setting on, the arrears. Only a
// failed booked-state read on a received document returns a failure.
Result<SzlaPrintData> readSzlaPrintData(int id, bool bejovo) {
    SzlaPrintData d;
    if (bejovo) {
        // A draft prints its draft lines.
        const Result<QString> read = printdata::PrintStore().booked(id);
        if (!read.ok())
            return Failure(read.error());
        const bool booked = isBooked(read.value());
        d.rows = printdata::readTableBound(
            booked ? QStringLiteral("SELECT * FROM vw_szlaprint WHERE szla = ? ORDER BY sor")
                   : QStringLiteral("SELECT * FROM vw_szlaprint1 WHERE szla = ? ORDER BY sor"),
            {id});
    } else {
        // Issued documents read their lines through the stored procedure, whatever their booked
        // state.
        d.rows = printdata::readTableBound(QStringLiteral("CALL sp_rpt_szla(?);"), {id});
    }
    // Every print reads the document's kind first and stops there on a row
    // it cannot read; the context stays at its defaults only for a row
    // changed under the print since.
    (void)szlaAdatBetolt(id, d.ctx);
    // The totals as the exact decimals the server computed.
    for (const QSqlRecord& r : sqlRows(QStringLiteral("CALL sp_szlaossz(?);"), {id})) {
        // Each result row adds one VAT line. szlaBrutto and afaft are overwritten on each pass, so
        // the last row's values remain. An empty result leaves the list empty and both totals at
        // their defaults.
        d.afa.push_back({r.value(QStringLiteral("afakod_nev")).toString(),
                         decimalOf(r.value(QStringLiteral("netto"))),
                         decimalOf(r.value(QStringLiteral("afa"))),
                         decimalOf(r.value(QStringLiteral("brutto")))});
        d.szlaBrutto = decimalOf(r.value(QStringLiteral("szlabrutto")));
        d.afaft = decimalOf(r.value(QStringLiteral("afaft")));
    }
    // Without an issuer row, the permit number is empty.
    d.engedelyszam =
        sqlStr(QStringLiteral("SELECT engedelyszam FROM tulajdonos LIMIT 1;"), QString());
    if (!bejovo) {
        const auto z = printdata::readTableBound(QStringLiteral("CALL sp_szlazaradek(?);"), {id});
        for (int i = 0; i < z->rowCount(); ++i)
            d.zaradek << z->value(i, QStringLiteral("szoveg")).toString();
    }
    // The arrears are kept only when the procedure returns exactly two rows and this document is
    // the customer's newest.
    if (!bejovo && Beall.Hatralekaszamlan) {
        auto h = printdata::readTableBound(QStringLiteral("CALL sp_hatralek(?);"), {id});
        // Only on the customer's newest document.
        if (h->rowCount() == 2 && printdata::PrintStore().newestDocumentOf(
                                      h->value(0, QStringLiteral("ugyfel")).toInt()) == id)
            d.hatralek = h;
    }
    return d;
}

// Runs under the customer's language for its whole lifetime. The title replaces '/' with '-', so
// "SZ/15" becomes "SZ-15". The copy count is raised to at least 1.
std::unique_ptr<Report> buildSzlaReport(const SzlaPrintData& data, const SzlaPrintOptions& o) {
    const NyelvScope nyelv(o.lang);
    Header h;
    h.rows = data.rows;
    auto r = std::make_unique<Report>();
    r->title = h.s("szlastr").replace(QLatin1Char('/'), QLatin1Char('-'));
    r->pageSize = Report::a4();
    r->margins = QMarginsF(10, 10, 10, 10);
    r->copies = std::max(1, o.copies);
    r->setData(h.rows);
    if (!o.bejovo)
        buildPageHeader(*r, o);
    buildTitle(*r, h, o, data.engedelyszam);
    // The page header is taken from the finished title band, so it must come after buildTitle. The
    // title band is then emptied so the parties are not printed twice on the first page.
    if (o.bejovo) {
        // A received invoice carries its parties on every page.
        r->pageHeader = r->titleBand;
        r->titleBand = Band();
    }
    buildColumnHeader(*r);
    // The reverse-charge flag of the context decides whether the detail shows the VAT amount
    // column.
    buildDetail(*r, data.ctx.fa);
    buildSummary(*r, h, data, o.bejovo);
    buildFooter(*r, o.bejovo ? QStringLiteral("qrBejovo") : QStringLiteral("qrSzla"));
    // Design captions only: the values filled in above are data.
    translateReport(*r, o.lang);
    return r;
}

// Reads the data and builds the report. A failed read returns its failure, and nothing is built.
Result<std::unique_ptr<Report>> buildSzlaReport(int id, const SzlaPrintOptions& o) {
    const Result<SzlaPrintData> data = readSzlaPrintData(id, o.bejovo);
    if (!data.ok())
        return Failure(data.error());
    return buildSzlaReport(data.value(), o);
}
