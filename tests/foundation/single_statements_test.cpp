// Single statements, single values and list fillers on the one connection.
#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"
#include "tests/support/TestDb.h"

#include <QComboBox>
#include <QSqlQuery>

// Scratch tables of the database layer: the administrator makes them.
using KozosDbTest = AdminDbTest;

namespace {
void exec(const QString& sql) {
    QSqlQuery q(mainDb());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
}
} // namespace

TEST_F(KozosDbTest, SqlIntGivesDefaultForNoRowAndNullZeroForNoInteger) {
    struct Case {
        const char* sql;
        int def;
        int expected;
    } cases[] = {
        {"SELECT 12", -1, 12},
        {"SELECT ' 12 '", -1, 12},
        {"SELECT '12'", -1, 12},
        {"SELECT 1 FROM verzio WHERE 1 = 0", -5, -5},
        // An aggregate over no rows gives one NULL row: callers that pass -1
        // or 1 rely on getting their default back.
        {"SELECT MAX(verzio) FROM verzio WHERE 1 = 0", -1, -1},
        {"SELECT NULL", 7, 7},
        {"SELECT 'abc'", -1, 0},
        {"SELECT 12.5", -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sqlInt(c.sql, c.def), c.expected) << c.sql;
}

TEST_F(KozosDbTest, SqlStrDefaultsAndTheServerDate) {
    EXPECT_EQ(sqlStr("SELECT 'alma'", "d"), "alma");
    EXPECT_EQ(sqlStr("SELECT 1 FROM verzio WHERE 1 = 0", "d"), "d");
    EXPECT_EQ(sqlStr("SELECT NULL", "d"), "");
    EXPECT_EQ(sqlStr("SELECT 'árvíztűrő €'", ""), "árvíztűrő €");
    EXPECT_EQ(sqlStr("SELECT DATE('2024-03-05')", ""), "2024-03-05");
    EXPECT_EQ(sqlStr("SELECT TIMESTAMP('2024-03-05 10:11:12')", ""), "2024-03-05 10:11:12");

    const QDate server = serverDate();
    ASSERT_TRUE(server.isValid());
    EXPECT_LE(qAbs(server.daysTo(QDate::currentDate())), 1);
}

TEST_F(KozosDbTest, SqlExecSendsNothingForBlankTextAndRaisesServerErrors) {
    // The server rejects an empty query, so no exception means nothing was sent.
    EXPECT_NO_THROW(sqlExec("  \r\n  \t"));
    try {
        sqlExec("UPDATE nincs_ilyen SET a = 1");
        FAIL() << "no error raised";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.number(), 1146);
        EXPECT_TRUE(e.message().contains("(1146)"));
    }
}

TEST_F(KozosDbTest, SqlExecStoresTextsAsTyped) {
    exec("CREATE TABLE pszoveg (id INT PRIMARY KEY, s TEXT)");
    const QString lines = QStringLiteral("első sor\r\nmásodik sor");
    // A folder name that happens to hold "\r\n" as characters must not turn
    // into a line break.
    const QString path = QStringLiteral("X:\\r\\nav\\adat");
    const QString quote = QStringLiteral("O'Brien \\");
    sqlExec("INSERT INTO pszoveg VALUES (1, ?)", {lines});
    sqlExec("INSERT INTO pszoveg VALUES (2, ?)", {path});
    sqlExec("INSERT INTO pszoveg VALUES (3, ?)", {quote});
    EXPECT_EQ(sqlStr("SELECT s FROM pszoveg WHERE id = 1", ""), lines);
    EXPECT_EQ(sqlStr("SELECT s FROM pszoveg WHERE id = 2", ""), path);
    EXPECT_EQ(sqlStr("SELECT s FROM pszoveg WHERE id = 3", ""), quote);
}

TEST_F(KozosDbTest, NextIdIsMaxPlusOneAndNamesTheTableLikeTheColumn) {
    exec("CREATE TABLE proba (proba INT PRIMARY KEY, probakod INT)");
    EXPECT_EQ(nextId("proba", ""), 1);
    exec("INSERT INTO proba VALUES (4, 20), (9, 3)");
    EXPECT_EQ(nextId("proba"), 10);
    EXPECT_EQ(nextId("probakod", "proba"), 21);
}

