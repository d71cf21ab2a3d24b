// The database as installed from schema/: it installs cleanly, holds every
// table and column the program's statements name, keeps the conventions
// the program relies on (keys, defaults, unique keys, strict text widths,
// Hungarian collation) and carries the seed and demo data.

#include "PennarPaths.h"
#include "foundation/db/Connection.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlError.h"
#include "foundation/money/Decimal.h"
#include "foundation/users/Login.h"
#include "tests/support/ResultValue.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestDbCopy.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

// Runs a statement on the main connection and fails the test on error.
// Values are bound to the "?" marks of Sql.
QSqlQuery run(const QString& sql, const QVariantList& values = {}) {
    // Errors are reported with ADD_FAILURE, which does not stop the test. The query is returned
    // even after a failure, so a caller's loop over q.next() simply finds no rows and the test
    // carries on to its remaining checks.
    QSqlQuery q(mainDb());
    try {
        execBound(q, sql, values);
    } catch (const SqlError& e) {
        ADD_FAILURE() << sql.toStdString() << ": " << e.what();
    }
    return q;
}

// First column of the first row, or an invalid value when there is none.
QVariant scalar(const QString& sql, const QVariantList& values = {}) {
    // The count that execRows returns is kept so it can be handed back to clearRowValues. This
    // happens only after the value has been copied and the query cleared. On failure the invalid
    // QVariant reads as 0 through toInt() and as an empty string through toString(), so the
    // caller's EXPECT also fails.
    QSqlQuery q(mainDb());
    qsizetype variables = 0;
    try {
        variables = execRows(mainDb(), q, sql, values, QString());
    } catch (const SqlError& e) {
        ADD_FAILURE() << sql.toStdString() << ": " << e.what();
        return {};
    }
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.clear();
    clearRowValues(mainDb(), variables);
    return v;
}

// Every row's first column is returned as text, in the order the server sends them. When the
// statement fails, run has already recorded the failure and the list comes back empty.
QStringList column(const QString& sql) {
    QSqlQuery q = run(sql);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Runs a statement that must fail and returns the server's error number.
int failingNumber(const QString& sql, QString* message = nullptr, const QVariantList& values = {}) {
    // On the expected failure, the server's number and, when asked, its message are handed back.
    // If the statement succeeds, a failure is recorded and 0 is returned. That 0 then also fails
    // the caller's comparison with a real error number such as 1062.
    QSqlQuery q(mainDb());
    try {
        execBound(q, sql, values);
    } catch (const SqlError& e) {
        if (message)
            *message = e.message();
        return e.number();
    }
    ADD_FAILURE() << "accepted: " << sql.toStdString();
    return 0;
}

} // namespace

// The schema's own tests read and change it as its installer does: the
// administrator, on a database built from schema/ itself.
class SchemaTest : public AdminDbTest {
protected:
    // Both fixtures run testdb::buildNextFromSchema before their base class's SetUp. They differ
    // only in the base class, so the administrator tests and the demo-data test see the same
    // freshly built schema.
    void SetUp() override {
        testdb::buildNextFromSchema();
        AdminDbTest::SetUp();
    }
};
class SchemaDemoTest : public DemoDbTest {
protected:
    void SetUp() override {
        testdb::buildNextFromSchema();
        DemoDbTest::SetUp();
    }
};

// The table list of the database under test is the reference. Two more databases are installed
// from scratch, named after it with "_b" and "_c". Each must show the same tables, exactly one
// version row and exactly one seeded user.
TEST_F(SchemaTest, InstallsCleanlyAgainIntoFreshDatabases) {
    const QStringList tables = column("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'");
    ASSERT_FALSE(tables.isEmpty());
    for (const QString& name : {params.database + "_b", params.database + "_c"}) {
        ConnParams p = testdb::createFresh(name);
        // A failure reported while createFresh installs the schema ends the test here, before a
        // half-built database is opened.
        ASSERT_FALSE(HasFailure()) << "second installation failed";
        {
            QSqlDatabase db = openNamedConnection(name, p);
            QSqlQuery q(db);
            // The verzio table must hold a single row, and the largest version must equal the
            // literal the installer writes.
            ASSERT_TRUE(q.exec("SELECT MAX(verzio), COUNT(*) FROM verzio"));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toString(), "24.0.1.1388");
            EXPECT_EQ(q.value(1).toInt(), 1);
            ASSERT_TRUE(q.exec("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'"));
            QStringList again;
            while (q.next())
                again << q.value(0).toString();
            // QStringList equality compares element by element, so both installations must also
            // list their tables in the same order.
            EXPECT_EQ(again, tables);
            ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM felhasznalo"));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toInt(), 1) << "seed rows must not double";
        }
        QSqlDatabase::removeDatabase(name);
        // Each extra database is dropped inside the loop, so a later run can create it again under
        // the same name.
        testdb::runSqlScript(QStringLiteral("mysql"),
                             QStringLiteral("DROP DATABASE IF EXISTS `%1`;").arg(name));
    }
}

