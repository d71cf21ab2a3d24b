// The reports and browsers on generated data, each opened for one year and
// timed to its first page: the list windows (VAT summary, customer and item
// history, sales browser, group printing) to their first rows in the grid,
// the printed summaries to the laid-out document the preview shows, the
// charts to their drawn data. Argument 0: the small database
// (PENNAR_BENCH_SMALL, default "bench_small"), 1: the large one
// (PENNAR_BENCH_LARGE, default "bench_large"), both made by scripts/gen-data.
// Counters: "rows" the rows the client read, "pages" the report's pages
// (for a preview: the pages ready when it opens on the first one, while the
// rest is laid out; BM_IdoszakOsszesitoNyomtato lays out every page).
#include "bench/support/BenchServer.h"
#include "bench/support/MsgBoxAnswer.h"
#include "bench/support/PreviewWatch.h"
#include "bench/support/PrintTypeAnswer.h"
#include "foundation/app/BeallitBetolt.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/settings/Beall.h"
#include "reports/Bongeszok.h"
#include "reports/Grafikonok.h"
#include "reports/Kimutatasok.h"
#include "reports/Listak.h"
#include "reports/NyomKozos.h"
#include "reports/NyomValaszt.h"
#include "reports/SzlaAfaOssz.h"
#include "reports/SzlaCsoportos.h"
#include "reports/engine/Document.h"

#include <QDate>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

// The preview windows, closed on the pages they open with (timed to the
// first page), or once every page is laid out.
PreviewWatch& previews() {
    // Kept for the process (the application outlives every run).
    static PreviewWatch* watch = new PreviewWatch;
    return *watch;
}

QString dbName(int large) {
    const char* var = large ? "PENNAR_BENCH_LARGE" : "PENNAR_BENCH_SMALL";
    const QString v = qEnvironmentVariable(var);
    return v.isEmpty() ? QString(large ? "bench_large" : "bench_small") : v;
}

// Opens the main connection to the size's database (once per switch) with
// the preview answering every print-type choice; false when it cannot.
bool useDb(benchmark::State& state) {
    static int open = -1;
    static MsgBoxAnswer boxes{IdNo};
    const int large = int(state.range(0));
    if (open != large) {
        previews();
        // Kept for the process (the application outlives every run).
        static PrintTypeAnswer* answer = new PrintTypeAnswer([] { return 0; });
        Q_UNUSED(answer);
        ConnParams p = benchServerParams();
        p.database = dbName(large);
        try {
            closeMainConnection();
            openMainConnection(p);
            beallitBetolt();
        } catch (const std::exception& e) {
            state.SkipWithError((std::string("no benchmark database: ") + e.what()).c_str());
            return false;
        }
        open = large;
    }
    return true;
}

int lastPages() {
    return previews().pages;
}

// The year up to today: the generated documents reach back three years.
QDate yearFrom() {
    return QDate::currentDate().addYears(-1).addDays(1);
}
QDate yearTo() {
    return QDate::currentDate();
}

// The whole company: the prints of every site (the site picker is not
// asked), the browsers without a site condition.
void allSites(bool print) {
    Beall.Globalnezet = !print;
    Beall.Telephely = -1;
}

// A printed report: Run makes it and sends it to the preview.
void timePrint(benchmark::State& state, const std::function<void()>& run) {
    if (!useDb(state))
        return;
    allSites(true);
    for (auto _ : state)
        run();
    state.counters["pages"] = lastPages();
}

