// Program start: connection parameters, schema-version check, settings.
#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "main_window/Main.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QSqlQuery>

namespace {

// Holds only the given pairs, so startup reads nothing from the real environment; a repeated key
// keeps its last value.
QProcessEnvironment envOf(const QList<QPair<QString, QString>>& vars) {
    QProcessEnvironment env;
    for (const auto& [k, v] : vars)
        env.insert(k, v);
    return env;
}

using actionpdf::RecordingLauncher;

} // namespace

TEST(StartConnParamsTest, CommandLineWinsAndThePasswordComesOnlyFromTheEnvironment) {
    const QProcessEnvironment env = envOf({{"PENNAR_DB_NAME", "envdb"},
                                           {"PENNAR_DB_HOST", "db.local"},
                                           {"PENNAR_DB_PORT", "3307"},
                                           {"PENNAR_DB_USER", "envuser"},
                                           {"PENNAR_DB_PASSWORD", "titok"}});
    // With only the program name on the command line, every field comes from the PENNAR_DB_*
    // variables, and the port text 3307 is read as a number.
    ConnParams p = startupConnParams({"Pennar"}, env);
    EXPECT_EQ(p.database, "envdb");
    EXPECT_EQ(p.host, "db.local");
    EXPECT_EQ(p.port, 3307);
    EXPECT_EQ(p.user, "envuser");
    EXPECT_EQ(p.password, "titok");

    // Each --db- option beats its variable, and a host may be a socket path; --db-password=nem is
    // ignored, so the password stays the environment's titok.
    p = startupConnParams({"Pennar", "--db-name=cli", "--db-host=/run/mysqld/mysqld.sock",
                           "--db-port=3310", "--db-user=cliuser", "--db-password=nem"},
                          env);
    EXPECT_EQ(p.database, "cli");
    EXPECT_EQ(p.host, "/run/mysqld/mysqld.sock");
    EXPECT_EQ(p.port, 3310);
    EXPECT_EQ(p.user, "cliuser");
    EXPECT_EQ(p.password, "titok");

    // An argument that is no --db- option, such as file=, leaves the fields alone; with no
    // variables either, host and port fall back to localhost and 3306, and the rest stay empty.
    p = startupConnParams({"Pennar", "file=/tmp/a.szla"}, QProcessEnvironment());
    EXPECT_EQ(p.host, "localhost");
    EXPECT_EQ(p.port, 3306);
    EXPECT_EQ(p.password, "");
    // The fields are joined by ';': the empty database name first, then host and port, then three
    // empty fields.
    EXPECT_EQ(startConStr(p), ";localhost;3306;;;");
}

// A socket path that does not exist makes the open fail with exactly one error box, whose text is
// the fixed prefix followed by the driver's message with the error number in parentheses.
TEST(StartConnParamsTest, UnreachableServerGivesTheOpenMessage) {
    TestMsgSink sink;
    ConnParams p;
    p.host = "/nincs/ilyen.sock";
    p.database = "x";
    p.user = "root";
    EXPECT_FALSE(startOpenConnection(p));
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.lastCaption(), "Hiba");
    EXPECT_TRUE(sink.lastText().startsWith("Adatbázis megnyitás sikertelen: "))
        << sink.lastText().toStdString();
    EXPECT_TRUE(sink.lastText().contains("(2002)"));

    // With no database name, the text names the option and the variable that supply it instead of
    // giving a driver message.
    p.database.clear();
    EXPECT_FALSE(startOpenConnection(p));
    EXPECT_EQ(sink.lastText(), "Adatbázis megnyitás sikertelen: nincs megadva az adatbázis neve "
                               "(--db-name= vagy PENNAR_DB_NAME).");
}

using StartDbTest = DbTest;

// The check passes, clears update although it came in true, and shows no box.
TEST_F(StartDbTest, MatchingSchemaVersionPassesSilently) {
    TestMsgSink sink;
    bool update = true;
    EXPECT_TRUE(startCheckVersion(&update));
    EXPECT_FALSE(update);
    EXPECT_TRUE(sink.shown.isEmpty());
}

// The answers go to the boxes in turn: OK closes the mismatch box and Yes to the update question
// sets update, while the check itself still fails.
TEST_F(StartDbTest, OtherSchemaVersionIsRefusedWithTheMismatchBoxAndTheUpdateQuestion) {
    testdb::adminExec("UPDATE verzio SET verzio = '24.0.1.999'");
    TestMsgSink sink;
    sink.answers = {IdOk, IdYes};
    bool update = false;
    EXPECT_FALSE(startCheckVersion(&update));
    EXPECT_TRUE(update);
    ASSERT_EQ(sink.shown.size(), 2);
    EXPECT_EQ(sink.shown[0].caption, "Hiba");
    EXPECT_EQ(sink.shown[0].text, "Eltérő verziók, hiba lehetséges, frissítse programját, "
                                  "adatbázisát\r\nadatbázis : 24.0.1.999\r\nprogram: 24.0.1.1388");
    EXPECT_EQ(sink.shown[1].caption, "Kérdés");
    EXPECT_EQ(sink.shown[1].icon, MsgIcon::Question);
    EXPECT_EQ(sink.shown[1].text, "El kívánja indítani a program frissítő csomagot?");

    // With no verzio row, the database version is shown empty and the start is still refused.
    testdb::adminExec("DELETE FROM verzio");
    sink.shown.clear();
    EXPECT_FALSE(startCheckVersion(&update));
    EXPECT_FALSE(update); // the default answer is No
    EXPECT_EQ(sink.shown[0].text, "Eltérő verziók, hiba lehetséges, frissítse programját, "
                                  "adatbázisát\r\nadatbázis : \r\nprogram: 24.0.1.1388");
}