// Each catalogue line that is neither blank nor starting with '#' names a table and a column
// separated by whitespace.
TEST_F(SchemaTest, HoldsEveryTableAndColumnOfTheCatalogue) {
    QFile file(QStringLiteral(PENNAR_TESTS_DIR "/schema/catalogue.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QSet<QString> present;
    QSqlQuery q = run("SELECT CONCAT(table_name, ' ', column_name) FROM information_schema.columns "
                      "WHERE table_schema = DATABASE()");
    while (q.next())
        present.insert(q.value(0).toString());

    QStringList missing;
    int entries = 0;
    while (!file.atEnd()) {
        // simplified() collapses inner runs of spaces or tabs to one space, so "szla   szlastr"
        // matches the "szla szlastr" that CONCAT builds. A missing entry is reported as written in
        // the file.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        ++entries;
        if (!present.contains(line.simplified()))
            missing << line;
    }
    // The entry count guards against an empty or all-comment catalogue, which would otherwise pass
    // with nothing missing.
    ASSERT_GT(entries, 0) << "the catalogue is empty";
    EXPECT_TRUE(missing.isEmpty()) << "missing: " << missing.join(", ").toStdString();
}

// Each query lists the offenders and must come back empty. The first finds base tables with
// another engine or table collation, the second text columns with another collation, and the third
// base tables without a primary key.
TEST_F(SchemaTest, TablesAreInnoDbUtf8mb4HungarianWithKeys) {
    EXPECT_EQ(column("SELECT table_name FROM information_schema.tables "
                     "WHERE table_schema = DATABASE() AND table_type = 'BASE TABLE' "
                     "AND (engine <> 'InnoDB' "
                     "OR table_collation <> 'utf8mb4_hungarian_ci')"),
              QStringList());
    // Columns without a collation, such as numbers and dates, have a NULL collation_name and are
    // skipped.
    EXPECT_EQ(column("SELECT CONCAT(table_name, '.', column_name) FROM information_schema.columns "
                     "WHERE table_schema = DATABASE() AND collation_name IS NOT NULL "
                     "AND collation_name <> 'utf8mb4_hungarian_ci'"),
              QStringList());
    // The LEFT JOIN leaves c.constraint_name NULL exactly for tables with no PRIMARY KEY
    // constraint.
    EXPECT_EQ(column("SELECT t.table_name FROM information_schema.tables t "
                     "LEFT JOIN information_schema.table_constraints c "
                     "ON c.table_schema = t.table_schema AND c.table_name = t.table_name "
                     "AND c.constraint_type = 'PRIMARY KEY' "
                     "WHERE t.table_schema = DATABASE() AND t.table_type = 'BASE TABLE' "
                     "AND c.constraint_name IS NULL"),
              QStringList());
}

// The query picks int columns that belong to the primary key and carry the same name as their
// table. For a table ugyfel, that is the column ugyfel. Columns of type bigint or other widths are
// not matched.
TEST_F(SchemaTest, IntegerKeysNamedAfterTheTableAreGeneratedByTheServer) {
    // Codes whose numbers carry a meaning, and the one settings row, have
    // their keys given, not generated.
    const QStringList fixed = {"afakod", "pirelhiba", "beallit"};
    QSqlQuery q =
        run("SELECT c.table_name, c.extra FROM information_schema.columns c "
            "JOIN information_schema.key_column_usage k ON k.table_schema = c.table_schema "
            "AND k.table_name = c.table_name AND k.column_name = c.column_name "
            "AND k.constraint_name = 'PRIMARY' "
            "WHERE c.table_schema = DATABASE() AND c.column_name = c.table_name "
            "AND c.data_type = 'int'");
    int checked = 0;
    while (q.next()) {
        const QString table = q.value(0).toString();
        // Tables in the fixed list are skipped, not checked for the absence of auto_increment.
        if (fixed.contains(table))
            continue;
        ++checked;
        EXPECT_EQ(q.value(1).toString(), "auto_increment") << table.toStdString();
    }
    // The count proves the query matched at least one key, so an empty result cannot pass
    // silently.
    EXPECT_GT(checked, 0);
}

// Views are excluded by the subquery on base tables, because their char(1) columns carry no
// defaults of their own.
TEST_F(SchemaTest, FlagsDefaultToYesOrNoAndDeletedFlagsToNo) {
    // One-letter columns that hold a kind or a code, not a yes/no flag.
    const QStringList notFlags = {"szla.szlatip",
                                  "szlatip.szlatip",
                                  "szlasorszam.szlatip",
                                  "szla_cikk_honap.szlatip",
                                  "szla_nap_osszeg.szlatip",
                                  "szla_kategoria_nap.szlatip",
                                  "csk1.csk1",
                                  "csomanyag.csk1",
                                  "mozgas.prntip",
                                  "kereso_harmas.lista",
                                  "kereso_belso.lista",
                                  "kereso_szoveg.lista"};
    QSqlQuery q = run("SELECT CONCAT(table_name, '.', column_name), column_default, is_nullable "
                      "FROM information_schema.columns WHERE table_schema = DATABASE() "
                      "AND column_type = 'char(1)' AND table_name IN (SELECT table_name FROM "
                      "information_schema.tables WHERE table_schema = DATABASE() "
                      "AND table_type = 'BASE TABLE')");
    while (q.next()) {
        const QString col = q.value(0).toString();
        if (notFlags.contains(col))
            continue;
        // The server reports a character default with its quotes, so the comparison is against the
        // three-character texts 'N' and 'I'.
        const QString def = q.value(1).toString();
        EXPECT_TRUE(def == "'N'" || def == "'I'")
            << col.toStdString() << " default " << def.toStdString();
        EXPECT_EQ(q.value(2).toString(), "NO") << col.toStdString();
    }
    // In SQL the literal '''N''' is the quoted text 'N', which is the form column_default takes.
    // Every torolve column must default to it.
    EXPECT_EQ(column("SELECT table_name FROM information_schema.columns WHERE table_schema = "
                     "DATABASE() AND column_name = 'torolve' AND column_default <> '''N'''"),
              QStringList());
}

TEST_F(SchemaTest, RowsInsertedWithFewColumnsGetTheDefaultsTheProgramReliesOn) {
    // Only five columns are given, and everything else comes from the column defaults.
    run("INSERT INTO cikkszam (cikkszam, cikkszam_nev, netto, afakod, afakulcs) "
        "VALUES ('UJ1', 'Új cikk', 100, 1, 27)");
    // In the result, indexes 0 to 7 are flags that must read "N" and indexes 8 to 12 are amounts
    // that must equal Decimal(0). Index 13 is the test letrehozva IS NOT NULL, which reads as 1
    // when the creation time was filled in.
    QSqlQuery q = run("SELECT torolve, eloleg, tm, osszarmegad, fiktiv, neta, termdijas, eprdijas, "
                      "brutto, netto1, brutto4, ugyfel, kulonb_szer_szab, letrehozva IS NOT NULL "
                      "FROM cikkszam WHERE cikkszam = 'UJ1'");
    ASSERT_TRUE(q.next());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(q.value(i).toString(), "N") << "flag " << i;
    for (int i = 8; i < 13; ++i)
        EXPECT_EQ(Decimal::fromVariant(q.value(i)), Decimal(0)) << "number " << i;
    EXPECT_EQ(q.value(13).toInt(), 1);

    run("INSERT INTO felhasznalo (felhasznalo) VALUES ('uj')");
    // The five flags are joined into one string. Four default to "N" and bejovotlathat to "I",
    // which gives "NNNNI".
    EXPECT_EQ(scalar("SELECT CONCAT(rendszergazda, iras, szamlazhat, globalnezet, bejovotlathat) "
                     "FROM felhasznalo WHERE felhasznalo = 'uj'")
                  .toString(),
              "NNNNI");
    run("INSERT INTO adoszam (adoszam, adoszam_nev) VALUES ('11111111-2-41', 'Második')");
    // The count of 1 relies on the installed schema holding no other undeleted adoszam row, and on
    // the new row's torolve defaulting to 'N'.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM adoszam WHERE torolve = 'N'").toInt(), 1);

    // A settings row inserted bare holds the values the loader would
    // otherwise substitute, and a number the notice update compares.
    run("DELETE FROM beallit");
    // Emptying beallit first leaves the bare row as the only one, so q.next() reads exactly it.
    // VALUES () makes every column take its default.
    run("INSERT INTO beallit () VALUES ()");
    q = run("SELECT alapvat, szlabetu, amtm, garjegystr, garjegystr2, hirelfogadva, mobilbolt "
            "FROM beallit");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "HUF");
    EXPECT_EQ(q.value(1).toString(), "SA");
    EXPECT_EQ(q.value(2).toString(), "AM");
    EXPECT_EQ(q.value(3).toString(), "Garanciajegy");
    EXPECT_EQ(q.value(4).toString(), "Gar.jegy");
    EXPECT_EQ(q.value(5).toInt(), 0);
    EXPECT_EQ(q.value(6).toString(), "N");
}

TEST_F(SchemaTest, InsertIgnoreHitsAUniqueKey) {
    struct Case {
        const char* insert;
        const char* count;
    };
    // Each case pairs an insert with a count of its table. The insert is run twice, and the second
    // run must leave the count unchanged.
    const Case cases[] = {
        {"INSERT IGNORE INTO nyelv (nyelv) VALUES ('Mentés')", "SELECT COUNT(*) FROM nyelv"},
        {"INSERT IGNORE INTO nyelv (nyelv) VALUES ('MENTÉS')", "SELECT COUNT(*) FROM nyelv"},
        {"INSERT IGNORE INTO kategoria (kategoria, kategoria_nev) SELECT 'IT', 'IT' FROM DUAL",
         "SELECT COUNT(*) FROM kategoria"},
        {"INSERT IGNORE INTO cikkcsom (cikkszam, csomanyag, mennyiseg) VALUES ('X', 3, 0.25)",
         "SELECT COUNT(*) FROM cikkcsom"},
        {"INSERT IGNORE INTO cikkszam_epr_dijkat (cikkszam, epr_dijkat, kg) VALUES ('X', 'KF1', "
         "1.5)",
         "SELECT COUNT(*) FROM cikkszam_epr_dijkat"},
        {"INSERT IGNORE INTO unas (rendelesszam, cikkszam, termek_nev) VALUES ('R1', 'C1', 'Toll')",
         "SELECT COUNT(*) FROM unas"},
    };
    // The second run changing nothing shows the unique key ignored the duplicate. INSERT IGNORE
    // also turns some other errors into warnings, so the check that the first run added at least
    // one row is what shows the insert really went in.
    for (const Case& c : cases) {
        run(c.insert);
        const int once = scalar(c.count).toInt();
        run(c.insert);
        EXPECT_EQ(scalar(c.count).toInt(), once) << c.insert;
        EXPECT_GE(once, 1) << c.insert;
    }
    // Letter case does not make a second caption.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nyelv").toInt(), 1);
}

TEST_F(SchemaTest, ADocumentNumberIsUniqueAcrossKinds) {
    run("INSERT INTO szla (szlatip, szlastr) VALUES ('S', 'SA-2026/000001')");
    // 1062 is the server's duplicate-key error. Both the insert and the update that would repeat a
    // number must meet it.
    EXPECT_EQ(failingNumber("INSERT INTO szla (szlatip, szlastr) VALUES ('S', 'SA-2026/000001')"),
              1062);
    run("INSERT INTO szla (szlatip, szlastr) VALUES ('S', 'SA-2026/000002')");
    EXPECT_EQ(failingNumber("UPDATE szla SET szlastr = 'SA-2026/000001' "
                            "WHERE szlastr = 'SA-2026/000002'"),
              1062);
    // Another kind may not carry the same text either; suppliers' numbers
    // (received invoices, kind "K") may repeat; documents still without a
    // number do not collide.
    EXPECT_EQ(failingNumber("INSERT INTO szla (szlatip, szlastr) VALUES ('W', 'SA-2026/000001')"),
              1062);
    run("INSERT INTO szla (szlatip, szlastr) VALUES ('P', 'SA-P-2026/000001')");
    run("INSERT INTO szla (szlatip, szlastr) VALUES ('B', '2026/15'), ('B', '2026/15')");
    run("INSERT INTO szla (szlatip, szlastr) VALUES ('S', ''), ('S', '')");
    // The trace is one row each for 000001, 000002 and the 'P' number, two for the repeated 'B'
    // number and two for the empty numbers. That makes 7, and the refused statements add nothing.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM szla").toInt(), 7);
    // The key is generated; the statement that made the row reads it back.
    const int key = scalar("SELECT LAST_INSERT_ID()").toInt();
    EXPECT_EQ(scalar("SELECT szlastr FROM szla WHERE szla = ?", {key}).toString(), "");
    // The installation must hold exactly one 'S' counter for the current year.
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM szlasorszam WHERE szlatip = 'S' AND ev = YEAR(CURDATE())")
            .toInt(),
        1);
}

