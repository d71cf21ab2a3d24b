// The item and customer import as a table of files: separators, quoting, Windows-1250 and
// UTF-8, bad rows and long texts, the three methods, a stop between rows, hostile text; the
// rows of the tables after each.

#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/SegedUtil.h"
#include "interfaces/TorzsImport.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QSqlQuery>

namespace {

// Every test starts with two items, A1 and B2. New items in the cases below end with mert "db",
// the value set in Alapmert.
class TorzsImportTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Beall.Alapmert = QStringLiteral("db");
        // Two stored items: A1 with stock, B2 plain.
        sqlExec(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, netto, db, mert) "
                               "VALUES ('A1', 'Régi alma', 100, 5, 'kg'), "
                               "('B2', 'Régi körte', 200, 0, 'db')"));
    }
    // "name|netto|mert|db" of an item, "-" when there is none.
    void TearDown() override {
        // Resets every setting to its default so a change made in one test cannot reach the next.
        Beall = TBeall{};
        DbTest::TearDown();
    }
    // Formats an item as "name|netto|mert|db", or "-" when absent. Numbers come back as the
    // database prints them: six decimals for netto, three for db.
    static QString item(const QString& code) {
        const auto rows = sqlRows(
            QStringLiteral("SELECT cikkszam_nev, netto, mert, db FROM cikkszam WHERE cikkszam = ?"),
            {code});
        if (rows.isEmpty())
            return QStringLiteral("-");
        const QSqlRecord& r = rows.constFirst();
        return r.value(0).toString() + QLatin1Char('|') + r.value(1).toString() + QLatin1Char('|') +
               r.value(2).toString() + QLatin1Char('|') + r.value(3).toString();
    }
    static int items() { return sqlInt(QStringLiteral("SELECT COUNT(*) FROM cikkszam"), -1); }
    // Decodes the bytes as UTF-8 or Windows-1250 according to utf8, parses the CSV and imports
    // every header column.
    static TorzsEredmeny run(const QByteArray& bytes, bool utf8, TorzsModszer m,
                             TorzsCel cel = TorzsCel::Cikk) {
        const TorzsCsv csv = torzsCsvFeldolgoz(torzsSzoveg(bytes, utf8));
        QStringList all;
        for (const TorzsOszlop& o : csv.oszlopok)
            all << o.nev;
        return torzsImport(cel, csv, all, m);
    }
    // Joins the refusals as "line:reason" lines. It serves both as failure output and for exact
    // comparisons.
    static QString refused(const TorzsEredmeny& e) {
        QStringList out;
        for (const auto& r : e.elutasitott)
            out << QString::number(r.sor) + QLatin1Char(':') + r.ok;
        return out.join(QLatin1Char('\n'));
    }
    TestMsgSink sink;
};

struct FileCase {
    const char* name;
    QByteArray bytes;
    bool utf8;
    TorzsModszer method;
    int inserted, updated, skipped;
    QList<int> refusedLines;
    // Item code -> "name|netto|mert|db" after the import.
    QList<QPair<const char*, const char*>> after;
};

} // namespace

