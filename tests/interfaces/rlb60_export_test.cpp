// The Rlb60 export: a dBase table made here with shapelib, filled with
// today's booked invoices and read back with shapelib's own reader; a table
// of other fields is refused and left as it was.
#include "interfaces/Rlb60.h"
#include "tests/support/ExchangeFileFixture.h"

#include "foundation/db/KozosDB.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <shapefil.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Field {
    const char* name;
    char type;
    int width;
};

// The accounting program's table, as it makes it.
const Field kTable[] = {
    {"KONYVEL", 'L', 1},  {"KELT", 'D', 8},     {"DATUM", 'D', 8},     {"FIZHAT", 'D', 8},
    {"BIZSZAM", 'C', 30}, {"PARTKOD", 'N', 11}, {"CEGNEV", 'C', 25},   {"IRSZAM", 'C', 6},
    {"VAROS", 'C', 30},   {"CIM", 'C', 50},     {"SZOVEG", 'C', 25},   {"FIZMOD", 'N', 6},
    {"AFAKOD1", 'N', 6},  {"AFAKOD2", 'N', 6},  {"AFAKOD3", 'N', 6},   {"AFAKOD4", 'N', 6},
    {"NETTO1", 'N', 11},  {"NETTO2", 'N', 11},  {"NETTO3", 'N', 11},   {"NETTO4", 'N', 11},
    {"AFA1", 'N', 11},    {"AFA2", 'N', 11},    {"AFA3", 'N', 11},     {"AFA4", 'N', 11},
    {"KIEGY", 'L', 1},    {"PENZKOD", 'C', 1},  {"KIEGYBIZ", 'C', 15}, {"KIEGYDAT", 'D', 8},
    {"AFADAT", 'D', 8},   {"ADOSZAM", 'C', 13},
};

// Makes Path with the fields, Change applied to the list first.
void makeTable(const QString& path, const std::function<void(std::vector<Field>&)>& change = {}) {
    std::vector<Field> fields(std::begin(kTable), std::end(kTable));
    if (change)
        change(fields);
    DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
    ASSERT_NE(h, nullptr);
    for (const Field& f : fields)
        ASSERT_GE(DBFAddNativeFieldType(h, f.name, f.type, f.width, 0), 0) << f.name;
    // A row of an earlier collection, which the export replaces.
    DBFWriteStringAttribute(h, 0, DBFGetFieldIndex(h, "BIZSZAM"), "REGI-1");
    DBFClose(h);
}

class Rlb60Test : public DemoDbTest {
protected:
    QTemporaryDir dir;
    TestMsgSink sink;
};

} // namespace

