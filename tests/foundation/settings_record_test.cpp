// The settings record and its loader over table `beallit`.
#include "foundation/app/AppErr.h"
#include "foundation/app/BeallitBetolt.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "tests/support/ProgramFiles.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include "PennarPaths.h"
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {

// Fixture over the test database: SetUp writes an empty program settings file into a temporary
// folder, points the helpers at that folder, and resets the global Beall record and StartFailed.
// TearDown resets both again, so values one test loads cannot satisfy the next test's assertions.
class BeallitTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        writeProgramIni(dir, "");
        segedInitFor(dir.path());
        // Beall is global; without this reset, a field the loader fails to set would still show an
        // earlier test's value.
        Beall = TBeall();
        StartFailed = false;
    }
    void TearDown() override {
        Beall = TBeall();
        StartFailed = false;
        DbTest::TearDown();
    }
    // Holds the program settings file, which writeProgramIni rewrites per test, and serves as the
    // base for paths stored into the table.
    QTemporaryDir dir;
};

} // namespace

// A default-built TBeall has no administrator right, font size 0 and no invoice letters.
// beallNoLogin turns on every listed right, clears Csaksajat even when it was set, and names the
// user "rendszergazda" on site 1.
TEST(BeallRecord, StartsEmptyAndWithoutLoginGrantsEveryRight) {
    TBeall b;
    EXPECT_FALSE(b.Rendszergazda);
    EXPECT_EQ(b.FontSize, 0);
    EXPECT_TRUE(b.Szlabetu.isEmpty());
    b.Csaksajat = true;
    beallNoLogin(b);
    for (bool right :
         {b.Rendszergazda, b.Iras, b.Cikkszerkeszt, b.Nyomtathat, b.Visszanezhet, b.Szamlazhat,
          b.Proformazhat, b.Excelbe, b.Szb, b.Bejovotlathat, b.Globalnezet})
        EXPECT_TRUE(right);
    EXPECT_FALSE(b.Csaksajat);
    EXPECT_EQ(b.Felhasznalo, "rendszergazda");
    EXPECT_EQ(b.Telephely, 1);

    // Only the exact text "I" counts as true: lowercase "i", "N", empty, an invalid QVariant and a
    // null QString are all false.
    EXPECT_TRUE(beallFlag(QVariant("I")));
    for (const QVariant& v : {QVariant("N"), QVariant(""), QVariant("i"), QVariant(),
                              QVariant(QMetaType::fromType<QString>())})
        EXPECT_FALSE(beallFlag(v));
    // Every casing of the year placeholder ({EV}, {ev}, {Ev}) is replaced by the same year; the
    // rest of the link is kept as it stands.
    EXPECT_EQ(letoltesLink("https://x.example.org/{EV}/pennar{ev}.zip?v={Ev}"),
              "https://x.example.org/2024/pennar2024.zip?v=2024");
}

// A freshly built database's settings row loads without a message or a failed start; the expected
// values are what that row holds.
TEST_F(BeallitTest, NewDatabaseRowLoads) {
    TestMsgSink sink;
    beallitBetolt();
    EXPECT_FALSE(StartFailed);
    EXPECT_TRUE(sink.shown.isEmpty());
    EXPECT_EQ(Beall.Alapfiztip, 1);
    EXPECT_EQ(Beall.Alapafakod, 1);
    EXPECT_EQ(Beall.Afakod_fa, 21);
    EXPECT_EQ(Beall.Alapafakulcs, Decimal(27));
    EXPECT_EQ(Beall.Alapvat, "HUF");
    EXPECT_EQ(Beall.Szlabetu, "SA");
    EXPECT_EQ(Beall.Formatft, "### ### ##0");
    EXPECT_EQ(Beall.Adoszammaszk, "99999999-9-99;1;_");
    EXPECT_EQ(Beall.Faszoveg, "Fordított adózás");
    EXPECT_EQ(Beall.Amtm, "AM");
    EXPECT_FALSE(Beall.Mobilbolt);
    EXPECT_FALSE(Beall.Belepjelszo);
}

// Each flag column is true only for 'I'; 'N', empty, lowercase 'i' and 'X' all give false.
TEST_F(BeallitTest, FlagsAreTrueOnlyForI) {
    sqlExec("UPDATE beallit SET vanszb = 'I', vancmr = 'N', vanfa = '', vangari = 'i', "
            "teljkiad = 'I', mobilbolt = 'I', adomentes = 'X'");
    beallitBetolt();
    EXPECT_TRUE(Beall.Vanszb);
    EXPECT_FALSE(Beall.Vancmr);
    EXPECT_FALSE(Beall.Vanfa);
    EXPECT_FALSE(Beall.Vangari);
    EXPECT_TRUE(Beall.Teljkiad);
    EXPECT_TRUE(Beall.Mobilbolt);
    EXPECT_FALSE(Beall.Adomentes);
}