TEST_F(StartDbTest, StartUpStopsOnAnOtherVersionBeforeTheSettingsAreLoaded) {
    testdb::adminExec("UPDATE verzio SET verzio = '23.9.0.1000'");
    const QProcessEnvironment env = envOf({{"PENNAR_DB_NAME", params.database},
                                           {"PENNAR_DB_HOST", params.host},
                                           {"PENNAR_DB_USER", params.user},
                                           {"PENNAR_DB_PASSWORD", params.password}});
    TestMsgSink sink;
    // Beall is global; resetting it first keeps a user left by an earlier test from making the
    // empty Felhasznalo check pass.
    Beall = TBeall();
    Tfrm_Main w;
    // FormCreate returns false and sets StartFailed; with no answers queued the update is not
    // requested, and the window title stays the bare program name.
    EXPECT_FALSE(w.FormCreate({"Pennar"}, env));
    EXPECT_TRUE(StartFailed);
    EXPECT_FALSE(w.updateRequested());
    ASSERT_EQ(sink.shown.size(), 2);
    EXPECT_TRUE(sink.shown[0].text.contains("adatbázis : 23.9.0.1000\r\nprogram: 24.0.1.1388"));
    EXPECT_EQ(Beall.AdatbazisNev, params.database);
    EXPECT_TRUE(Beall.Felhasznalo.isEmpty()); // nothing after the check ran
    EXPECT_EQ(w.windowTitle(), "Pennar");
    // StartFailed and Beall are globals, put back so that later tests start clean.
    StartFailed = false;
    Beall = TBeall();
}

TEST_F(StartDbTest, StartUpLoadsTheSettingsOfTheChosenDatabase) {
    testdb::adminExec("UPDATE beallit SET vanszb = 'I', belepjelszo = 'N'");
    // Three clients with two street kinds: the expected list has 'utca' once and 'út' first, where
    // plain code-point order, with 'ú' above 'u', would put 'utca' first.
    sqlExec("INSERT INTO ugyfel (ugyfel_nev, szla_kozterulet) VALUES ('A', 'utca'), "
            "('B', 'út'), ('C', 'utca')");
    const QProcessEnvironment env = envOf({{"PENNAR_DB_HOST", params.host},
                                           {"PENNAR_DB_USER", params.user},
                                           {"PENNAR_DB_PASSWORD", params.password}});
    TestMsgSink sink;
    Beall = TBeall();
    Tfrm_Main w;
    // The command line names the database, the environment the server.
    const bool ok = w.FormCreate({"Pennar", "--db-name=" + params.database}, env);
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    ASSERT_TRUE(ok);
    EXPECT_FALSE(StartFailed);
    EXPECT_TRUE(Beall.Vanszb);
    EXPECT_EQ(Beall.Felhasznalo, "rendszergazda");
    // The first ';' field of the connection string is the database named on the command line.
    EXPECT_EQ(Beall.ConStr.section(';', 0, 0), params.database);
    EXPECT_EQ(StartDate, serverDate());
    EXPECT_EQ(KozteruletLista, QStringList({"út", "utca"})); // Hungarian order
    Beall = TBeall();
}

TEST_F(StartDbTest, UpdateStepOpensOnlyAWebDownloadLink) {
    RecordingLauncher launcher;
    Tfrm_Main w;
    testdb::adminExec(
        "UPDATE beallit SET letolteslink = 'https://letoltes.example.org/{EV}/Pennar.zip'");
    w.FrissitoCsomag();
    QTRY_COMPARE(launcher.plans().size(), 1u);
    // The {EV} placeholder of the link comes out as 2024 in the opened address.
    EXPECT_EQ(launcher.plans()[0].url, QUrl("https://letoltes.example.org/2024/Pennar.zip"));

    // A link that the settings row turned into a program is never run.
    testdb::adminExec("UPDATE beallit SET letolteslink = '/bin/sh'");
    w.FrissitoCsomag();
    testdb::adminExec("UPDATE beallit SET letolteslink = 'file:///bin/sh'");
    w.FrissitoCsomag();
    EXPECT_EQ(launcher.plans().size(), 1u);
}