TEST_F(SchemaTest, StrictModeRefusesTooLongTextAndKeepsTheRow) {
    run("INSERT INTO ugyfel (ugyfel_nev) VALUES ('Régi név')");
    // 100 copies of ő make 200 bytes in UTF-8, yet they fit the column. One more letter is
    // refused.
    const QString exact(100, QChar(0x0151)); // ő: the width counts letters, not bytes
    run("UPDATE ugyfel SET ugyfel_nev = ?", {exact});
    EXPECT_EQ(scalar("SELECT ugyfel_nev FROM ugyfel").toString(), exact);

    QString message;
    // 1406 is the server's data-too-long error. The message must name the column, and the stored
    // name stays at the 100 letters.
    EXPECT_EQ(failingNumber("UPDATE ugyfel SET ugyfel_nev = ?", &message, {exact + "x"}), 1406);
    EXPECT_TRUE(message.contains("ugyfel_nev")) << message.toStdString();
    EXPECT_EQ(scalar("SELECT ugyfel_nev FROM ugyfel").toString(), exact);

    // A 16-character item code is refused in the same way. The count of 0 also shows the installed
    // schema holds no item rows.
    EXPECT_EQ(failingNumber("INSERT INTO cikkszam (cikkszam) VALUES ('1234567890123456')"), 1406);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cikkszam").toInt(), 0);
}