// NULL text columns get the loader's defaults, and so do the empty szlabetu and amtm, while a NULL
// garimegjegyzes stays empty. The second load shows that an empty alapvat or garjegystr is kept
// empty, so for those two only NULL brings the default.
TEST_F(BeallitTest, TextDefaultsForNullAndEmpty) {
    testdb::adminExec("UPDATE beallit SET alapvat = NULL, garjegystr = NULL, garjegystr2 = NULL, "
                      "szlabetu = '', amtm = '', garimegjegyzes = NULL, "
                      "letolteslink = 'https://x.example.org/{EV}/p'");
    beallitBetolt();
    EXPECT_EQ(Beall.Alapvat, "HUF");
    EXPECT_EQ(Beall.Garjegystr, "Garanciajegy");
    EXPECT_EQ(Beall.Garjegystr2, "Gar.jegy");
    EXPECT_EQ(Beall.Szlabetu, "SA");
    EXPECT_EQ(Beall.Amtm, "AM");
    EXPECT_EQ(Beall.Garimegjegyzes, "");
    EXPECT_EQ(Beall.Letolteslink, "https://x.example.org/2024/p");

    sqlExec("UPDATE beallit SET alapvat = '', garjegystr = ''");
    beallitBetolt();
    EXPECT_EQ(Beall.Alapvat, "");
    EXPECT_EQ(Beall.Garjegystr, "");
}

// With no row, the table's fields are reset (Vanszb false, Alapfiztip 0, Formatft empty) yet the
// text defaults still apply; FontSize does not come from the table, so it keeps 10.
TEST_F(BeallitTest, EmptyTableGivesTheDefaultsWithoutError) {
    testdb::adminExec("DELETE FROM beallit");
    Beall.Vanszb = true;
    Beall.Alapfiztip = 9;
    Beall.Formatft = "régi";
    Beall.FontSize = 10; // not a settings-table field
    TestMsgSink sink;
    beallitBetolt();
    EXPECT_FALSE(StartFailed);
    EXPECT_TRUE(sink.shown.isEmpty());
    EXPECT_FALSE(Beall.Vanszb);
    EXPECT_EQ(Beall.Alapfiztip, 0);
    EXPECT_EQ(Beall.Formatft, "");
    EXPECT_EQ(Beall.Alapvat, "HUF");
    EXPECT_EQ(Beall.Garjegystr, "Garanciajegy");
    EXPECT_EQ(Beall.Garjegystr2, "Gar.jegy");
    EXPECT_EQ(Beall.Szlabetu, "SA");
    EXPECT_EQ(Beall.Amtm, "AM");
    EXPECT_EQ(Beall.FontSize, 10);
}

// A special item code is kept only when it names an existing item with a non-empty name: SZALL
// stays, NINCS has no item and URES has an empty name, so both are emptied.
TEST_F(BeallitTest, SpecialItemCodesThatNameNoItemAreEmptied) {
    sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev) VALUES ('SZALL', 'Szállítási díj'), "
            "('URES', '')");
    sqlExec("UPDATE beallit SET szalldijcikk = 'SZALL', utanvetcikk = 'NINCS', "
            "kedvcikk = 'URES'");
    beallitBetolt();
    EXPECT_FALSE(StartFailed);
    EXPECT_EQ(Beall.Szalldijcikk, "SZALL");
    EXPECT_EQ(Beall.Utanvetcikk, "");
    EXPECT_EQ(Beall.Kedvcikk, "");

    // A code ending in a backslash does not break the lookup or the start.
    sqlExec("UPDATE beallit SET szalldijcikk = 'A''B\\\\'");
    beallitBetolt();
    EXPECT_FALSE(StartFailed);
    EXPECT_EQ(Beall.Szalldijcikk, "");
}

