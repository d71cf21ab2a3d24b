// The transaction guard under conflicts: injected deadlocks and lock-wait
// timeouts, a real deadlock between two connections, retries for a time
// budget on the guard's clock, giving up with the message that names the
// work, and booking retried without doing anything twice.

#include "documents/Konyvel.h"
#include "documents/Kozos.h"
#include "documents/data/DocumentStore.h"
#include "foundation/app/AppErr.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/settings/Beall.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <latch>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;

// Tries before the guard gives up in the tests that count them: the
// budget is out of reach and the waits take no time.
constexpr int kTries = 6;

db::RetryPolicy countedTries() {
    db::RetryPolicy p;
    p.budget = milliseconds(3600000);
    p.maxTries = kTries;
    p.wait = [](milliseconds) {};
    return p;
}

// A clock of the test's own: the guard's waits move it, and so may a unit
// (a try that takes long on the server).
struct FakeClock {
    milliseconds t{0};
    std::vector<milliseconds> waits;
    db::RetryPolicy policy(milliseconds budget, milliseconds first, milliseconds cap) {
        db::RetryPolicy p;
        p.budget = budget;
        p.firstWait = first;
        p.maxWait = cap;
        p.now = [this] { return t; };
        p.wait = [this](milliseconds w) {
            waits.push_back(w);
            t += w;
        };
        return p;
    }
};

int queryInt(const QString& sql, const QVariantList& values = {}) {
    return sqlInt(sql, values, -999);
}

// Makes the statement fail with the server error Number.
QString signalSql(int number) {
    return QStringLiteral("SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = %1, MESSAGE_TEXT = '%2'")
        .arg(number)
        .arg(number == 1047 ? QStringLiteral("WSREP has not yet prepared node for application use")
                            : QStringLiteral("injected conflict"));
}

class Guard : public DbTest {
protected:
    // The guard's own tests on a scratch table and procedure, which the
    // administrator makes.
    bool onProgramAccount() const override { return false; }
    const db::RetryPolicy tries = countedTries();
    void SetUp() override {
        DbTest::SetUp();
        sqlExec("CREATE TABLE proba (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, szoveg "
                "VARCHAR(20) NOT NULL)");
        // A procedure with two writes and a conflict on its first @hibak calls.
        testdb::runSqlScript(params.database, "DELIMITER //\n"
                                              "CREATE PROCEDURE proba_ket_iras()\nBEGIN\n"
                                              "  INSERT INTO proba (szoveg) VALUES ('elso');\n"
                                              "  INSERT INTO proba (szoveg) VALUES ('masodik');\n"
                                              "  IF @hibak > 0 THEN SET @hibak = @hibak - 1; " +
                                                  signalSql(1213) +
                                                  "; END IF;\n"
                                                  "  SELECT COUNT(*) FROM proba;\nEND //\n");
    }
};

struct InjectedCase {
    int number;
    int failures;      // conflicts before the unit gets through
    bool givesUp;      // the tries run out
    int expectedCalls; // how often the unit ran
    int expectedRows;  // rows left in the table
};

TEST_F(Guard, InjectedConflictsAreRetriedAndNothingIsDoneTwice) {
    const InjectedCase cases[] = {
        {1213, 0, false, 1, 1},
        {1213, 1, false, 2, 1},
        {1205, 2, false, 3, 1},
        {1213, 5, false, 6, 1},
        {1213, 6, true, 6, 0},
        {1205, 9, true, 6, 0},
        // A cluster node that is not ready for a moment.
        {1047, 2, false, 3, 1},
    };
    for (const InjectedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " x" << c.failures);
        sqlExec("DELETE FROM proba");
        int calls = 0;
        auto unit = [&] {
            ++calls;
            sqlExec("INSERT INTO proba (szoveg) VALUES ('sor')");
            if (calls <= c.failures) {
                QSqlQuery q(mainDb());
                if (!q.exec("BEGIN NOT ATOMIC " + signalSql(c.number) + "; END"))
                    throw SqlError::fromQt(q.lastError());
            }
        };
        bool gaveUp = false;
        try {
            db::runTransaction("a próba munka", unit, mainDb(), tries);
        } catch (const db::GivenUp& e) {
            gaveUp = true;
            EXPECT_EQ(e.number(), c.number);
            EXPECT_TRUE(e.message().startsWith("Nem sikerült: a próba munka."));
            EXPECT_TRUE(e.message().contains("semmi nem került mentésre"));
        }
        EXPECT_EQ(gaveUp, c.givesUp);
        EXPECT_EQ(calls, c.expectedCalls);
        EXPECT_EQ(queryInt("SELECT COUNT(*) FROM proba"), c.expectedRows);
        EXPECT_FALSE(db::inTransactionUnit(mainDb()));
    }
}

