// The key import against a real database (update or insert by one and two
// keys, a malformed line refusing the whole file) and the mail hand-off's
// argument list and result codes.
#include "foundation/db/KozosDB.h"
#include "foundation/text/SegedUtil.h"
#include "foundation/transfer/CsvTransfer.h"
#include "foundation/transfer/MapiMail.h"
#include "tests/support/FakeMailProgram.h"
#include "tests/support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class ImportKey : public DbTest {
protected:
    // Each step runs only after the one before it. The tables are made by the administrator and
    // passed to the program's account with write grants. Only then is the main connection opened,
    // so the seed rows are written through the program's own rights.
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // ar defaults to 7.00, so a newly inserted row with no ar value shows 7.00 in the expected
        // texts. That holds whether the file lacks the column or leaves it empty.
        testdb::adminExec("CREATE TABLE imp_t (kod VARCHAR(10) PRIMARY KEY, nev VARCHAR(40), "
                          "ar DECIMAL(10,2) DEFAULT 7.00, db INT, nap DATE)");
        // The key is the pair (a, b), which the two-key test matches on.
        testdb::adminExec(
            "CREATE TABLE imp2 (a INT, b VARCHAR(5), nev VARCHAR(40), PRIMARY KEY (a, b))");
        // The new tables reach the program's account as after an upgrade.
        testdb::programAccount(adminParams, QStringLiteral("p_"));
        // A table of the test's own is read only to the program's role unless
        // granted more, as every table the role may write is.
        for (const char* table : {"imp_t", "imp2"})
            testdb::adminExec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON `%1`.`%2` TO "
                                             "pennar_felhasznalo")
                                  .arg(adminParams.database, QLatin1String(table)));
        openMainConnection(params);
        sqlExec("INSERT INTO imp_t VALUES ('A1', 'Régi', 1.00, 5, '2024-01-01')");
        sqlExec("INSERT INTO imp2 VALUES (1, 'x', 'egy-x')");
    }
    // The counter n gives every call its own file name (f1.csv, f2.csv, ...). A loop therefore
    // never overwrites a file it has already imported.
    QString file(const QByteArray& bytes) {
        const QString p = dir.filePath(QString("f%1.csv").arg(++n));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return p;
    }
    static QString rows(const QString& sql) { return testdb::joinedOf(sql, "|"); }
    // Gives the whole of imp_t as one text: rows joined by "|", fields by ",", NULL shown as "-".
    // Ordering by kod keeps the comparison stable; the seed row reads "A1,Régi,1.00,5,2024-01-01".
    QString all() const {
        return rows("SELECT CONCAT_WS(',', kod, IFNULL(nev,'-'), ar, IFNULL(db,'-'), "
                    "IFNULL(nap,'-')) FROM imp_t ORDER BY kod");
    }
    QTemporaryDir dir;
    int n = 0;
};

} // namespace

TEST_F(ImportKey, OneKeyUpdatesOrInsertsWithEverySeparator) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QString expected;
    };
    // Worked through the first case: A1 exists, so it is updated. Its empty nev and db keep "Régi"
    // and 5, "12,5" becomes 12.50, and "2024.03.05" becomes 2024-03-05. B2 is new, so its empty ar
    // leaves the default 7.00.
    const QList<Case> cases = {
        {"tab, UTF-8, upper-case key name, empty value keeps the field",
         "KOD\tnev\tar\tdb\tnap\r\n"
         "A1\t\t12,5\t\t2024.03.05\r\n"
         "B2\tÚj tétel\t\t3\t20240306\r\n",
         "A1,Régi,12.50,5,2024-03-05|B2,Új tétel,7.00,3,2024-03-06"},
        {"pipe, Windows-1250, a column the table lacks is ignored",
         "kod|nev|szin\n"
         "C3|\xC1rv\xEDzt\xFBr\xF5|piros\n",
         "A1,Régi,1.00,5,2024-01-01|C3,Árvíztűrő,7.00,-,-"},
        {"an empty header name leaves its column unused",
         "kod;;nev;\n"
         "D4;semmi;Dé;\n",
         "A1,Régi,1.00,5,2024-01-01|D4,Dé,7.00,-,-"},
        {"a value with quotes and a statement in it is stored as it is",
         "kod;nev\n"
         "E5;x'), ('F6', 'y') -- \\\n",
         "A1,Régi,1.00,5,2024-01-01|E5,x'), ('F6', 'y') -- \\,7.00,-,-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the seed row alone, so its expected text depends on that case
        // only.
        sqlExec("DELETE FROM imp_t WHERE kod <> 'A1'");
        sqlExec("UPDATE imp_t SET nev = 'Régi', ar = 1, db = 5, nap = '2024-01-01'");
        const Result<void> imported = csvImportKey(file(c.bytes), "kod", "imp_t");
        EXPECT_TRUE(imported.ok());
        // A successful import carries an empty error text.
        EXPECT_EQ(imported.error(), "");
        EXPECT_EQ(all(), c.expected);
    }
}

