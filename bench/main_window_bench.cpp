// The main window on generated data: start-up to the first list, each list's
// open, a search and a sort, on a small and a large database side by side
// (argument 0: PENNAR_BENCH_SMALL, default "bench_small"; 1:
// PENNAR_BENCH_LARGE, default "bench_large", both made by scripts/gen-data).
// Connects like the tests: PENNAR_DB_SOCKET or PENNAR_DB_HOST/PORT,
// PENNAR_DB_USER, PENNAR_DB_PASSWORD. The counter "maxrss_MB" is the
// process's peak memory so far; run one size per process for its own peak:
//   bench_main_window --benchmark_filter='/0$'
#include "foundation/app/MainShared.h"
#include "foundation/dialogs/MsgSink.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "main_window/Main.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>

namespace {

class SilentSink : public MsgSink {
public:
    int show(const MsgRequest&) override { return IdNo; }
};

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
    Env() {
        SetMsgSink(&sink);
        SegedInitFor(dir.path());
    }
    SilentSink sink;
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
        win[large]->NoSplash = true;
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
        w.NoSplash = true;
        if (!w.FormCreate(args(int(state.range(0))), QProcessEnvironment::systemEnvironment())) {
            state.SkipWithError("start-up failed");
            return;
        }
        benchmark::DoNotOptimize(w.TblCikkszam->rowCount());
        ResetSharedQueries();
        CloseMainConnection();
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
    w->SetDocFilter(ViewSzla, DocFilter::Osszes);
    for (auto _ : state) {
        w->SelectView(view);
        benchmark::DoNotOptimize(w->datasetOf(view)->rowCount());
    }
    state.counters["rows_loaded"] = w->datasetOf(view)->rowCount();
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
    w->SetDocFilter(ViewSzla, DocFilter::Osszes);
    w->SelectView(view);
    for (auto _ : state) {
        w->searchBox(view)->setText(text);
        benchmark::DoNotOptimize(w->datasetOf(view)->rowCount());
        state.PauseTiming();
        w->searchBox(view)->blockSignals(true);
        w->searchBox(view)->clear();
        w->searchBox(view)->blockSignals(false);
        state.ResumeTiming();
    }
    w->searchBox(view)->setText(text);
    state.counters["rows_loaded"] = w->datasetOf(view)->rowCount();
    state.counters["rows_counted"] = w->datasetOf(view)->totalCount();
    w->searchBox(view)->clear();
    finish(state);
}

void BM_Sort(benchmark::State& state) {
    Tfrm_Main* w = windowFor(int(state.range(0)));
    if (w == nullptr) {
        state.SkipWithError("start-up failed");
        return;
    }
    const int view = int(state.range(1));
    const QString col = view == ViewCikk ? "cikkszam_nev" : "ugyfel_nev";
    w->SetDocFilter(ViewSzla, DocFilter::Osszes);
    w->SelectView(view);
    for (auto _ : state) {
        w->SortBy(view, col);
        benchmark::DoNotOptimize(w->datasetOf(view)->rowCount());
    }
    w->SortBy(view, view == ViewCikk ? "cikkszam" : view == ViewVevo ? "ugyfel_nev" : "szla");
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
    w->SetDocFilter(ViewSzla, DocFilter::Osszes);
    w->SelectView(ViewSzla);
    TListDataset* d = w->TblSzla;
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
        benchmark::DoNotOptimize(d->value(page * d->pageSize(), QStringLiteral("szla")));
    }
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