TEST_F(Guard, OtherErrorsRollBackWithoutRetry) {
    sqlExec("INSERT INTO proba (id, szoveg) VALUES (1, 'van')");
    int calls = 0;
    EXPECT_THROW(db::runTransaction(
                     "a próba munka",
                     [&] {
                         ++calls;
                         sqlExec("INSERT INTO proba (szoveg) VALUES ('uj')");
                         sqlExec("INSERT INTO proba (id, szoveg) VALUES (1, 'x')");
                     },
                     mainDb(), tries),
                 SqlError);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM proba"), 1);
}

// Only a cluster node out of step may answer for a moment that a table is
// missing; on a single server that is an error at once, not a wait for the
// budget.
TEST_F(Guard, MissingTableOnASingleServerIsNotRetried) {
    int calls = 0;
    EXPECT_THROW(db::runTransaction(
                     "a próba munka",
                     [&] {
                         ++calls;
                         sqlExec("INSERT INTO proba (szoveg) VALUES ('uj')");
                         sqlExec("SELECT * FROM nincs_ilyen_tabla");
                     },
                     mainDb(), tries),
                 SqlError);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM proba"), 0);
}

// A cluster node that aborts a statement inside a trigger may name a table
// it has as missing: the unit runs again, on the connection opened anew; a
// table really missing stays an error at once (above).
TEST_F(Guard, MissingTableThatExistsIsRetried) {
    int calls = 0;
    db::runTransaction(
        "a próba munka",
        [&] {
            ++calls;
            sqlExec("INSERT INTO proba (szoveg) VALUES ('sor')");
            if (calls == 1) {
                QSqlQuery q(mainDb());
                if (!q.exec("BEGIN NOT ATOMIC DECLARE m VARCHAR(200) DEFAULT CONCAT('Table ''', "
                            "DATABASE(), '.proba'' doesn''t exist'); SIGNAL SQLSTATE '42S02' SET "
                            "MYSQL_ERRNO = 1146, MESSAGE_TEXT = m; END"))
                    throw SqlError::fromQt(q.lastError());
            }
        },
        mainDb(), tries);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM proba"), 1);
}

TEST_F(Guard, SwallowedConflictStillRetriesTheUnit) {
    int calls = 0;
    db::runTransaction(
        "a próba munka",
        [&] {
            ++calls;
            sqlExec("INSERT INTO proba (szoveg) VALUES ('sor')");
            if (calls == 1) {
                try {
                    QSqlQuery q(mainDb());
                    if (!q.exec("BEGIN NOT ATOMIC " + signalSql(1213) + "; END"))
                        throw SqlError::fromQt(q.lastError());
                } catch (const SqlError&) {
                    // a caller that shows its own message and goes on
                }
            }
        },
        mainDb(), tries);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM proba"), 1);
}

TEST_F(Guard, ProcedureCallIsAUnitOfItsOwn) {
    sqlExec("SET @hibak = 2");
    // Both writes of the procedure are undone with each conflict; the
    // answer of the successful call is the one returned.
    EXPECT_EQ(sqlInt("CALL proba_ket_iras()", 0), 2);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM proba"), 2);
    EXPECT_EQ(queryInt("SELECT @hibak"), 0);

    // The same call as the unit of a caller that gives up after Tries (the
    // call's own unit is part of it).
    sqlExec("SET @hibak = 50");
    try {
        db::runTransaction(
            "a próba hívás", [] { sqlExec("CALL proba_ket_iras()"); }, mainDb(), tries);
        ADD_FAILURE() << "the call did not give up";
    } catch (const db::GivenUp& e) {
        EXPECT_TRUE(e.message().contains("semmi nem került mentésre"));
    }
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM proba"), 2);
    EXPECT_EQ(queryInt("SELECT @hibak"), 50 - kTries);
}

