// Booking near the floor: the floor transaction, create-and-book and booking alone at 1 and 8
// connections.
//
// The floor is the least a document costs the server: one transaction that
// inserts a header and its 10 lines (one statement) and updates a counter
// row, into plain copies of the tables (no triggers, no routines). The
// program measures it, then documents created with 10 lines and booked in
// the same transaction through the document store (the way the program
// books what it creates in one go), then the booking of drafts made beforehand,
// each from 1 and 8 connections at once, and prints documents per second
// with the ratios to the floor and the errors met (every error counts; the
// transaction guard's retries do not).
//
// Every commit is flushed to disk while it runs
// (innodb_flush_log_at_trx_commit=1 is set on the server for the run and
// put back afterwards; the account needs the right to set it, else the
// figure printed says what the server ran with).
//
// Server: PENNAR_DB_SOCKET (or PENNAR_DB_HOST and PENNAR_DB_PORT), user
// PENNAR_DB_USER (root by default). A fresh database "pennar_bench_booking"
// is made from schema/. PENNAR_BENCH_SECONDS sets the time of each timed
// run (default 5); PENNAR_BENCH_DRAFTS the drafts booked per connection in
// the booking-alone run (default 800: a shorter run is mostly noise).
// PENNAR_BENCH_RUNS limits the runs to a comma-separated list of "floor",
// "create" and "book" (all by default), PENNAR_BENCH_CONNS to 1 or 8
// connections (both by default).
#include "bench/support/BenchServer.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/Connection.h"
#include "foundation/db/SqlBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int kLines = 10;
const QString kDatabase = QStringLiteral("pennar_bench_booking");

// A fresh database: the schema, 200 customers, 2 000 items, and the floor's
// plain tables.
ConnParams makeDatabase() {
    return benchFreshDatabase(
        kDatabase,
        "INSERT INTO ugyfel (ugyfel_nev, szla_varos, adoszam, fiztip) "
        "SELECT CONCAT('Vevő ', seq), 'Budapest', CONCAT(10000000 + seq, '-2-41'), 2 "
        "FROM seq_1_to_200;\n"
        "INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto) "
        "SELECT CONCAT('C', LPAD(seq, 6, '0')), CONCAT('Termék ', seq), 1, 27, "
        "100 + MOD(seq, 900) FROM seq_1_to_2000;\n"
        "CREATE TABLE floor_fej LIKE szla;\n"
        "CREATE TABLE floor_sor LIKE szla_sor1;\n"
        "CREATE TABLE floor_szamlalo LIKE szlasorszam;\n"
        "INSERT INTO floor_szamlalo (szlatip, szlabetu, ev, utolso) VALUES ('S', 'SA', 0, 0);\n"
        "CALL szamlalo_keszit_tip('S');\n");
}

struct Result {
    double perSecond = 0;
    long documents = 0;
    long errors = 0;
};

