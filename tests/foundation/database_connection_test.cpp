// The database connection and its error exception.
#include "foundation/db/Connection.h"
#include "tests/support/TestDb.h"

#include <QSqlError>
#include <QSqlQuery>

// Scratch tables of the database layer: the administrator makes them.
using ConnectionTest = AdminDbTest;

TEST_F(ConnectionTest, OneCallNeverRunsTwoStatements) {
    QSqlQuery q(mainDb());
    ASSERT_TRUE(q.exec("CREATE TABLE x (a INT)"));
    // Stacked statements are refused by the server, so the DROP never runs.
    EXPECT_FALSE(q.exec("SELECT 1; DROP TABLE x"));
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM x"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
}

TEST_F(ConnectionTest, SessionUsesUtf8mb4AndHungarianCollation) {
    QSqlQuery q(mainDb());
    ASSERT_TRUE(q.exec("SELECT @@character_set_connection, @@collation_connection, @@sql_mode"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "utf8mb4");
    EXPECT_EQ(q.value(1).toString(), "utf8mb4_hungarian_ci");
    EXPECT_TRUE(q.value(2).toString().contains("STRICT_ALL_TABLES"));
}

TEST_F(ConnectionTest, ServerErrorCarriesNumberAndMessage) {
    QSqlQuery q(mainDb());
    ASSERT_FALSE(q.exec("SELECT * FROM nincs_ilyen_tabla"));
    SqlError e = SqlError::fromQt(q.lastError());
    EXPECT_EQ(e.number(), 1146);
    EXPECT_TRUE(e.message().contains("nincs_ilyen_tabla"));
    EXPECT_TRUE(e.message().contains("(1146)"));
}