TEST_F(SchemaTest, JoinsThatNameColumnsUnqualifiedStayUnambiguous) {
    // The invoice list joins the payment type and filters and searches on
    // header columns without naming the table; the recurring-invoice run
    // joins items and customers and filters on its own columns the same way.
    const char* statements[] = {
        "SELECT szla.*, fiztip.pirel pirelfiztip, "
        "IF((szla.storno = 'I') OR szla.szlatip IN (SELECT t.szlatip FROM szlatip t "
        "WHERE t.sztorno = 'I'), 0, szla.brutto - szla.penzfizetve) AS hatralek "
        "FROM szla LEFT JOIN fiztip ON (szla.fiztip = fiztip.fiztip) "
        "WHERE szlatip IN ('S', 'W', 'J', 'E', 'X', 'K') AND (telephely = 1) "
        "AND ((ugyfel_nev LIKE '%a%') OR (szlastr LIKE '%a%') OR (dat_kiadva = '2026-01-02')) "
        "ORDER BY szla DESC",
        "SELECT DISTINCT rendszeres.ugyfel, rendszeres.rendszeres FROM rendszeres "
        "JOIN cikkszam ON (rendszeres.cikkszam = cikkszam.cikkszam) AND (cikkszam.torolve = 'N') "
        "JOIN ugyfel ON (rendszeres.ugyfel = ugyfel.ugyfel) "
        "WHERE (kesz = 'N') AND (kovetkezo = '202601') ORDER BY 1",
    };
    for (const char* sql : statements) {
        QSqlQuery q(mainDb());
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }
}

