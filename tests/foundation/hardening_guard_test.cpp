// The transaction guard under conflicts: injected deadlocks and lock-wait
// timeouts, a real deadlock between two connections, giving up with the
// message that names the work, and booking retried without doing anything
// twice.

#include "documents/Kozos.h"
#include "foundation/app/AppErr.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/settings/Beall.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <latch>
#include <thread>

namespace {

QString k(int n) {
    return QString::number(n);
}

// -999 is the default handed to SqlInt, and it cannot equal any count or counter value these tests
// expect.
int Int(const QString& sql) {
    return SqlInt(sql, -999);
}

// Makes the statement fail with the server error Number.
QString signalSql(int number) {
    // SQLSTATE 40001 marks a transaction conflict. The tests pass 1213 and 1205, the server's
    // deadlock and lock-wait-timeout numbers, and the guard decides by this number whether to
    // retry.
    return QStringLiteral("SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = %1, MESSAGE_TEXT = "
                          "'injected conflict'")
        .arg(number);
}

// Each test gets a fresh database from DbTest plus the proba table and the procedure. DELIMITER //
// lets the procedure body keep its own semicolons.
class Guard : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        SqlExec("CREATE TABLE proba (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, szoveg "
                "VARCHAR(20) NOT NULL)");
        // A procedure with two writes and a conflict on its first @hibak calls.
        testdb::RunScript(params.database, "DELIMITER //\n"
                                           "CREATE PROCEDURE proba_ket_iras()\nBEGIN\n"
                                           "  INSERT INTO proba (szoveg) VALUES ('elso');\n"
                                           "  INSERT INTO proba (szoveg) VALUES ('masodik');\n"
                                           "  IF @hibak > 0 THEN SET @hibak = @hibak - 1; " +
                                               signalSql(1213) +
                                               "; END IF;\n"
                                               "  SELECT COUNT(*) FROM proba;\nEND //\n");
    }
};

// One row of the table of injected scenarios checked below.
struct InjectedCase {
    int number;
    int failures;      // conflicts before the unit gets through
    bool givesUp;      // the tries run out
    int expectedCalls; // how often the unit ran
    int expectedRows;  // rows left in the table
};

TEST_F(Guard, InjectedConflictsAreRetriedAndNothingIsDoneTwice) {
    // Up to 5 failures, the unit succeeds on call failures + 1, and one row remains because every
    // earlier insert was rolled back. With 6 or more failures the calls stop at 6, which is the
    // number of tries the guard allows, and the row count is 0.
    const InjectedCase cases[] = {
        {1213, 0, false, 1, 1}, {1213, 1, false, 2, 1}, {1205, 2, false, 3, 1},
        {1213, 5, false, 6, 1}, {1213, 6, true, 6, 0},  {1205, 9, true, 6, 0},
    };
    for (const InjectedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " x" << c.failures);
        // Each case starts from an empty table, so the count reflects that case alone.
        SqlExec("DELETE FROM proba");
        int calls = 0;
        auto unit = [&] {
            ++calls;
            SqlExec("INSERT INTO proba (szoveg) VALUES ('sor')");
            if (calls <= c.failures) {
                QSqlQuery q(MainDb());
                // The anonymous compound statement raises the chosen error. Converting it to
                // SqlError keeps the server number for the guard to inspect.
                if (!q.exec("BEGIN NOT ATOMIC " + signalSql(c.number) + "; END"))
                    throw SqlError::fromQt(q.lastError());
            }
        };
        bool gaveUp = false;
        try {
            // RunTransaction runs the unit in a transaction. On a conflict number it rolls back
            // and runs the unit again. After the last try it throws db::Feladva, whose message
            // begins with "Nem sikerült: " followed by the work text passed here.
            db::RunTransaction("a próba munka", unit);
        } catch (const db::Feladva& e) {
            gaveUp = true;
            EXPECT_EQ(e.number(), c.number);
            EXPECT_TRUE(e.message().startsWith("Nem sikerült: a próba munka."));
            EXPECT_TRUE(e.message().contains("semmi nem került mentésre"));
        }
        EXPECT_EQ(gaveUp, c.givesUp);
        EXPECT_EQ(calls, c.expectedCalls);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM proba"), c.expectedRows);
        // Whether the unit succeeded or the guard gave up, no unit may be left open on the main
        // connection.
        EXPECT_FALSE(db::InUnit(MainDb()));
    }
}

