// Booking near the floor: the floor transaction, create-and-book and booking alone at 1 and 8
// connections.
//
// The floor is the least a document costs the server: one transaction that
// inserts a header and its 10 lines (one statement) and updates a counter
// row, into plain copies of the tables (no triggers, no routines). The
// two-transaction floor does the program's work bare, in the program's two
// transactions: the draft (header and its 10 lines) committed, then its
// booking (the header locked, the lines copied to the booked table and
// removed from the draft table, the counter moved on, the header given its
// number and booked flag) committed. The
// program measures them, then documents created with 10 lines and booked
// right after through the document store (the way the editor saves and
// books a document), then the booking of drafts made beforehand,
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
// is made from schema/, unless PENNAR_BENCH_DB names a database made by
// scripts/gen-data: the program then books there, with its first 200
// customers and 2 000 items, and the floor's plain tables are made beside
// (or emptied). PENNAR_BENCH_SECONDS sets the time of each timed
// run (default 5); PENNAR_BENCH_DRAFTS the drafts booked per connection in
// the booking-alone run (default 800: a shorter run is mostly noise).
// PENNAR_BENCH_RUNS limits the runs to a comma-separated list of "floor",
// "floor2", "create" and "book" (all by default), PENNAR_BENCH_CONNS to 1 or 8
// connections (both by default).
//
// The program's runs connect through the program's own account, made as an
// install makes it (scripts/program-account: the role pennar_felhasznalo
// and nothing else), unless PENNAR_BENCH_ACCOUNT=admin; the floor runs on
// the administrator's connection. PENNAR_BENCH_ROUNDS (default 3) repeats
// the whole series, the floor and the program in turns (floor, create,
// book at 1 connection, then the same at 8, round after round); every
// round is printed, then the medians of the rounds and the ratios taken
// within each round (their medians too).
#include "bench/support/BenchServer.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/Connection.h"
#include "foundation/db/SqlBuilder.h"

#include "PennarPaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int kLines = 10;
const QString kDatabase = QStringLiteral("pennar_bench_booking");

// The floor's plain tables and its counter row; the series counter of
// the invoices made beforehand (no booking of the runs makes it).
const QByteArray kFloorTables =
    "DROP TABLE IF EXISTS floor_fej, floor_sor, floor_sor1, floor_szamlalo;\n"
    "CREATE TABLE floor_fej LIKE szla;\n"
    "CREATE TABLE floor_sor LIKE szla_sor1;\n"
    "CREATE TABLE floor_sor1 LIKE szla_sor1;\n"
    "CREATE TABLE floor_szamlalo LIKE szlasorszam;\n"
    "INSERT INTO floor_szamlalo (szlatip, szlabetu, ev, utolso) VALUES ('S', 'SA', 0, 0);\n"
    "CALL szamlalo_keszit_tip('S');\n";

// A fresh database: the schema, 200 customers, 2 000 items, and the floor's
// plain tables; or the generated database PENNAR_BENCH_DB with the floor's
// tables added.
ConnParams makeDatabase() {
    const QString given = qEnvironmentVariable("PENNAR_BENCH_DB");
    if (!given.isEmpty()) {
        if (!benchRunClient("USE " + given.toUtf8() + ";\n" + kFloorTables))
            qFatal("cannot prepare the bench database");
        ConnParams p = benchServerParams();
        p.database = given;
        return p;
    }
    return benchFreshDatabase(
        kDatabase, "INSERT INTO ugyfel (ugyfel_nev, szla_varos, adoszam, fiztip) "
                   "SELECT CONCAT('Vevő ', seq), 'Budapest', CONCAT(10000000 + seq, '-2-41'), 2 "
                   "FROM seq_1_to_200;\n"
                   "INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto) "
                   "SELECT CONCAT('C', LPAD(seq, 6, '0')), CONCAT('Termék ', seq), 1, 27, "
                   "100 + MOD(seq, 900) FROM seq_1_to_2000;\n" +
                       kFloorTables);
}