TEST_F(SchemaTest, TextsCompareAndSortTheHungarianWay) {
    run("INSERT INTO kategoria (kategoria, kategoria_nev) VALUES "
        "('1', 'zebra'), ('2', 'Ödön'), ('3', 'ólom'), ('4', 'olló'), ('5', 'Ernő')");
    // The expected order is the collation's: olló before ólom, and Ödön after both.
    EXPECT_EQ(column("SELECT kategoria_nev FROM kategoria ORDER BY kategoria_nev"),
              QStringList({"Ernő", "olló", "ólom", "Ödön", "zebra"}));
    // 'ÖDÖN' finds Ödön because comparison ignores letter case.
    EXPECT_EQ(scalar("SELECT kategoria FROM kategoria WHERE kategoria_nev = 'ÖDÖN'").toString(),
              "2");
    // Of the five names, only olló and ólom match 'o%', so ó counts as o here while Ö does not.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kategoria WHERE kategoria_nev LIKE 'o%'").toInt(), 2);
    // Typographic quotes and the euro sign survive.
    run("INSERT INTO kategoria (kategoria, kategoria_nev) VALUES ('6', '„Ár” 5 €')");
    EXPECT_EQ(scalar("SELECT kategoria_nev FROM kategoria WHERE kategoria = '6'").toString(),
              "„Ár” 5 €");
}

