// The start-up with the profiles of the settings file, the site after the
// login, the translation pairs, and the settings file written at close.
#include "admin/Felhasznalo.h"
#include "admin/LoginAblak.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/ConStr.h"
#include "foundation/db/KozosDB.h"
#include "foundation/i18n/LangLoadMy.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/IniFile.h"
#include "foundation/text/Seged.h"
#include "foundation/users/Login.h"
#include "main_window/Main.h"
#include "tests/support/MainwinFakeServices.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Each test runs with a temporary folder as XDG_CONFIG_HOME, no D-Bus session address, a default
// Beall and StartFailed cleared. TearDown puts back the old config home, resets the same globals,
// and calls segedInit() to undo the folder that programFolderWith sets.
class StartupTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        Beall = TBeall{};
        StartFailed = false;
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", oldConfig);
        Beall = TBeall{};
        StartFailed = false;
        segedInit();
        DbTest::TearDown();
    }
    // A program folder whose Pennar.ini holds the given profile under key 2.
    void programFolderWith(const QString& profile) {
        // The program folder lies inside the temporary folder. Its Pennar.ini holds the profile as
        // ConStr2, which is why the next test expects ConStrIndex 2. It also holds FontSize 10 and
        // an unrelated Saját/Kulcs key that the write at close must keep.
        const QString prog = dir.filePath("prog");
        QDir().mkpath(prog);
        IniFile ini(QDir(prog).filePath("Pennar.ini"));
        ini.writeString("Adatbazis", "ConStr2", conStrToIni(profile));
        ini.writeString("Defaults", "FontSize", "10");
        ini.writeString("Saját", "Kulcs", "marad");
        ASSERT_TRUE(ini.save());
        segedInitFor(prog);
    }
    QTemporaryDir dir;
    QByteArray oldConfig;
    MainwinFakeServices services;
    TestMsgSink sink;
};

} // namespace

TEST_F(StartupTest, SingleWorkingProfileOpensWithoutAQuestion) {
    sqlExec("INSERT INTO nyelv (nyelv, nyelv4) VALUES ('Kelt', 'Data')");
    // The fields are separated by ';': database, host, 0, user root, an empty fifth field (where
    // the failing test puts Titok99), and the name "Próba Kft". The test expects that name to come
    // back as AdatbazisNev.
    const QString profile =
        QStringLiteral("%1;%2;0;root;;Próba Kft").arg(params.database, params.host);
    programFolderWith(profile);
    // With the main connection closed, only FormCreate can have opened the connection that
    // mainConnectionOpen() reports afterwards.
    closeMainConnection();

    Tfrm_Main w;
    ASSERT_TRUE(w.FormCreate({"Pennar"}, QProcessEnvironment())) << sink.lastText().toStdString();
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    EXPECT_TRUE(mainConnectionOpen());
    EXPECT_EQ(Beall.ConStr, profile);
    EXPECT_EQ(Beall.ConStrIndex, 2);
    EXPECT_EQ(Beall.AdatbazisNev, "Próba Kft");
    EXPECT_EQ(Beall.FontSize, 10);
    // The user and site are set with no message shown, since the sink stays empty. As
    // SiteAfterTheLogin shows, a single active site is taken without a question.
    EXPECT_EQ(Beall.Felhasznalo, "rendszergazda");
    EXPECT_EQ(Beall.Telephely, 1);
    QString caption;
    // The row inserted as 'Kelt' is found by the lowercase key "kelt", and column 4 gives "Data".
    langTranslateTo(tblNyelv(), "kelt", 4, caption);
    EXPECT_EQ(caption, "Data");

    // Closing writes the window's keys and keeps every other one.
    w.setGeometry(30, 40, 900, 600);
    Beall.KEmil = "vevo@example.hu";
    // IniKiir writes to IniPath. Reading that file back shows the new KEmil, the width 900 from
    // setGeometry, the untouched Saját key, and the profile as the first entry.
    ASSERT_TRUE(w.IniKiir().ok());
    IniFile after(IniPath);
    EXPECT_EQ(after.readString("Defaults", "KEmil", ""), "vevo@example.hu");
    EXPECT_EQ(after.readInteger("Screen", "Width", 0), 900);
    EXPECT_EQ(after.readString("Saját", "Kulcs", ""), "marad");
    EXPECT_EQ(conStrReadAll(after).at(0).profile, profile);
}

TEST_F(StartupTest, ProfileThatCannotOpenShowsOnlyTheDriverMessage) {
    // The database name does not exist, so the open fails. The password Titok99 must not appear in
    // the error.
    const QString bad = QStringLiteral("nincs_ilyen_x;%1;0;root;Titok99;Rossz").arg(params.host);
    const Result<void> opened = conStrOpenMain(bad);
    EXPECT_FALSE(opened.ok());
    EXPECT_FALSE(mainConnectionOpen());
    EXPECT_FALSE(opened.error().contains("Titok99"));
    EXPECT_TRUE(opened.error().startsWith("Adatbázis megnyitás sikertelen: "))
        << opened.error().toStdString();
    EXPECT_FALSE(opened.error().contains("root;;")) << "the profile never reaches a message";
}

TEST_F(StartupTest, SiteAfterTheLogin) {
    // The login's question, as the main window asks it.
    const auto ask = [] { return telephelyValasztas(); };
    TBeall b;
    b.Telephely = 3;
    EXPECT_TRUE(telephelyBelepeskor(b, ask));
    EXPECT_EQ(b.Telephely, 3);

    b.Telephely = 0; // one active site: that one, no question
    EXPECT_TRUE(telephelyBelepeskor(b, ask));
    EXPECT_EQ(b.Telephely, 1);

    sqlExec("INSERT INTO telephely (telephely, telephely_nev) VALUES (7, 'Raktár')");
    int asked = 0;
    // The fake site picker counts its calls, checks that it gets -1 as the current site and pick
    // set to true, and answers 7.
    services.sitePick = ([&asked](int current, bool pick) {
        ++asked;
        EXPECT_EQ(current, -1);
        EXPECT_TRUE(pick);
        return 7;
    });
    // Site 7 makes a second site, so Telephely -1 leads to exactly one question, and its answer 7
    // is stored.
    b.Telephely = -1;
    EXPECT_TRUE(telephelyBelepeskor(b, ask));
    EXPECT_EQ(b.Telephely, 7);
    EXPECT_EQ(asked, 1);

    // When the picker answers -1, as on a cancel, the login fails. With two sites, Telephely 0 no
    // longer picks one by itself.
    services.sitePick = ([](int, bool) { return -1; });
    b.Telephely = 0;
    EXPECT_FALSE(telephelyBelepeskor(b, ask));
}