TEST_F(ImportKey, AMalformedLineRefusesTheWholeFileWithItsNumber) {
    // Captured once. Every refused file must leave the table exactly as it was, even when earlier
    // lines were valid (B2;4 comes before the bad third line).
    const QString before = all();
    struct Case {
        QByteArray bytes;
        QString keyColumn;
        QString error;
    };
    // The last case's nev is 41 characters, one over VARCHAR(40). Only its line-number prefix is
    // checked.
    const QList<Case> cases = {
        {"kod;db\nB2;4\nC3;négy\n", "kod", "3. sor: db: nem egész szám: négy"},
        {"kod;nev;ar\nB2;x;1\nC3;y\n", "kod", "3. sor: kevesebb mező, mint a fejlécben."},
        {"kod;ar\nB2;1.5.5\n", "kod", "2. sor: ar: nem szám: 1.5.5"},
        {"kod;nap\nB2;2024.02.30\n", "kod", "2. sor: nap: nem dátum: 2024.02.30"},
        {"kod;nev\nB2;x\n;üres\n", "kod", "3. sor: üres kulcs."},
        {"nev;ar\nx;1\n", "kod", "Nem található kulcs az állományban."},
        {"kod;nev\nB2;" + QByteArray(41, 'h') + "\n", "kod", "2. sor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const Result<void> imported = csvImportKey(file(c.bytes), c.keyColumn, "imp_t");
        EXPECT_FALSE(imported.ok());
        // A prefix match lets the message carry more text after the expected part.
        EXPECT_TRUE(imported.error().startsWith(c.error)) << imported.error().toStdString();
        EXPECT_EQ(all(), before);
    }
    // A file of one line does nothing.
    EXPECT_TRUE(csvImportKey(file("kod;nev\n"), "kod", "imp_t").ok());
    EXPECT_EQ(all(), before);
    // A table name that is not a plain name is refused before any statement.
    EXPECT_FALSE(csvImportKey(file("kod;nev\nB2;x\n"), "kod", "imp_t; DROP TABLE imp2").ok());
    // imp2 still has its single seed row, so the text after the semicolon was never run.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM imp2"), "1");
}

// The key argument "a;b" names two columns. The row 1;x exists and is updated; 1;y and 2;x are
// inserted.
TEST_F(ImportKey, TwoKeysFindTheRowByBothValues) {
    const Result<void> imported = csvImportKey(
        file("a;b;nev\r\n1;x;egy-x új\r\n1;y;egy-y\r\n2;x;kettő-x\r\n"), "a;b", "imp2");
    ASSERT_TRUE(imported.ok()) << imported.error().toStdString();
    EXPECT_EQ(rows("SELECT CONCAT(a, b, '=', nev) FROM imp2 ORDER BY a, b"),
              "1x=egy-x új|1y=egy-y|2x=kettő-x");
    // Only ";" separates fields with two keys.
    const Result<void> pipes = csvImportKey(file("a|b|nev\n1|x|z\n"), "a;b", "imp2");
    EXPECT_FALSE(pipes.ok());
    EXPECT_EQ(pipes.error(), "Nem található kulcs az állományban.");
    // A header holding only one of the two keys is refused with the same message.
    const Result<void> oneKey = csvImportKey(file("a;nev\n1;z\n"), "a;b", "imp2");
    EXPECT_FALSE(oneKey.ok());
    EXPECT_EQ(oneKey.error(), "Nem található kulcs az állományban.");
}

// An address, subject or body that starts with a dash only ever appears inside the percent-encoded
// mailto argument. Empty subject and body leave their query parts out. A name wraps the address as
// "name" <address>.
TEST(MailHandOff, DataNeverBecomesAnOption) {
    // The attachment is passed as this absolute path, so "-rf.pdf" never becomes an argument of
    // its own.
    const QString attach = QDir::current().absoluteFilePath("-rf.pdf");
    struct Case {
        const char* what;
        QString subject, body, attachment, name, address;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"address starting with a dash",
         "-s",
         "",
         "",
         "",
         "-x@rossz.hu",
         {"--utf8", "mailto:-x@rossz.hu?subject=-s"}},
        {"spaces and accents",
         "Számla 12/2024",
         "Üdv & köszönet?\r\n",
         "",
         "",
         "kovács éva@példa.hu",
         {"--utf8",
          "mailto:kov%C3%A1cs%20%C3%A9va@p%C3%A9lda.hu?subject=Sz%C3%A1mla%2012%2F2024&body=%C3%"
          "9Cdv%20%26%20k%C3%B6sz%C3%B6net%3F%0D%0A"}},
        {"a name, an attachment named like an option",
         "",
         "",
         "-rf.pdf",
         "Kiss \"Béla\"",
         "kiss@pelda.hu",
         {"--utf8", "--attach", attach, "mailto:%22Kiss%20B%C3%A9la%22%20%3Ckiss@pelda.hu%3E"}},
        {"no recipient, no attachment",
         "Tárgy",
         "",
         "",
         "",
         "",
         {"--utf8", "mailto:?subject=T%C3%A1rgy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mapiMailArgs(c.subject, c.body, c.attachment, c.name, c.address), c.expected);
    }
}

TEST(MailHandOff, ResultCodes) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("a.pdf");
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    {
        // xdg-email's exit code -> the hand-off's result.
        FakeMailProgram mailer;
        // Pairs of (exit code of the mail program, result of mapiMailSend). For example, exit 2
        // gives 11, and both 4 and 1 give 2.
        const QList<QPair<int, int>> cases = {{0, 0}, {3, 1}, {2, 11}, {4, 2}, {1, 2}};
        for (const auto& c : cases) {
            mailer.exitWith(c.first);
            EXPECT_EQ(mapiMailSend("t", "b", pdf, "", "", "", "a@b.hu"), c.second) << c.first;
        }
        // Exactly one run of the mail program per send.
        EXPECT_EQ(mailer.runs().size(), cases.size());
        // A missing attachment is reported without starting anything.
        EXPECT_EQ(mapiMailSend("t", "b", dir.filePath("nincs.pdf"), "", "", "", "a@b.hu"), 11);
        EXPECT_EQ(mailer.runs().size(), cases.size());
    }
    // No xdg-email on the workstation.
    const NoMailProgram none;
    // With NoMailProgram in scope, the send returns -1.
    EXPECT_EQ(mapiMailSend("t", "b", "", "", "", "", "a@b.hu"), -1);
}