TEST_F(SchemaTest, SeedLetsTheAdministratorLogInWithTheDefaultPassword) {
    // The default password, which must be changed at the first login. The
    // server keeps a verifier of the salted digest, not the digest itself.
    const QString stored =
        scalar("SELECT jelszomd5 FROM felhasznalo WHERE (felhasznalo = 'rendszergazda')")
            .toString();
    // Only the scheme and its round count are compared at the start of the stored verifier. The
    // rest of the stored value is not compared.
    EXPECT_TRUE(stored.startsWith("$pbkdf2-sha256-k$600000$")) << stored.toStdString();
    // A login with the seeded default password must succeed, but it must demand a password change.
    EXPECT_EQ(loginBelep("rendszergazda", "kulpera"), LoginEredmeny::JelszoCsere);
    EXPECT_EQ(scalar("SELECT jelszocsere FROM felhasznalo WHERE felhasznalo = 'rendszergazda'")
                  .toString(),
              "I");
    // 'Rendszergazda' with a capital finds the seeded user through the case-insensitive collation.
    // Both of its flags must be 'I'.
    EXPECT_EQ(scalar("SELECT CONCAT(rendszergazda, globalnezet) FROM felhasznalo "
                     "WHERE felhasznalo = 'Rendszergazda'")
                  .toString(),
              "II");
    // The administrator's site must exist, must not be deleted and must carry the expected name.
    EXPECT_EQ(scalar("SELECT telephely_nev FROM telephely WHERE telephely = "
                     "(SELECT telephely FROM felhasznalo WHERE felhasznalo = 'rendszergazda') "
                     "AND torolve = 'N'")
                  .toString(),
              "Központ");
}

