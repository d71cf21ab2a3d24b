// Speed of the item import: a file of N items (code, two names, a price, a unit and a VAT code;
// Windows-1250 text) read, checked and inserted as new items, then the same file again as
// updates of the stored items (a new price, or a new price and new names, whose search keys
// are then written too); the imported items are removed after each round. The database:
// PENNAR_BENCH_DB (default "pennar_bench", made by scripts/gen-data) on the server of
// PENNAR_DB_SOCKET, or PENNAR_DB_HOST and PENNAR_DB_PORT; user PENNAR_DB_USER (default root).
#include "bench/support/BenchDb.h"
#include "bench/support/ItemFile.h"
#include "foundation/db/KozosDB.h"
#include "interfaces/TorzsImport.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

void removeImported() {
    sqlExec(QStringLiteral("DELETE FROM cikkszam WHERE cikkszam LIKE 'IMPB%'"));
}

// Arg 0: N new items inserted; arg 1: 0 new items, 1 the N items updated with a new price,
// 2 with a new price and new names (the items inserted before the timing).
void BM_ItemImport(benchmark::State& state) {
    if (!connectOnce(state))
        return;
    const int n = int(state.range(0));
    const bool update = state.range(1) >= 1;
    const QStringList columns = {QStringLiteral("cikkszam"),      QStringLiteral("cikkszam_nev"),
                                 QStringLiteral("cikkszam_nev2"), QStringLiteral("netto"),
                                 QStringLiteral("mert"),          QStringLiteral("afakod")};
    const QByteArray first = benchItemFile(n, ",5", "Import\xe1lt cikk");
    const QByteArray second = benchItemFile(
        n, ",75", state.range(1) == 2 ? "\xc1tnevezett t\xe9tel" : "Import\xe1lt cikk");
    TorzsEredmeny e;
    for (auto _ : state) {
        removeImported();
        if (update)
            torzsImport(TorzsCel::Cikk, torzsCsvFeldolgoz(torzsSzoveg(first, false)), columns,
                        TorzsModszer::BetoltModosit);
        QElapsedTimer t;
        t.start();
        e = torzsImport(TorzsCel::Cikk,
                        torzsCsvFeldolgoz(torzsSzoveg(update ? second : first, false)), columns,
                        TorzsModszer::BetoltModosit);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    removeImported();
    state.counters["inserted"] = e.uj;
    state.counters["updated"] = e.modositott;
    state.counters["refused"] = double(e.elutasitott.size());
}

} // namespace

BENCHMARK(BM_ItemImport)
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->Args({50000, 2})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