// The program's own account of the database, as an install makes it
// (scripts/program-account); the administrator's when
// PENNAR_BENCH_ACCOUNT=admin.
ConnParams programParams(const ConnParams& admin) {
    if (qEnvironmentVariable("PENNAR_BENCH_ACCOUNT") == QLatin1String("admin"))
        return admin;
    ConnParams p = admin;
    p.user = QStringLiteral("pennar_bench_program");
    p.password = QStringLiteral("bench-jelszo-%1").arg(QCoreApplication::applicationPid());
    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PENNAR_PROGRAM_PASSWORD"), p.password);
    script.setProcessEnvironment(env);
    script.start(QStringLiteral(PENNAR_SOURCE_DIR "/scripts/program-account"),
                 {admin.database, p.user});
    if (!script.waitForFinished(300000) || script.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", script.readAllStandardError().constData());
        qFatal("cannot make the program's account");
    }
    return p;
}

// The customers and items the documents are made of: the database's first
// 200 customers and 2 000 items.
std::vector<int> gCustomers;
QStringList gItems;

void readCustomersAndItems(QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT ugyfel FROM ugyfel ORDER BY ugyfel LIMIT 200")))
        qFatal("cannot read the customers");
    while (q.next())
        gCustomers.push_back(q.value(0).toInt());
    if (!q.exec(QStringLiteral("SELECT cikkszam FROM cikkszam ORDER BY cikkszam LIMIT 2000")))
        qFatal("cannot read the items");
    while (q.next())
        gItems << q.value(0).toString();
    if (gCustomers.empty() || gItems.isEmpty())
        qFatal("the database has no customers or no items");
}

int customerOf(long seed) {
    return gCustomers[std::size_t(seed % long(gCustomers.size()))];
}

struct Throughput {
    double perSecond = 0;
    long documents = 0;
    long errors = 0;
};