// Two workstations update the same two rows in opposite order; the server
// picks one of them as the deadlock victim, whose whole unit runs again.
TEST_F(Guard, RealDeadlockBetweenTwoConnections) {
    sqlExec("CREATE TABLE szamlalo_proba (id INT PRIMARY KEY, n INT NOT NULL)");
    sqlExec("INSERT INTO szamlalo_proba VALUES (1, 0), (2, 0)");
    std::latch firstLocked(2);
    std::atomic<int> calls{0};
    std::atomic<int> failures{0};
    auto workstation = [&](const QString& name, int first, int second) {
        try {
            QSqlDatabase db = openNamedConnection(name, params);
            bool firstTry = true;
            db::runTransaction(
                "a számláló növelése",
                [&] {
                    ++calls;
                    auto bump = [&](int id) {
                        QSqlQuery q(db);
                        execBound(q, "UPDATE szamlalo_proba SET n = n + 1 WHERE id = ?", {id});
                    };
                    bump(first);
                    if (firstTry) {
                        firstTry = false;
                        firstLocked.arrive_and_wait();
                    }
                    bump(second);
                },
                db, tries);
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
    EXPECT_EQ(calls.load(), 3);
    EXPECT_EQ(queryInt("SELECT n FROM szamlalo_proba WHERE id = 1"), 2);
    EXPECT_EQ(queryInt("SELECT n FROM szamlalo_proba WHERE id = 2"), 2);
}

// The retries on the guard's clock, without a server: a statement unit
// runs nothing of its own on the connection.
struct BudgetCase {
    const char* what;
    int budgetMs, firstMs, capMs;
    int minTries, maxTries;
    int failForMs; // the unit fails until the clock reaches this (-1: always)
    int tryMs;     // how long one try takes on the clock
    bool getsThrough;
    int minCalls, maxCalls;
};

TEST(GuardBudget, RetriesForTheBudgetWithDoublingJitteredWaits) {
    const BudgetCase cases[] = {
        // Steps of 100, 200, 400, 400 ... ms within a budget of 2 s: the
        // longest waits (150 + 300 + 600 + 600) leave room for at least 5
        // calls, the shortest (50 + 100 + 200 + 200 * 8) for at most 12.
        {"conflicts without end", 2000, 100, 400, 3, 1000, -1, 0, false, 5, 12},
        // Conflicts for 20 s end within the budget of 30 s: far more tries
        // than a fixed count of six would have allowed.
        {"conflicts for twenty seconds", 30000, 15, 1000, 3, 1000, 20000, 0, true, 20, 1000},
        // One try outlasts the budget (a lock-wait timeout): still tried
        // the least number of times.
        {"a try longer than the budget", 1000, 10, 100, 3, 1000, -1, 5000, false, 3, 3},
        // The cap of tries holds however much budget is left.
        {"the cap of tries", 3600000, 1, 1, 3, 10, -1, 0, false, 10, 10},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeClock clock;
        db::RetryPolicy p =
            clock.policy(milliseconds(c.budgetMs), milliseconds(c.firstMs), milliseconds(c.capMs));
        p.minTries = c.minTries;
        p.maxTries = c.maxTries;
        int calls = 0;
        bool through = true;
        try {
            db::runStatement(
                "a próba munka",
                [&] {
                    ++calls;
                    clock.t += milliseconds(c.tryMs);
                    if (c.failForMs < 0 || clock.t < milliseconds(c.failForMs))
                        throw SqlError(QStringLiteral("Deadlock found (1213)"), 1213);
                },
                QSqlDatabase(), p);
        } catch (const db::GivenUp& e) {
            through = false;
            EXPECT_EQ(e.number(), 1213);
            EXPECT_TRUE(e.message().startsWith("Nem sikerült: a próba munka."));
        }
        EXPECT_EQ(through, c.getsThrough);
        EXPECT_GE(calls, c.minCalls);
        EXPECT_LE(calls, c.maxCalls);
        ASSERT_EQ(clock.waits.size(), size_t(calls - 1));
        // Each wait lies within half to one and a half of its step, the
        // step doubling from the first wait up to the cap.
        long step = c.firstMs;
        for (const milliseconds w : clock.waits) {
            EXPECT_GE(w.count(), step / 2);
            EXPECT_LE(w.count(), step + step / 2);
            step = std::min<long>(step * 2, c.capMs);
        }
        // Given up only with the budget spent, or by the counts.
        if (!through && calls > c.minTries && calls < c.maxTries) {
            EXPECT_LE(clock.t.count(), c.budgetMs);
            EXPECT_GT(clock.t.count() + c.capMs + c.capMs / 2, c.budgetMs);
        }
    }
}

TEST(GuardBudget, OnlyConflictsAndANodeNotReadyAreRetried) {
    struct Case {
        int number;
        const char* text;
        bool retried;
    };
    const Case cases[] = {
        {1213, "Deadlock found when trying to get lock", true},
        {1205, "Lock wait timeout exceeded", true},
        {1180, "Got error 149 during COMMIT", true},
        {1047, "WSREP has not yet prepared node for application use", true},
        {1047, "Unknown command", false},
        {1062, "Duplicate entry", false},
        {2013, "Lost connection to server during query", false},
        {45000, "A bizonylat könyvelt.", false},
    };
    FakeClock clock;
    const db::RetryPolicy policy =
        clock.policy(milliseconds(60000), milliseconds(10), milliseconds(100));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        int calls = 0;
        try {
            db::runStatement(
                "a próba munka",
                [&] {
                    if (++calls == 1)
                        throw SqlError(QString::fromUtf8(c.text) +
                                           QStringLiteral(" (%1)").arg(c.number),
                                       c.number);
                },
                QSqlDatabase(), policy);
        } catch (const SqlError& e) {
            EXPECT_EQ(e.number(), c.number);
        }
        EXPECT_EQ(calls, c.retried ? 2 : 1);
    }
}

class GuardBooking : public DemoDbTest {
protected:
    const db::RetryPolicy tries = countedTries();
    void SetUp() override {
        DemoDbTest::SetUp();
        beallNoLogin(Beall);
        Beall.OrszagHU = false;
        Beall.Pdfszla = false;
        Beall.Felhasznalo = QStringLiteral("teszt");
        // Booking meets a conflict while it marks the document booked, as
        // long as @utkozes is above zero on the connection.
        testdb::runSqlScript(
            params.database,
            "DELIMITER //\n"
            "CREATE TRIGGER proba_utkozes BEFORE UPDATE ON szla FOR EACH ROW\n"
            "BEGIN\n"
            "  IF NEW.konyvelve = 'I' AND OLD.konyvelve = 'N' AND @utkozes > 0 THEN\n"
            "    SET @utkozes = @utkozes - 1;\n    " +
                signalSql(1213) + ";\n  END IF;\nEND //\n");
    }
    int draft() {
        const int szla = szlaLetrehoz("S", 1, false);
        szlaSorHozza(szla, 0, "A4-80", QString(), "N", 2, 1890, 0, QString());
        szlaSorHozza(szla, 0, "A3-80", QString(), "N", 1, 3990, 0, QString());
        return szla;
    }
};

TEST_F(GuardBooking, ConflictsDuringBookingAreRetriedOnce) {
    const int szla = draft();
    ASSERT_GT(szla, 0);
    const int counterBefore = queryInt("SELECT COALESCE(SUM(utolso), 0) FROM szlasorszam");
    sqlExec("SET @utkozes = 3");
    TestMsgSink sink;
    EXPECT_TRUE(szlaKonyvel(szla, false));
    EXPECT_EQ(queryInt("SELECT @utkozes"), 0);
    EXPECT_EQ(sqlStr("SELECT konyvelve FROM szla WHERE szla = ?", {szla}, ""), "I");
    // One number, taken once: the counters moved by one, not by four, and
    // no other document carries it.
    EXPECT_EQ(queryInt("SELECT COALESCE(SUM(utolso), 0) FROM szlasorszam"), counterBefore + 1);
    const QString szam = headerreads::numberNow(szla);
    EXPECT_FALSE(szam.isEmpty());
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM szla WHERE szlastr = ?", {szam}, -999), 1);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla_sor WHERE szla = ?", {szla}), 2);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla_sor1 WHERE szla = ?", {szla}), 0);
    EXPECT_TRUE(sink.shown.isEmpty());
}

