// SQL literals written by the driver and the rewriting of clause lines.
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"
#include "foundation/text/Seged.h"
#include "tests/support/TestDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {
// A QVariant typed as QString but holding no value, like a text column's NULL read by a query.
const QVariant kNull = QVariant(QMetaType(QMetaType::QString));
}

TEST(SqlTextLiterals, UnescapeGivesLineBreaksBack) {
    // sqlUnescape turns the escaped pair \r\n into CR LF, also when the backslashes are doubled or
    // the letters are upper case. A lone \n is left as written, and a null value gives a null
    // string.
    EXPECT_EQ(sqlUnescape(QStringLiteral("a\\r\\nb")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(sqlUnescape(QStringLiteral("a\\\\r\\\\nb")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(sqlUnescape(QStringLiteral("a\\R\\Nb")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(sqlUnescape(QStringLiteral("a\\nb")), QStringLiteral("a\\nb"));
    EXPECT_EQ(sqlUnescape(kNull), QString());
}

// The separator replaces the decimal point. Up to 15 significant digits are kept and trailing
// zeros are dropped. Very large and very small values use an upper-case E with no plus sign or
// leading zeros, so 1e20 gives "1E20".
TEST(SqlTextLiterals, Numbers) {
    struct Case {
        const char* sep;
        double x;
        const char* out;
    } cases[] = {
        {".", 1234.5, "1234.5"},
        {",", 1234.5, "1234,5"},
        {".", 0, "0"},
        {".", -0.25, "-0.25"},
        {".", 1.0 / 3, "0.333333333333333"},
        {".", 1e20, "1E20"},
        {".", 1.5e-6, "1.5E-6"},
        {".", 123456789012345.0, "123456789012345"},
        {".", 100, "100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(floatToStrSep(QString::fromLatin1(c.sep), c.x), QString::fromLatin1(c.out))
            << c.out;
}

// sqlSetWhere rewrites only WHERE lines that start in the first column, in any case. The indented
// "  WHERE a=1" stays, and the result is the list joined with CR LF.
TEST(SqlTextClauses, SetWhereMatchesOnlyUnindentedLines) {
    QStringList sql{QStringLiteral("SELECT *"), QStringLiteral("FROM t"),
                    QStringLiteral("  WHERE a=1"), QStringLiteral("ORDER BY a;")};
    EXPECT_EQ(sqlSetWhere(sql, QStringLiteral("b=2"), true), sql.join(QStringLiteral("\r\n")));
    EXPECT_EQ(sql.at(2), QStringLiteral("  WHERE a=1"));

    // With true only the first matching line is replaced. With false below every match is: both
    // lines become "WHERE z".
    QStringList two{QStringLiteral("where a=1"), QStringLiteral("WHERE c=3")};
    sqlSetWhere(two, QStringLiteral("b=2"), true);
    EXPECT_EQ(two, QStringList({QStringLiteral("WHERE b=2"), QStringLiteral("WHERE c=3")}));
    const QString all = sqlSetWhere(two, QStringLiteral("z"), false);
    EXPECT_EQ(all, QStringLiteral("WHERE z\r\nWHERE z"));
}

// sqlAddWhere also takes an indented where line and appends the condition before its trailing
// semicolon. sqlSetOrder rewrites the order line with an upper-case "ORDER BY".
TEST(SqlTextClauses, AddWhereAndOrder) {
    QStringList sql{QStringLiteral("SELECT *"), QStringLiteral(" from t"),
                    QStringLiteral(" where (a=1);"), QStringLiteral("order by x")};
    sqlAddWhere(sql, QStringLiteral(" AND (b=2)"));
    EXPECT_EQ(sql.at(2), QStringLiteral(" where (a=1) AND (b=2);"));
    const QString text = sqlSetOrder(sql, QStringLiteral("y DESC"));
    EXPECT_EQ(sql.at(3), QStringLiteral("ORDER BY y DESC;"));
    EXPECT_EQ(text,
              QStringLiteral("SELECT *\r\n from t\r\n where (a=1) AND (b=2);\r\nORDER BY y DESC;"));

    // With no WHERE or ORDER BY line to work on, both return the text unchanged.
    QStringList none{QStringLiteral("SELECT 1")};
    EXPECT_EQ(sqlAddWhere(none, QStringLiteral("x")), QStringLiteral("SELECT 1"));
    EXPECT_EQ(sqlSetOrder(none, QStringLiteral("x")), QStringLiteral("SELECT 1"));
    // sqlSetOrder, like sqlSetWhere, ignores an indented clause line.
    QStringList indentedOrder{QStringLiteral(" ORDER BY a")};
    sqlSetOrder(indentedOrder, QStringLiteral("b"));
    EXPECT_EQ(indentedOrder.at(0), QStringLiteral(" ORDER BY a"));
}

// Hostile texts written in as the driver's literals go through INSERT and
// come back unchanged from SELECT. A scratch table of the database layer:
// the administrator makes it.
using SqlLiteralDbTest = AdminDbTest;

TEST_F(SqlLiteralDbTest, HostileTextsRoundTrip) {
    QSqlQuery q(mainDb());
    // The literals rely on backslash escapes being in force.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT @@sql_mode")));
    ASSERT_TRUE(q.next());
    ASSERT_FALSE(q.value(0).toString().contains(QStringLiteral("NO_BACKSLASH_ESCAPES")));
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE rt (id INT PRIMARY KEY, v TEXT, b BLOB)")))
        << q.lastError().text().toStdString();
    // Every control character from 1 to 31. NUL is tested separately inside a text below.
    QString allControls;
    for (int c = 1; c < 32; ++c)
        allControls += QChar(c);
    // Quotes, backslashes (one ending the text), NUL, texts that close a literal and add
    // statements, accented and typographic characters, mixed line ends, an escaped-looking \r\n,
    // LIKE wildcards, and a null string.
    const QStringList texts{
        QStringLiteral("O'Brien"),
        QStringLiteral("it\\'s"),
        QStringLiteral("\\"),
        QStringLiteral("end\\"),
        QStringLiteral("\\\\'"),
        QString(QStringLiteral("nul")) + QChar(0) + QStringLiteral("byte"),
        QStringLiteral("'; DROP TABLE rt; --"),
        QStringLiteral("\"; DROP TABLE rt; #"),
        QStringLiteral("árvíztűrő tükörfúrógép ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP"),
        QStringLiteral("€ „idézet” – ő ű"),
        QStringLiteral("line1\r\nline2\nline3\r"),
        QStringLiteral("a\\r\\nb"),
        QStringLiteral("%_ LIKE"),
        allControls,
        QString(),
    };
    for (int i = 0; i < texts.size(); ++i) {
        // sqlWithLiterals fills each ? in order with a literal of the value. Row id i holds
        // texts[i].
        const QString sql = sqlWithLiterals(
            {QStringLiteral("INSERT INTO rt (id, v) VALUES (?, ?)"), {i, texts[i]}});
        ASSERT_TRUE(q.exec(sql)) << i << " " << q.lastError().text().toStdString();
    }
    for (int i = 0; i < texts.size(); ++i) {
        // The read back uses a bound parameter, so the check does not depend on the literal
        // writer.
        ASSERT_NO_THROW(execBound(q, QStringLiteral("SELECT v FROM rt WHERE id = ?"), {i}));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), texts[i]) << i;
        // The same literal finds the row again in a WHERE clause.
        ASSERT_TRUE(q.exec(sqlWithLiterals(
            {QStringLiteral("SELECT id FROM rt WHERE v = ? AND id = ?"), {texts[i], i}})));
        EXPECT_TRUE(q.next()) << i;
    }
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM rt")));
    ASSERT_TRUE(q.next());
    // One row per text: no literal added rows or dropped the table.
    EXPECT_EQ(q.value(0).toInt(), texts.size());
}
