// The launcher commands of the main window, one group at a time, driven through their menu
// entries: each opens its real window (or address), and a user without the command's right is
// refused with nothing opened.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/RecordingLauncher.h"

#include "foundation/db/Connection.h"
#include "foundation/dialogs/InpStr.h"
#include "foundation/text/SegedUtil.h"
#include "main_window/ActionIds.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

class LaunchersTest : public MainwinDemoTest {
protected:
    // Triggers the menu entry; returns the object name of the modal window
    // it opened ("" when none opened), closing it.
    QString openedBy(const char* action) {
        QAction* a = menuAction(QString::fromLatin1(action));
        EXPECT_NE(a, nullptr) << action;
        if (a == nullptr)
            return QString();
        EXPECT_TRUE(a->isEnabled()) << action;
        // A refused command opens nothing: the watcher then lets the next
        // window alone.
        auto watching = std::make_shared<bool>(true);
        auto opened = std::make_shared<QString>();
        onNextModal([watching, opened](QWidget* dlg) {
            if (!*watching)
                return;
            *opened = dlg->objectName();
            if (auto* d = qobject_cast<QDialog*>(dlg))
                d->reject();
            else
                dlg->close();
        });
        a->trigger();
        *watching = false;
        return *opened;
    }
    // The user loses every right: administrator, master data, reports,
    // invoicing and the rest.
    static void withoutRights() {
        Beall.Rendszergazda = false;
        Beall.Iras = false;
        Beall.Nyomtathat = false;
        Beall.Szamlazhat = false;
        Beall.Proformazhat = false;
        Beall.Cikkszerkeszt = false;
        Beall.Excelbe = false;
        Beall.Szb = false;
    }
    QStringList launchedUrls() const {
        QStringList out;
        for (const ExePlan& p : launcher.plans())
            out << (p.kind == ExePlan::OpenUrl ? p.url.toString(QUrl::FullyEncoded)
                                               : QStringLiteral("program:") + p.program);
        return out;
    }
    actionpdf::RecordingLauncher launcher;
};

struct WindowRow {
    const char* action;
    const char* window; // the object name of the window it opens
    bool needsRight;    // refused for a user without rights
};

} // namespace

TEST_F(LaunchersTest, MasterDataListsOpenForUpkeepAndNeedTheirRight) {
    start();
    const QList<WindowRow> rows = {
        {Act::aMe, "frm_TorzsMe", true},
        {Act::aValuta, "frm_TorzsVat", true},
        {Act::aOrszag, "frm_TorzsOrszag", true},
        {Act::aFiztip, "frm_TorzsFiztip", true},
        {Act::aTelephely, "frm_TorzsTelephely", true},
        {Act::aAdoszamok, "frm_TorzsAdoszam", true},
        // These test no right.
        {Act::aCsoportok, "frm_Torzsadat", false},
        {Act::aLevelSzoveg, "frm_TorzsLevelSzoveg", false},
        {Act::aTorzsBank, "frm_TorzsBank", false},
        {Act::aFuvaros, "frm_TorzsFuvaros", false},
    };
    for (const WindowRow& r : rows) {
        SCOPED_TRACE(r.action);
        EXPECT_EQ(openedBy(r.action), QString::fromLatin1(r.window));
    }
    const TBeall all = Beall;
    withoutRights();
    for (const WindowRow& r : rows) {
        SCOPED_TRACE(r.action);
        sink.shown.clear();
        const QString opened = openedBy(r.action);
        if (r.needsRight) {
            EXPECT_EQ(opened, "");
            EXPECT_EQ(sink.lastText(), "Nincs jogosultság a művelethez.");
        } else {
            EXPECT_EQ(opened, QString::fromLatin1(r.window));
        }
    }
    Beall = all;
}

TEST_F(LaunchersTest, SystemWindowsOpenForTheAdministratorOnly) {
    start();
    const char* rows[][2] = {{Act::aFelhasznalo, "frm_Felhasznalo"},
                             {Act::aAdatbazis, "frm_Adatbazis"},
                             {Act::aNyelv, "frm_Forditas"},
                             {Act::aNevjegy, "frm_Nevjegy"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r[0]);
        EXPECT_EQ(openedBy(r[0]), QString::fromLatin1(r[1]));
    }
    withoutRights();
    for (const auto& r : rows) {
        SCOPED_TRACE(r[0]);
        sink.shown.clear();
        const QString opened = openedBy(r[0]);
        if (QLatin1String(r[0]) == QLatin1String(Act::aNevjegy)) {
            EXPECT_EQ(opened, "frm_Nevjegy"); // the about box needs no right
            continue;
        }
        EXPECT_EQ(opened, "");
        EXPECT_EQ(sink.lastText(), "Nincs jogosultság a művelethez.");
    }
}

