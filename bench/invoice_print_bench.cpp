// Speed of the default A4 invoice: a 10-, 100- and 200-line invoice built,
// laid out and written to PDF, as a PDF copy is made at booking, against its
// floor: a bare QPdfWriter drawing the same texts at fixed places (no
// report, no layout), in the same run. "items_per_second" is invoices per
// second. Also every invoice layout, the delivery notes and the envelopes
// against the default layout.
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "reports/SzlaLayouts.h"
#include "reports/engine/ReportPainter.h"
#include "reports/rptDokuNyomtat.h"
#include "reports/rptSzla.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

using namespace rpt;

namespace {

SzlaPrintData sampleInvoice(int lines) {
    SzlaPrintData d;
    d.rows = std::make_shared<Table>(
        QStringList{"szla",        "szlatip",       "szlastr",      "szlatip_nev",   "konyvelve",
                    "ttulajdonos", "tirszvaroscim", "tadoszam",     "tulbankszamla", "ugyfel_nev",
                    "szlacim",     "adoszamstr",    "fiztip_nev",   "dat_kiadva",    "dat_szallhat",
                    "dat_fizhat",  "vat",           "kellkerek",    "vanatvet",      "megjegyzes",
                    "sor",         "cikkszam",      "cikkszam_nev", "mert",          "db",
                    "egysar",      "sornetto",      "sorafa",       "sorbrutto",     "afakulcsstr",
                    "vtsz",        "sormegj",       "suly",         "begysar",       "szallev",
                    "szlaszam"});
    const QDate day(2026, 12, 12);
    double gross = 0;
    for (int i = 1; i <= lines; ++i) {
        const double db = i % 7 + 1;
        const double price = 1250.0 + i * 13;
        gross += db * price * 1.27;
        d.rows->addRow({1,
                        "S",
                        "SA-2026/000123",
                        "Számla",
                        "I",
                        "Minta Kereskedelmi Kft.",
                        "1111 Budapest, Fő utca 1.",
                        "12345678-2-42",
                        "11700000-12345678",
                        "Vevő és Társa Bt.",
                        "6720 Szeged, Kárász utca 12.",
                        "87654321-1-06",
                        "Készpénz",
                        day,
                        day,
                        day.addDays(8),
                        "HUF",
                        "I",
                        "I",
                        "Köszönjük a vásárlást!",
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
                        "48025620",
                        i % 4 == 0 ? QStringLiteral("Sor megjegyzés %1").arg(i) : QString(),
                        0.5 * db,
                        price * 1.27,
                        123,
                        123});
    }
    const Decimal brutto = *Decimal::parse(QString::number(gross, 'f', 2));
    const Decimal netto = *Decimal::parse(QString::number(gross / 1.27, 'f', 2));
    d.afa.push_back({"27%", netto, brutto - netto, brutto});
    d.szlaBrutto = brutto;
    d.ctx.szla = 1;
    d.ctx.szlatip = "S";
    d.ctx.vat = "HUF";
    d.ctx.szla_orsz = "HU";
    d.ctx.afas = true;
    return d;
}

void BM_InvoicePdf(benchmark::State& state) {
    Beall.Formatft = QStringLiteral("### ### ##0");
    Beall.Formatdb = QStringLiteral("### ### ##0.##");
    const SzlaPrintData data = sampleInvoice(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SA-2026-000123.pdf"));
    SzlaPrintOptions o;
    o.copies = 1;
    for (auto _ : state) {
        auto report = buildSzlaReport(data, o);
        const Document doc = layoutReport(*report);
        const QString err = writePdf(doc, path);
        if (!err.isEmpty()) {
            state.SkipWithError(err.toStdString().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// The floor: the same texts drawn straight onto A4 pages by QPdfWriter, the
// header's on the first page and each line's cells in a row, 40 rows a page.
void BM_InvoicePdfFloor(benchmark::State& state) {
    const SzlaPrintData data = sampleInvoice(int(state.range(0)));
    const Table& rows = *data.rows;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("floor.pdf"));
    const QStringList header = {"szlastr",    "szlatip_nev",  "ttulajdonos",  "tirszvaroscim",
                                "tadoszam",   "ugyfel_nev",   "szlacim",      "adoszamstr",
                                "fiztip_nev", "dat_kiadva",   "dat_szallhat", "dat_fizhat",
                                "megjegyzes", "tulbankszamla"};
    const QStringList cells = {"sor",       "cikkszam",    "cikkszam_nev", "mert",
                               "db",        "egysar",      "sornetto",     "sorafa",
                               "sorbrutto", "afakulcsstr", "vtsz",         "sormegj"};
    for (auto _ : state) {
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        QPainter p(&pdf);
        // The invoice's fonts: Liberation Sans, regular and bold.
        QFont regular(QStringLiteral("Liberation Sans"), 8);
        QFont bold = regular;
        bold.setBold(true);
        p.setFont(bold);
        p.drawText(100, 60, rows.value(0, QStringLiteral("szlatip_nev")).toString());
        p.setFont(regular);
        int y = 100;
        for (int i = 0; i < header.size(); ++i)
            p.drawText(100 + (i % 2) * 1200, y + (i / 2) * 50, rows.value(0, header[i]).toString());
        y = 500;
        for (int r = 0; r < rows.rowCount(); ++r) {
            if (r > 0 && r % 40 == 0) {
                pdf.newPage();
                y = 100;
            }
            for (int c = 0; c < cells.size(); ++c)
                p.drawText(100 + c * 190, y, rows.value(r, cells[c]).toString());
            y += 60;
        }
        p.setFont(bold);
        p.drawText(1800, y + 60, data.szlaBrutto.toString());
        p.end();
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_InvoicePdf)->Arg(10)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvoicePdfFloor)->Arg(10)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

namespace {

// The three steps of one 10-line invoice apart: building the report (0),
// laying it out (1), writing the PDF (2).
void BM_InvoiceSteps(benchmark::State& state) {
    const SzlaPrintData data = sampleInvoice(10);
    const SzlaPrintOptions o;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SA-2026-000123.pdf"));
    auto report = buildSzlaReport(data, o);
    const Document doc = layoutReport(*report);
    for (auto _ : state) {
        if (state.range(0) == 0)
            benchmark::DoNotOptimize(buildSzlaReport(data, o));
        else if (state.range(0) == 1)
            benchmark::DoNotOptimize(layoutReport(*report));
        else
            benchmark::DoNotOptimize(writePdf(doc, path));
    }
}

} // namespace

BENCHMARK(BM_InvoiceSteps)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

namespace {

// One report built, laid out and written to Path per iteration; the
// items processed are the reports.
void runPdfBench(benchmark::State& state, const QString& path,
                 const std::function<std::unique_ptr<Report>()>& build) {
    for (auto _ : state) {
        auto report = build();
        const QString err = writePdf(layoutReport(*report), path);
        if (!err.isEmpty()) {
            state.SkipWithError(err.toStdString().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// Every invoice layout, a 10-line invoice to PDF: 0 the default layout,
// 1 to 7 the Szlaforma layouts, 8 the postal cheque.
void BM_LayoutPdf(benchmark::State& state) {
    Beall.Formatft = QStringLiteral("### ### ##0");
    Beall.Formatdb = QStringLiteral("### ### ##0.##");
    const SzlaPrintData data = sampleInvoice(10);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SA-2026-000123.pdf"));
    const int n = int(state.range(0));
    const QString layout = n == 8 ? QStringLiteral("csekk") : QString::number(n);
    SzlaLayoutRun run;
    run.id = 1;
    state.SetLabel(layout.toStdString());
    runPdfBench(state, path, [&] {
        return n == 0 ? buildSzlaReport(data, SzlaPrintOptions())
                      : buildSzlaLayout(layout, data, run);
    });
}

} // namespace

BENCHMARK(BM_LayoutPdf)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

namespace {

// The delivery notes and envelopes against the default layout, each to PDF
// as one job: 0 the default layout's 10-line invoice, 1 the A4 delivery
// note and 2 the roll note of the same 10 lines (prices printed), 3 one
// envelope, 4 ten envelopes of a number range (one job of ten pages).
void BM_DocPrintPdf(benchmark::State& state) {
    Beall.Formatft = QStringLiteral("### ### ##0");
    Beall.Formatdb = QStringLiteral("### ### ##0.##");
    Beall.Szallevnyomar = true;
    const SzlaPrintData data = sampleInvoice(10);
    auto issuer =
        std::make_shared<Table>(QStringList{"tulajdonos", "irszvaroscim", "adoszam", "vallig",
                                            "bankszamlaszam", "kozadoszam", "engedelyszam"});
    issuer->addRow({"Minta Kereskedelmi Kft.", "1111 Budapest, Fő utca 1.", "12345678-2-42",
                    "01-09-123456", "11700000-12345678", "HU12345678", ""});
    const int n = int(state.range(0));
    auto envelopes =
        std::make_shared<Table>(QStringList{"tulajdonos", "tirszvaros", "tcim", "ugyfel_nev",
                                            "kapcsolat2", "cim_varos", "cimstr", "cim_irsz"});
    for (int i = 0; i < (n == 4 ? 10 : 1); ++i)
        envelopes->addRow({"Minta Kereskedelmi Kft.", "1111 Budapest", "Fő utca 1.",
                           QStringLiteral("Vevő és Társa Bt. %1").arg(i), "Kovács Anna", "Szeged",
                           "Kárász utca 12.", "6720"});
    static const char* const labels[] = {"default layout", "delivery note A4", "delivery note roll",
                                         "envelope", "envelopes x10"};
    state.SetLabel(labels[n]);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    runPdfBench(state, path, [&]() -> std::unique_ptr<Report> {
        if (n == 0)
            return buildSzlaReport(data, SzlaPrintOptions());
        if (n <= 2)
            return buildSzallevReport(data, issuer, n == 2);
        return buildBoritekokReport(envelopes, true, false);
    });
}

} // namespace

BENCHMARK(BM_DocPrintPdf)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
