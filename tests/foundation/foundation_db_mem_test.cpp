// The in-memory record: its values, display texts and copies of rows.
#include "foundation/app/AppErr.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "tests/support/TestDb.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

// Each setValue call is checked against the MemType given to addField before anything is stored.
// The test expects std::invalid_argument in four cases: text that does not parse as a float or an
// integer, an impossible calendar date, and a field name that was never added.
TEST(MemTableTest, ValuesThatDoNotFitTheTypeAreRefusedWithTheInputAdvice) {
    MemTable m;
    m.addField("db", MemType::Float);
    m.addField("n", MemType::Integer);
    m.addField("d", MemType::Date);
    // setValue writes into the current record, and append creates one; without it there is no row
    // for the values.
    m.append();
    try {
        m.setValue("db", "1) OR (1=1");
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        // AppErrDecide is given the exception's what() text and an empty form name. The advice it
        // returns must be the input-error text, so the message thrown by setValue has to stay one
        // that AppErrDecide recognises.
        EXPECT_EQ(AppErrDecide(e.what(), "").advice,
                  "Érvénytelen érték megadás, ESC, majd add meg az újat.");
    }
    EXPECT_THROW(m.setValue("n", "12; DROP TABLE x"), std::invalid_argument);
    EXPECT_THROW(m.setValue("d", "2024-02-30"), std::invalid_argument);
    EXPECT_THROW(m.setValue("nincs", 1), std::invalid_argument);
    // The value on the first setValue was refused, so the field keeps the null it had after
    // append.
    EXPECT_TRUE(m.value("db").isNull());
}

// Placeholders are matched to field names without regard to case, in four bracket styles, and
// replaced by the current record's display text. A name with no matching field, such as <nincs>,
// is left in the output as written.
TEST(MemTableTest, TemplatesTakeTheDisplayTextsOfTheCurrentRecord) {
    MemTable m;
    m.addField("nev", MemType::String);
    m.addField("osszeg", MemType::Float);
    m.addField("datum", MemType::Date);
    m.append();
    m.setValue("nev", "első");
    m.append();
    m.setValue("nev", "Második");
    m.setValue("osszeg", 12.5);
    m.setValue("datum", QDate(2024, 3, 5));
    // Two appends leave the second record current, and the expected text is "2: 2"; an empty table
    // gives "0: 0".
    EXPECT_EQ(RecCountText(m), "2: 2");
    EXPECT_EQ(MemFillTemplate(m, "<NEV> [nev] {Nev} %nev% <osszeg> %DATUM% <nincs>"),
              "Második Második Második Második 12,5 2024.03.05 <nincs>");
    // Fields are indexed in the order addField was called, so field(1) is osszeg. This format
    // gives 1234.5 as "1 234.50": a space between groups of three and two decimals after a point.
    m.field(1).displayFormat = "### ##0.00";
    m.setValue("osszeg", 1234.5);
    EXPECT_EQ(MemFillTemplate(m, "<osszeg> Ft"), "1 234.50 Ft");
    // The first record's osszeg was never set, so its null shows as an empty text and the result
    // ends in "-".
    m.first();
    EXPECT_EQ(MemFillTemplate(m, "<nev>-<osszeg>"), "első-");
    EXPECT_EQ(RecCountText(MemTable()), "0: 0");
}

// The third addField argument is a tag that SetFloatFormats turns into a format. The tag 0 takes
// Beall.Formatft, -1 takes Beall.Formatdb, and 2 takes Formatft extended with ".000". The float
// tagged 5 keeps its own "0.0", and the string field stays empty.
TEST(MemTableTest, FloatFormatsFollowTheTags) {
    Beall.Formatft = "### ### ##0";
    Beall.Formatdb = "### ### ##0.###";
    MemTable m;
    m.addField("ft", MemType::Float, 0);
    m.addField("db", MemType::Float, -1);
    m.addField("suly", MemType::Float, 2);
    m.addField("egyeb", MemType::Float, 5);
    m.addField("nev", MemType::String, 0);
    m.field(3).displayFormat = "0.0";
    SetFloatFormats(m, false);
    EXPECT_EQ(m.field(0).displayFormat, "### ### ##0");
    EXPECT_EQ(m.field(1).displayFormat, "### ### ##0.###");
    EXPECT_EQ(m.field(2).displayFormat, "### ### ##0.000");
    EXPECT_EQ(m.field(3).displayFormat, "0.0");
    EXPECT_EQ(m.field(4).displayFormat, "");
    // With true, the spaces are dropped from the group pattern: "### ### ##0" becomes "########0".
    SetFloatFormats(m, true);
    EXPECT_EQ(m.field(0).displayFormat, "########0");
    EXPECT_EQ(m.field(2).displayFormat, "########0.000");
    EXPECT_EQ(FloatFormatForTag(3, true), "");
}

TEST(MemTableTest, NameFieldsCapitaliseTheFirstLetter) {
    EXPECT_EQ(KeyCapital("", 'k'), QChar('K'));
    EXPECT_EQ(KeyCapital("", QChar(0x00E1)), QChar(0x00E1)); // á stays: a-z only
    EXPECT_EQ(KeyCapital("", '1'), QChar('1'));
    EXPECT_EQ(KeyCapital("K", 'o'), QChar('o'));
    EXPECT_EQ(KeyCapitalWords("Kis ", 4, 'p'), QChar('P'));
    EXPECT_EQ(KeyCapitalWords("Kis P", 5, 'a'), QChar('a'));
    EXPECT_EQ(KeyCapitalWords("Kis Pal", 3, 'x'), QChar('x'));

    QLineEdit plain;
    DBEditKeyCapital(&plain);
    QTest::keyClicks(&plain, "kovacs janos");
    EXPECT_EQ(plain.text(), "Kovacs janos");

    QLineEdit words;
    DBEditKeyCapitalWords(&words);
    QTest::keyClicks(&words, "kovacs janos");
    EXPECT_EQ(words.text(), "Kovacs Janos");
}

