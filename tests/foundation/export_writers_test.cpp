// The export writers against a real database: delimited files byte for byte
// (Windows-1250 and UTF-8), the Excel workbook read back, XML of all fields,
// the clipboard copy, and the rows streamed from the server.
#include "exports/Hatarolt.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/transfer/CsvTransfer.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <zip.h>

namespace {

// A file that cannot be opened gives a marker instead of empty bytes, so a missing file cannot
// pass for an export that wrote nothing.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Failures give marker texts rather than empty bytes, so a broken workbook fails the comparison
// with a readable value.
QByteArray zipMember(const QString& zipPath, const char* member) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &err);
    if (z == nullptr)
        return "<not a zip>";
    QByteArray out;
    if (zip_file_t* f = zip_fopen(z, member, 0)) {
        char buf[4096];
        zip_int64_t n;
        // zip_fread returns the bytes read, zero at the end or -1 on error; the loop stops on
        // either.
        while ((n = zip_fread(f, buf, sizeof buf)) > 0)
            out.append(buf, qsizetype(n));
        zip_fclose(f);
    } else {
        out = "<no member>";
    }
    zip_close(z);
    return out;
}

// Two rows with the awkward values: accents, the separator and quotes inside
// a value, a memo with CR LF, a memo with a bare LF and a backslash, a
// picture, NULLs, an exact decimal and a date.
class ExportFiles : public DbTest {
protected:
    // The table is made by the admin account, the program's account setup is rerun so it reaches
    // the table, and the grant adds write rights; only then can the insert run through the main
    // connection.
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        testdb::adminExec("CREATE TABLE exp_t (id INT PRIMARY KEY, nev VARCHAR(40), ar "
                          "DECIMAL(12,2), megj TEXT, kep BLOB, nap DATE)");
        // The new table reaches the program's account as after an upgrade.
        testdb::programAccount(adminParams, QStringLiteral("p_"));
        // A table of the test's own is read only to the program's role unless
        // granted more, as every table the role may write is.
        for (const char* table : {"exp_t"})
            testdb::adminExec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON `%1`.`%2` TO "
                                             "pennar_felhasznalo")
                                  .arg(adminParams.database, QLatin1String(table)));
        openMainConnection(params);
        // Row 1 has the separator and quotes in nev, CR LF in the memo, a two-byte blob and a
        // date. Row 2 has NULL nev, kep and nap, a negative decimal and a memo with a backslash
        // and a bare LF. Backslashes are doubled once for C++ and once for SQL.
        sqlExec("INSERT INTO exp_t VALUES (1, 'Árvíztűrő; \"fúró\"', 1234.50, "
                "'első\\r\\nmásodik; sor', x'FF00', '2024-03-05'), "
                "(2, NULL, -0.10, 'c:\\\\temp\\nx', NULL, NULL)");
    }
    // The column order here is the order of the six flags in ticked.
    const QString sql = "SELECT id, nev, ar, megj, kep, nap FROM exp_t ORDER BY id;";
    QTemporaryDir dir;
    TestMsgSink sink;
};

} // namespace

