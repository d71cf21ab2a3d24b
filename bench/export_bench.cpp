// Export of the invoice list with every row of its filter: delimited text and
// an Excel workbook, streamed from the server (argument: 0 the small, 1 the
// large database of scripts/gen-data, named by PENNAR_BENCH_SMALL /
// PENNAR_BENCH_LARGE, defaults "bench_small" / "bench_large"). Connects like
// the tests (PENNAR_DB_SOCKET, PENNAR_DB_USER). "maxrss_MB" is the peak
// memory of the process; run one size per process for its own peak:
//   bench_export --benchmark_filter='/1$'
#include "bench/support/MsgBoxAnswer.h"
#include "exports/Hatarolt.h"
#include "foundation/app/MainShared.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "main_window/ListaExport.h"
#include "main_window/Main.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>

namespace {

QStringList args(int large) {
    const char* var = large ? "PENNAR_BENCH_LARGE" : "PENNAR_BENCH_SMALL";
    QString name = qEnvironmentVariable(var);
    if (name.isEmpty())
        name = large ? "bench_large" : "bench_small";
    QStringList a{"Pennar", "--db-name=" + name};
    const QString socket = qEnvironmentVariable("PENNAR_DB_SOCKET");
    if (!socket.isEmpty())
        a << "--db-host=" + socket;
    const QString user = qEnvironmentVariable("PENNAR_DB_USER");
    a << "--db-user=" + (user.isEmpty() ? QStringLiteral("root") : user);
    return a;
}

// A started window showing every invoice; destroyed by the caller while the
// application still exists.
std::unique_ptr<Tfrm_Main> startWindow(int large) {
    static MsgBoxAnswer boxes{IdNo};
    static QTemporaryDir dir;
    segedInitFor(dir.path());
    Beall = TBeall{};
    StartFailed = false;
    auto w = std::make_unique<Tfrm_Main>();
    if (!w->FormCreate(args(large), QProcessEnvironment::systemEnvironment()))
        return nullptr;
    w->lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    w->lists().selectView(ViewSzla);
    return w;
}

void BM_ExportInvoiceList(benchmark::State& state) {
    std::unique_ptr<Tfrm_Main> w = startWindow(int(state.range(0)));
    if (w == nullptr) {
        state.SkipWithError("start-up failed");
        return;
    }
    const bool excel = state.range(1) != 0;
    QTemporaryDir out;
    const QString path = out.filePath(excel ? "szla.xlsx" : "szla.csv");
    qint64 rows = 0;
    for (auto _ : state) {
        auto src = sqlExportSource(listaExportSql(*w->lists().dataset(ViewSzla)),
                                   listaExportCountSql(*w->lists().dataset(ViewSzla)));
        rows = (excel ? hataroltWriteExcel(*src, path, THataroltOptions{})
                      : hataroltWriteDelimited(*src, path, THataroltOptions{}))
                   .valueOr(-1);
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["rows"] = double(rows);
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["maxrss_MB"] = double(u.ru_maxrss) / 1024.0;
}

} // namespace

BENCHMARK(BM_ExportInvoiceList)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"large", "excel"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