using MemDbTest = DbTest;

// A prepared query that has not run yet is executed, its first row is copied into the table's
// record by column name, and the query is then closed. The extra field, which has no column in the
// result, stays null.
TEST_F(MemDbTest, CopyRecordTakesEveryColumnByName) {
    QSqlQuery q(MainDb());
    ASSERT_TRUE(q.exec("CREATE TABLE pugyfel (ugyfel INT AUTO_INCREMENT PRIMARY KEY, "
                       "ugyfel_nev VARCHAR(50), megjegyzes TEXT, egyenleg DOUBLE, "
                       "felvetel DATE, modositva DATETIME)"));
    // The values are bound to placeholders, so the quote, the backslash and the CR LF pair must
    // come back unchanged in the checks below.
    SqlExec("INSERT INTO pugyfel (ugyfel_nev, megjegyzes, egyenleg, felvetel, modositva) "
            "VALUES (?, ?, ?, ?, ?)",
            {QString("O'Brien \\ Kft."), QString("sor1\r\nsor2"), -12.25, QDate(2024, 2, 29),
             QDateTime(QDate(2024, 3, 1), QTime(8, 30, 15))});
    ASSERT_EQ(LastInsertId(), 1);

    QSqlQuery back(MainDb());
    back.prepare("SELECT * FROM pugyfel");
    MemTable copy;
    // addFieldsFrom builds one field per column of the table's QSqlRecord, so every column has a
    // field to receive its value.
    copy.addFieldsFrom(MainDb().record("pugyfel"));
    copy.addField("extra", MemType::String, 1);
    MemCopyRecord(back, copy);
    EXPECT_FALSE(back.isActive());
    EXPECT_EQ(copy.value("ugyfel").toInt(), 1);
    EXPECT_EQ(copy.value("ugyfel_nev").toString(), "O'Brien \\ Kft.");
    EXPECT_EQ(copy.value("megjegyzes").toString(), "sor1\r\nsor2");
    EXPECT_DOUBLE_EQ(copy.value("egyenleg").toDouble(), -12.25);
    EXPECT_EQ(copy.value("felvetel").toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(copy.value("modositva").toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(8, 30, 15)));
    EXPECT_TRUE(copy.value("extra").isNull());
}

// MemCopyAll appends one record per row. A prepared query is run from its start and closed
// afterwards. A query that is already open is copied from its current row onward, so after two
// next() calls only b and c are added, giving 3 + 2 = 5 records.
TEST_F(MemDbTest, CopyAllTakesTheRowsFromTheCurrentOne) {
    QSqlQuery q(MainDb());
    ASSERT_TRUE(q.exec("CREATE TABLE pnyelv (nyelv VARCHAR(20), nyelv1 VARCHAR(20))"));
    ASSERT_TRUE(q.exec("INSERT INTO pnyelv VALUES ('a', 'A'), ('b', 'B'), ('c', NULL)"));
    MemTable m;
    m.addField("nyelv", MemType::String);
    m.addField("nyelv1", MemType::String);
    m.addField("nyelv2", MemType::String);

    QSqlQuery all(MainDb());
    all.prepare("SELECT * FROM pnyelv ORDER BY nyelv");
    MemCopyAll(all, m);
    EXPECT_EQ(m.recordCount(), 3);
    EXPECT_FALSE(all.isActive());

    QSqlQuery open(MainDb());
    ASSERT_TRUE(open.exec("SELECT * FROM pnyelv ORDER BY nyelv"));
    ASSERT_TRUE(open.next());
    ASSERT_TRUE(open.next());
    MemCopyAll(open, m);
    EXPECT_EQ(m.recordCount(), 5);
    // setCurrent counts from 0: records 0 to 2 came from the first copy, so 3 holds b and 4 holds
    // c.
    m.setCurrent(3);
    EXPECT_EQ(m.value("nyelv").toString(), "b");
    m.setCurrent(4);
    // The NULL in c's nyelv1 arrives as null, and nyelv2, which no column matches, stays null too.
    EXPECT_TRUE(m.value("nyelv1").isNull());
    EXPECT_TRUE(m.value("nyelv2").isNull());

    // A query that was just run is on its first row; it stays open.
    QSqlQuery fresh(MainDb());
    ASSERT_TRUE(fresh.exec("SELECT * FROM pnyelv ORDER BY nyelv DESC"));
    MemTable one;
    one.addField("nyelv", MemType::String);
    // Only the current row, c under the DESC order, is copied, and the query stays open so next()
    // can move on. Each call appends a record, which gives a count of 2.
    MemCopyRecord(fresh, one);
    EXPECT_EQ(one.value("nyelv").toString(), "c");
    EXPECT_TRUE(fresh.isActive());
    ASSERT_TRUE(fresh.next());
    MemCopyRecord(fresh, one);
    EXPECT_EQ(one.recordCount(), 2);
    EXPECT_EQ(one.value("nyelv").toString(), "b");
}
