// The first-connection dialog and the connection chooser, driven through
// their methods against the test server.
#include "admin/AdatbazisNyit.h"
#include "foundation/db/ConStr.h"
#include "foundation/text/IniFile.h"
#include "foundation/text/Seged.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Fixture for the dialog tests: on top of the database test base, it points XDG_CONFIG_HOME at a
// config folder inside a temporary directory and drops the session bus address, so what the
// dialogs keep outside the settings file lands in that folder.
class ConnDialogTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", oldConfig);
        DbTest::TearDown();
    }
    QString good() const {
        // A profile that opens: the test server's database and host, port field 0, user root,
        // empty password, name Jó.
        return QStringLiteral("%1;%2;0;root;;Jó").arg(params.database, params.host);
    }
    QString bad() const {
        // A profile whose database the test server lacks, so opening it fails with an error.
        return QStringLiteral("nincs_ilyen_x;%1;0;root;;Rossz").arg(params.host);
    }

    QTemporaryDir dir;
    QByteArray oldConfig;
    // Records the message boxes the dialogs raise; the tests read their caption, text and count
    // from it.
    TestMsgSink sink;
};

} // namespace

TEST_F(ConnDialogTest, FirstConnectionNeedsASuccessfulTest) {
    Tfrm_Init dlg;
    // The dialog starts with port 3306 and a disabled OK button; only a teszt() that connects
    // enables it.
    EXPECT_EQ(dlg.findChild<QLineEdit*>("edPort")->text(), "3306");
    EXPECT_FALSE(dlg.findChild<QPushButton*>("btRendben")->isEnabled());
    dlg.findChild<QLineEdit*>("edKiszolgalo")->setText(params.host);
    dlg.findChild<QLineEdit*>("edFelhasznalo")->setText("root");
    dlg.findChild<QLineEdit*>("edAdatbazis")->setText(params.database);
    dlg.findChild<QLineEdit*>("edNev")->setText("Cég");

    // A port with a letter in it fails the test under the caption Hiba and keeps the button
    // disabled.
    dlg.findChild<QLineEdit*>("edPort")->setText("33a6");
    EXPECT_FALSE(dlg.teszt());
    EXPECT_FALSE(dlg.findChild<QPushButton*>("btRendben")->isEnabled());
    EXPECT_EQ(sink.lastCaption(), "Hiba");

    dlg.findChild<QLineEdit*>("edPort")->setText("0");
    // A numeric port but a missing database: the error text starts with Hiba: and names the
    // database.
    dlg.findChild<QLineEdit*>("edAdatbazis")->setText("nincs_ilyen_x");
    EXPECT_FALSE(dlg.teszt());
    EXPECT_TRUE(sink.lastText().startsWith("Hiba: ")) << sink.lastText().toStdString();
    EXPECT_TRUE(sink.lastText().contains("nincs_ilyen_x"));
    EXPECT_FALSE(dlg.findChild<QPushButton*>("btRendben")->isEnabled());

    dlg.findChild<QLineEdit*>("edAdatbazis")->setText(params.database);
    dlg.findChild<QLineEdit*>("edJelszo")->setText("");
    // Counted before the good test, so the equality below proves a success raises no box.
    const int boxes = int(sink.shown.size());
    EXPECT_TRUE(dlg.teszt());
    EXPECT_EQ(sink.shown.size(), boxes); // success shows nothing
    EXPECT_TRUE(dlg.findChild<QPushButton*>("btRendben")->isEnabled());
    // The profile is built from the fields: the empty password gives two adjacent semicolons, and
    // the name goes last.
    EXPECT_EQ(dlg.profil(), QStringLiteral("%1;%2;0;root;;Cég").arg(params.database, params.host));

    IniFile ini(dir.filePath("Pennar.ini"));
    // ConStr1 exists with an empty value, which counts as taken, so ment() stores under the next
    // key, 2, and stored() reports the same.
    ini.writeString("Adatbazis", "ConStr1", "");
    EXPECT_EQ(dlg.ment(ini), 2);
    EXPECT_EQ(dlg.stored(), 2);
    // The empty ConStr1 yields no entry, so the first profile read back is the one saved under key
    // 2.
    EXPECT_EQ(conStrReadAll(ini).at(0).profile, dlg.profil());
}

// A host field naming several servers is typed as one text: the test goes
// past a server that is not there to the next, and the profile keeps the
// field as typed. When none answers, the error names the last one tried.
TEST_F(ConnDialogTest, SeveralServersAreTriedInTurn) {
    Tfrm_Init dlg;
    const QString missing = dir.filePath("nincs.sock");
    const QString servers = missing + QStringLiteral(",") + params.host;
    QTest::keyClicks(dlg.findChild<QLineEdit*>("edKiszolgalo"), servers);
    QTest::keyClicks(dlg.findChild<QLineEdit*>("edFelhasznalo"), QStringLiteral("root"));
    QTest::keyClicks(dlg.findChild<QLineEdit*>("edAdatbazis"), params.database);
    dlg.findChild<QLineEdit*>("edNev")->setText(QStringLiteral("Fürt"));
    // The port field starts as 3306 and keyClicks appends, so without clear() typing 0 would give
    // 33060.
    dlg.findChild<QLineEdit*>("edPort")->clear();
    QTest::keyClicks(dlg.findChild<QLineEdit*>("edPort"), QStringLiteral("0"));
    EXPECT_EQ(dlg.findChild<QLineEdit*>("edKiszolgalo")->text(), servers);
    EXPECT_TRUE(dlg.teszt()) << sink.lastText().toStdString();
    EXPECT_TRUE(dlg.findChild<QPushButton*>("btRendben")->isEnabled());
    EXPECT_EQ(dlg.profil(), QStringLiteral("%1;%2;0;root;;Fürt").arg(params.database, servers));

    dlg.findChild<QLineEdit*>("edKiszolgalo")->clear();
    // Both entries now name sockets that do not exist in the temporary folder, so every server
    // fails and the error names masik.sock, the one tried last.
    QTest::keyClicks(dlg.findChild<QLineEdit*>("edKiszolgalo"),
                     missing + QStringLiteral(",") + dir.filePath("masik.sock"));
    EXPECT_FALSE(dlg.teszt());
    EXPECT_TRUE(sink.lastText().startsWith("Hiba: ")) << sink.lastText().toStdString();
    EXPECT_TRUE(sink.lastText().contains("masik.sock")) << sink.lastText().toStdString();
}