TEST_F(ExportFiles, DelimitedTextIsWindows1250WithTheChosenSeparatorAndQualifier) {
    struct Case {
        const char* what;
        THataroltOptions o;
        QByteArray expected;
    };
    // Only the qualifier changes: every value, the header and empty NULLs are wrapped in quotes.
    THataroltOptions quoted;
    quoted.quote = "\"";
    // With memos off the memo column is written as BLOB too, noHeader still leaves an empty first
    // line, and the third flag drops ar.
    THataroltOptions tabs;
    tabs.sep = '\t';
    tabs.memos = false;
    tabs.noHeader = true;
    tabs.ticked = {true, true, false, true, true, true};
    // With no field ticked, the header and each row still give one empty line.
    THataroltOptions pipes;
    pipes.sep = '|';
    pipes.quote = "'";
    pipes.ticked = {false, false, false, false, false, false};
    // The expected bytes show the rules: CR LF line ends, a memo's line break written as a
    // backslash and n, the separator inside a memo turned into a comma, blobs as BLOB, dates with
    // dots and NULL as empty.
    const QList<Case> cases = {
        {"defaults", THataroltOptions{},
         "id;nev;ar;megj;kep;nap\r\n"
         "1;\xC1rv\xEDzt\xFBr\xF5; \"f\xFAr\xF3\";1234.50;els\xF5\\nm\xE1sodik, "
         "sor;BLOB;2024.03.05\r\n"
         "2;;-0.10;c:\\\\temp\\nx;BLOB;\r\n"},
        {"quoted", quoted,
         "\"id\";\"nev\";\"ar\";\"megj\";\"kep\";\"nap\"\r\n"
         "\"1\";\"\xC1rv\xEDzt\xFBr\xF5; \"f\xFAr\xF3\"\";\"1234.50\";\"els\xF5\\nm\xE1sodik, "
         "sor\";\"BLOB\";\"2024.03.05\"\r\n"
         "\"2\";\"\";\"-0.10\";\"c:\\\\temp\\nx\";\"BLOB\";\"\"\r\n"},
        {"tab, no header, no memos, one field left out", tabs,
         "\r\n"
         "1\t\xC1rv\xEDzt\xFBr\xF5; \"f\xFAr\xF3\"\tBLOB\tBLOB\t2024.03.05\r\n"
         "2\t\tBLOB\tBLOB\t\r\n"},
        {"no field ticked", pipes, "\r\n\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath("ki.csv");
        // A new source each time, because each case reads all its rows; writing to one path checks
        // that the file is replaced.
        auto src = sqlExportSource(sql);
        // valueOr(-1) turns a failed result into -1, so the two-row count check fails.
        EXPECT_EQ(hataroltWriteDelimited(*src, path, c.o).valueOr(-1), 2);
        EXPECT_EQ(readAll(path), c.expected);
    }
}

TEST_F(ExportFiles, StopKeepsTheRowsDoneAndAnErrorLeavesTheOldFile) {
    const QString path = dir.filePath("ki.txt");
    auto src = sqlExportSource(sql);
    // The callback gets the rows done and says whether to go on; with done < 1 the write stops
    // after row 1 and returns 1, leaving the header and that row.
    EXPECT_EQ(
        hataroltWriteDelimited(*src, path, THataroltOptions{}, [](qint64 done) { return done < 1; })
            .valueOr(-1),
        1);
    EXPECT_EQ(readAll(path),
              "id;nev;ar;megj;kep;nap\r\n"
              "1;\xC1rv\xEDzt\xFBr\xF5; \"f\xFAr\xF3\";1234.50;els\xF5\\nm\xE1sodik, "
              "sor;BLOB;2024.03.05\r\n");
    // A statement the server refuses: no file is changed, the error comes back.
    EXPECT_THROW(sqlExportSource("SELECT nincs_ilyen FROM exp_t"), SqlError);
    // A folder that does not exist.
    auto again = sqlExportSource(sql);
    // The folder is missing, so the write fails; the file from the stopped write still has its two
    // lines.
    EXPECT_FALSE(hataroltWriteDelimited(*again, dir.filePath("nincs/ki.csv"), {}).ok());
    EXPECT_EQ(readAll(path).count('\n'), 2);
}

// Both xls and xlsx names mean Excel, and the target name gets the xlsx extension. The sheet is
// then read from the zip.
TEST_F(ExportFiles, ExcelWorkbookHoldsTheTickedColumnsAndReadsBack) {
    EXPECT_EQ(hataroltFormatOf("a.Xls"), THataroltFormat::Excel);
    EXPECT_EQ(hataroltFormatOf("a.XLSX"), THataroltFormat::Excel);
    EXPECT_EQ(hataroltFormatOf("a.Xml"), THataroltFormat::Xml);
    EXPECT_EQ(hataroltFormatOf("a.txt"), THataroltFormat::Delimited);
    const QString path = hataroltTargetName(dir.filePath("lista.xls"));
    EXPECT_EQ(path, dir.filePath("lista.xlsx"));
    THataroltOptions o;
    o.ticked = {true, true, true, false, false, true};
    auto src = sqlExportSource(sql);
    EXPECT_EQ(hataroltWriteExcel(*src, path, o).valueOr(-1), 2);
    const QString sheet = QString::fromUtf8(zipMember(path, "xl/worksheets/sheet1.xml"));
    QXmlStreamReader x(sheet);
    QStringList cells; // "A1=text" in document order
    QString ref;
    while (!x.atEnd()) {
        x.readNext();
        // ref keeps the latest c element, so each v or t text is tagged with its cell. A NULL
        // writes neither, so B3 and D3 are missing, and decimals come back as numbers such as
        // 1234.5.
        if (x.isStartElement() && x.name() == QLatin1String("c"))
            ref = x.attributes().value("r").toString();
        if (x.isStartElement() &&
            (x.name() == QLatin1String("v") || x.name() == QLatin1String("t")))
            cells << ref + "=" + x.readElementText();
    }
    ASSERT_FALSE(x.hasError()) << x.errorString().toStdString();
    EXPECT_EQ(cells,
              QStringList({"A1=id", "B1=nev", "C1=ar", "D1=nap", "A2=1", "B2=Árvíztűrő; \"fúró\"",
                           "C2=1234.5", "D2=2024.03.05", "A3=2", "C3=-0.1"}));
    // The header row is bold.
    EXPECT_TRUE(zipMember(path, "xl/styles.xml").contains("<b/>"));
}

// The XML writer takes no options: every column is a FIELD with its type, each row a ROW, and each
// value an F, where null="1" marks a NULL.
TEST_F(ExportFiles, XmlHoldsEveryFieldTickedOrNot) {
    const QString path = dir.filePath("lista.xml");
    auto src = sqlExportSource(sql);
    EXPECT_EQ(hataroltWriteXml(*src, path).valueOr(-1), 2);
    QXmlStreamReader x(readAll(path));
    QStringList fields, values;
    int rows = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("FIELD"))
            fields << x.attributes().value("attrname").toString() + ":" +
                          x.attributes().value("fieldtype").toString();
        else if (x.name() == QLatin1String("ROW"))
            ++rows;
        else if (x.name() == QLatin1String("F"))
            values << (x.attributes().value("null") == QLatin1String("1") ? "NULL"
                                                                          : x.readElementText());
    }
    ASSERT_FALSE(x.hasError()) << x.errorString().toStdString();
    EXPECT_EQ(fields, QStringList({"id:number", "nev:string", "ar:number", "megj:memo", "kep:blob",
                                   "nap:string"}));
    EXPECT_EQ(rows, 2);
    // Six fields times two rows; index 7 is nev of row 2 and index 9 the memo of row 2. Memos keep
    // the separator as it is.
    ASSERT_EQ(values.size(), 12);
    EXPECT_EQ(values[1], "Árvíztűrő; \"fúró\"");
    EXPECT_EQ(values[3], "első\nmásodik; sor");
    EXPECT_EQ(values[7], "NULL");
    EXPECT_EQ(values[9], "c:\\temp\nx");
}

