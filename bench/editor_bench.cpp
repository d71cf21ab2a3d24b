// The document editor: a 500-line draft opened, its totals refreshed and its
// header saved, and one line added to a draft through the editor's own line
// command. The same source builds against the tree before the editor moved
// onto its record (PENNAR_BENCH_BEFORE, where quantities and prices are
// doubles), so bench/compare-before times both builds in turns. Each build
// makes its database afresh from its own schema/ (PENNAR_BENCH_EDITOR_DB,
// default "pennar_bench_editor") on the server of the tests.
#include "bench/support/BenchServer.h"
#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"

#include <benchmark/benchmark.h>
#include <mutex>

// The earlier tree kept the message sink and the settings loader in other
// rooms of foundation; it answered its boxes through a sink it was given,
// this tree's boxes are real and answered by clicks.
#ifdef PENNAR_BENCH_BEFORE
#include "foundation/dialogs/MsgSink.h"
#include "foundation/settings/BeallitBetolt.h"
#else
#include "bench/support/MsgBoxAnswer.h"
#include "foundation/app/BeallitBetolt.h"
#include "foundation/money/Decimal.h"
#endif

namespace {

#ifdef PENNAR_BENCH_BEFORE
class SilentSink : public MsgSink {
public:
    int show(const MsgRequest&) override { return IdYes; }
};

// Every box answered Yes while the benchmark runs.
void answerBoxesYes() {
    static SilentSink sink;
    SetMsgSink(&sink);
}

double amount(int v) {
    return v;
}

// The earlier tree named its free functions upper-case.
void openMainConnection(const ConnParams& params) {
    OpenMainConnection(params);
}
void sqlExec(const QString& sql) {
    SqlExec(sql);
}
void beallitBetolt() {
    BeallitBetolt();
}
int szlaLetrehoz(const QString& szlatip, int ugyfel, bool fa) {
    return SzlaLetrehoz(szlatip, ugyfel, fa);
}
#else
// Every box answered Yes while the benchmark runs.
void answerBoxesYes() {
    static MsgBoxAnswer boxes{IdYes};
}

Decimal amount(int v) {
    return Decimal::parse(QString::number(v)).value();
}
#endif

// The database with one customer and one item, and the settings of a
// forint, net-priced workstation.
void setUp() {
    static std::once_flag once;
    std::call_once(once, [] {
        answerBoxesYes();
        const QString name =
            qEnvironmentVariable("PENNAR_BENCH_EDITOR_DB", QStringLiteral("pennar_bench_editor"));
        openMainConnection(benchFreshDatabase(
            name, "INSERT INTO ugyfel (ugyfel, ugyfel_nev, szla_orsz, szla_varos, adoszam, "
                  "maganszemely, fiztip, kedvezmeny) VALUES (1, 'Alfa Kft', 'HU', 'Budapest', "
                  "'12345678-2-41', 'N', 2, 0);\n"
                  "INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto, "
                  "osszarmegad, eloleg) VALUES ('A1', 'Alma', 1, 27, 100, 'N', 'N');\n"));
        beallitBetolt();
        Beall.Felhasznalo = QStringLiteral("bench");
        Beall.Alapvat = QStringLiteral("HUF");
        Beall.Alapnetto = true;
        Beall.Alapmert = QStringLiteral("db");
        Beall.Telephely = 1;
    });
}

// A draft of N lines of 100 Ft at 27 %, written as one statement.
int draftWithLines(int n) {
    const int s = szlaLetrehoz(QStringLiteral("S"), 1, false);
    QStringList rows;
    QVariantList values;
    for (int i = 1; i <= n; ++i) {
        rows << QStringLiteral("(?,?,'A1',?,1,100,100,27,127,1,27)");
        values << s << i << QStringLiteral("Alma %1").arg(i);
    }
    sqlExec(QStringLiteral("INSERT INTO szla_sor1 (szla, sor, cikkszam, cikkszam_nev, db, "
                           "egysar, netto, afa, brutto, afakod, afakulcs) VALUES ") +
                rows.join(QLatin1Char(',')),
            values);
    return s;
}

void BM_Open500AndSave(benchmark::State& state) {
    setUp();
    const int s = draftWithLines(500);
    for (auto _ : state) {
        Tfrm_Mozgas w(QStringLiteral("S"), s);
        const bool loaded = w.betolt().ok();
        w.resize(1000, 700);
        w.OsszegFrissit();
        if (!loaded || !w.FejMent() || w.sorCount() != 500)
            state.SkipWithError("the document did not open or save");
    }
}

void BM_AddLine(benchmark::State& state) {
    setUp();
    const int s = draftWithLines(20);
    Tfrm_Mozgas w(QStringLiteral("S"), s);
    if (!w.betolt().ok())
        state.SkipWithError("the document did not open");
    w.resize(1000, 700);
    for (auto _ : state) {
        if (!w.SorFelvesz(QStringLiteral("A1"), QStringLiteral("Alma"), QString(), amount(2),
                          amount(100), false, 1, QString(), QString(), QString()))
            state.SkipWithError("the line was not added");
    }
}

} // namespace

BENCHMARK(BM_Open500AndSave)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_AddLine)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();