TEST_F(KozosDbTest, LookupNamesByIntegerAndTextKey) {
    exec("CREATE TABLE pcsoport (pcsoport INT PRIMARY KEY, pcsoport_nev VARCHAR(20))");
    exec("CREATE TABLE pmert (pmert VARCHAR(10) PRIMARY KEY, pmert_nev VARCHAR(20))");
    exec("INSERT INTO pcsoport VALUES (3, 'Viszonteladó'), (4, NULL)");
    exec("INSERT INTO pmert VALUES ('db', 'darab'), ('O''B\\\\', 'furcsa')");
    EXPECT_EQ(lookupName(3, "pcsoport", "?"), "Viszonteladó");
    EXPECT_EQ(lookupName(5, "pcsoport", "?"), "?");
    EXPECT_EQ(lookupName(4, "pcsoport", "?"), "");
    EXPECT_EQ(lookupNameStr("db", "pmert", "?"), "darab");
    // A code with a quote and a trailing backslash stays one literal.
    EXPECT_EQ(lookupNameStr("O'B\\", "pmert", "?"), "furcsa");
    EXPECT_EQ(lookupNameStr("x' OR '1'='1", "pmert", "?"), "?");
}

TEST_F(KozosDbTest, ListFillersReadTheFirstColumnOfEveryRow) {
    exec("CREATE TABLE pvaros (n INT, v VARCHAR(20))");
    exec("INSERT INTO pvaros VALUES (1, 'Győr'), (2, NULL), (3, 'Pécs')");
    QStringList list{"meglévő"};
    sqlFillList(list, "SELECT v FROM pvaros ORDER BY n");
    EXPECT_EQ(list, QStringList({"meglévő", "Győr", "", "Pécs"}));

    QComboBox bound;
    bound.setEditable(true);
    bound.setEditText("Pécs");
    sqlFillDBCombo(&bound, "SELECT v FROM pvaros WHERE v IS NOT NULL ORDER BY n", "");
    EXPECT_EQ(bound.count(), 2);
    EXPECT_EQ(bound.currentText(), "Pécs");
}

TEST_F(KozosDbTest, BoundValuesFollowOneNullRuleByPositionAndByName) {
    exec("CREATE TABLE pnull (n INT PRIMARY KEY, t VARCHAR(10) NULL)");
    QSqlQuery q(mainDb());
    // A text is never NULL (a null QString is the empty text); a value
    // without content is NULL, whether bound by position or by name.
    execBound(q, "INSERT INTO pnull VALUES (?, ?)", QVariantList{1, QString()}, QString());
    execBound(q, "INSERT INTO pnull VALUES (?, ?)", QVariantList{2, QVariant()}, QString());
    execBound(q, "INSERT INTO pnull VALUES (:n, :t)",
              NamedValues{{"n", 3}, {"t", QVariant(QString())}}, QString());
    execBound(q, "INSERT INTO pnull VALUES (:n, :t)",
              NamedValues{{"n", 4}, {"t", QVariant(QMetaType(QMetaType::QString))}}, QString());
    execBound(q, "INSERT INTO pnull VALUES (?, ?)", QVariantList{5, QString("O'B")}, QString());
    EXPECT_EQ(testdb::joinedOf("SELECT COALESCE(t, '<NULL>') FROM pnull ORDER BY n", "|"),
              "|<NULL>||<NULL>|O'B");

    // An error carries the caller's context and the server's number, and
    // the statement only where the caller names it.
    try {
        execBound(q, "INSERT INTO pnull VALUES (?, ?)", QVariantList{1, "x"}, "a próba mentése");
        FAIL() << "a duplicate key was stored";
    } catch (const SqlError& e) {
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.startsWith("a próba mentése: ")) << e.what();
        EXPECT_TRUE(text.endsWith("(1062)")) << e.what();
        EXPECT_FALSE(text.contains("INSERT")) << e.what();
        EXPECT_EQ(e.number(), 1062);
    }
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM pnull", 0), 5);
}

TEST_F(KozosDbTest, ProcedureCallsWithResultSetsLeaveTheConnectionUsable) {
    exec("CREATE TABLE pkulcs (pkulcs INT AUTO_INCREMENT PRIMARY KEY, s VARCHAR(10))");
    exec("CREATE PROCEDURE p_uj(IN ps VARCHAR(10)) BEGIN "
         "INSERT INTO pkulcs (s) VALUES (ps); SELECT LAST_INSERT_ID() AS kulcs; END");
    EXPECT_EQ(sqlInt("CALL p_uj('egy')", 0), 1);
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM pkulcs", 0), 1);
    sqlExec("CALL p_uj('ketto')");
    EXPECT_EQ(sqlInt("SELECT LAST_INSERT_ID()", 0), 2);
    EXPECT_EQ(sqlStr("CALL p_uj('harom')", ""), "3");
    QStringList keys;
    sqlFillList(keys, "SELECT s FROM pkulcs ORDER BY pkulcs");
    EXPECT_EQ(keys, QStringList({"egy", "ketto", "harom"}));
}
