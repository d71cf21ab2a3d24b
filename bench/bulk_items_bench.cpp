// Speed of the bulk item maintenance on a database made by scripts/gen-data
// (50 000 items, 200 000 documents by default): renumbering items through
// sp_cikkszamjavit (every document line, movement and list renamed) and the
// VAT rate change of every item of a rate, each timed as the one
// transaction the window runs, which the benchmark then rolls back so the
// database stays as generated. The database: PENNAR_BENCH_DB (default
// "pennar_bench") on the server of PENNAR_DB_SOCKET, or PENNAR_DB_HOST and
// PENNAR_DB_PORT; user PENNAR_DB_USER (default root).
#include "bench/support/BenchDb.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/Tranzakcio.h"
#include "master_data/CikkKarbantartas.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

struct Undo {};

// Times Work as it runs inside a transaction that is rolled back afterwards.
template <class F> double timedAndRolledBack(F&& work) {
    double seconds = 0;
    try {
        db::runTransaction(QStringLiteral("mérés"), [&] {
            QElapsedTimer t;
            t.start();
            work();
            seconds = double(t.nsecsElapsed()) / 1e9;
            throw Undo{};
        });
    } catch (const Undo&) {
    }
    return seconds;
}

// Renumbers N items spread over the generated codes, each used by about
// twenty document lines.
void BM_Renumber(benchmark::State& state) {
    if (!connectOnce(state))
        return;
    const int n = int(state.range(0));
    const int items = sqlInt(QStringLiteral("SELECT COUNT(*) FROM cikkszam"), 0);
    QList<cikkkarb::Atszamozas> list;
    for (int i = 0; i < n; ++i) {
        const int k = 1 + int((qint64(i) * 7919) % qMax(1, items));
        list.append({QStringLiteral("G%1").arg(k, 8, 10, QLatin1Char('0')),
                     QStringLiteral("R%1").arg(k, 8, 10, QLatin1Char('0'))});
    }
    long lines = 0;
    for (auto _ : state) {
        const double s = timedAndRolledBack([&] {
            cikkkarb::atszamoz(list);
            lines =
                sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_sor WHERE cikkszam LIKE 'R%'"), 0);
        });
        state.SetIterationTime(s);
    }
    state.counters["items"] = n;
    state.counters["booked_lines_renamed"] = double(lines);
}

// Every item at 27 % changed to 5 %, keeping the net or the gross prices.
void BM_RateChange(benchmark::State& state) {
    if (!connectOnce(state))
        return;
    const Result<cikkkarb::AfakulcsTerv> planned =
        cikkkarb::afakulcsTervez(QStringLiteral("27"), QStringLiteral("5"));
    if (!planned.ok()) {
        state.SkipWithError(planned.error().toStdString().c_str());
        return;
    }
    const cikkkarb::AfakulcsTerv& terv = planned.value();
    const auto modszer =
        state.range(0) == 0 ? cikkkarb::AfaModszer::NettoMarad : cikkkarb::AfaModszer::BruttoMarad;
    int changed = 0;
    for (auto _ : state) {
        const double s =
            timedAndRolledBack([&] { changed = cikkkarb::afakulcsValt(terv, modszer); });
        state.SetIterationTime(s);
    }
    state.counters["items_changed"] = changed;
    state.counters["items_recomputed"] = changed + terv.ujraszamol;
}

} // namespace

BENCHMARK(BM_Renumber)
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_RateChange)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
