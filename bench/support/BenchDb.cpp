// The benchmarks' shared connection to their generated database.
#include "bench/support/BenchDb.h"

#include "bench/support/BenchServer.h"
#include "foundation/app/BeallitBetolt.h"
#include "foundation/db/Connection.h"

#include <QString>
#include <exception>

// The outcome is kept in statics across calls, so the connection is attempted only once per
// process; after a failure it is never retried, and every later benchmark is skipped with the same
// saved reason.
bool connectOnce(benchmark::State& state) {
    static int status = 0; // 0 not tried, 1 open, -1 failed
    static QString error;
    if (status == 0) {
        ConnParams p = benchServerParams();
        p.database = qEnvironmentVariable("PENNAR_BENCH_DB", QStringLiteral("pennar_bench"));
        try {
            openMainConnection(p);
            // The settings are read only once the connection is open; an exception from either
            // step marks the whole attempt as failed.
            beallitBetolt();
            status = 1;
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
            status = -1;
        }
    }
    if (status < 0)
        state.SkipWithError(("no benchmark database: " + error.toStdString()).c_str());
    return status > 0;
}
