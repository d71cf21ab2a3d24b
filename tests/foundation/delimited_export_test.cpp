// The delimited export written in place, byte for byte as before: quotes, separators and
// line breaks inside values, accented letters in Windows-1250, empty and NULL fields, a memo
// whose separator becomes a comma, and a file long enough to be written in several chunks;
// forint and euro amounts with the letters and signs of Windows-1250 and characters it lacks.
#include "exports/Hatarolt.h"
#include "foundation/db/KozosDB.h"
#include "foundation/transfer/CsvTransfer.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Returns a marker text when the file cannot be opened, so an export that wrote nothing fails the
// byte comparison visibly instead of reading as an empty array.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The export's source is a scratch table the test makes (CREATE TABLE is the
// administrator's), so the main connection is the administrator's.
class Speed3Delimited : public AdminDbTest {
protected:
    // The base setup has to run first, because it opens the administrator connection that the
    // CREATE TABLE needs. The scratch table has an integer key, a short text, a TEXT memo, a short
    // text left empty or NULL, and a date, so each kind of field reaches the writer.
    void SetUp() override {
        AdminDbTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        sqlExec("CREATE TABLE exp_s (id INT PRIMARY KEY, nev VARCHAR(60), megj TEXT, "
                "ures VARCHAR(5), nap DATE)");
    }
    QTemporaryDir dir;
    TestMsgSink sink;
};

// Row 1 carries double quotes, a semicolon, a CR LF line break and a backslash, plus an empty
// string and a date. Row 2 is NULL everywhere except its id and memo. Both rows go through three
// option sets.
TEST_F(Speed3Delimited, AwkwardValuesByteForByte) {
    sqlExec("INSERT INTO exp_s VALUES "
            "(1, 'Kovács \"Kis\" Ödön; Bt.', 'első sor\\r\\nmásodik; sor\\\\vége', '', "
            "'2024-03-05'), (2, NULL, 'egy\\nkettő', NULL, NULL)");
    struct Case {
        const char* what;
        THataroltOptions o;
        QByteArray expected;
    };
    // The default options, as the first case shows, give semicolons and no qualifier. Here one set
    // only changes the separator and qualifier. The other leaves memos out and unticks the second
    // of the five selected columns, which drops nev from the header and from every row.
    THataroltOptions commas;
    commas.sep = ',';
    commas.quote = "\"";
    THataroltOptions tabs;
    tabs.sep = '\t';
    tabs.memos = false;
    tabs.ticked = {true, false, true, true, true};
    // Traced from the expected bytes: a line break in a value becomes a backslash and n, and a
    // stored backslash comes out doubled. Quotes inside a value are written as they are. Only the
    // memo's semicolons become commas, and only when the separator is a semicolon. NULL and empty
    // both give an empty field, or an empty pair of qualifiers. Dates are written with dots, and a
    // memo that is left out is written as BLOB.
    const QList<Case> cases = {
        {"semicolons, no qualifier", THataroltOptions{},
         "id;nev;megj;ures;nap\r\n"
         "1;Kov\xE1"
         "cs \"Kis\" \xD6"
         "d\xF6n; Bt.;els\xF5 sor\\nm\xE1sodik, sor\\\\v\xE9ge;;2024.03.05\r\n"
         "2;;egy\\nkett\xF5;;\r\n"},
        {"commas, double quotes", commas,
         "\"id\",\"nev\",\"megj\",\"ures\",\"nap\"\r\n"
         "\"1\",\"Kov\xE1"
         "cs \"Kis\" \xD6"
         "d\xF6n; Bt.\",\"els\xF5 sor\\nm\xE1sodik; sor\\\\v\xE9ge\",\"\",\"2024.03.05\"\r\n"
         "\"2\",\"\",\"egy\\nkett\xF5\",\"\",\"\"\r\n"},
        {"tabs, memos left out, one field not ticked", tabs,
         "id\tmegj\tures\tnap\r\n"
         "1\tBLOB\t\t2024.03.05\r\n"
         "2\tBLOB\t\t\r\n"},
    };
    // Every case writes to the same path, so the comparison relies on each write replacing the
    // previous file whole.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath("ki.csv");
        auto src = sqlExportSource("SELECT id, nev, megj, ures, nap FROM exp_s ORDER BY id;");
        // The result counts data rows only (2, header excluded); -1 stands in when the result
        // holds no value.
        EXPECT_EQ(hataroltWriteDelimited(*src, path, c.o).valueOr(-1), 2);
        EXPECT_EQ(readAll(path), c.expected);
    }
}