TEST_F(TorzsImportTest, FilesAsATable) {
    const QList<FileCase> cases = {
        {"semicolons, Windows-1250, stock column listed but never written",
         "CIKKSZAM;Cikkszam_nev;NETTO;db\r\nA1;\xd5szi alma;150,5;99\r\nC3;K\xf6rte;7;3\r\n",
         false,
         TorzsModszer::BetoltModosit,
         1,
         1,
         0,
         {},
         {{"A1", "Őszi alma|150.500000|kg|5.000"}, {"C3", "Körte|7.000000|db|0.000"}}},
        {"bar and TAB mixed, UTF-8 repaired",
         "cikkszam|cikkszam_nev\tmert\nB2|\xc3\x81rv\xc3\xadzt\xc5\xb1r\xc5\x91\tdoboz\n",
         true,
         TorzsModszer::BetoltModosit,
         0,
         1,
         0,
         {},
         {{"B2", "Árvíztűrő|200.000000|doboz|0.000"}}},
        {"quoted fields keep separators, doubled quotes and line breaks",
         "cikkszam;cikkszam_nev;megjegyzes\n\"D4\";\"Kov\xe1"
         "cs; \"\"Bt.\"\"\";\"egy\r\nketto\"\nE5;12\" cs\xf6;\n",
         false,
         TorzsModszer::BetoltModosit,
         2,
         0,
         0,
         {},
         {{"D4", "Kovács; \"Bt.\"|0.000000|db|0.000"}, {"E5", "12\" csö|0.000000|db|0.000"}}},
        {"an empty header field does not shift the columns after it",
         "cikkszam;;netto\nA1;ignored;300\n",
         false,
         TorzsModszer::BetoltModosit,
         0,
         1,
         0,
         {},
         {{"A1", "Régi alma|300.000000|kg|5.000"}}},
        {"bad number, long text, missing key, bad flag: refused whole, the rest loaded",
         "cikkszam;cikkszam_nev;netto;eloleg\n"
         "A1;Jó;12,5x;N\n" +
             QByteArray("B2;") + QByteArray(51, 'x') +
             ";1;N\n"
             ";Kulcs nélkül;1;N\n"
             "F6;Új;1;Z\n"
             "G7;H\xe9t;1 234,5;i\n"
             "ABCDEFGHIJKLMNOP;Hosszú kód;1;N\n",
         false,
         TorzsModszer::BetoltModosit,
         1,
         0,
         0,
         {2, 3, 4, 5, 7},
         {{"A1", "Régi alma|100.000000|kg|5.000"},
          {"B2", "Régi körte|200.000000|db|0.000"},
          {"F6", "-"},
          {"G7", "Hét|1234.500000|db|0.000"}}},
        {"an empty cell leaves the stored value",
         "cikkszam;cikkszam_nev;netto\nA1;;55\nB2;Csak n\xe9v;\n",
         false,
         TorzsModszer::BetoltModosit,
         0,
         2,
         0,
         {},
         {{"A1", "Régi alma|55.000000|kg|5.000"}, {"B2", "Csak név|200.000000|db|0.000"}}},
        {"only new rows: a stored code is skipped and unchanged",
         "cikkszam;cikkszam_nev\nA1;M\xe1s\nH8;Nyolc\n",
         false,
         TorzsModszer::CsakUj,
         1,
         0,
         1,
         {},
         {{"A1", "Régi alma|100.000000|kg|5.000"}, {"H8", "Nyolc|0.000000|db|0.000"}}},
        {"only stored rows: an unknown code is skipped, not inserted",
         "cikkszam;cikkszam_nev\nA1;M\xe1s\nH8;Nyolc\n",
         false,
         TorzsModszer::CsakModosit,
         0,
         1,
         1,
         {},
         {{"A1", "Más|100.000000|kg|5.000"}, {"H8", "-"}}},
        {"a code twice: the later row updates the row the earlier one inserted",
         "cikkszam;cikkszam_nev;netto\nJ9;Els\xf5;1\nj9;;2\n",
         false,
         TorzsModszer::BetoltModosit,
         1,
         1,
         0,
         {},
         {{"J9", "Első|2.000000|db|0.000"}}},
        {"hostile text is stored as it stands",
         "cikkszam;cikkszam_nev;megjegyzes\nK1;\"x'); DROP TABLE cikkszam; --\";a\\b \\' \\\\\n",
         false,
         TorzsModszer::BetoltModosit,
         1,
         0,
         0,
         {},
         {{"K1", "x'); DROP TABLE cikkszam; --|0.000000|db|0.000"}}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets A1 and B2 and deletes every other item, so each case starts from the same two
        // rows whatever the previous case wrote.
        sqlExec(QStringLiteral("DELETE FROM cikkszam WHERE cikkszam NOT IN ('A1', 'B2')"));
        sqlExec(QStringLiteral("UPDATE cikkszam SET cikkszam_nev = 'Régi alma', netto = 100, "
                               "mert = 'kg', eloleg = 'N' WHERE cikkszam = 'A1'"));
        sqlExec(QStringLiteral("UPDATE cikkszam SET cikkszam_nev = 'Régi körte', netto = 200, "
                               "mert = 'db' WHERE cikkszam = 'B2'"));
        const TorzsEredmeny e = run(c.bytes, c.utf8, c.method);
        EXPECT_TRUE(e.hiba.isEmpty()) << e.hiba.toStdString();
        EXPECT_EQ(e.uj, c.inserted);
        EXPECT_EQ(e.modositott, c.updated);
        EXPECT_EQ(e.kihagyott, c.skipped);
        QList<int> lines;
        for (const auto& r : e.elutasitott)
            lines << r.sor;
        EXPECT_EQ(lines, c.refusedLines) << refused(e).toStdString();
        for (const auto& [code, expected] : c.after)
            EXPECT_EQ(item(QString::fromUtf8(code)), QString::fromUtf8(expected)) << code;
    }
    // The last case's megjegyzes keeps every backslash and quote exactly as they appear in the
    // file.
    EXPECT_EQ(
        sqlStr(QStringLiteral("SELECT megjegyzes FROM cikkszam WHERE cikkszam = 'K1'"), QString()),
        QStringLiteral("a\\b \\' \\\\"));
}

TEST_F(TorzsImportTest, RefusalsNameTheLineAndTheReason) {
    const TorzsEredmeny e = run("cikkszam;cikkszam_nev;netto\n"
                                "A1;J\xf3;abc\n" +
                                    QByteArray("B2;") + QByteArray(51, 'y') + ";1\n;N\xe9v;1\n",
                                false, TorzsModszer::BetoltModosit);
    // Each reason names the field and the offending value or length. A1's refused row leaves the
    // stored item untouched.
    EXPECT_EQ(refused(e),
              QStringLiteral("2:[netto] nem szám: „abc”\n"
                             "3:[cikkszam_nev] túl hosszú: 51 karakter, legfeljebb 50 fér el\n"
                             "4:hiányzik a kulcs [cikkszam]"));
    const QStringList text = torzsEredmenySzoveg(TorzsCel::Cikk, e);
    EXPECT_TRUE(text.contains(QStringLiteral("Hibás, be nem töltött sorok száma: 3")));
    EXPECT_TRUE(text.contains(QStringLiteral("3. sor: [cikkszam_nev] túl hosszú: 51 karakter, "
                                             "legfeljebb 50 fér el")));
    EXPECT_EQ(item("A1"), QStringLiteral("Régi alma|100.000000|kg|5.000"));
}

TEST_F(TorzsImportTest, MissingKeyColumnWritesNothing) {
    const TorzsEredmeny e =
        run("kod;cikkszam_nev\nA1;X\nZ9;Y\n", false, TorzsModszer::BetoltModosit);
    // Without the key column nothing is written and the item count stays 2. For customers the key
    // is ugyfelkod.
    EXPECT_EQ(e.hiba, QStringLiteral("Nem található cikkszám az állományban. [cikkszam]"));
    EXPECT_EQ(items(), 2);
    EXPECT_EQ(item("A1"), QStringLiteral("Régi alma|100.000000|kg|5.000"));
    const TorzsEredmeny c =
        run("nev;ugyfel_nev\n1;X\n", false, TorzsModszer::BetoltModosit, TorzsCel::Ugyfel);
    EXPECT_EQ(c.hiba, QStringLiteral("Nem található ügyfélkód az állományban. [ugyfelkod]"));
}

TEST_F(TorzsImportTest, HeaderOfMoreThanFiftyFieldsNamesOnlyFifty) {
    QStringList names;
    for (int i = 1; i <= 49; ++i)
        names << QStringLiteral("x%1").arg(i);
    names << QStringLiteral("cikkszam") << QStringLiteral("cikkszam_nev");
    // With 51 header names only the first 50 become columns. The 49 x-columns take fields 0 to 48,
    // cikkszam is field 49, and cikkszam_nev is dropped.
    const TorzsCsv csv = torzsCsvFeldolgoz(names.join(QLatin1Char(';')) + QStringLiteral("\n"));
    ASSERT_EQ(csv.oszlopok.size(), 50);
    EXPECT_EQ(csv.oszlopok.last().nev, QStringLiteral("cikkszam"));
    EXPECT_EQ(csv.oszlopok.last().mezo, 49);
}

TEST_F(TorzsImportTest, StopBetweenRowsLeavesWholeRowsOnly) {
    QByteArray bytes = "cikkszam;cikkszam_nev;netto\n";
    for (int i = 0; i < 1200; ++i)
        bytes += "S" + QByteArray::number(i) + ";N\xe9v " + QByteArray::number(i) + ";" +
                 QByteArray::number(i) + ",25\n";
    const TorzsCsv csv = torzsCsvFeldolgoz(torzsSzoveg(bytes, false));
    int calls = 0;
    // The progress callback stops the import once it reports 600 done rows. Every call must report
    // the total of 1200.
    const TorzsEredmeny e = torzsImport(
        TorzsCel::Cikk, csv,
        {QStringLiteral("cikkszam"), QStringLiteral("cikkszam_nev"), QStringLiteral("netto")},
        TorzsModszer::BetoltModosit, [&](int done, int total) {
            EXPECT_EQ(total, 1200);
            ++calls;
            return done < 600;
        });
    EXPECT_TRUE(e.megszakitva);
    EXPECT_EQ(e.uj, 600);
    // 600 imported rows plus A1 and B2. The query checks that each S row carries both its name and
    // its price: row i has "Név i" and netto i + 0.25.
    EXPECT_EQ(items(), 602);
    // Every stored row is whole: its name and its price.
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM cikkszam WHERE cikkszam LIKE 'S%' AND "
                                    "cikkszam_nev = CONCAT('Név ', SUBSTRING(cikkszam, 2)) AND "
                                    "netto = SUBSTRING(cikkszam, 2) + 0.25"),
                     {}, -1),
              600);
    EXPECT_GT(calls, 1);
}