// A list window: Open makes it and shows its first rows; the rows it read.
template <class W> void timeWindow(benchmark::State& state, const std::function<W*()>& open) {
    if (!useDb(state))
        return;
    allSites(false);
    int rows = 0, total = 0;
    for (auto _ : state) {
        std::unique_ptr<W> w(open());
        rows = w->list()->rowCount();
        total = w->list()->totalCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
    state.counters["list_rows"] = total;
}

// The customer and the item with the most documents of the year.
int busiestCustomer() {
    return sqlInt(QStringLiteral("SELECT ugyfel FROM szla WHERE dat_kiadva BETWEEN ? AND ? "
                                 "GROUP BY ugyfel ORDER BY COUNT(*) DESC, ugyfel LIMIT 1;"),
                  {yearFrom(), yearTo()}, 0);
}

QString busiestItem() {
    return sqlStr(QStringLiteral("SELECT cikkszam FROM szla_sor WHERE szla > "
                                 "(SELECT MAX(szla) - 20000 FROM szla) GROUP BY cikkszam "
                                 "ORDER BY COUNT(*) DESC, cikkszam LIMIT 1;"),
                  {}, QString());
}

void BM_AfaOsszesites(benchmark::State& state) {
    timeWindow<Tfrm_SzlaAfaOssz>(state, [] {
        auto* w = new Tfrm_SzlaAfaOssz(yearFrom(), yearTo());
        w->refresh();
        return w;
    });
}

void BM_AfaOsszesitesNyomtat(benchmark::State& state) {
    if (!useDb(state))
        return;
    allSites(true);
    Tfrm_SzlaAfaOssz w(yearFrom(), yearTo());
    w.refresh();
    for (auto _ : state)
        w.print();
    state.counters["pages"] = lastPages();
}

void BM_IdoszakOsszesito(benchmark::State& state) {
    timePrint(state, [] { szlaOsszesitoNyomtat(QStringLiteral("X"), true, yearFrom(), yearTo()); });
}

// The same summary with every page laid out, as the printer gets it: the
// preview is kept open until it has all of them.
void BM_IdoszakOsszesitoNyomtato(benchmark::State& state) {
    previews().allPages = true;
    timePrint(state, [] { szlaOsszesitoNyomtat(QStringLiteral("X"), true, yearFrom(), yearTo()); });
    previews().allPages = false;
}

void BM_Afatipus(benchmark::State& state) {
    timePrint(state, [] { afatipusNyomtat(-1, true, yearFrom(), yearTo()); });
}

void BM_AfatipusFt(benchmark::State& state) {
    timePrint(state, [] { afatipusFtNyomtat(-1, true, yearFrom(), yearTo()); });
}

void BM_Fizmod(benchmark::State& state) {
    timePrint(state, [] { fizmodNyomtat(-1, true, yearFrom(), yearTo()); });
}

void BM_FaSzamlak(benchmark::State& state) {
    timePrint(state, [] { faSzlaNyomtat(true, yearFrom(), yearTo()); });
}

void BM_UgyfelTortenet(benchmark::State& state) {
    if (!useDb(state))
        return;
    const int ugyfel = busiestCustomer();
    timeWindow<Tfrm_UgyfelTortenet>(
        state, [ugyfel] { return new Tfrm_UgyfelTortenet(ugyfel, true, yearFrom(), yearTo()); });
}

void BM_CikkTortenet(benchmark::State& state) {
    if (!useDb(state))
        return;
    const QString item = busiestItem();
    timeWindow<Tfrm_CikkKarton>(state, [item] { return new Tfrm_CikkKarton(item); });
}

void BM_Ertekesitesek(benchmark::State& state) {
    timeWindow<Tfrm_Keszletvaltozas>(state,
                                     [] { return new Tfrm_Keszletvaltozas(yearFrom(), yearTo()); });
}

void BM_CsoportosNyomtatas(benchmark::State& state) {
    timeWindow<Tfrm_SzlaLista>(state,
                               [] { return new Tfrm_SzlaLista(true, yearFrom(), yearTo()); });
}

void BM_ArbevetelGrafikon(benchmark::State& state) {
    if (!useDb(state))
        return;
    for (auto _ : state) {
        Tfrm_chArbevetel w(true, yearFrom(), yearTo());
        benchmark::DoNotOptimize(w.findChild<QWidget*>(QStringLiteral("Chart1")));
    }
}

void BM_MegoszlasGrafikon(benchmark::State& state) {
    if (!useDb(state))
        return;
    for (auto _ : state) {
        Tfrm_chMegoszlas w(yearFrom(), yearTo());
        benchmark::DoNotOptimize(w.findChild<QWidget*>(QStringLiteral("Chart1")));
    }
}

void BM_CikkLista(benchmark::State& state) {
    timePrint(state, [] { cikkListaNyomtat(); });
}

void BM_Arlista(benchmark::State& state) {
    timePrint(state, [] { arlistaNyomtat(QStringLiteral("A"), QStringLiteral("Z")); });
}

} // namespace

#define PENNAR_REPORT_BENCH(fn)                                                                    \
    BENCHMARK(fn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()

PENNAR_REPORT_BENCH(BM_AfaOsszesites);
PENNAR_REPORT_BENCH(BM_AfaOsszesitesNyomtat);
PENNAR_REPORT_BENCH(BM_IdoszakOsszesito);
PENNAR_REPORT_BENCH(BM_IdoszakOsszesitoNyomtato);
PENNAR_REPORT_BENCH(BM_Afatipus);
PENNAR_REPORT_BENCH(BM_AfatipusFt);
PENNAR_REPORT_BENCH(BM_Fizmod);
PENNAR_REPORT_BENCH(BM_FaSzamlak);
PENNAR_REPORT_BENCH(BM_UgyfelTortenet);
PENNAR_REPORT_BENCH(BM_CikkTortenet);
PENNAR_REPORT_BENCH(BM_Ertekesitesek);
PENNAR_REPORT_BENCH(BM_CsoportosNyomtatas);
PENNAR_REPORT_BENCH(BM_ArbevetelGrafikon);
PENNAR_REPORT_BENCH(BM_MegoszlasGrafikon);
PENNAR_REPORT_BENCH(BM_CikkLista);
PENNAR_REPORT_BENCH(BM_Arlista);