TEST_F(GuardBooking, GivingUpNamesTheDocumentAndSavesNothing) {
    const int szla = draft();
    ASSERT_GT(szla, 0);
    const int counterBefore = queryInt("SELECT COALESCE(SUM(utolso), 0) FROM szlasorszam");
    sqlExec("SET @utkozes = 100");
    QString message;
    try {
        // The store the booking goes through, retrying as long as Tries says.
        docdata::DocumentStore(mainDb(), tries).book(szla);
        ADD_FAILURE() << "booking did not give up";
    } catch (const db::GivenUp& e) {
        message = e.message();
    }
    EXPECT_TRUE(message.startsWith(
        QStringLiteral("Nem sikerült: a(z) %1 azonosítójú bizonylat könyvelése.").arg(szla)))
        << message.toStdString();
    EXPECT_TRUE(message.contains("semmi nem került mentésre"));
    EXPECT_EQ(queryInt("SELECT @utkozes"), 100 - kTries);
    EXPECT_EQ(sqlStr("SELECT konyvelve FROM szla WHERE szla = ?", {szla}, ""), "N");
    EXPECT_EQ(sqlStr("SELECT szlastr FROM szla WHERE szla = ?", {szla}, "?"), "");
    EXPECT_EQ(queryInt("SELECT COALESCE(SUM(utolso), 0) FROM szlasorszam"), counterBefore);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla_sor1 WHERE szla = ?", {szla}), 2);

    // What the user reads: the guard's own text, never "restart".
    const AppErrDecision d = appErrDecide("frm_Main.aKonyvel-" + message, "frm_Main");
    EXPECT_EQ(d.kind, AppErrDecision::Advice);
    EXPECT_EQ(d.advice, message);
    EXPECT_FALSE(d.advice.contains("újraindít"));
}

} // namespace