TEST_F(ConnDialogTest, SingleWorkingProfileIsTakenSilently) {
    // List text in the n; name form; with one entry that connects, egyetlenJo() takes it, leaves
    // result() at 0 and raises no box.
    Tfrm_AdatbazisNyit dlg("1; Jó", {good()}, "Pennar program adatbázis választás");
    EXPECT_TRUE(dlg.egyetlenJo());
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_TRUE(sink.shown.isEmpty());
}

TEST_F(ConnDialogTest, SingleFailingProfileShowsErrorThenTheChooser) {
    // One entry that fails: egyetlenJo() is false after exactly one error box, and result() is -1.
    Tfrm_AdatbazisNyit dlg("1; Rossz", {bad()}, "Pennar program adatbázis választás");
    EXPECT_FALSE(dlg.egyetlenJo());
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.lastText().startsWith("Hiba: "));
    EXPECT_EQ(dlg.result(), -1);
}

TEST_F(ConnDialogTest, ChooserOpensOnlyAWorkingEntryAndArrowsWrap) {
    Tfrm_AdatbazisNyit dlg("1; Rossz\n3; Jó", {bad(), good()},
                           "Pennar program adatbázis választás");
    EXPECT_EQ(dlg.windowTitle(), "Pennar program adatbázis választás");
    ASSERT_EQ(dlg.list()->count(), 2);
    // The first row is current; lep() wraps, so -1 from row 0 goes to row 1, and 1 from row 1 goes
    // back to row 0.
    EXPECT_EQ(dlg.list()->currentRow(), 0);
    dlg.lep(-1);
    EXPECT_EQ(dlg.list()->currentRow(), 1);
    dlg.lep(1);
    EXPECT_EQ(dlg.list()->currentRow(), 0);

    // ok() on the failing row reports Hiba and leaves result() at -1; on the working row it sets
    // result() to the row index 1, not the key 3.
    EXPECT_FALSE(dlg.ok());
    EXPECT_EQ(dlg.result(), -1);
    EXPECT_TRUE(sink.lastText().startsWith("Hiba: "));
    dlg.list()->setCurrentRow(1);
    EXPECT_TRUE(dlg.ok());
    EXPECT_EQ(dlg.result(), 1);
}

namespace {

// Runs Body on the first-connection dialog once it is shown modally.
void onFirstConnectionDialog(std::function<void(Tfrm_Init*)> body) {
    // The zero-delay timer fires once the event loop turns, which happens inside the modal exec()
    // that conStrValaszt starts; the ASSERT only leaves the lambda.
    QTimer::singleShot(0, [body] {
        auto* dlg = qobject_cast<Tfrm_Init*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        body(dlg);
    });
}

} // namespace

TEST_F(ConnDialogTest, EmptyProfileListAsksForTheFirstConnection) {
    segedInitFor(dir.filePath("prog"));
    QString profile;
    int index = -1;
    // Cancelling gives no profile: the start-up ends.
    onFirstConnectionDialog([](Tfrm_Init* d) { d->reject(); });
    // Rejecting the dialog makes conStrValaszt return false and writes no profile to the settings
    // file.
    EXPECT_FALSE(conStrValaszt(profile, index));
    EXPECT_TRUE(conStrReadAll(IniFile(IniPath)).isEmpty());

    onFirstConnectionDialog([this](Tfrm_Init* d) {
        d->findChild<QLineEdit*>("edKiszolgalo")->setText(params.host);
        d->findChild<QLineEdit*>("edFelhasznalo")->setText("root");
        d->findChild<QLineEdit*>("edAdatbazis")->setText(params.database);
        d->findChild<QLineEdit*>("edNev")->setText("Első");
        d->findChild<QLineEdit*>("edPort")->setText("0");
        ASSERT_TRUE(d->teszt());
        d->findChild<QPushButton*>("btRendben")->click();
    });
    ASSERT_TRUE(conStrValaszt(profile, index));
    // With no profiles stored, the first one saved takes key 1, which conStrValaszt returns as the
    // index along with the profile text.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(profile, QStringLiteral("%1;%2;0;root;;Első").arg(params.database, params.host));
    IniFile ini(IniPath);
    EXPECT_EQ(conStrReadAll(ini).at(0).profile, profile);
    segedInit();
}
