// The main window on generated data: start-up to the first list, each list's
// open, a search and a sort, on a small and a large database side by side
// (argument 0: PENNAR_BENCH_SMALL, default "bench_small"; 1:
// PENNAR_BENCH_LARGE, default "bench_large", both made by scripts/gen-data).
// Connects like the tests: PENNAR_DB_SOCKET or PENNAR_DB_HOST/PORT,
// PENNAR_DB_USER, PENNAR_DB_PASSWORD. The counter "maxrss_MB" is the
// process's peak memory so far; run one size per process for its own peak:
//   bench_main_window --benchmark_filter='/0$'
#include "bench/support/MsgBoxAnswer.h"
#include "foundation/app/MainShared.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "main_window/Main.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>

namespace {

QString dbName(int large) {
    const char* var = large ? "PENNAR_BENCH_LARGE" : "PENNAR_BENCH_SMALL";
    const QString v = qEnvironmentVariable(var);
    return v.isEmpty() ? QString(large ? "bench_large" : "bench_small") : v;
}

QStringList args(int large) {
    QStringList a{"Pennar", "--db-name=" + dbName(large)};
    const QString socket = qEnvironmentVariable("PENNAR_DB_SOCKET");
    if (!socket.isEmpty())
        a << "--db-host=" + socket;
    const QString user = qEnvironmentVariable("PENNAR_DB_USER");
    a << "--db-user=" + (user.isEmpty() ? QStringLiteral("root") : user);
    return a;
}

double maxRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

struct Env {
    Env() { segedInitFor(dir.path()); }
    MsgBoxAnswer boxes{IdNo};
    QTemporaryDir dir;
};

Env& env() {
    static Env e;
    return e;
}

// One started window per database, kept across benchmarks.
Tfrm_Main* windowFor(int large) {
    static std::unique_ptr<Tfrm_Main> win[2];
    static int open = -1;
    static bool cleanup = false;
    if (!cleanup) {
        // The windows go before the application does, not at exit.
        qAddPostRoutine([] {
            win[0].reset();
            win[1].reset();
        });
        cleanup = true;
    }
    if (open != large) {
        win[0].reset();
        win[1].reset();
        env();
        Beall = TBeall{};
        StartFailed = false;
        win[large] = std::make_unique<Tfrm_Main>();
        if (!win[large]->FormCreate(args(large), QProcessEnvironment::systemEnvironment()))
            return nullptr;
        open = large;
    }
    return win[large].get();
}

void finish(benchmark::State& state) {
    state.counters["maxrss_MB"] = maxRssMb();
}

void BM_StartToFirstList(benchmark::State& state) {
    env();
    for (auto _ : state) {
        Beall = TBeall{};
        StartFailed = false;
        Tfrm_Main w;
        if (!w.FormCreate(args(int(state.range(0))), QProcessEnvironment::systemEnvironment())) {
            state.SkipWithError("start-up failed");
            return;
        }
        benchmark::DoNotOptimize(w.lists().dataset(ViewCikk)->rowCount());
        closeMainConnection();
    }
    finish(state);
}

void BM_OpenList(benchmark::State& state) {
    Tfrm_Main* w = windowFor(int(state.range(0)));
    if (w == nullptr) {
        state.SkipWithError("start-up failed");
        return;
    }
    const int view = int(state.range(1));
    w->lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    for (auto _ : state) {
        w->lists().selectView(view);
        benchmark::DoNotOptimize(w->lists().dataset(view)->rowCount());
    }
    state.counters["rows_loaded"] = w->lists().dataset(view)->rowCount();
    finish(state);
}

void BM_Search(benchmark::State& state) {
    Tfrm_Main* w = windowFor(int(state.range(0)));
    if (w == nullptr) {
        state.SkipWithError("start-up failed");
        return;
    }
    const int view = int(state.range(1));
    // Words that many rows hold, as users type them; BM_SearchRare types one
    // that no row holds.
    const QString text = state.range(2)     ? QStringLiteral("zqxw")
                         : view == ViewCikk ? QStringLiteral("csavar")
                                            : QStringLiteral("béta");
    w->lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    w->lists().selectView(view);
    for (auto _ : state) {
        w->lists().searchBox(view)->setText(text);
        benchmark::DoNotOptimize(w->lists().dataset(view)->rowCount());
        state.PauseTiming();
        w->lists().searchBox(view)->blockSignals(true);
        w->lists().searchBox(view)->clear();
        w->lists().searchBox(view)->blockSignals(false);
        state.ResumeTiming();
    }
    w->lists().searchBox(view)->setText(text);
    state.counters["rows_loaded"] = w->lists().dataset(view)->rowCount();
    state.counters["rows_counted"] = w->lists().dataset(view)->totalCount();
    w->lists().searchBox(view)->clear();
    finish(state);
}

// The start of a document number, an item code or a name, typed as users
// look a row up: texts that many rows start with, and texts that a few rows
// start with (worked out from scripts/gen-data: numbers "SA-S-<year>/000001"
// on per kind and year, item codes "G00000001" on, names "<Greek letter>
// <trade> <seq> <form>").
struct PrefixCase {
    const char* name;
    int view;
    QString text;
};

QList<PrefixCase> prefixCases() {
    // This year's numbers are the newest rows, last year's and the year's
    // before lie behind them in the list's order (newest first); both years
    // are whole in both databases.
    const QString year = QString::number(QDate::currentDate().year());
    const QString lastYear = QString::number(QDate::currentDate().year() - 1);
    const QString yearBefore = QString::number(QDate::currentDate().year() - 2);
    return {
        {"BM_Prefix_invoices_number_many", ViewSzla, "SA-S-" + year + "/"},
        {"BM_Prefix_invoices_number_many_last_year", ViewSzla, "SA-S-" + lastYear + "/"},
        {"BM_Prefix_invoices_number_many_year_before", ViewSzla, "SA-S-" + yearBefore + "/"},
        {"BM_Prefix_invoices_number_few", ViewSzla, "SA-S-" + lastYear + "/00012"},
        {"BM_Prefix_invoices_name_many", ViewSzla, QStringLiteral("Béta")},
        {"BM_Prefix_invoices_name_few", ViewSzla, QStringLiteral("Béta Termelő 1900")},
        {"BM_Prefix_items_code_many", ViewCikk, QStringLiteral("G0000")},
        {"BM_Prefix_items_code_few", ViewCikk, QStringLiteral("G0001234")},
        {"BM_Prefix_items_name_many", ViewCikk, QStringLiteral("Csavar")},
        {"BM_Prefix_items_name_few", ViewCikk, QStringLiteral("Csavar kicsi 100")},
        {"BM_Prefix_customers_name_many", ViewVevo, QStringLiteral("Béta")},
        {"BM_Prefix_customers_name_few", ViewVevo, QStringLiteral("Béta Termelő 1900")},
    };
}

void BM_Prefix(benchmark::State& state, int view, const QString& text) {
    Tfrm_Main* w = windowFor(int(state.range(0)));
    if (w == nullptr) {
        state.SkipWithError("start-up failed");
        return;
    }
    w->lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    w->lists().selectView(view);
    QLineEdit* box = w->lists().searchBox(view);
    for (auto _ : state) {
        box->setText(text);
        benchmark::DoNotOptimize(w->lists().dataset(view)->rowCount());
        state.PauseTiming();
        box->blockSignals(true);
        box->clear();
        box->blockSignals(false);
        state.ResumeTiming();
    }
    box->setText(text);
    state.counters["rows_loaded"] = w->lists().dataset(view)->rowCount();
    box->clear();
    finish(state);
}

[[maybe_unused]] const bool prefixRegistered = [] {
    for (const PrefixCase& c : prefixCases())
        benchmark::RegisterBenchmark(c.name, BM_Prefix, c.view, c.text)
            ->Arg(0)
            ->Arg(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

void BM_Sort(benchmark::State& state) {
    Tfrm_Main* w = windowFor(int(state.range(0)));
    if (w == nullptr) {
        state.SkipWithError("start-up failed");
        return;
    }
    const int view = int(state.range(1));
    const QString col = view == ViewCikk ? "cikkszam_nev" : "ugyfel_nev";
    w->lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    w->lists().selectView(view);
    for (auto _ : state) {
        w->lists().sortBy(view, col);
        benchmark::DoNotOptimize(w->lists().dataset(view)->rowCount());
    }
    w->lists().sortBy(view, view == ViewCikk   ? "cikkszam"
                            : view == ViewVevo ? "ugyfel_nev"
                                               : "szla");
    finish(state);
}

// The list's whole count arrives from a worker after its first page; until
// then the rows beyond the loaded ones are not in the list yet.
void waitForCount(TListDataset* d) {
    QElapsedTimer t;
    t.start();
    while (!d->countExact() && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void BM_ScrollPage(benchmark::State& state) {
    Tfrm_Main* w = windowFor(int(state.range(0)));
    if (w == nullptr) {
        state.SkipWithError("start-up failed");
        return;
    }
    w->lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    w->lists().selectView(ViewSzla);
    TListDataset* d = w->lists().dataset(ViewSzla);
    d->open();
    waitForCount(d);
    int page = 0;
    for (auto _ : state) {
        // Five pages down, then from the top again: the same scrolling on
        // both databases.
        if (page == 5) {
            state.PauseTiming();
            d->open();
            waitForCount(d);
            page = 0;
            state.ResumeTiming();
        }
        ++page;
        benchmark::DoNotOptimize(d->value(page * TListPaging{}.pageSize, QStringLiteral("szla")));
    }
    finish(state);
}

// The last page of a list, as the End key reaches it: the list opened and
// counted (not timed), then its last row read, which loads its page.
void BM_LastPage(benchmark::State& state) {
    Tfrm_Main* w = windowFor(int(state.range(0)));
    if (w == nullptr) {
        state.SkipWithError("start-up failed");
        return;
    }
    const int view = int(state.range(1));
    w->lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    w->lists().selectView(view);
    TListDataset* d = w->lists().dataset(view);
    const QString field = d->columnField(0);
    for (auto _ : state) {
        state.PauseTiming();
        d->open();
        waitForCount(d);
        state.ResumeTiming();
        benchmark::DoNotOptimize(d->value(qMax(0, d->totalCount() - 1), field));
    }
    state.counters["rows_counted"] = d->totalCount();
    finish(state);
}

void views(benchmark::internal::Benchmark* b) {
    for (int large : {0, 1})
        for (int v :
             {ViewCikk, ViewVevo, ViewSzla, ViewBejovo, ViewProforma, ViewArajanlat, ViewSzallev})
            b->Args({large, v});
}

void searchViews(benchmark::internal::Benchmark* b) {
    for (int large : {0, 1})
        for (int v : {ViewCikk, ViewVevo, ViewSzla})
            b->Args({large, v, 0});
}

void rareViews(benchmark::internal::Benchmark* b) {
    for (int large : {0, 1})
        for (int v : {ViewCikk, ViewVevo, ViewSzla})
            b->Args({large, v, 1});
}

} // namespace

BENCHMARK(BM_StartToFirstList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenList)->Apply(views)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search)->Apply(searchViews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search)->Name("BM_SearchRare")->Apply(rareViews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort)->Apply(searchViews)->Unit(benchmark::kMillisecond);
// A fixed count: the paused re-open would otherwise be repeated until the
// timed part, which is nothing once the small list is held whole, adds up.
BENCHMARK(BM_ScrollPage)->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMillisecond);
// A fixed count too: each timed read of the last row follows an untimed open
// and count of the whole list, seconds at two million documents, which the
// library would otherwise repeat until the reads alone add up to its minimum.
BENCHMARK(BM_LastPage)->Apply(views)->Iterations(5)->Unit(benchmark::kMillisecond);