TEST_F(LaunchersTest, DataLoadUpdatesAndInsertsRowsByTheKeyAndReportsFailures) {
    start();
    const QString file = dir.filePath("orszag.csv");
    const auto writeFile = [&](const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    // Answers the two name questions and the file dialog in turn.
    const auto load = [&](const QString& table, const QString& key, bool chooseFile) {
        // Each answer arms the watcher of the next window before it closes
        // its own; the closed one is no longer visible when the watcher looks.
        onNextModal([=](QWidget* first) {
            auto* d1 = qobject_cast<Tfrm_InpStr*>(first);
            ASSERT_NE(d1, nullptr);
            onNextModal([=](QWidget* second) {
                auto* d2 = qobject_cast<Tfrm_InpStr*>(second);
                ASSERT_NE(d2, nullptr);
                onNextModal([=](QWidget* third) {
                    auto* fd = qobject_cast<QFileDialog*>(third);
                    ASSERT_NE(fd, nullptr);
                    EXPECT_EQ(fd->objectName(), "OpenDialog1");
                    if (!chooseFile) {
                        fd->reject();
                        return;
                    }
                    // Chosen and confirmed with the dialog's own button.
                    fd->selectFile(file);
                    QPushButton* open = nullptr;
                    for (auto* box : fd->findChildren<QDialogButtonBox*>())
                        open = box->button(QDialogButtonBox::Open);
                    ASSERT_NE(open, nullptr);
                    QTest::mouseClick(open, Qt::LeftButton);
                });
                d2->field()->clear();
                QTest::keyClicks(d2->field(), key);
                QTest::mouseClick(d2->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
            });
            d1->field()->clear();
            QTest::keyClicks(d1->field(), table);
            QTest::mouseClick(d1->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
        });
        sink.shown.clear();
        menuAction(Act::aAdatbetolt)->trigger();
    };
    const QString rowsSql =
        "SELECT GROUP_CONCAT(CONCAT(orszag, '=', orszag_nev) ORDER BY orszag SEPARATOR '|') "
        "FROM orszag WHERE orszag IN ('HU', 'QQ')";
    writeFile("orszag;orszag_nev\r\nHU;Magyar Köztársaság\r\nQQ;Próbaország\r\n");
    load("orszag", "orszag", true);
    EXPECT_EQ(sink.lastText(), "Kész.");
    EXPECT_EQ(sqlStr(rowsSql, ""), "HU=Magyar Köztársaság|QQ=Próbaország");

    // A bad line: the import says where, and the table stays as it was.
    writeFile("orszag;orszag_nev\r\nHU;Magyarország\r\n;üres\r\n");
    load("orszag", "orszag", true);
    EXPECT_TRUE(sink.lastText().startsWith("3. sor: üres kulcs.")) << sink.lastText().toStdString();
    EXPECT_EQ(sqlStr(rowsSql, ""), "HU=Magyar Köztársaság|QQ=Próbaország");

    // A table name that is a statement is refused before anything runs.
    load("orszag; DROP TABLE orszag", "orszag", true);
    EXPECT_TRUE(sink.lastText().startsWith("Érvénytelen táblanév"))
        << sink.lastText().toStdString();
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM orszag WHERE orszag = 'QQ'", 0), 1);

    // No file chosen: nothing changes.
    load("orszag", "orszag", false);
    EXPECT_EQ(sink.lastText(), "Kész.");

    withoutRights();
    sink.shown.clear();
    EXPECT_EQ(openedBy(Act::aAdatbetolt), "");
    EXPECT_EQ(sink.lastText(), "Nincs jogosultság a művelethez.");
}

TEST_F(LaunchersTest, HelpCommandsOpenTheMakersHttpsPagesOnly) {
    start();
    EXPECT_TRUE(iniWriteStr("Web", "Host", "docs.pennar.example").ok());
    EXPECT_TRUE(iniWriteStr("Web", "Support", "tamogatas@pennar.example").ok());
    // Each opening is waited for, so that the log keeps their order.
    menuAction(Act::aSugo)->trigger();
    QTRY_COMPARE(launcher.plans().size(), 1u);
    menuAction(Act::aHonlap)->trigger();
    QTRY_COMPARE(launcher.plans().size(), 2u);
    menuAction(Act::aLevel)->trigger();
    QTRY_COMPARE(launcher.plans().size(), 3u);
    EXPECT_EQ(launchedUrls(),
              QStringList({"https://docs.pennar.example/prgdocs/index.php?prg=5",
                           "https://docs.pennar.example/",
                           "mailto:tamogatas@pennar.example?subject=Pennar%20program"}));

    // A host that is no web address opens nothing and says so.
    const char* badHosts[] = {"file:///etc/passwd", "javascript:alert(1)", "ftp://x.example"};
    for (const char* host : badHosts) {
        SCOPED_TRACE(host);
        launcher.clear();
        sink.shown.clear();
        EXPECT_TRUE(iniWriteStr("Web", "Host", host).ok());
        menuAction(Act::aSugo)->trigger();
        EXPECT_TRUE(launcher.plans().empty()) << launchedUrls().join(" ").toStdString();
        EXPECT_FALSE(sink.lastText().isEmpty());
    }
    // A support address with a query of its own is not used.
    launcher.clear();
    EXPECT_TRUE(iniWriteStr("Web", "Support", "a@b.example?attach=/etc/passwd").ok());
    menuAction(Act::aLevel)->trigger();
    EXPECT_TRUE(launcher.plans().empty());

    // The documentation: the user guide shipped with the program, written
    // out as a PDF and opened; help without a web address opens it too.
    for (const char* cmd : {Act::aFontos, Act::aSugo}) {
        SCOPED_TRACE(cmd);
        EXPECT_TRUE(iniWriteStr("Web", "Host", "").ok());
        launcher.clear();
        sink.shown.clear();
        menuAction(cmd)->trigger();
        EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
        QTRY_COMPARE(launcher.plans().size(), 1u);
        EXPECT_EQ(launcher.plans()[0].kind, ExePlan::OpenUrl);
        EXPECT_TRUE(QFileInfo(launcher.plans()[0].url.toLocalFile()).isFile());
        EXPECT_TRUE(launcher.plans()[0].url.toLocalFile().endsWith(".pdf"));
    }
}

TEST_F(LaunchersTest, TheWebInterfaceOpensOnlyForTheHostedServer) {
    Tfrm_Main& w = start();
    EXPECT_TRUE(iniWriteStr("Web", "WebHost", "web.pennar.example").ok());
    EXPECT_TRUE(iniWriteStr("Web", "DbHost", "hosted.pennar.example").ok());
    sink.shown.clear();
    menuAction(Act::aOnline1)->trigger();
    EXPECT_EQ(sink.lastText(), "Ismeretlen szerver, csatlakozás nem lehetséges.");
    EXPECT_TRUE(launcher.plans().empty());

    EXPECT_TRUE(iniWriteStr("Web", "DbHost", mainDb().hostName()).ok());
    sqlExec("UPDATE tulajdonos SET sha = ''");
    sink.shown.clear();
    menuAction(Act::aOnline1)->trigger();
    EXPECT_TRUE(sink.lastText().startsWith("A webes felület azonosítója hiányzik."));
    EXPECT_TRUE(launcher.plans().empty());

    sqlExec("UPDATE tulajdonos SET sha = 'ab c&d'");
    menuAction(Act::aOnline1)->trigger();
    QTRY_COMPARE(launcher.plans().size(), 1u);
    EXPECT_EQ(launchedUrls(), QStringList({"https://web.pennar.example/index.php?id=ab%20c%26d"}));
    menuAction(Act::aOnline2)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ab c&d");
    (void)w;
}

TEST_F(LaunchersTest, BulkItemWindowsOpenFromTheirMenuAndNeedTheirRight) {
    start();
    const QList<WindowRow> rows = {
        {Act::aToroltCikk, "frm_ToroltCikk", true},
        {Act::aAfakulcs, "frm_Afakulcs", true},
        {Act::aCikkJavit, "frm_CikkszamJavit", true},
    };
    for (const WindowRow& r : rows) {
        SCOPED_TRACE(r.action);
        EXPECT_EQ(openedBy(r.action), QString::fromLatin1(r.window));
    }
    const TBeall all = Beall;
    withoutRights();
    for (const char* action : {Act::aToroltCikk, Act::aAfakulcs, Act::aCikkJavit, Act::aSQL}) {
        SCOPED_TRACE(action);
        sink.shown.clear();
        EXPECT_EQ(openedBy(action), "");
        EXPECT_EQ(sink.lastText(), "Nincs jogosultság a művelethez.");
    }
    Beall = all;
}
