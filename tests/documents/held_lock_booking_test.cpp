// A workstation that holds a series' counter row or locks the invoices'
// table (a plain client on the program's account or on a workstation's own,
// holding the rows; the administrator, locking the table) stalls another
// workstation's booking only for the transaction guard's budget: the
// booking comes back within it with the Hungarian message naming what is
// held, the draft as it was, and books once the hold ends. The program's
// accounts cannot lock tables at all.

#include "documents/data/DocumentStore.h"
#include "foundation/app/AppErr.h"
#include "foundation/db/Connection.h"
#include "foundation/db/ConnectionOpens.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/Tranzakcio.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/TestDb.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <chrono>
#include <functional>

using docdata::DocumentStore;
using numbering::bookingLine;
using numbering::newDocument;

namespace {

using std::chrono::milliseconds;

// The guard's budget for these bookings: room for three tries of the
// session's lock wait (5 s each), far below the program's two minutes.
constexpr milliseconds kBudget{20000};

db::RetryPolicy shortBudget() {
    db::RetryPolicy p;
    p.budget = kBudget;
    return p;
}

class HeldLockBooking : public NumberingDbTest {
protected:
    void TearDown() override {
        for (const QString& name : opened) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
        if (!workstation.user.isEmpty())
            testdb::dropAccount(workstation);
        NumberingDbTest::TearDown();
    }
    // A workstation's own program account, made on first use.
    const ConnParams& workstationAccount() {
        if (workstation.user.isEmpty())
            workstation = testdb::programAccount(params, QStringLiteral("wh_"));
        return workstation;
    }
    QSqlDatabase connect(const QString& name, const ConnParams& account) {
        opened << name;
        return openNamedConnection(name, account);
    }
    QStringList opened;
    ConnParams workstation;
};

// Who holds: a plain client on the program's account or on a workstation's
// own, or the administrator (the program's accounts may not lock a table).
enum class Holder { ProgramAccount, WorkstationAccount, Administrator };

// What another connection holds, and the text the booking comes back with.
struct HoldCase {
    const char* name;
    Holder holder;
    const char* hold;
    const char* release;
    const char* expected;
};

TEST_F(HeldLockBooking, TheBookingReturnsWithinTheBudgetAndBooksAfterTheHold) {
    const HoldCase cases[] = {
        {"counter row, program account", Holder::ProgramAccount,
         "SELECT * FROM szlasorszam FOR UPDATE", "ROLLBACK",
         "A sorozat következő sorszámát most más munkaállomás tartja foglalva"},
        {"counter row, workstation account", Holder::WorkstationAccount,
         "SELECT * FROM szlasorszam FOR UPDATE", "ROLLBACK",
         "A sorozat következő sorszámát most más munkaállomás tartja foglalva"},
        // What the role can still hold of a whole table: every row of it.
        {"every invoice row, workstation account", Holder::WorkstationAccount,
         "SELECT szla FROM szla FOR UPDATE", "ROLLBACK",
         "A bizonylatot most más munkaállomás tartja foglalva"},
        {"invoices' table", Holder::Administrator, "LOCK TABLES szla WRITE", "UNLOCK TABLES",
         "A bizonylatot most más munkaállomás tartja foglalva"},
    };
    DocumentStore store(mainDb(), shortBudget());
    // The first invoice makes the series' counter row: 1 x 1 000 + 27 %.
    ASSERT_TRUE(store.book(store.create(newDocument(), {bookingLine("A1", 1, 1000)})));
    int expectedNumber = 2;
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The draft: 3 x 500 = 1 500 net, 405 VAT, 1 905 gross.
        const int key = store.create(newDocument(), {bookingLine("A1", 3, 500)});
        QSqlDatabase holder =
            connect(QStringLiteral("tarto_%1").arg(expectedNumber),
                    c.holder == Holder::Administrator        ? adminParams
                    : c.holder == Holder::WorkstationAccount ? workstationAccount()
                                                             : params);
        QSqlQuery q(holder);
        ASSERT_TRUE(q.exec("START TRANSACTION")) << c.name;
        ASSERT_TRUE(q.exec(QString::fromUtf8(c.hold))) << q.lastError().text().toStdString();
        q.finish();

        QElapsedTimer clock;
        clock.start();
        QString message;
        bool gaveUp = false;
        try {
            store.book(key);
            ADD_FAILURE() << "booked while held";
        } catch (const SqlError& e) {
            message = e.message();
            gaveUp = dynamic_cast<const db::GivenUp*>(&e) != nullptr;
        }
        EXPECT_TRUE(gaveUp) << message.toStdString();
        EXPECT_LT(clock.elapsed(), kBudget.count());
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected))) << message.toStdString();
        EXPECT_TRUE(message.contains("semmi nem került mentésre")) << message.toStdString();
        EXPECT_TRUE(message.endsWith("(1205)")) << message.toStdString();
        // What the user reads is this text, not the advice to call the
        // administrator.
        const AppErrDecision shown = appErrDecide("frm_Main.aKonyvel-" + message, "frm_Main");
        EXPECT_EQ(shown.kind, AppErrDecision::Advice);
        EXPECT_EQ(shown.advice, message);

        ASSERT_TRUE(q.exec(QString::fromUtf8(c.release)));
        q.finish();
        // Nothing of the booking stayed: still a draft with its line and
        // totals, no number taken.
        EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM szla WHERE szla = ? AND konyvelve = 'N' AND "
                         "szlaszam = 0 AND netto = 1500 AND afa = 405 AND brutto = 1905",
                         {key}, -1),
                  1);
        EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM szla_sor1 WHERE szla = ?", {key}, -1), 1);
        // Free again: it books, with the next number of the series.
        ASSERT_TRUE(store.book(key));
        const std::optional<docdata::Document> d = headerreads::readHeader(store, key);
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->booked);
        EXPECT_EQ(d->number, expectedNumber);
        EXPECT_EQ(d->gross.toString(), "1905.00");
        EXPECT_EQ(d->gross, d->net + d->vat);
        ++expectedNumber;
    }
}