// A duplicate primary key is not a conflict. The guard rolls back the first insert and rethrows
// the SqlError after a single call, leaving only the row that was there before.
TEST_F(Guard, OtherErrorsRollBackWithoutRetry) {
    SqlExec("INSERT INTO proba (id, szoveg) VALUES (1, 'van')");
    int calls = 0;
    EXPECT_THROW(db::RunTransaction("a próba munka",
                                    [&] {
                                        ++calls;
                                        SqlExec("INSERT INTO proba (szoveg) VALUES ('uj')");
                                        SqlExec("INSERT INTO proba (id, szoveg) VALUES (1, 'x')");
                                    }),
                 SqlError);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM proba"), 1);
}

// The unit swallows the injected error and returns normally, yet it is still run a second time.
// The guard must therefore notice the conflict without the exception reaching it. The first run's
// insert is rolled back, so one row remains.
TEST_F(Guard, SwallowedConflictStillRetriesTheUnit) {
    int calls = 0;
    db::RunTransaction("a próba munka", [&] {
        ++calls;
        SqlExec("INSERT INTO proba (szoveg) VALUES ('sor')");
        if (calls == 1) {
            try {
                QSqlQuery q(MainDb());
                if (!q.exec("BEGIN NOT ATOMIC " + signalSql(1213) + "; END"))
                    throw SqlError::fromQt(q.lastError());
            } catch (const SqlError&) {
                // a caller that shows its own message and goes on
            }
        }
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM proba"), 1);
}

TEST_F(Guard, ProcedureCallIsAUnitOfItsOwn) {
    SqlExec("SET @hibak = 2");
    // Both writes of the procedure are undone with each conflict; the
    // answer of the successful call is the one returned.
    EXPECT_EQ(SqlInt("CALL proba_ket_iras()", 0), 2);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM proba"), 2);
    // User variables are session state that a rollback does not undo. That is why @hibak counts
    // the failed calls down to 0 while their inserts vanish.
    EXPECT_EQ(Int("SELECT @hibak"), 0);

    // With 50 pending failures the tries run out. @hibak drops by exactly kMaxTries, one for each
    // run of the procedure, and the two rows from before stay.
    SqlExec("SET @hibak = 50");
    try {
        SqlExec("CALL proba_ket_iras()");
        ADD_FAILURE() << "the call did not give up";
    } catch (const db::Feladva& e) {
        EXPECT_TRUE(e.message().contains("semmi nem került mentésre"));
    }
    EXPECT_EQ(Int("SELECT COUNT(*) FROM proba"), 2);
    EXPECT_EQ(Int("SELECT @hibak"), 50 - db::kMaxTries);
}

// Two workstations update the same two rows in opposite order; the server
// picks one of them as the deadlock victim, whose whole unit runs again.
TEST_F(Guard, RealDeadlockBetweenTwoConnections) {
    SqlExec("CREATE TABLE szamlalo_proba (id INT PRIMARY KEY, n INT NOT NULL)");
    SqlExec("INSERT INTO szamlalo_proba VALUES (1, 0), (2, 0)");
    // The latch holds each thread after it has locked its first row until the other thread has
    // locked its own. The second updates then have to cross and deadlock.
    std::latch firstLocked(2);
    std::atomic<int> calls{0};
    std::atomic<int> failures{0};
    auto workstation = [&](const QString& name, int first, int second) {
        try {
            // Each thread opens its own named connection and uses it only there. removeDatabase
            // runs outside the try block, after this handle has been destroyed.
            QSqlDatabase db = OpenNamedConnection(name, params);
            bool firstTry = true;
            db::RunTransaction(
                "a számláló növelése",
                [&] {
                    ++calls;
                    auto bump = [&](int id) {
                        QSqlQuery q(db);
                        if (!q.exec("UPDATE szamlalo_proba SET n = n + 1 WHERE id = " + k(id)))
                            throw SqlError::fromQt(q.lastError());
                    };
                    bump(first);
                    // Only the first run waits on the latch; a rerun of the victim must not arrive
                    // again at a latch that has already reached zero.
                    if (firstTry) {
                        firstTry = false;
                        firstLocked.arrive_and_wait();
                    }
                    bump(second);
                },
                db);
            db.close();
        } catch (const std::exception& e) {
            ++failures;
            ADD_FAILURE() << e.what();
        }
        QSqlDatabase::removeDatabase(name);
    };
    std::thread a(workstation, QStringLiteral("munkaallomas_a"), 1, 2);
    std::thread b(workstation, QStringLiteral("munkaallomas_b"), 2, 1);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    // Three calls: two first runs plus one rerun of the victim. Both rows end at 2 because each
    // workstation's increments count exactly once.
    EXPECT_EQ(calls.load(), 3);
    EXPECT_EQ(Int("SELECT n FROM szamlalo_proba WHERE id = 1"), 2);
    EXPECT_EQ(Int("SELECT n FROM szamlalo_proba WHERE id = 2"), 2);
}

// Booking tests run on the demo database with the settings fixed as shown and a trigger that
// injects conflicts.
class GuardBooking : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        BeallNoLogin(Beall);
        Beall.OrszagHU = false;
        Beall.Pdfszla = false;
        Beall.Felhasznalo = QStringLiteral("teszt");
        // Booking meets a conflict while it marks the document booked, as
        // long as @utkozes is above zero on the connection.
        testdb::RunScript(params.database,
                          "DELIMITER //\n"
                          "CREATE TRIGGER proba_utkozes BEFORE UPDATE ON szla FOR EACH ROW\n"
                          "BEGIN\n"
                          "  IF NEW.konyvelve = 'I' AND OLD.konyvelve = 'N' AND @utkozes > 0 THEN\n"
                          "    SET @utkozes = @utkozes - 1;\n    " +
                              signalSql(1213) + ";\n  END IF;\nEND //\n");
    }
    // Creates a draft document with two lines and returns its id; the callers check that the id is
    // above zero.
    int draft() {
        const int szla = SzlaLetrehoz("S", 1, false);
        SzlaSorHozza(szla, 0, "A4-80", QString(), "N", 2, 1890, 0, QString());
        SzlaSorHozza(szla, 0, "A3-80", QString(), "N", 1, 3990, 0, QString());
        return szla;
    }
};