// The program account cannot change the schema, so the missing column leaves Mobilbolt off
// although it was set true beforehand. Once the upgrade script, run as the admin, adds the column,
// the value 'I' is read.
TEST_F(BeallitTest, MissingMobileShopColumnLeavesTheModeOffAndTheUpgradeAddsIt) {
    testdb::adminExec("ALTER TABLE beallit DROP COLUMN mobilbolt");
    const auto columnCount = [] {
        return testdb::adminInt("SELECT COUNT(*) FROM information_schema.columns WHERE "
                                "table_schema = DATABASE() AND table_name = 'beallit' AND "
                                "column_name = 'mobilbolt'",
                                -1);
    };
    // The program's own account loads the settings without changing the
    // schema: the mode stays off and the rest is read in the same run.
    const ConnParams program = testdb::programAccount(adminParams, QStringLiteral("mb_"));
    // The loader runs on the restricted account; columnCount staying 0 shows that it added
    // nothing.
    openMainConnection(program);
    TestMsgSink sink;
    Beall.Mobilbolt = true;
    beallitBetolt();
    EXPECT_FALSE(StartFailed);
    EXPECT_TRUE(sink.shown.isEmpty());
    EXPECT_FALSE(Beall.Mobilbolt);
    EXPECT_EQ(Beall.Szlabetu, "SA");
    EXPECT_EQ(columnCount(), 0);

    // The upgrade step adds the column; the next load reads it.
    QFile step(
        QStringLiteral(PENNAR_SOURCE_DIR "/schema/upgrade/3250_keszpenz_fizetett_kerekitve.sql"));
    ASSERT_TRUE(step.open(QIODevice::ReadOnly));
    testdb::runSqlScript(adminParams.database, QString::fromUtf8(step.readAll()));
    EXPECT_EQ(columnCount(), 1);
    testdb::adminExec("UPDATE beallit SET mobilbolt = 'I'");
    beallitBetolt();
    EXPECT_FALSE(StartFailed);
    EXPECT_TRUE(Beall.Mobilbolt);
    // The main connection leaves the program account before that account is dropped.
    openMainConnection(adminParams);
    testdb::dropAccount(program);
}

// The loader stops at the missing kedvcikk: fields read before it keep their values (Vanszb true),
// later ones are not read (Vansuly stays false despite 'I'). The error is logged and shown once
// with Yes/No buttons.
TEST_F(BeallitTest, MissingColumnStopsTheStartWithTheLoggedError) {
    testdb::adminExec("ALTER TABLE beallit DROP COLUMN kedvcikk");
    sqlExec("UPDATE beallit SET vanszb = 'I', vansuly = 'I'");
    Beall.Vansuly = false;
    TestMsgSink sink;
    beallitBetolt();
    EXPECT_TRUE(StartFailed);
    EXPECT_TRUE(Beall.Vanszb);   // read before the failure
    EXPECT_FALSE(Beall.Vansuly); // not read any more
    EXPECT_TRUE(errorLogText().contains("kedvcikk"));
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.lastText().contains("kedvcikk"));
    EXPECT_EQ(sink.shown[0].buttons, MsgButtons::YesNo);
}

// With update=1 the file's fiztip 2 replaces the row's payment type, and Alapfizhat becomes 8.
// With update=0 the file is ignored and the row's 1 stays.
TEST_F(BeallitTest, SettingsFileMayForceTheDefaultPaymentType) {
    writeProgramIni(dir, "[fiztip]\nupdate=1\nfiztip=2\n");
    beallitBetolt();
    EXPECT_EQ(Beall.Alapfiztip, 2);
    EXPECT_EQ(Beall.Alapfizhat, 8);

    writeProgramIni(dir, "[fiztip]\nupdate=0\nfiztip=2\n");
    beallitBetolt();
    EXPECT_EQ(Beall.Alapfiztip, 1);
}

// A missing linked folder does not fail the start. After kapcsoltProgramEll, Vanevado is off and
// the error carries the missing path, with no message box. Pointing at an existing folder makes
// the check pass and leaves the flag on.
TEST_F(BeallitTest, MissingLinkedFolderIsReportedAndSwitchedOff) {
    sqlExec("UPDATE beallit SET vanevado = 'I', evautvonal = ?", {dir.filePath("nincs")});
    TestMsgSink sink;
    beallitBetolt();
    const Result<void> linked = kapcsoltProgramEll(Beall);
    EXPECT_FALSE(StartFailed);
    EXPECT_FALSE(Beall.Vanevado);
    ASSERT_FALSE(linked.ok());
    EXPECT_EQ(linked.error(), QStringLiteral("A kapcsolt program adatbázisa nem létezik: ") +
                                  dir.filePath("nincs"));
    // The main window shows it; nothing below it opens a message box.
    EXPECT_TRUE(sink.shown.isEmpty());

    sqlExec("UPDATE beallit SET evautvonal = ?", {dir.path()});
    beallitBetolt();
    EXPECT_TRUE(kapcsoltProgramEll(Beall).ok());
    EXPECT_TRUE(Beall.Vanevado);
    EXPECT_TRUE(sink.shown.isEmpty());
}