// Runs work(connection, index) on n threads, each on a connection of its
// own opened before any starts; work returns the documents it finished.
// The time is from the common start to the last thread's end.
Throughput parallel(const ConnParams& params, int n,
                    const std::function<void(QSqlDatabase&)>& prepare,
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
    return Throughput{s > 0 ? double(docs.load()) / s : 0, docs.load(), errs.load()};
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
    // Document key and line number of every line, bound.
    QStringList rows;
    QVariantList lineValues;
    for (int i = 0; i < kLines; ++i) {
        rows << QStringLiteral("(?, ?, 'C000001', 'Termék', 1, 100, 100, 27, 127, 1, 27)");
        lineValues << 0 << i + 1;
    }
    QSqlQuery sor(db);
    prepareBound(sor,
                 QStringLiteral("INSERT INTO floor_sor (szla, sor, cikkszam, cikkszam_nev, db, "
                                "egysar, netto, afa, brutto, afakod, afakulcs) VALUES ") +
                     rows.join(QLatin1Char(',')),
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
            for (int i = 0; i < kLines; ++i)
                lineValues[2 * i] = key;
            execPrepared(sor, lineValues, what);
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

// The two-transaction floor: the draft (header, 10 lines in one
// statement) committed, then its booking committed: the header locked, the
// lines copied to the booked table and removed from the draft table, the
// counter moved on and the header numbered and marked booked.
long floorTwoWork(QSqlDatabase& db, long& errors) {
    const QString what = QStringLiteral("floor2");
    QSqlQuery fej(db);
    prepareBound(fej,
                 QStringLiteral("INSERT INTO floor_fej (szlatip, ugyfel, ugyfel_nev, dat_kiadva) "
                                "VALUES ('S', ?, 'Vevő', CURDATE())"),
                 what);
    QStringList rows;
    QVariantList lineValues;
    for (int i = 0; i < kLines; ++i) {
        rows << QStringLiteral("(?, ?, 'C000001', 'Termék', 1, 100, 100, 27, 127, 1, 27)");
        lineValues << 0 << i + 1;
    }
    QSqlQuery sor(db);
    prepareBound(sor,
                 QStringLiteral("INSERT INTO floor_sor1 (szla, sor, cikkszam, cikkszam_nev, db, "
                                "egysar, netto, afa, brutto, afakod, afakulcs) VALUES ") +
                     rows.join(QLatin1Char(',')),
                 what);
    QSqlQuery zar(db);
    prepareBound(zar, QStringLiteral("SELECT konyvelve FROM floor_fej WHERE szla = ? FOR UPDATE"),
                 what);
    QSqlQuery atmozgat(db);
    prepareBound(atmozgat,
                 QStringLiteral("INSERT INTO floor_sor SELECT * FROM floor_sor1 WHERE szla = ?"),
                 what);
    QSqlQuery torol(db);
    prepareBound(torol, QStringLiteral("DELETE FROM floor_sor1 WHERE szla = ?"), what);
    QSqlQuery szamlalo(db);
    prepareBound(szamlalo,
                 QStringLiteral("UPDATE floor_szamlalo SET utolso = (@floor_szam := utolso + 1) "
                                "WHERE szlatip = 'S' AND szlabetu = 'SA' AND ev = 0"),
                 what);
    QSqlQuery konyvel(db);
    prepareBound(konyvel,
                 QStringLiteral("UPDATE floor_fej SET szlaszam = @floor_szam, konyvelve = 'I', "
                                "dat_konyvelve = NOW() WHERE szla = ?"),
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
            for (int i = 0; i < kLines; ++i)
                lineValues[2 * i] = key;
            execPrepared(sor, lineValues, what);
            if (!db.commit())
                throw SqlError::fromQt(db.lastError());
            if (!db.transaction())
                throw SqlError::fromQt(db.lastError());
            execPrepared(zar, {key}, what);
            execPrepared(atmozgat, {key}, what);
            execPrepared(torol, {key}, what);
            execPrepared(szamlalo, {}, what);
            execPrepared(konyvel, {key}, what);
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
        l.item = gItems[int((seed * 7 + i * 13) % gItems.size())];
        l.quantity = Decimal(i + 1);
        l.unitPrice = Decimal(100 + i * 10);
        lines << l;
    }
    return lines;
}

docdata::NewDocument newInvoice(long seed) {
    docdata::NewDocument h;
    h.kind = DocKind::Invoice;
    h.customer = customerOf(seed);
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
            // As the editor does it: the draft saved, then booked.
            if (store.book(store.create(newInvoice(n), tenLines(n))))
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
Throughput bookingAlone(const ConnParams& params, int n) {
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

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

double ratio(double a, double b) {
    return b > 0 ? a / b : 0.0;
}

// One round's figures, documents per second by connections (1 and 8).
struct Round {
    double floorRate[9] = {};
    double floorTwoRate[9] = {};
    double createRate[9] = {};
    double bookRate[9] = {};
};

void printRow(const char* run, int n, const Throughput& r, double floor, double floorTwo) {
    std::printf("%-16s %5d %12.1f %10ld %8ld %7.2f %8.2f\n", run, n, r.perSecond, r.documents,
                r.errors, ratio(floor, r.perSecond), ratio(floorTwo, r.perSecond));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const ConnParams params = makeDatabase();
    QSqlDatabase admin = openNamedConnection(QStringLiteral("bench_booking_admin"), params);
    readCustomersAndItems(admin);
    const ConnParams program = programParams(params);
    const QString before = flushSetting(admin);
    {
        QSqlQuery q(admin);
        q.exec(QStringLiteral("SET GLOBAL innodb_flush_log_at_trx_commit = 1"));
    }
    std::printf("innodb_flush_log_at_trx_commit = %s (was %s); database %s, program on %s\n",
                qPrintable(flushSetting(admin)), qPrintable(before), qPrintable(params.database),
                qPrintable(program.user));
    const int rounds = std::max(1, qEnvironmentVariableIntValue("PENNAR_BENCH_ROUNDS") > 0
                                       ? qEnvironmentVariableIntValue("PENNAR_BENCH_ROUNDS")
                                       : 3);
    std::vector<Round> all;
    long allErrors = 0;
    for (int r = 0; r < rounds; ++r) {
        std::printf("round %d\n%-16s %5s %12s %10s %8s %7s %8s\n", r + 1, "run", "conns",
                    "documents/s", "documents", "errors", "x floor", "x floor2");
        Round round;
        for (int n : {1, 8}) {
            const QString conns = qEnvironmentVariable("PENNAR_BENCH_CONNS");
            if (!conns.isEmpty() && conns.toInt() != n)
                continue;
            const Throughput f =
                wanted("floor") ? parallel(params, n, {}, floorWork) : Throughput{};
            const Throughput f2 =
                wanted("floor2") ? parallel(params, n, {}, floorTwoWork) : Throughput{};
            const Throughput c =
                wanted("create") ? parallel(program, n, {}, createAndBookWork) : Throughput{};
            const Throughput b = wanted("book") ? bookingAlone(program, n) : Throughput{};
            round.floorRate[n] = f.perSecond;
            round.floorTwoRate[n] = f2.perSecond;
            round.createRate[n] = c.perSecond;
            round.bookRate[n] = b.perSecond;
            allErrors += f.errors + f2.errors + c.errors + b.errors;
            printRow("floor", n, f, f.perSecond, f2.perSecond);
            printRow("floor2", n, f2, f.perSecond, f2.perSecond);
            printRow("create-and-book", n, c, f.perSecond, f2.perSecond);
            printRow("booking-alone", n, b, f.perSecond, f2.perSecond);
            std::fflush(stdout);
        }
        std::printf("booking alone 8/1: %.2f, floor 8/1: %.2f, booking's scaling / the "
                    "floor's: %.2f\n",
                    ratio(round.bookRate[8], round.bookRate[1]),
                    ratio(round.floorRate[8], round.floorRate[1]),
                    ratio(ratio(round.bookRate[8], round.bookRate[1]),
                          ratio(round.floorRate[8], round.floorRate[1])));
        std::printf("create-and-book 8/1: %.2f, floor2 8/1: %.2f, its scaling / floor2's: %.2f\n",
                    ratio(round.createRate[8], round.createRate[1]),
                    ratio(round.floorTwoRate[8], round.floorTwoRate[1]),
                    ratio(ratio(round.createRate[8], round.createRate[1]),
                          ratio(round.floorTwoRate[8], round.floorTwoRate[1])));
        all.push_back(round);
    }
    // Medians of the rounds: the rates, and the ratios taken within each
    // round (a ratio of one round's pair holds where the rates drift).
    auto med = [&](const std::function<double(const Round&)>& f) {
        std::vector<double> v;
        for (const Round& r : all)
            v.push_back(f(r));
        return median(v);
    };
    std::printf("medians of %d rounds\n", rounds);
    for (int n : {1, 8}) {
        std::printf("%d connection(s): floor %.1f/s, floor2 %.1f/s, create-and-book %.1f/s "
                    "(%.2fx the floor, %.2fx floor2), booking alone %.1f/s (%.2fx, %.2fx)\n",
                    n, med([n](const Round& r) { return r.floorRate[n]; }),
                    med([n](const Round& r) { return r.floorTwoRate[n]; }),
                    med([n](const Round& r) { return r.createRate[n]; }),
                    med([n](const Round& r) { return ratio(r.floorRate[n], r.createRate[n]); }),
                    med([n](const Round& r) { return ratio(r.floorTwoRate[n], r.createRate[n]); }),
                    med([n](const Round& r) { return r.bookRate[n]; }),
                    med([n](const Round& r) { return ratio(r.floorRate[n], r.bookRate[n]); }),
                    med([n](const Round& r) { return ratio(r.floorTwoRate[n], r.bookRate[n]); }));
    }
    std::printf("booking alone 8/1: %.2f, floor 8/1: %.2f, booking's scaling / the floor's: "
                "%.2f\n",
                med([](const Round& r) { return ratio(r.bookRate[8], r.bookRate[1]); }),
                med([](const Round& r) { return ratio(r.floorRate[8], r.floorRate[1]); }),
                med([](const Round& r) {
                    return ratio(ratio(r.bookRate[8], r.bookRate[1]),
                                 ratio(r.floorRate[8], r.floorRate[1]));
                }));
    std::printf("create-and-book 8/1: %.2f, floor2 8/1: %.2f, its scaling / floor2's: %.2f\n",
                med([](const Round& r) { return ratio(r.createRate[8], r.createRate[1]); }),
                med([](const Round& r) { return ratio(r.floorTwoRate[8], r.floorTwoRate[1]); }),
                med([](const Round& r) {
                    return ratio(ratio(r.createRate[8], r.createRate[1]),
                                 ratio(r.floorTwoRate[8], r.floorTwoRate[1]));
                }));
    std::printf("errors: %ld\n", allErrors);
    {
        QSqlQuery q(admin);
        try {
            execBound(q, QStringLiteral("SET GLOBAL innodb_flush_log_at_trx_commit = ?"),
                      {before.toInt()});
        } catch (const SqlError& e) {
            std::printf("the flush setting stays changed: %s\n", e.what());
        }
    }
    admin.close();
    return allErrors == 0 ? 0 : 1;
}
