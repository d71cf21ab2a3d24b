// The key import as one unit of the transaction guard: a deadlock, a
// cluster node that cannot take work for a moment or a connection lost in
// the middle of the file runs the whole file again, and every row arrives
// once.
#include "foundation/db/KozosDB.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/transfer/CsvTransfer.h"
#include "tests/support/TestDb.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class ImportRetry : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        testdb::adminExec("CREATE TABLE imp_r (kod VARCHAR(10) PRIMARY KEY, nev VARCHAR(40), "
                          "db INT)");
        // While @hiba holds a server error number on a session, the first
        // row C3 it inserts fails with that error (once: the variable is a
        // session's and outlives the rollback). @b2 counts the tries that
        // inserted row B2 on the session.
        testdb::runSqlScript(adminParams.database,
                             "DELIMITER //\n"
                             "CREATE TRIGGER imp_r_hiba BEFORE INSERT ON imp_r FOR EACH ROW\n"
                             "BEGIN\n"
                             "  DECLARE n INT DEFAULT @hiba;\n"
                             "  IF NEW.kod = 'B2' THEN SET @b2 = COALESCE(@b2, 0) + 1; END IF;\n"
                             "  IF NEW.kod = 'C3' AND n IS NOT NULL THEN\n"
                             "    SET @hiba = NULL;\n"
                             "    SIGNAL SQLSTATE 'HY000' SET MYSQL_ERRNO = n,\n"
                             "      MESSAGE_TEXT = 'WSREP has not yet prepared node';\n"
                             "  END IF;\n"
                             "END //\n");
        testdb::programAccount(adminParams, QStringLiteral("p_"));
        // A table of the test's own is read only to the program's role unless
        // granted more, as every table the role may write is.
        for (const char* table : {"imp_r"})
            testdb::adminExec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON `%1`.`%2` TO "
                                             "pennar_felhasznalo")
                                  .arg(adminParams.database, QLatin1String(table)));
        openMainConnection(params);
    }
    QString file(const QByteArray& bytes) {
        const QString p = dir.filePath(QStringLiteral("f.csv"));
        QFile f(p);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return p;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ImportRetry, AnInterruptedFileIsRunAgainAndEveryRowArrivesOnce) {
    struct Case {
        const char* what;
        int error;
        bool reopened; // the guard opened the connection again
    };
    const QList<Case> cases = {
        {"deadlock", 1213, false},
        {"lock-wait timeout", 1205, false},
        {"cluster node not ready", 1047, false},
        {"connection killed", 1927, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlExec("DELETE FROM imp_r");
        sqlExec("INSERT INTO imp_r VALUES ('A1', 'Régi', 5)");
        sqlExec("SET @hiba = ?", {c.error});
        sqlExec("SET @b2 = 0");
        const QString session = sqlStr("SELECT CONNECTION_ID()", "");
        // A1 updated and B2 inserted before C3 fails: the rollback takes
        // them back, the second try writes them again.
        const Result<void> imported = csvImportKey(file("kod;nev;db\n"
                                                        "A1;Új név;6\n"
                                                        "B2;Kettő;2\n"
                                                        "C3;Három;3\n"
                                                        "D4;Négy;4\n"),
                                                   "kod", "imp_r");
        EXPECT_TRUE(imported.ok());
        EXPECT_EQ(imported.error(), "");
        // Run twice on the same session, or once more on the session the
        // guard opened again.
        EXPECT_EQ(sqlStr("SELECT CONNECTION_ID()", "") != session, c.reopened);
        EXPECT_EQ(sqlInt("SELECT @b2", -1), c.reopened ? 1 : 2);
        EXPECT_EQ(
            testdb::joinedOf("SELECT CONCAT_WS(',', kod, nev, db) FROM imp_r ORDER BY kod", "|"),
            "A1,Új név,6|B2,Kettő,2|C3,Három,3|D4,Négy,4");
    }
}

// A row that does not fit is not retried: the file is refused with the
// line's number and nothing of it stays.
TEST_F(ImportRetry, ABadLineIsNotRetriedAndLeavesNothing) {
    sqlExec("DELETE FROM imp_r");
    sqlExec("SET @b2 = 0");
    const Result<void> imported =
        csvImportKey(file("kod;nev;db\nB2;Kettő;2\nC3;Három;sok\n"), "kod", "imp_r");
    EXPECT_FALSE(imported.ok());
    EXPECT_TRUE(imported.error().startsWith("3. sor: db: ")) << imported.error().toStdString();
    // B2 went in once: the file was not run again.
    EXPECT_EQ(sqlInt("SELECT @b2", -1), 1);
    EXPECT_EQ(testdb::joinedOf("SELECT COUNT(*) FROM imp_r", "|"), "0");
}