// Each line is the id plus 30 bytes, for example "3000;" followed by the name, "a,b", two empty
// fields and CR LF, which makes 34 bytes. The 3000 lines add up to about 100 900 bytes.
TEST_F(Speed3Delimited, ALongFileIsWrittenWholeAcrossItsChunks) {
    // 3 000 rows of about 36 characters: more than one 64 kB chunk.
    const int rows = 3000;
    // One multi-row INSERT; the comma goes only before rows after the first.
    QString insert = "INSERT INTO exp_s VALUES ";
    for (int i = 1; i <= rows; ++i)
        insert += QString("%1(%2, 'Árvíztűrő tükörfúrógép', 'a;b', '', NULL)")
                      .arg(i > 1 ? "," : "")
                      .arg(i);
    sqlExec(insert);
    // The memo's 'a;b' is expected as a,b, and the empty ures and NULL nap as empty fields.
    QByteArray expected = "id;nev;megj;ures;nap\r\n";
    for (int i = 1; i <= rows; ++i)
        expected +=
            QByteArray::number(i) + ";\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p;a,b;;\r\n";
    const QString path = dir.filePath("hosszu.csv");
    auto src = sqlExportSource("SELECT id, nev, megj, ures, nap FROM exp_s ORDER BY id;");
    EXPECT_EQ(hataroltWriteDelimited(*src, path, THataroltOptions{}).valueOr(-1), rows);
    const QByteArray written = readAll(path);
    // 1 << 16 is 65 536 bytes, so the file cannot fit in a single chunk of that size.
    EXPECT_GT(written.size(), 1 << 16);
    EXPECT_EQ(written, expected);
}

// The DECIMAL columns have to keep their scale digits and sign, for example 10000.00, 1.0000 and
// -250.50. DATETIME comes out as the date with dots followed by the time. Each character that
// Windows-1250 lacks becomes a single '?'.
TEST_F(Speed3Delimited, AmountsInForintAndEuroAndCharactersTheCodePageLacks) {
    sqlExec("CREATE TABLE exp_p (id INT PRIMARY KEY, vevo VARCHAR(60), deviza CHAR(3), "
            "netto DECIMAL(18,2), arfolyam DECIMAL(12,4), brutto_ft DECIMAL(18,2), megj TEXT, "
            "kelt DATETIME)");
    sqlExec("INSERT INTO exp_p VALUES "
            "(1, 'Kovács \"Kis\" Ödön; Bt.', 'HUF', 10000.00, 1.0000, 12700.00, "
            "'első; sor\\r\\nmásodik', '2026-03-05 10:20:30'), "
            "(2, 'Groß & Søn – 5 € ű ő ñ \xF0\x9F\x98\x80', 'EUR', -250.50, 400.1234, "
            "-127204.50, NULL, NULL), "
            "(3, 'Ár\\\\víz|tűrő\\tő', 'EUR', 0.05, 385.5000, 24.48, 'a|b\\nc', "
            "'2026-12-31 00:00:00')");
    THataroltOptions pipes;
    pipes.sep = '|';
    pipes.quote = "'";
    struct Case {
        const char* what;
        THataroltOptions o;
        QByteArray expected;
    };
    // A separator or tab inside a non-memo text stays raw, while the memo's a|b becomes a,b under
    // pipes. With apostrophes as the qualifier, every field is wrapped, the header included.
    const QList<Case> cases = {
        {"semicolons, no qualifier", THataroltOptions{},
         "id;vevo;deviza;netto;arfolyam;brutto_ft;megj;kelt\r\n"
         "1;Kov\xE1"
         "cs \"Kis\" \xD6"
         "d\xF6n; Bt.;HUF;10000.00;1.0000;12700.00;els\xF5, sor\\nm\xE1sodik;"
         "2026.03.05 10:20:30\r\n"
         "2;Gro\xDF & S?n \x96 5 \x80 \xFB \xF5 ? ?;EUR;-250.50;400.1234;-127204.50;;\r\n"
         "3;\xC1r\\\\v\xEDz|t\xFBr\xF5\t\xF5;EUR;0.05;385.5000;24.48;a|b\\nc;"
         "2026.12.31 00:00:00\r\n"},
        {"pipes, apostrophes", pipes,
         "'id'|'vevo'|'deviza'|'netto'|'arfolyam'|'brutto_ft'|'megj'|'kelt'\r\n"
         "'1'|'Kov\xE1"
         "cs \"Kis\" \xD6"
         "d\xF6n; Bt.'|'HUF'|'10000.00'|'1.0000'|'12700.00'|'els\xF5; sor\\nm\xE1sodik'|"
         "'2026.03.05 10:20:30'\r\n"
         "'2'|'Gro\xDF & S?n \x96 5 \x80 \xFB \xF5 ? ?'|'EUR'|'-250.50'|'400.1234'|"
         "'-127204.50'|''|''\r\n"
         "'3'|'\xC1r\\\\v\xEDz|t\xFBr\xF5\t\xF5'|'EUR'|'0.05'|'385.5000'|'24.48'|'a,b\\nc'|"
         "'2026.12.31 00:00:00'\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath("penz.csv");
        auto src = sqlExportSource("SELECT * FROM exp_p ORDER BY id");
        EXPECT_EQ(hataroltWriteDelimited(*src, path, c.o).valueOr(-1), 3);
        EXPECT_EQ(readAll(path), c.expected);
    }
}

} // namespace