TEST_F(SchemaTest, SeedHoldsWhatTheFirstInvoiceNeeds) {
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM beallit").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tulajdonos WHERE orszag = 'HU'").toInt(), 1);
    EXPECT_EQ(
        scalar("SELECT f.pirel FROM beallit b JOIN fiztip f ON f.fiztip = b.alapfiztip").toString(),
        "CASH");
    EXPECT_EQ(Decimal::fromVariant(scalar(
                  "SELECT a.afakulcs FROM beallit b JOIN afakod a ON a.afakod = b.alapafakod")),
              Decimal(27));

    struct Code {
        const char* setting;
        const char* pirel;
    };
    // Each setting column's name is pasted into the statement with arg(). Only these literal names
    // reach it, and each one must point to an afakod row with the given pirel.
    for (const Code& c : {Code{"afakod_fa", "DOMESTIC_REVERSE_CHARGE"}, Code{"afakod_eu", "KBAET"},
                          Code{"afakod_nemeu", "EAM"}, Code{"afakod_szolgeu", "EUFAD37"},
                          Code{"afakod_szolgnemeu", "HO"}})
        EXPECT_EQ(scalar(QString("SELECT a.pirel FROM beallit b JOIN afakod a ON a.afakod = b.%1")
                             .arg(c.setting))
                      .toString(),
                  c.pirel)
            << c.setting;

    // The selectable, undeleted rates must be exactly these four, listed from the highest down.
    EXPECT_EQ(
        column("SELECT DISTINCT afakulcs FROM afakod WHERE valaszthato = 'I' AND torolve = 'N' "
               "ORDER BY afakulcs DESC"),
        QStringList({"27", "18", "5", "0"}));
    // Each exemption code must appear on exactly one zero-rate row whose tm is 'I'.
    for (const char* exemption : {"AAM", "TAM", "KBAET", "EAM", "ATK"})
        EXPECT_EQ(scalar(QString("SELECT COUNT(*) FROM afakod WHERE pirel = ? AND afakulcs = 0 "
                                 "AND tm = 'I'"),
                         {QString::fromLatin1(exemption)})
                      .toInt(),
                  1)
            << exemption;
    // The SECOND_HAND code must sit at key 18. afakod is among the tables whose keys are given
    // rather than generated.
    EXPECT_EQ(scalar("SELECT afakod FROM afakod WHERE pirel = 'SECOND_HAND'").toInt(), 18);

    // Several payment types may share a pirel. GROUP BY only demands that each of the three is
    // present and undeleted.
    EXPECT_EQ(column("SELECT pirel FROM fiztip WHERE torolve = 'N' AND pirel IN "
                     "('CASH', 'TRANSFER', 'CARD') GROUP BY pirel ORDER BY pirel"),
              QStringList({"CARD", "CASH", "TRANSFER"}));
    // The comparison vatszorzo > 0 reads as 1 in the CONCAT, so each of the three currencies must
    // have a positive multiplier. HUF's must be exactly 1.
    EXPECT_EQ(column("SELECT CONCAT(vat, ':', vatszorzo > 0) FROM vat ORDER BY vat"),
              QStringList({"EUR:1", "HUF:1", "USD:1"}));
    EXPECT_EQ(Decimal::fromVariant(scalar("SELECT vatszorzo FROM vat WHERE vat = 'HUF'")),
              Decimal(1));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM deviza WHERE deviza IN ('HUF', 'EUR', 'USD')").toInt(),
              3);

    EXPECT_EQ(scalar("SELECT orszag_nev FROM orszag WHERE orszag = 'HU'").toString(),
              "Magyarország");
    const QStringList eu = {"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES",
                            "FI", "FR", "GR", "HR", "HU", "IE", "IT", "LT", "LU",
                            "LV", "MT", "NL", "PL", "PT", "RO", "SE", "SI", "SK"};
    // The expected list names 27 countries. It must match the unios = 'I' rows exactly, in this
    // order.
    EXPECT_EQ(column("SELECT orszag FROM orszag WHERE unios = 'I' ORDER BY orszag"), eu);
    EXPECT_GT(scalar("SELECT COUNT(*) FROM orszag WHERE unios = 'N'").toInt(), 0);

    EXPECT_EQ(scalar("SELECT navmert FROM mert WHERE mert = 'db'").toString(), "PIECE");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM mert m JOIN beallit b ON b.alapmert = m.mert").toInt(),
              1);
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM telephely WHERE telephely = 1 AND torolve = 'N'").toInt(), 1);

    EXPECT_EQ(column("SELECT szlatip FROM szlatip ORDER BY szlatip"),
              QStringList({"A", "B", "D", "E", "J", "K", "N", "P", "S", "W", "X"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM szlatip WHERE szlatip_nev = ''").toInt(), 0);
    // Every kind numbered here has its counter for this year under the
    // settings' letters.
    EXPECT_EQ(
        column("SELECT t.szlatip FROM szlatip t LEFT JOIN szlasorszam s ON s.szlatip = t.szlatip "
               "AND s.ev = YEAR(CURDATE()) AND s.szlabetu = (SELECT szlabetu FROM beallit) "
               "WHERE s.szlatip IS NULL ORDER BY 1"),
        QStringList({"B", "K"}));

    EXPECT_FALSE(
        scalar("SELECT pirelhiba_nev FROM pirelhiba WHERE pirelhiba = 26").toString().isEmpty());
    EXPECT_LT(scalar("SELECT MIN(pirelhiba) FROM pirelhiba").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cmr_fuvaros WHERE cmr_fuvaros = 0").toInt(), 1);
    // The keys are compared as text and must be exactly 1 through 8.
    EXPECT_EQ(column("SELECT szlamodadat FROM szlamodadat ORDER BY 1"),
              QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(
        scalar("SELECT munkaszam_statusz_nev FROM munkaszam_statusz WHERE munkaszam_statusz = 4")
            .toString(),
        "Lezárva");
    // Every clause key names a column of the document header.
    EXPECT_EQ(column("SELECT z.zaradek FROM zaradek z LEFT JOIN information_schema.columns c "
                     "ON c.table_schema = DATABASE() AND c.table_name = 'szla' "
                     "AND c.column_name = z.zaradek WHERE c.column_name IS NULL"),
              QStringList());
    EXPECT_EQ(scalar("SELECT varos FROM irsz WHERE irsz = '1134'").toString(), "Budapest");
}

TEST_F(SchemaDemoTest, DemoDataIsASmallConsistentCompany) {
    // The demo must have replaced the owner name "Saját cég" with its own.
    EXPECT_NE(scalar("SELECT tulajdonos FROM tulajdonos").toString(), "Saját cég");
    // Customers with key 0 are left out of the count.
    EXPECT_GE(scalar("SELECT COUNT(*) FROM ugyfel WHERE ugyfel > 0 AND torolve = 'N'").toInt(), 12);
    EXPECT_GE(
        scalar("SELECT COUNT(*) FROM ugyfel WHERE maganszemely = 'I' AND adoszam = ''").toInt(), 1);
    EXPECT_GE(scalar("SELECT COUNT(*) FROM ugyfel u JOIN orszag o ON o.orszag = u.szla_orsz "
                     "WHERE o.unios = 'I' AND u.szla_orsz <> 'HU' AND u.kozadoszam <> ''")
                  .toInt(),
              1);
    EXPECT_GE(scalar("SELECT COUNT(*) FROM ugyfel u JOIN orszag o ON o.orszag = u.szla_orsz "
                     "WHERE o.unios = 'N'")
                  .toInt(),
              1);
    // Every Hungarian company's tax number must have the form eight digits, a digit from 1 to 5,
    // then two digits, as in 11111111-2-41.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ugyfel WHERE szla_orsz = 'HU' AND maganszemely = 'N' "
                     "AND adoszam NOT REGEXP '^[0-9]{8}-[1-5]-[0-9]{2}$'")
                  .toInt(),
              0);
    EXPECT_GE(scalar("SELECT COUNT(*) FROM cikkszam WHERE torolve = 'N'").toInt(), 24);
    // Every item's VAT code, unit and category exist.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cikkszam c LEFT JOIN afakod a ON a.afakod = c.afakod "
                     "LEFT JOIN mert m ON m.mert = c.mert LEFT JOIN kategoria k ON k.kategoria = "
                     "c.kategoria "
                     "WHERE a.afakod IS NULL OR m.mert IS NULL OR k.kategoria IS NULL")
                  .toInt(),
              0);

    EXPECT_GE(scalar("SELECT COUNT(*) FROM szla WHERE konyvelve = 'I'").toInt(), 3);
    EXPECT_GE(scalar("SELECT COUNT(*) FROM szla WHERE konyvelve = 'N'").toInt(), 2);
    // Booked documents keep their lines in szla_sor, drafts in szla_sor1.
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM szla s WHERE (s.konyvelve = 'I') <> "
               "EXISTS (SELECT 1 FROM szla_sor l WHERE l.szla = s.szla) "
               "OR (s.konyvelve = 'N') <> EXISTS (SELECT 1 FROM szla_sor1 l WHERE l.szla = s.szla)")
            .toInt(),
        0);
    // Header totals are the sums of the lines; every document has its customer.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM szla s JOIN (SELECT szla, brutto b FROM vw_szlaosszeg "
                     "UNION ALL SELECT szla, brutto FROM vw_szlaosszeg1) t "
                     "ON t.szla = s.szla WHERE s.brutto <> t.b")
                  .toInt(),
              0);
    // A document whose customer is missing, or whose stored customer name differs from the
    // customer's current name, is counted.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM szla s LEFT JOIN ugyfel u ON u.ugyfel = s.ugyfel "
                     "WHERE u.ugyfel IS NULL OR u.ugyfel_nev <> s.ugyfel_nev")
                  .toInt(),
              0);
    // The counters go on after the demo's numbers.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM szla s LEFT JOIN szlasorszam c ON c.szlatip = s.szlatip "
                     "AND c.szlabetu = s.szlabetu AND c.ev = YEAR(s.dat_kiadva) "
                     "WHERE c.utolso IS NULL OR c.utolso < s.szlaszam")
                  .toInt(),
              0);
}
