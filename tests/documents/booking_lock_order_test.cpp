// Booking near the floor: the series counter's row is locked last, after the
// booking's other work, and eight workstations creating and booking at once
// get unique, gapless numbers without errors.

#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlError.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/TestDb.h"

#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

using docdata::DocumentLine;
using docdata::DocumentStore;
using docdata::NewDocument;
using numbering::bookingLine;
using numbering::newDocument;

static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Polls a condition until it holds or the time runs out (bounded).
bool waitUntil(const std::function<bool()>& cond, int ms = 20000) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (cond())
            return true;
        QThread::yieldCurrentThread();
        QThread::usleep(2000);
    }
    return cond();
}

// The first value of the first row of SQL on Db, Values bound to its "?" marks.
QVariant scalar(QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    qsizetype variables = 0;
    try {
        variables = execRows(db, q, sql, values, QString());
    } catch (const SqlError& e) {
        ADD_FAILURE() << e.what();
        return {};
    }
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.clear();
    clearRowValues(db, variables);
    return v;
}

using BookingLockOrder = NumberingDbTest;

// Another workstation holds the counter row of the series. The booking
// moves the lines and writes the totals, then waits for the counter; its
// work is visible (uncommitted) while it waits, and once the row is free
// it takes the number and commits.
TEST_F(BookingLockOrder, CounterRowIsLockedLastAfterLinesAndTotals) {
    DocumentStore store;
    QList<DocumentLine> lines;
    for (int i = 1; i <= 10; ++i)
        lines << bookingLine(QStringLiteral("A1"), i, 100); // 55 x 100 net, VAT 27 % each line
    const int key = store.create(newDocument(), lines);
    sqlExec(QStringLiteral("CALL szamlalo_keszit_tip('S');"));

    // The counter's row held as the numbering routine holds it, whose
    // helpers are not the program's to call: by the administrator.
    QSqlDatabase holder = openNamedConnection(QStringLiteral("szamlalo_tarto"), adminParams);
    // The observer reads the server's lock tables (the PROCESS right): the administrator.
    QSqlDatabase watcher = openNamedConnection(QStringLiteral("figyelo"), adminParams);
    {
        QSqlQuery q(holder);
        ASSERT_TRUE(q.exec(QStringLiteral("START TRANSACTION")));
        ASSERT_TRUE(q.exec(QStringLiteral(
            "SELECT utolso FROM szlasorszam WHERE szlatip = fn_szlasorozat('S') AND szlabetu = "
            "fn_szlabetu() AND ev = fn_szlasorozat_ev(fn_szlasorozat('S'), CURDATE()) FOR "
            "UPDATE")));
        ASSERT_TRUE(q.next()) << "the counter row exists";
        QSqlQuery w(watcher);
        ASSERT_TRUE(
            w.exec(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ UNCOMMITTED")));
    }

    std::atomic<int> bookerId{0};
    std::atomic<bool> booked{false};
    std::atomic<bool> done{false};
    QString error;
    std::unique_ptr<QThread> booker(QThread::create([&] {
        {
            QSqlDatabase db = openNamedConnection(QStringLiteral("konyvelo"), params);
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT CONNECTION_ID()")) && q.next())
                bookerId = q.value(0).toInt();
            try {
                booked = DocumentStore(db).book(key);
            } catch (const SqlError& e) {
                error = e.message();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("konyvelo"));
        done = true;
    }));
    booker->start();

    // The booking waits for the counter row: its statement is the
    // counter's update, and it stays there while the row is held.
    const bool waiting = waitUntil([&] {
        return bookerId.load() > 0 &&
               scalar(
                   watcher,
                   QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE id = "
                                  "? AND time >= 1 AND info LIKE '%UPDATE szlasorszam%'"),
                   {bookerId.load()})
                       .toInt() == 1;
    });
    EXPECT_TRUE(waiting) << "the booking never waited for the counter row: "
                         << scalar(watcher,
                                   QStringLiteral(
                                       "SELECT GROUP_CONCAT(CONCAT(t.trx_mysql_thread_id, ' ', "
                                       "t.trx_state, ' ', COALESCE(l.lock_table, '-'), ' ', "
                                       "COALESCE(l.lock_mode, '-')) SEPARATOR '; ') FROM "
                                       "information_schema.INNODB_TRX t LEFT JOIN "
                                       "information_schema.INNODB_LOCKS l ON (l.lock_id = "
                                       "t.trx_requested_lock_id)"))
                                .toString()
                                .toStdString()
                         << " (booker " << bookerId.load() << ")";
    if (waiting) {
        // Its other work is done already: lines moved, totals written, not
        // yet numbered nor flagged. Net 5 500, VAT 27 % of each line's net.
        EXPECT_EQ(
            scalar(watcher, QStringLiteral("SELECT COUNT(*) FROM szla_sor WHERE szla = ?"), {key})
                .toInt(),
            10);
        EXPECT_EQ(
            scalar(watcher, QStringLiteral("SELECT COUNT(*) FROM szla_sor1 WHERE szla = ?"), {key})
                .toInt(),
            0);
        EXPECT_EQ(scalar(watcher,
                         QStringLiteral("SELECT CONCAT(netto, '/', afa, '/', brutto, '/', szlastr, "
                                        "'/', konyvelve) FROM szla WHERE szla = ?"),
                         {key})
                      .toString(),
                  QStringLiteral("5500.00/1485.00/6985.00//N"));
    }
    {
        QSqlQuery q(holder);
        EXPECT_TRUE(q.exec(QStringLiteral("ROLLBACK")));
    }
    EXPECT_TRUE(waitUntil([&] { return done.load(); }, 60000));
    booker->wait();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(booked.load());
    const std::optional<docdata::Document> d = headerreads::readHeader(store, key);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->booked);
    EXPECT_EQ(d->number, 1);
    EXPECT_FALSE(d->numberText.isEmpty());
    holder.close();
    watcher.close();
    QSqlDatabase::removeDatabase(QStringLiteral("szamlalo_tarto"));
    QSqlDatabase::removeDatabase(QStringLiteral("figyelo"));
}

// Eight workstations create and book ten-line invoices at once through the
// store: no errors, the numbers of the series are 1..n without a gap or a
// repeat, and every header equals the sums of its lines.
TEST_F(BookingLockOrder, EightWorkstationsCreateAndBookWithGaplessNumbers) {
    constexpr int kStations = 8;
    constexpr int kEach = 12;
    const QStringList errors =
        numbering::parhuzamosan(params, kStations, [](int i, QSqlDatabase& db, QStringList& hibak) {
            DocumentStore store(db);
            for (int n = 0; n < kEach; ++n) {
                try {
                    QList<DocumentLine> lines;
                    for (int l = 1; l <= 10; ++l)
                        lines << bookingLine(QStringLiteral("A1"), l, 100 + i);
                    const int key = store.create(newDocument(), lines);
                    if (!store.book(key))
                        hibak << QStringLiteral("not booked: %1").arg(key);
                } catch (const SqlError& e) {
                    hibak << e.message();
                }
            }
        });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    const int total = kStations * kEach;
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla WHERE konyvelve = 'I';"), 0), total);
    EXPECT_EQ(
        sqlInt(QStringLiteral("SELECT COUNT(DISTINCT szlastr) FROM szla WHERE szlastr <> '';"), 0),
        total);
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(MIN(szlaszam), '-', MAX(szlaszam), '-', "
                                    "COUNT(DISTINCT szlaszam)) FROM szla;"),
                     QString()),
              QStringLiteral("1-%1-%1").arg(total));
    // Header = sum of lines, gross = net + VAT, on every document.
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla s LEFT JOIN vw_szlaosszeg v ON "
                                    "(v.szla = s.szla) WHERE NOT (s.netto <=> v.netto AND s.afa "
                                    "<=> v.afa AND s.brutto <=> v.brutto AND s.brutto = s.netto "
                                    "+ s.afa);"),
                     -1),
              0);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_sor;"), 0), total * 10);
}

} // namespace