// Two invoices of today worked out by hand: a forint one with a 27 % and a
// 5 % row, and a euro one at 400 Ft. Text fields take the table's widths in
// Windows-1250; partners get their codes first.
TEST_F(Rlb60Test, TodaysInvoicesFillTheTableAndReadBack) {
    // shapelib gives what it makes the extension ".dbf".
    const QString path = dir.filePath("KSZLAKET.dbf");
    makeTable(path);
    const int customer = exports::makeCustomer(
        QStringLiteral("Hosszú Nevű Kereskedelmi és Szolgáltató Kft."), QStringLiteral("1011"),
        QStringLiteral("Budapest"), QStringLiteral("Fő utca 1."), QStringLiteral("12345676-2-41"));
    ASSERT_EQ(
        sqlInt(QStringLiteral("SELECT ugyfelkod FROM ugyfel WHERE ugyfel = ?"), {customer}, -1), 0);
    const int a =
        exports::makeBookedDocument(DocKind::Invoice, customer,
                                    {exports::documentLine("A4-80", "Papír", "2", "1000", 1),
                                     exports::documentLine("A4-80", "Könyv", "1", "500", 3)});
    const int e = exports::makeBookedDocument(
        DocKind::Invoice, customer, {exports::documentLine("A4-80", "Papír", "3", "12.34", 1)},
        QStringLiteral("EUR"), "400");
    const QDate today = QDate::currentDate();
    int steps = 0, total = -1;
    const Result<int> exported = rlb60Export(today, today, dir.path(), [&](int done, int all) {
        ++steps;
        total = all;
        EXPECT_EQ(done, steps);
        return true;
    });
    ASSERT_TRUE(exported.ok()) << exported.error().toStdString();
    const int rows = exported.value();
    const int expected =
        sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla WHERE konyvelve = 'I' AND szlatip IN "
                              "('S','K','E','J','W') AND dat_szallhat = CURDATE()"),
               -1);
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(total, expected);
    EXPECT_EQ(
        sqlInt(QStringLiteral("SELECT ugyfelkod FROM ugyfel WHERE ugyfel = ?"), {customer}, -1),
        customer);
    // The table keeps its own name; no work file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"KSZLAKET.dbf"});

    DBFHandle h = DBFOpen(QFile::encodeName(path).constData(), "rb");
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(DBFGetRecordCount(h), expected);
    auto str = [&](int r, const char* f) {
        return QString::fromLatin1(DBFReadStringAttribute(h, r, DBFGetFieldIndex(h, f)));
    };
    auto num = [&](int r, const char* f) {
        return DBFReadIntegerAttribute(h, r, DBFGetFieldIndex(h, f));
    };
    auto logical = [&](int r, const char* f) {
        return QString::fromLatin1(DBFReadLogicalAttribute(h, r, DBFGetFieldIndex(h, f)), 1);
    };
    auto rowOf = [&](int key) {
        const QString number =
            sqlStr(QStringLiteral("SELECT szlastr FROM szla WHERE szla = ?"), {key}, {});
        for (int r = 0; r < DBFGetRecordCount(h); ++r)
            if (str(r, "BIZSZAM") == number)
                return r;
        return -1;
    };
    const QString day = today.toString("yyyyMMdd");
    const int ra = rowOf(a);
    ASSERT_GE(ra, 0);
    EXPECT_EQ(logical(ra, "KONYVEL"), "T");
    EXPECT_EQ(str(ra, "KELT"), day);
    EXPECT_EQ(str(ra, "DATUM"), day);
    EXPECT_EQ(str(ra, "AFADAT"), day);
    EXPECT_EQ(num(ra, "PARTKOD"), customer);
    // 25 characters of the name, in Windows-1250 (ú FA, ő F5, é E9).
    EXPECT_EQ(QByteArray(DBFReadStringAttribute(h, ra, DBFGetFieldIndex(h, "CEGNEV"))).trimmed(),
              QByteArray("Hossz\xfa Nev\xfb Kereskedelmi"));
    EXPECT_EQ(str(ra, "IRSZAM"), "1011");
    EXPECT_EQ(str(ra, "ADOSZAM"), "12345676-2-41");
    EXPECT_EQ(str(ra, "PENZKOD"), "F");
    EXPECT_EQ(logical(ra, "KIEGY"), "F");
    EXPECT_TRUE(str(ra, "KIEGYDAT").trimmed().isEmpty());
    // 2 x 1000 at 27 %: 2000 + 540; 1 x 500 at 5 %: 500 + 25.
    const int forint[][3] = {{1, 2000, 540}, {3, 500, 25}, {0, 0, 0}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        EXPECT_EQ(num(ra, ("AFAKOD" + n).constData()), forint[i][0]) << i;
        EXPECT_EQ(num(ra, ("NETTO" + n).constData()), forint[i][1]) << i;
        EXPECT_EQ(num(ra, ("AFA" + n).constData()), forint[i][2]) << i;
    }
    // 3 x 12.34 EUR = 37.02 + 10.00 VAT; in forints at 400: 14 808 + 4 000.
    const int re = rowOf(e);
    ASSERT_GE(re, 0);
    EXPECT_EQ(str(re, "PENZKOD"), "D");
    EXPECT_EQ(num(re, "AFAKOD1"), 1);
    EXPECT_EQ(num(re, "NETTO1"), 14808);
    EXPECT_EQ(num(re, "AFA1"), 4000);
    EXPECT_EQ(num(re, "NETTO2"), 0);
    // The earlier collection's row is gone.
    for (int r = 0; r < DBFGetRecordCount(h); ++r)
        EXPECT_NE(str(r, "BIZSZAM"), "REGI-1");
    DBFClose(h);
}

// A table whose fields are not the expected ones is refused with each
// difference named, and a stopped export leaves the table as it was; both
// write nothing.
TEST_F(Rlb60Test, OtherFieldsAndAStopLeaveTheTableAsItWas) {
    const QDate today = QDate::currentDate();
    exports::makeBookedDocument(DocKind::Invoice, 1,
                                {exports::documentLine("A4-80", "Papír", "1", "100", 1)});
    const QString path = dir.filePath("kszlaket.dbf");
    makeTable(path, [](std::vector<Field>& f) {
        for (Field& x : f)
            if (qstrcmp(x.name, "CEGNEV") == 0)
                x.width = 40;
        f.pop_back(); // ADOSZAM
        f.push_back({"MEGJ", 'C', 10});
    });
    const QByteArray before = exports::readFileBytes(path);
    const Result<int> refused = rlb60Export(today, today, dir.path());
    EXPECT_FALSE(refused.ok()) << "a table of other fields was filled";
    const QString m = refused.error();
    for (const char* part : {"nem az Rlb60 által várt mezők", "CEGNEV: hossza 40, nem 25",
                             "ADOSZAM: hiányzik", "MEGJ: ismeretlen mező"})
        EXPECT_TRUE(m.contains(QString::fromUtf8(part))) << part << "\n" << m.toStdString();
    EXPECT_EQ(exports::readFileBytes(path), before);

    QFile::remove(path);
    makeTable(path);
    const QByteArray good = exports::readFileBytes(path);
    const Result<int> stopped =
        rlb60Export(today, today, dir.path(), [](int, int) { return false; });
    ASSERT_TRUE(stopped.ok()) << stopped.error().toStdString();
    EXPECT_EQ(stopped.value(), -1);
    EXPECT_EQ(exports::readFileBytes(path), good);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kszlaket.dbf"});

    // No table in the folder at all.
    QFile::remove(path);
    const Result<int> none = rlb60Export(today, today, dir.path());
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(none.error(), QStringLiteral("A(z) %1 mappában nincs kszlaket.DBF állomány.")
                                .arg(QDir::toNativeSeparators(dir.path())));
}