// The copy flag with no path sends the export to the clipboard: tabs, CR LF lines, no qualifier
// and NULL as empty, then a confirmation message.
TEST_F(ExportFiles, ClipboardCopyIsTabSeparatedWithoutQualifier) {
    QSqlQueryModel model;
    model.setQuery("SELECT id, nev FROM exp_t ORDER BY id", mainDb());
    QApplication::clipboard()->clear();
    hataroltExport(&model, QString(), true);
    EXPECT_EQ(QApplication::clipboard()->text(), "id\tnev\r\n1\tÁrvíztűrő; \"fúró\"\r\n2\t\r\n");
    EXPECT_EQ(sink.lastText(), "Adatok vágólapra másolása kész.");
}

// sqlToCsvLines appends to lines, so two calls give the header once and the rows twice. The
// separator inside a value becomes a comma, each line ends with a separator, and utf8 chooses the
// encoding of the bytes.
TEST_F(ExportFiles, WritersReplaceTheSeparatorInValuesAndKeepTheHeaderOnce) {
    struct Case {
        bool utf8;
        QChar sep;
        TCsvLines expected;
    };
    const QList<Case> cases = {
        {false,
         ';',
         {"id;nev;ar;nap;", "1;\xC1rv\xEDzt\xFBr\xF5, \"f\xFAr\xF3\";1234.50;2024.03.05;",
          "2;;-0.10;;", "1;\xC1rv\xEDzt\xFBr\xF5, \"f\xFAr\xF3\";1234.50;2024.03.05;",
          "2;;-0.10;;"}},
        {true,
         '\t',
         {"id\tnev\tar\tnap\t",
          "1\t\xC3\x81rv\xC3\xADzt\xC5\xB1r\xC5\x91, \"f\xC3\xBAr\xC3\xB3\"\t1234.50\t2024.03.05\t",
          "2\t\t-0.10\t\t",
          "1\t\xC3\x81rv\xC3\xADzt\xC5\xB1r\xC5\x91, \"f\xC3\xBAr\xC3\xB3\"\t1234.50\t2024.03.05\t",
          "2\t\t-0.10\t\t"}},
    };
    const QString q = "SELECT id, nev, ar, nap FROM exp_t ORDER BY id";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8 ? "utf8" : "cp1250");
        TCsvLines lines;
        sqlToCsvLines(q, lines, true, c.sep, c.utf8);
        sqlToCsvLines(q, lines, true, c.sep, c.utf8);
        EXPECT_EQ(lines, c.expected);
    }
}
