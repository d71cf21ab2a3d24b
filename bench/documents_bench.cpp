// Creating and booking documents: a header, 10 lines and the booking, as
// the editor sends them, from 1, 4 and 8 connections at once (several
// workstations). "items_per_second" is documents per second; "konyveles_ms"
// is the mean time of one booking call.
//
// The server is the one of PENNAR_DB_SOCKET (or PENNAR_DB_HOST and
// PENNAR_DB_PORT, user PENNAR_DB_USER, root by default). The database is
// PENNAR_BENCH_DB when set (a database made by the data generator); without
// it a fresh "pennar_bench_docs" is made from schema/ with 2 000 customers
// and 20 000 items.
#include "bench/support/BenchServer.h"
#include "documents/data/BoundQuery.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/Connection.h"
#include "foundation/db/SqlBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <benchmark/benchmark.h>
#include <mutex>

namespace {

// The bench database: the generator's, or a fresh one with its own data.
ConnParams benchDb() {
    static ConnParams params;
    static std::once_flag once;
    std::call_once(once, [] {
        params = benchServerParams();
        params.database = qEnvironmentVariable("PENNAR_BENCH_DB");
        if (!params.database.isEmpty())
            return;
        params = benchFreshDatabase(
            QStringLiteral("pennar_bench_docs"),
            "INSERT INTO ugyfel (ugyfel_nev, szla_varos, adoszam, fiztip) "
            "SELECT CONCAT('Vevő ', seq), 'Budapest', CONCAT(10000000 + seq, '-2-41'), 2 "
            "FROM seq_1_to_2000;\n"
            "INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto) "
            "SELECT CONCAT('C', LPAD(seq, 6, '0')), CONCAT('Termék ', seq), 1, 27, "
            "100 + MOD(seq, 900) FROM seq_1_to_20000;\n");
    });
    return params;
}

// Customer keys and item codes to pick from, read once.
struct Valaszthato {
    std::vector<int> ugyfelek;
    QStringList cikkek;
};

const Valaszthato& valaszthato() {
    static Valaszthato v;
    static std::once_flag once;
    std::call_once(once, [] {
        const QString name = QStringLiteral("bench_setup");
        {
            QSqlDatabase db = openNamedConnection(name, benchDb());
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT ugyfel FROM ugyfel WHERE ugyfel > 0 AND torolve = 'N' "
                                  "ORDER BY ugyfel LIMIT 20000"));
            while (q.next())
                v.ugyfelek.push_back(q.value(0).toInt());
            q.exec(QStringLiteral("SELECT cikkszam FROM cikkszam WHERE torolve = 'N' ORDER BY "
                                  "cikkszam LIMIT 50000"));
            while (q.next())
                v.cikkek << q.value(0).toString();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        if (v.ugyfelek.empty() || v.cikkek.isEmpty())
            qFatal("the bench database has no customers or items");
    });
    return v;
}

// One document as the editor makes it: header, 10 lines, header save's
// recomputation, booking. Returns the booking's time in nanoseconds.
// Every value goes bound, as the program sends it; the routines that answer
// a row are called the way its stores call them.
qint64 oneDocument(QSqlDatabase db, QSqlQuery& q, QRandomGenerator& rnd) {
    const Valaszthato& v = valaszthato();
    const int ugyfel = v.ugyfelek[size_t(rnd.bounded(int(v.ugyfelek.size())))];
    try {
        const int szla = docdata::callForInt(db, QStringLiteral("sp_szlafej"), {ugyfel},
                                             {QStringLiteral("S"), QStringLiteral("N"),
                                              QStringLiteral("N"), QStringLiteral("bench"), 1});
        if (szla <= 0)
            qFatal("sp_szlafej: no document");
        // The lines one by one, through the store the editor adds them with.
        docdata::DocumentStore store(db);
        for (int i = 0; i < 10; ++i) {
            docdata::DocumentLine l;
            l.item = v.cikkek[rnd.bounded(int(v.cikkek.size()))];
            l.quantity = i + 1;
            l.unitPrice = 100 + i * 10;
            store.appendLines(szla, {l});
        }
        execBound(q, QStringLiteral("CALL sp_szlaosszar(?)"), QVariantList{szla},
                  QStringLiteral("sp_szlaosszar"));
        QElapsedTimer t;
        t.start();
        if (docdata::callForInt(db, QStringLiteral("sp_konyveles"), {szla}) != 1)
            qFatal("sp_konyveles: the document was not booked");
        return t.nsecsElapsed();
    } catch (const SqlError& e) {
        qFatal("%s", e.what());
    }
}

void BM_CreateAndBook(benchmark::State& state) {
    const ConnParams params = benchDb();
    const QString name = QStringLiteral("bench%1").arg(state.thread_index());
    qint64 bookingNs = 0;
    int64_t docs = 0;
    {
        QSqlDatabase db = openNamedConnection(name, params);
        QSqlQuery q(db);
        QRandomGenerator rnd(uint(state.thread_index() + 1));
        for (auto _ : state) {
            bookingNs += oneDocument(db, q, rnd);
            ++docs;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    state.SetItemsProcessed(docs);
    state.counters["konyveles_ms"] = benchmark::Counter(
        docs ? double(bookingNs) / 1e6 / double(docs) : 0, benchmark::Counter::kAvgThreads);
}

} // namespace

BENCHMARK(BM_CreateAndBook)->Threads(1)->UseRealTime()->MinTime(3);
BENCHMARK(BM_CreateAndBook)->Threads(4)->UseRealTime()->MinTime(3);
BENCHMARK(BM_CreateAndBook)->Threads(8)->UseRealTime()->MinTime(3);