// Every session of the program waits a few seconds at most for a row or a
// table, also after the connection was opened again.
TEST_F(HeldLockBooking, TheProgramsSessionsWaitAFewSecondsAtMost) {
    const QString waits = QStringLiteral(
        "SELECT CONCAT(@@SESSION.innodb_lock_wait_timeout, ' ', @@SESSION.lock_wait_timeout)");
    EXPECT_EQ(sqlStr(waits, QString()), "5 5");
    QSqlDatabase db = mainDb();
    reopenConnection(db);
    EXPECT_EQ(sqlStr(waits, QString()), "5 5");
    QSqlDatabase other = connect(QStringLiteral("masik"), params);
    EXPECT_EQ(testdb::textOf(other, waits), "5 5");
}

// The program's accounts cannot lock a table: a plain client on the
// program's account or on a workstation's own is refused, and so holds no
// other workstation's booking that way.
TEST_F(HeldLockBooking, TheRoleCannotLockTables) {
    const ConnParams accounts[] = {params, workstationAccount()};
    for (const ConnParams& account : accounts) {
        SCOPED_TRACE(account.user.toStdString());
        const QString name = QStringLiteral("sima_") + account.user;
        QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        opened << name;
        plain.setDatabaseName(account.database);
        plain.setUserName(account.user);
        plain.setPassword(account.password);
        plain.setHostName(account.host);
        plain.setPort(account.port);
        if (account.host.startsWith(QLatin1Char('/'))) {
            plain.setHostName(QStringLiteral("localhost"));
            plain.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + account.host);
        }
        ASSERT_TRUE(plain.open()) << plain.lastError().text().toStdString();
        for (const char* sql : {"LOCK TABLES szla WRITE", "LOCK TABLES szlasorszam READ",
                                "LOCK TABLES cikkszam WRITE"}) {
            SCOPED_TRACE(sql);
            EXPECT_EQ(testdb::errorOf(plain, QString::fromUtf8(sql)), 1044);
        }
        EXPECT_EQ(testdb::textOf(plain, "SELECT COUNT(*) FROM szla"), "0");
    }
}

} // namespace