// Runs work(connection, index) on n threads, each on a connection of its
// own opened before any starts; work returns the documents it finished.
// The time is from the common start to the last thread's end.
Result parallel(const ConnParams& params, int n, const std::function<void(QSqlDatabase&)>& prepare,
                const std::function<long(QSqlDatabase&, long& errors)>& work) {
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<long> docs{0};
    std::atomic<long> errs{0};
    std::vector<std::unique_ptr<QThread>> threads;
    static std::atomic<int> serial{0};
    for (int i = 0; i < n; ++i) {
        threads.emplace_back(QThread::create([&] {
            const QString name = QStringLiteral("bench_booking_%1").arg(++serial);
            {
                QSqlDatabase db = openNamedConnection(name, params);
                if (prepare)
                    prepare(db);
                ++ready;
                while (!go.load())
                    QThread::yieldCurrentThread();
                long e = 0;
                docs += work(db, e);
                errs += e;
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }));
        threads.back()->start();
    }
    while (ready.load() < n)
        QThread::yieldCurrentThread();
    QElapsedTimer t;
    t.start();
    go = true;
    for (auto& th : threads)
        th->wait();
    const double s = double(t.nsecsElapsed()) / 1e9;
    return Result{s > 0 ? double(docs.load()) / s : 0, docs.load(), errs.load()};
}

double seconds() {
    const int s = qEnvironmentVariableIntValue("PENNAR_BENCH_SECONDS");
    return s > 0 ? s : 5;
}

// The floor: header, 10 lines in one statement, the counter; one commit.
long floorWork(QSqlDatabase& db, long& errors) {
    const QString what = QStringLiteral("floor");
    QSqlQuery fej(db);
    prepareBound(fej,
                 QStringLiteral("INSERT INTO floor_fej (szlatip, ugyfel, ugyfel_nev, dat_kiadva) "
                                "VALUES ('S', ?, 'Vevő', CURDATE())"),
                 what);
    QString rows;
    for (int i = 0; i < kLines; ++i)
        rows += QStringLiteral("%1(?, %2, 'C000001', 'Termék', 1, 100, 100, 27, 127, 1, 27)")
                    .arg(i ? QStringLiteral(",") : QString())
                    .arg(i + 1);
    QSqlQuery sor(db);
    prepareBound(sor,
                 QStringLiteral("INSERT INTO floor_sor (szla, sor, cikkszam, cikkszam_nev, db, "
                                "egysar, netto, afa, brutto, afakod, afakulcs) VALUES ") +
                     rows,
                 what);
    QSqlQuery szamlalo(db);
    prepareBound(szamlalo,
                 QStringLiteral("UPDATE floor_szamlalo SET utolso = utolso + 1 WHERE "
                                "szlatip = 'S' AND szlabetu = 'SA' AND ev = 0"),
                 what);
    QElapsedTimer t;
    t.start();
    long n = 0;
    const qint64 until = qint64(seconds() * 1e9);
    while (t.nsecsElapsed() < until) {
        try {
            if (!db.transaction())
                throw SqlError::fromQt(db.lastError());
            execPrepared(fej, {1 + int(n % 200)}, what);
            const int key = fej.lastInsertId().toInt();
            execPrepared(sor, QVariantList(kLines, key), what);
            execPrepared(szamlalo, {}, what);
            if (!db.commit())
                throw SqlError::fromQt(db.lastError());
            ++n;
        } catch (const SqlError& e) {
            db.rollback();
            ++errors;
        }
    }
    return n;
}

QList<docdata::DocumentLine> tenLines(long seed) {
    QList<docdata::DocumentLine> lines;
    for (int i = 0; i < kLines; ++i) {
        docdata::DocumentLine l;
        l.item =
            QStringLiteral("C%1").arg(1 + int((seed * 7 + i * 13) % 2000), 6, 10, QLatin1Char('0'));
        l.quantity = Decimal(i + 1);
        l.unitPrice = Decimal(100 + i * 10);
        lines << l;
    }
    return lines;
}

docdata::NewDocument newInvoice(long seed) {
    docdata::NewDocument h;
    h.kind = DocKind::Invoice;
    h.customer = 1 + int(seed % 200);
    h.user = QStringLiteral("bench");
    return h;
}

long createAndBookWork(QSqlDatabase& db, long& errors) {
    docdata::DocumentStore store(db);
    QElapsedTimer t;
    t.start();
    long n = 0;
    const qint64 until = qint64(seconds() * 1e9);
    while (t.nsecsElapsed() < until) {
        try {
            if (store.createAndBook(newInvoice(n), tenLines(n)) > 0)
                ++n;
            else
                ++errors;
        } catch (const SqlError& e) {
            ++errors;
        }
    }
    return n;
}

int draftsPerConnection() {
    const int n = qEnvironmentVariableIntValue("PENNAR_BENCH_DRAFTS");
    return n > 0 ? n : 800;
}

// Booking alone: each connection books the drafts it made before the start.
Result bookingAlone(const ConnParams& params, int n) {
    auto drafts = std::make_shared<std::mutex>();
    std::map<QString, std::vector<int>> byConnection;
    return parallel(
        params, n,
        [&](QSqlDatabase& db) {
            docdata::DocumentStore store(db);
            std::vector<int> keys;
            for (int i = 0; i < draftsPerConnection(); ++i)
                keys.push_back(store.create(newInvoice(i), tenLines(i)));
            std::lock_guard<std::mutex> l(*drafts);
            byConnection[db.connectionName()] = std::move(keys);
        },
        [&](QSqlDatabase& db, long& errors) {
            std::vector<int> keys;
            {
                std::lock_guard<std::mutex> l(*drafts);
                keys = byConnection[db.connectionName()];
            }
            docdata::DocumentStore store(db);
            long booked = 0;
            for (int key : keys) {
                try {
                    if (store.book(key))
                        ++booked;
                    else
                        ++errors;
                } catch (const SqlError& e) {
                    ++errors;
                }
            }
            return booked;
        });
}

bool wanted(const char* run) {
    const QString runs = qEnvironmentVariable("PENNAR_BENCH_RUNS");
    return runs.isEmpty() || runs.split(QLatin1Char(',')).contains(QLatin1String(run));
}

QString flushSetting(QSqlDatabase& db) {
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT @@GLOBAL.innodb_flush_log_at_trx_commit")) && q.next())
        return q.value(0).toString();
    return QStringLiteral("?");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const ConnParams params = makeDatabase();
    QSqlDatabase admin = openNamedConnection(QStringLiteral("bench_booking_admin"), params);
    const QString before = flushSetting(admin);
    {
        QSqlQuery q(admin);
        q.exec(QStringLiteral("SET GLOBAL innodb_flush_log_at_trx_commit = 1"));
    }
    std::printf("innodb_flush_log_at_trx_commit = %s (was %s)\n", qPrintable(flushSetting(admin)),
                qPrintable(before));
    std::printf("%-16s %5s %12s %10s %8s %7s\n", "run", "conns", "documents/s", "documents",
                "errors", "floor/x");
    double floorRate[9] = {};
    double bookRate[9] = {};
    long allErrors = 0;
    for (int n : {1, 8}) {
        const QString conns = qEnvironmentVariable("PENNAR_BENCH_CONNS");
        if (!conns.isEmpty() && conns.toInt() != n)
            continue;
        const Result f = wanted("floor") ? parallel(params, n, {}, floorWork) : Result{};
        floorRate[n] = f.perSecond;
        const Result c = wanted("create") ? parallel(params, n, {}, createAndBookWork) : Result{};
        const Result b = wanted("book") ? bookingAlone(params, n) : Result{};
        bookRate[n] = b.perSecond;
        allErrors += f.errors + c.errors + b.errors;
        std::printf("%-16s %5d %12.1f %10ld %8ld %7s\n", "floor", n, f.perSecond, f.documents,
                    f.errors, "1.00");
        std::printf("%-16s %5d %12.1f %10ld %8ld %7.2f\n", "create-and-book", n, c.perSecond,
                    c.documents, c.errors, c.perSecond > 0 ? f.perSecond / c.perSecond : 0.0);
        std::printf("%-16s %5d %12.1f %10ld %8ld %7.2f\n", "booking-alone", n, b.perSecond,
                    b.documents, b.errors, b.perSecond > 0 ? f.perSecond / b.perSecond : 0.0);
        std::fflush(stdout);
    }
    std::printf("booking alone, 8 connections / 1: %.2f\n",
                bookRate[1] > 0 ? bookRate[8] / bookRate[1] : 0.0);
    std::printf("floor, 8 connections / 1: %.2f\n",
                floorRate[1] > 0 ? floorRate[8] / floorRate[1] : 0.0);
    std::printf("errors: %ld\n", allErrors);
    {
        QSqlQuery q(admin);
        q.exec(
            QStringLiteral("SET GLOBAL innodb_flush_log_at_trx_commit = %1").arg(before.toInt()));
    }
    admin.close();
    return allErrors == 0 ? 0 : 1;
}
