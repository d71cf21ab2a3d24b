// A unit whose transaction is rolled back before the guard commits it (by a
// routine inside it here, by a cluster node for a replicated transaction
// without a word to the session there): the guard runs it again instead of
// reporting it saved, nothing the unit wrote after the rollback is committed
// by itself, and the session's autocommit is on again after every unit.

#include "foundation/db/KozosDB.h"
#include "foundation/db/Tranzakcio.h"
#include "tests/support/TestDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

class GuardEndedTransaction : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFailure())
            return;
        testdb::adminExec("CREATE TABLE proba_veg (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
                          "szoveg VARCHAR(20) NOT NULL)");
        // Rolls the caller's transaction back, as a routine of its own
        // transaction does after a missing counter row.
        testdb::runSqlScript(params.database, "DELIMITER //\n"
                                              "CREATE PROCEDURE proba_lezar()\n"
                                              "BEGIN\n"
                                              "  ROLLBACK;\n"
                                              "END //\n"
                                              // Rolls back, writes again and commits: the
                                              // numbering's second pass after it made a
                                              // missing counter row.
                                              "CREATE PROCEDURE proba_ujra()\n"
                                              "BEGIN\n"
                                              "  ROLLBACK;\n"
                                              "  INSERT INTO proba_veg (szoveg) VALUES ('ujra');\n"
                                              "  COMMIT;\n"
                                              "END //\n");
        testdb::adminExec(QStringLiteral("GRANT EXECUTE ON PROCEDURE `%1`.proba_ujra TO "
                                         "pennar_felhasznalo")
                              .arg(params.database));
        testdb::adminExec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON `%1`.proba_veg "
                                         "TO pennar_felhasznalo")
                              .arg(params.database));
        testdb::adminExec(QStringLiteral("GRANT EXECUTE ON PROCEDURE `%1`.proba_lezar TO "
                                         "pennar_felhasznalo")
                              .arg(params.database));
    }
    static QStringList rows() {
        QStringList out;
        for (const QSqlRecord& r : testdb::adminRows("SELECT szoveg FROM proba_veg ORDER BY id"))
            out << r.value(0).toString();
        return out;
    }
    static void insert(const char* text) {
        sqlExec("INSERT INTO proba_veg (szoveg) VALUES (?)", {QString::fromLatin1(text)});
    }
};

struct EndCase {
    const char* name;
    bool rollBackOnce; // the first try's transaction is rolled back inside
    int tries;         // runs of the unit
};

TEST_F(GuardEndedTransaction, AUnitRolledBackUnderItRunsAgainAndNothingOfItCommitsAlone) {
    const EndCase cases[] = {
        {"whole unit", false, 1},
        {"rolled back inside the first try", true, 2},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        testdb::adminExec("DELETE FROM proba_veg");
        int calls = 0;
        db::runTransaction(QStringLiteral("a próba munka"), [&] {
            ++calls;
            insert("elotte");
            if (c.rollBackOnce && calls == 1)
                sqlExec("CALL proba_lezar()");
            // Written after the rollback: never committed by itself.
            insert("utana");
        });
        EXPECT_EQ(calls, c.tries);
        // The work is there once, whole.
        EXPECT_EQ(rows(), QStringList({"elotte", "utana"}));
        EXPECT_EQ(sqlStr("SELECT @@autocommit", QString()), QStringLiteral("1"));
        EXPECT_FALSE(db::inTransactionUnit(mainDb()));
    }
}

// A routine that rolled back and then committed its own work again ended
// the unit's transaction with a commit: the unit is not run a second time
// (a second run would book the booked document again and read "not booked").
TEST_F(GuardEndedTransaction, ARoutinesCommitAfterItsOwnRollbackIsACommit) {
    int calls = 0;
    db::runTransaction(QStringLiteral("a próba munka"), [&] {
        ++calls;
        insert("elotte");
        sqlExec("CALL proba_ujra()");
        insert("utana");
    });
    EXPECT_EQ(calls, 1);
    // "elotte" went with the routine's rollback; what it committed and what
    // the unit wrote after it are saved once.
    EXPECT_EQ(rows(), QStringList({"ujra", "utana"}));
    EXPECT_EQ(sqlStr("SELECT @@autocommit", QString()), QStringLiteral("1"));
}

TEST_F(GuardEndedTransaction, AutocommitIsBackAfterAFailedUnit) {
    EXPECT_THROW(db::runTransaction(QStringLiteral("a próba munka"),
                                    [] {
                                        insert("a");
                                        sqlExec("INSERT INTO proba_veg (id, szoveg) SELECT id, "
                                                "'b' FROM proba_veg");
                                    }),
                 SqlError);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(sqlStr("SELECT @@autocommit", QString()), QStringLiteral("1"));
    // A statement outside a unit commits by itself again.
    insert("kint");
    EXPECT_EQ(rows(), QStringList({"kint"}));
}

} // namespace