TEST_F(TorzsImportTest, CustomersByTheirCode) {
    sqlExec(QStringLiteral("INSERT INTO ugyfel (ugyfelkod, ugyfel_nev, szla_varos, webpwd) "
                           "VALUES (501, 'Régi Kft.', 'Pécs', 'titok')"));
    const TorzsEredmeny e = run("ugyfelkod;ugyfel_nev;szla_varos;kedvezmeny;webpwd;ugyfel\n"
                                "501;;Gy\xf5r;2,5;nyilt;999\n"
                                "777;\xdaj Bt.;Eger;;nyilt;999\n"
                                "12a;Hib\xe1s;Eger;;;\n"
                                "778;Sok;Eger;1000;;\n",
                                false, TorzsModszer::BetoltModosit, TorzsCel::Ugyfel);
    EXPECT_EQ(e.uj, 1);
    EXPECT_EQ(e.modositott, 1);
    EXPECT_EQ(refused(e), QStringLiteral("4:[ugyfelkod] nem egész szám: „12a”\n"
                                         "5:[kedvezmeny] túl nagy szám: „1000”"));
    auto customer = [](int code) {
        const auto rows = sqlRows(
            QStringLiteral("SELECT ugyfel_nev, szla_varos, kedvezmeny, webpwd, ugyfel <> 999 "
                           "FROM ugyfel WHERE ugyfelkod = ?"),
            {code});
        // Anything other than exactly one row shows up as "N sor", so a duplicate insert fails the
        // comparison.
        if (rows.size() != 1)
            return QStringLiteral("%1 sor").arg(rows.size());
        const QSqlRecord& r = rows.constFirst();
        return QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                           r.value(3).toString(), r.value(4).toString()}
            .join(QLatin1Char('|'));
    };
    // The document-store password and the record key are never loaded.
    EXPECT_EQ(customer(501), QStringLiteral("Régi Kft.|Győr|2.50|titok|1"));
    EXPECT_TRUE(customer(777).startsWith(QStringLiteral("Új Bt.|Eger|0.00|")))
        << customer(777).toStdString();
    EXPECT_FALSE(customer(777).contains(QStringLiteral("nyilt")));

    // Only new rows: the stored code is skipped.
    const TorzsEredmeny only = run("ugyfelkod;ugyfel_nev\n501;M\xe1s\n779;Harmadik\n", false,
                                   TorzsModszer::CsakUj, TorzsCel::Ugyfel);
    EXPECT_EQ(only.uj, 1);
    EXPECT_EQ(only.kihagyott, 1);
    // Only the name is compared: 501 keeps its stored name, and the new code 779 is inserted.
    EXPECT_EQ(customer(501).section(QLatin1Char('|'), 0, 0), QStringLiteral("Régi Kft."));
    EXPECT_EQ(customer(779).section(QLatin1Char('|'), 0, 0), QStringLiteral("Harmadik"));
}
