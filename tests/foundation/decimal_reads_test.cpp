// DECIMAL values read back exactly by every reader of the main connection (single values, rows,
// lists, the report tables), beyond the fifteen digits a double holds, on the program's account.
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/money/Decimal.h"
#include "reports/data/PrintStore.h"
#include "reports/engine/DataSource.h"
#include "tests/support/TestDb.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using DecimalReads = DbTest;

struct DecimalCase {
    const char* type;   // the DECIMAL the value is cast to
    const char* value;  // the value as typed
    const char* stored; // the server's text of it, with its scale
    const char* shown;  // the same as a number is written, no trailing zeros
};

// Worked out by hand: the digits the server holds, and the same without the
// scale's trailing zeros.
const DecimalCase kCases[] = {
    {"DECIMAL(20,4)", "1234567890123456.7891", "1234567890123456.7891", "1234567890123456.7891"},
    {"DECIMAL(20,4)", "-9999999999999999.9999", "-9999999999999999.9999", "-9999999999999999.9999"},
    {"DECIMAL(30,2)", "100000000000000000000", "100000000000000000000.00", "100000000000000000000"},
    {"DECIMAL(18,4)", "392.1", "392.1000", "392.1"},
    {"DECIMAL(12,4)", "100", "100.0000", "100"},
    {"DECIMAL(12,4)", "-0.27", "-0.2700", "-0.27"},
    {"DECIMAL(12,2)", "0", "0.00", "0"},
    {"DECIMAL(18,0)", "12345678901234567", "12345678901234567", "12345678901234567"},
};

QString castSql(const DecimalCase& c) {
    return QStringLiteral("SELECT CAST(? AS %1) AS ertek").arg(QLatin1String(c.type));
}

TEST_F(DecimalReads, SingleValuesRowsListsAndReportTablesKeepEveryDigit) {
    for (const DecimalCase& c : kCases) {
        SCOPED_TRACE(c.value);
        const QString value = QString::fromLatin1(c.value);
        const QString sql = castSql(c);
        EXPECT_EQ(sqlStr(sql, {value}, QStringLiteral("<nincs>")), QLatin1String(c.shown));
        // The same through a literal of the statement's own text.
        EXPECT_EQ(
            sqlStr(QStringLiteral("SELECT CAST('%1' AS %2)").arg(value, QLatin1String(c.type)),
                   QStringLiteral("<nincs>")),
            QLatin1String(c.shown));

        const QList<QSqlRecord> rows = sqlRows(sql, {value});
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().value(0).toString(), QLatin1String(c.stored));
        EXPECT_EQ(Decimal::fromVariant(rows.first().value(0)),
                  *Decimal::parse(QString::fromLatin1(c.stored)));

        QStringList list;
        sqlFillList(list, sql, {value});
        EXPECT_EQ(list, QStringList{QLatin1String(c.shown)});

        const auto table = printdata::readTableBound(sql, {value});
        ASSERT_EQ(table->rowCount(), 1);
        EXPECT_EQ(table->value(0, QStringLiteral("ertek")).toString(), QLatin1String(c.shown));
    }
}

// A whole number kept as a DECIMAL is an integer; one with a fraction is none.
TEST_F(DecimalReads, IntegerOfADecimal) {
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT CAST(12 AS DECIMAL(12,4))"), -1), 12);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT CAST(-7 AS DECIMAL(12,2))"), -1), -7);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT CAST(12.5 AS DECIMAL(12,4))"), -1), 0);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT CAST(NULL AS DECIMAL(12,4))"), -1), -1);
}

} // namespace