// Three conflicts are followed by a successful try. The number counters move by one in total, the
// assigned number is carried by a single document, and both lines now sit in szla_sor with none
// left in szla_sor1. No message reaches the sink.
TEST_F(GuardBooking, ConflictsDuringBookingAreRetriedOnce) {
    const int szla = draft();
    ASSERT_GT(szla, 0);
    // The sum of utolso over all counters grows by one for each number taken, so it shows whether
    // a retry took a second number.
    const int counterBefore = Int("SELECT COALESCE(SUM(utolso), 0) FROM szlasorszam");
    SqlExec("SET @utkozes = 3");
    TestMsgSink sink;
    EXPECT_TRUE(SzlaKonyvel(szla, false));
    EXPECT_EQ(Int("SELECT @utkozes"), 0);
    EXPECT_EQ(SqlStr("SELECT konyvelve FROM szla WHERE szla = " + k(szla), ""), "I");
    // One number, taken once: the counters moved by one, not by four, and
    // no other document carries it.
    EXPECT_EQ(Int("SELECT COALESCE(SUM(utolso), 0) FROM szlasorszam"), counterBefore + 1);
    const QString szam = SzlaSzamSzoveg(szla);
    EXPECT_FALSE(szam.isEmpty());
    EXPECT_EQ(Int("SELECT COUNT(*) FROM szla WHERE szlastr = " + SqlQuote(szam)), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM szla_sor WHERE szla = " + k(szla)), 2);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM szla_sor1 WHERE szla = " + k(szla)), 0);
    EXPECT_TRUE(sink.shown.isEmpty());
}

// 100 pending conflicts exhaust every try. The message names the document id. The document keeps
// konyvelve N and an empty szlastr, the counters do not move, and its two lines are still in
// szla_sor1.
TEST_F(GuardBooking, GivingUpNamesTheDocumentAndSavesNothing) {
    const int szla = draft();
    ASSERT_GT(szla, 0);
    const int counterBefore = Int("SELECT COALESCE(SUM(utolso), 0) FROM szlasorszam");
    SqlExec("SET @utkozes = 100");
    QString message;
    try {
        SzlaKonyvel(szla, false);
        ADD_FAILURE() << "booking did not give up";
    } catch (const db::Feladva& e) {
        message = e.message();
    }
    EXPECT_TRUE(message.startsWith(
        QStringLiteral("Nem sikerült: a(z) %1 azonosítójú bizonylat könyvelése.").arg(szla)))
        << message.toStdString();
    EXPECT_TRUE(message.contains("semmi nem került mentésre"));
    EXPECT_EQ(Int("SELECT @utkozes"), 100 - db::kMaxTries);
    EXPECT_EQ(SqlStr("SELECT konyvelve FROM szla WHERE szla = " + k(szla), ""), "N");
    EXPECT_EQ(SqlStr("SELECT szlastr FROM szla WHERE szla = " + k(szla), "?"), "");
    EXPECT_EQ(Int("SELECT COALESCE(SUM(utolso), 0) FROM szlasorszam"), counterBefore);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM szla_sor1 WHERE szla = " + k(szla)), 2);

    // What the user reads: the guard's own text, never "restart".
    const AppErrDecision d = AppErrDecide("frm_Main.aKonyvel-" + message, "frm_Main");
    EXPECT_EQ(d.kind, AppErrDecision::Advice);
    EXPECT_EQ(d.advice, message);
    EXPECT_FALSE(d.advice.contains("újraindít"));
}

} // namespace
