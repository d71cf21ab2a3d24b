// Rendering speed of the report engine: an invoice-like A4 report with 10
// and with 200 lines, laid out and written to PDF. "items_per_second" is
// reports per second.
#include "reports/engine/Document.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace rpt;

namespace {

// Builds the rows the invoice report reads, one per line, with the same header columns repeated on
// every row. The table is made once per benchmark and shared by every iteration, so building it is
// not timed.
std::shared_ptr<Table> invoiceLineTable(int count) {
    auto t = std::make_shared<Table>(QStringList{
        "szlastr",    "ttulajdonos",  "tirszvaroscim", "tadoszam",   "ugyfel_nev", "szlacim",
        "adoszamstr", "dat_kiadva",   "dat_szallhat",  "dat_fizhat", "fiztip_nev", "sor",
        "cikkszam",   "cikkszam_nev", "mert",          "db",         "egysar",     "sornetto",
        "sorafa",     "sorbrutto",    "afakulcsstr",   "sormegj",    "megjegyzes"});
    // A fixed date keeps every row, and so the laid-out pages, the same on every run. The payment
    // deadline is eight days after it.
    const QDate day(2026, 12, 12);
    for (int i = 1; i <= count; ++i) {
        // The quantity cycles from 1 to 7: i = 6 gives 7, i = 7 gives 1.
        const double db = i % 7 + 1;
        const double price = 1250.0 + i * 13;
        // The value order must match the column list above. For i = 1 the row is db 2, price 1263,
        // net 2526, VAT 682.02 and gross 3208.02, with the tax matching the "27%" text. Every
        // fourth line has a line note and the rest leave it empty.
        t->addRow({"SZ-2026/000123",
                   "Minta Kereskedelmi Kft.",
                   "1111 Budapest, Fő utca 1.",
                   "12345678-2-42",
                   "Vevő és Társa Bt.",
                   "6720 Szeged, Kárász utca 12.",
                   "87654321-1-06",
                   day,
                   day,
                   day.addDays(8),
                   "Átutalás",
                   i,
                   QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')),
                   QStringLiteral("Termék megnevezése %1, hosszabb leírással").arg(i),
                   "db",
                   db,
                   price,
                   db * price,
                   db * price * 0.27,
                   db * price * 1.27,
                   "27%",
                   i % 4 == 0 ? QStringLiteral("Sor megjegyzés %1").arg(i) : QString(),
                   "Köszönjük a vásárlást!"});
    }
    return t;
}

QString moneyText(const QVariant& v) {
    // Rounds to whole units in Hungarian number format, so the VAT of 682.02 prints as 682.
    return QLocale(QLocale::Hungarian).toString(v.toDouble(), 'f', 0);
}

// A new Report is built on every call, so the timed loops include building the element tree as
// well as laying it out.
Report buildInvoiceReport(std::shared_ptr<const DataSource> rows) {
    Report r;
    r.title = QStringLiteral("SZ-2026-000123");
    r.setData(std::move(rows));
    Band& t = r.titleBand;
    t.height = 70;
    t.add(fieldElement("szlastr", {120, 0, 70, 9}))
        .setFont("Arial", 20, true)
        .align(Qt::AlignRight);
    t.add(labelElement("QRLabel1", "Számlakibocsátó", {0, 12, 90, 4})).setSize(7);
    t.add(fieldElement("ttulajdonos", {0, 16, 90, 5})).setBold();
    t.add(fieldElement("tirszvaroscim", {0, 21, 90, 4}));
    t.add(labelElement("QRLabel2", "Adószám/EUVAT", {0, 25, 25, 4}));
    t.add(fieldElement("tadoszam", {25, 25, 60, 4}));
    t.add(labelElement("QRLabel3", "Vevő", {100, 12, 90, 4})).setSize(7);
    t.add(fieldElement("ugyfel_nev", {100, 16, 90, 5})).setBold().autoStretch();
    t.add(fieldElement("szlacim", {100, 21, 90, 4})).autoStretch();
    t.add(labelElement("QRLabel4", "Adószám", {100, 25, 25, 4}));
    t.add(fieldElement("adoszamstr", {125, 25, 60, 4}));
    const char* caps[] = {"Bizonylatszám", "Fiz.mód.", "Teljesítés", "Kiadva", "Fiz.hat."};
    const char* cols[] = {"szlastr", "fiztip_nev", "dat_szallhat", "dat_kiadva", "dat_fizhat"};
    for (int i = 0; i < 5; ++i) {
        // The five boxes are 38 wide at x = 0, 38, …, 152, together 190 wide like the rules below.
        // Each caption takes the top 4.5 of its box and the bold value takes the part below it.
        const QRectF box(i * 38.0, 50, 38, 12);
        t.add(boxElement(box));
        t.add(labelElement(QString("Cap%1").arg(i), caps[i], box.adjusted(1, 0.5, -1, -7)))
            .setSize(6);
        t.add(fieldElement(cols[i], box.adjusted(1, 5, -1, -1))).setBold().align(Qt::AlignHCenter);
    }
    Band& h = r.columnHeader;
    h.height = 6;
    const char* heads[] = {"#",     "Megnevezés", "M.e.",  "Menny.", "Nettó egys.ár",
                           "Nettó", "Áfa",        "Bruttó"};
    // Each column starts where the one before it ends (0 + 8 = 8, 8 + 72 = 80, …, 172 + 18 = 190).
    // The header and the detail band share these arrays, so their columns line up.
    const double xs[] = {0, 8, 80, 92, 110, 135, 155, 172};
    const double ws[] = {8, 72, 12, 18, 25, 20, 17, 18};
    for (int i = 0; i < 8; ++i)
        h.add(labelElement(QString("H%1").arg(i), heads[i], {xs[i], 0.5, ws[i], 5}))
            .setBold()
            .setSize(7);
    h.add(lineElement(0, 5.8, 190, 5.8));

    Band& d = r.detail();
    d.height = 10;
    const char* fields[] = {"sor",    "cikkszam_nev", "mert",   "db",
                            "egysar", "sornetto",     "sorafa", "sorbrutto"};
    for (int i = 0; i < 8; ++i) {
        Element& e = d.add(fieldElement(fields[i], {xs[i], 0.5, ws[i], 4.5}));
        // Indices 3 to 7 are the quantity and the money columns, so these are right-aligned and
        // printed with no decimals.
        if (i >= 3)
            e.align(Qt::AlignRight).formatWith(moneyText);
    }
    d.add(fieldElement("cikkszam", {8, 5, 30, 4})).setSize(7);
    d.add(fieldElement("afakulcsstr", {155, 5, 17, 4})).setSize(7).align(Qt::AlignRight);
    d.add(fieldElement("sormegj", {40, 5, 110, 4})).setSize(7).autoStretch();
    // The summary's sum elements find these totals by their names, netto, afa and brutto. The
    // brutto total is shown twice.
    r.master.addSum("netto", "sornetto");
    r.master.addSum("afa", "sorafa");
    r.master.addSum("brutto", "sorbrutto");

    Band& s = r.summary;
    s.height = 40;
    s.alignToBottom = true;
    s.add(fieldElement("megjegyzes", {0, 0, 100, 8})).autoStretch();
    s.add(labelElement("Ossz", "Összesen", {100, 10, 30, 5})).setBold();
    s.add(sumElement("netto", {130, 10, 20, 5})).align(Qt::AlignRight).formatWith(moneyText);
    s.add(sumElement("afa", {150, 10, 20, 5})).align(Qt::AlignRight).formatWith(moneyText);
    s.add(sumElement("brutto", {170, 10, 20, 5})).align(Qt::AlignRight).formatWith(moneyText);
    s.add(labelElement("Fiz", "Fizetendő", {100, 20, 40, 7})).setFont("Arial", 12, true);
    s.add(sumElement("brutto", {140, 20, 50, 7}))
        .setFont("Arial", 12, true)
        .align(Qt::AlignRight)
        .formatWith([](const QVariant& v) { return moneyText(v) + ".-"; });
    // A box with a frame on every side is drawn around the "Fizetendő" line (x 100 to 190, y 19 to
    // 28).
    s.add(boxElement({100, 19, 90, 9}, FrameAll, 0.4));

    Band& f = r.pageFooter;
    f.height = 8;
    f.add(lineElement(0, 0, 190, 0));
    f.add(labelElement("F1", "Pennar", {0, 1, 30, 4})).setFont("Arial", 6).setTag(999);
    f.add(labelElement("F2", "Megfelel a 23/2014. (VI. 30.) NGM rendeletben előírtaknak",
                       {40, 1, 110, 4}))
        .setFont("Arial", 6)
        .setTag(999);
    f.add(pageField(
              [](const PageInfo& p) {
                  // On the second of three pages this reads "oldal: 2/3".
                  return QStringLiteral("oldal: %1/%2").arg(p.page).arg(p.pageCount);
              },
              {150, 1, 40, 4}))
        .setFont("Arial", 6)
        .align(Qt::AlignRight);
    return r;
}

// Times the whole pipeline: building, layout and writing the file. The same file in the temporary
// folder is overwritten on each iteration.
void renderInvoicePdf(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("szamla.pdf");
    auto rows = invoiceLineTable(static_cast<int>(state.range(0)));
    int pages = 0;
    for (auto _ : state) {
        Report r = buildInvoiceReport(rows);
        Document doc = layoutReport(r);
        // Only the last iteration's page count is reported, which is the same on every iteration
        // for the same rows.
        pages = doc.pageCount();
        // A non-empty result from writePdf is taken as a failure, and the run is then marked as
        // failed.
        if (!writePdf(doc, path).isEmpty())
            state.SkipWithError("PDF write failed");
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["pages"] = pages;
}

// Times building and layout only, with nothing written.
void layoutInvoice(benchmark::State& state) {
    auto rows = invoiceLineTable(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Report r = buildInvoiceReport(rows);
        Document doc = layoutReport(r);
        // Using the pages' data keeps the layout result from being optimized away.
        benchmark::DoNotOptimize(doc.pages.data());
    }
    state.SetItemsProcessed(state.iterations());
}

// Painting alone, into memory: what is left when layout and the file are
// taken away (mostly the PDF writer's font embedding, per font face used).
void paintPdfToMemory(benchmark::State& state) {
    auto rows = invoiceLineTable(static_cast<int>(state.range(0)));
    // The report is built and laid out once, before the loop, so only the painting below is
    // measured.
    Report r = buildInvoiceReport(rows);
    const Document doc = layoutReport(r);
    for (auto _ : state) {
        // Each iteration paints into a new in-memory buffer, so no file I/O is timed.
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buf);
        paintDocument(doc, writer);
        benchmark::DoNotOptimize(buf.data().size());
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

// Every benchmark runs once with 10 invoice lines and once with 200, and is reported in
// milliseconds.
BENCHMARK(renderInvoicePdf)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(layoutInvoice)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(paintPdfToMemory)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);
