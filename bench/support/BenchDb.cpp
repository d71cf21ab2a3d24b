// The benchmarks' shared connection to their generated database.
#include "bench/support/BenchDb.h"

#include "foundation/db/Connection.h"
#include "foundation/settings/BeallitBetolt.h"

#include <QString>
#include <exception>

bool connectOnce(benchmark::State& state) {
    static int status = 0; // 0 not tried, 1 open, -1 failed
    static QString error;
    if (status == 0) {
        ConnParams p;
        p.database = qEnvironmentVariable("PENNAR_BENCH_DB", QStringLiteral("pennar_bench"));
        const QString socket = qEnvironmentVariable("PENNAR_DB_SOCKET");
        p.host = socket.isEmpty()
                     ? qEnvironmentVariable("PENNAR_DB_HOST", QStringLiteral("127.0.0.1"))
                     : socket;
        p.port = qEnvironmentVariableIntValue("PENNAR_DB_PORT");
        if (p.port == 0)
            p.port = 3306;
        p.user = qEnvironmentVariable("PENNAR_DB_USER", QStringLiteral("root"));
        p.password = qEnvironmentVariable("PENNAR_DB_PASSWORD");
        try {
            OpenMainConnection(p);
            BeallitBetolt();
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
