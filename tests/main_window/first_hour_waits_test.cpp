// The main window for a new user with no network and no browser: the status
// poll asks an online service that takes the connection and never answers
// without holding the window, waits longer after each silence and says it
// once in the status bar; "Beállítások" opens on its key from wherever the
// focus is; the commands that could do nothing visible say why.
#include "tests/support/ProgramAccountWindow.h"

#include "admin/BeallitForm.h"
#include "documents/Kozos.h"
#include "foundation/db/ListDataset.h"
#include "main_window/ActionIds.h"
#include "main_window/ListController.h"
#include "reports/GridHtml.h"
#include "tests/support/MenuAction.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/NavDouble.h"
#include "tests/support/SilentListener.h"
#include "tests/support/ToolBarClick.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>

namespace {

class FirstHourWaits : public ProgramAccountWindow {
protected:
    // The status bar's notes of the unreachable service.
    QList<QLabel*> serviceNotes() const {
        QList<QLabel*> out;
        for (QLabel* l : win->statusBar()->findChildren<QLabel*>())
            if (l->text().contains(QStringLiteral("NAV Online szolgáltatás")))
                out << l;
        return out;
    }
};

const QString kServiceNote = QStringLiteral(
    "A NAV Online szolgáltatás nem érhető el; a várakozó számlákat a program később újra "
    "megpróbálja elküldeni.");

// Collects Qt's warnings while it lives.
class Warnings {
public:
    Warnings() {
        seen().clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& m) { seen() << m; });
    }
    ~Warnings() { qInstallMessageHandler(previous_); }
    static QStringList& seen() {
        static QStringList s;
        return s;
    }

private:
    QtMessageHandler previous_ = nullptr;
};

} // namespace

// The next interval of the poll after a silence: doubled, at least a
// minute, at most half an hour.
TEST(StatusPollBackOff, EachSilenceDoublesTheWaitUpToHalfAnHour) {
    struct Case {
        int current, next;
    };
    for (const Case& c : {Case{5000, 60000}, Case{60000, 120000}, Case{120000, 240000},
                          Case{1200000, 1800000}, Case{1800000, 1800000}})
        EXPECT_EQ(nextPollAfterSilence(c.current), c.next) << c.current;
}

// A waiting report and an online service that takes the connection and
// never answers: the tick returns at once and the window has its turns;
// after the wait the poll backs off and the status bar says it once, the
// same note through the following silences; once the service answers, the
// note goes.
TEST_F(FirstHourWaits, TheStatusPollNeverHoldsTheWindowAndBacksOffFromASilentService) {
    SilentListener silent;
    ASSERT_TRUE(silent.ok());
    NavDouble nav;
    const QString silentUrl =
        QStringLiteral("http://%1/invoiceService/v3/%SERVICE%").arg(silent.address());
    testdb::adminExec("UPDATE tulajdonos SET pirel_login = 'pennarteszt1', pirel_pwd = "
                      "'Jelszó-123', pirel_xmlsign = 'ab-cd12-3456789ef0gh1ABCDEFGHIJK', "
                      "pirel_exchange = 'abcdef0123456789'");
    testdb::adminExec("UPDATE beallit SET curlindit = ?", {silentUrl});
    // One report waits for its status, no other.
    testdb::adminExec("UPDATE szla SET kellpirel = 'N'");
    const int szla = szlaLetrehoz("S", 1, false);
    szlaSorHozza(szla, 1, "A4-80", QString(), "N", 1, 1000, 0, QString());
    ASSERT_TRUE(spKonyveles(szla));
    testdb::adminExec("UPDATE szla SET kellpirel = 'I', nav1 = 'OK', trid = 'T1', nav2 = '' "
                      "WHERE szla = ?",
                      {szla});
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    Beall.Pirelserver = false;
    ASSERT_EQ(Beall.Pirel_login, "pennarteszt1");
    QTimer* poll = w.findChild<QTimer*>(QStringLiteral("PirelTimer"));
    ASSERT_NE(poll, nullptr);
    poll->stop();
    poll->setInterval(120000);

    // Two silent ticks: each interval doubled, one note.
    for (const int next : {240000, 480000}) {
        SCOPED_TRACE(next);
        QElapsedTimer clock;
        qint64 lastTurn = 0, longest = 0;
        QTimer turns;
        QObject::connect(&turns, &QTimer::timeout, [&] {
            longest = std::max(longest, clock.elapsed() - lastTurn);
            lastTurn = clock.elapsed();
        });
        clock.start();
        turns.start(20);
        w.PirelTick();
        EXPECT_LT(clock.elapsed(), 1000);
        QTRY_COMPARE_WITH_TIMEOUT(poll->interval(), next, 20000);
        turns.stop();
        EXPECT_LT(longest, 1000);
        EXPECT_TRUE(poll->isActive());
        poll->stop();
        const QList<QLabel*> notes = serviceNotes();
        ASSERT_EQ(notes.size(), 1);
        EXPECT_EQ(notes.first()->text(), kServiceNote);
        EXPECT_TRUE(notes.first()->isVisible());
        EXPECT_TRUE(sink.shown.isEmpty()) << sink.texts().join(" | ").toStdString();
    }

    // The service answers again: the waiting report is asked after, the note goes.
    nav.addUser({QStringLiteral("pennarteszt1"), QStringLiteral("Jelszó-123"),
                 QStringLiteral("ab-cd12-3456789ef0gh1ABCDEFGHIJK"),
                 QStringLiteral("abcdef0123456789"), QStringLiteral("12345676")});
    testdb::adminExec("UPDATE beallit SET curlindit = ?", {nav.urlTemplate()});
    w.PirelTick();
    QTRY_VERIFY_WITH_TIMEOUT(!serviceNotes().first()->isVisible(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(poll->interval(), 60000, 20000);
    poll->stop();
    bool asked = false;
    for (const NavDouble::Exchange& ex : nav.exchanges())
        asked = asked || ex.service == QLatin1String("queryTransactionStatus");
    EXPECT_TRUE(asked);
}

// "Beállítások" is shown with Alt+Enter: both Enter keys with Alt open it,
// with the focus on the list, the search box or the tabs, and Qt finds no
// second command on the key.
TEST_F(FirstHourWaits, AltEnterOpensTheSettingsFromWhereverTheFocusIs) {
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    Beall.Rendszergazda = true;
    QAction* settings = outputMenuAction(&w, QStringLiteral("aBeallit"));
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->shortcuts().contains(QKeySequence(QStringLiteral("Alt+Enter"))));
    w.lists().selectView(ViewCikk);
    struct Focus {
        const char* what;
        QWidget* widget;
    };
    const Focus places[] = {{"list", w.lists().grid(ViewCikk)},
                            {"search box", w.lists().searchBox(ViewCikk)},
                            {"tabs", w.findChild<QTabBar*>()}};
    const QKeyCombination keys[] = {Qt::AltModifier | Qt::Key_Return,
                                    Qt::AltModifier | Qt::KeypadModifier | Qt::Key_Enter};
    Warnings warnings;
    for (const Focus& f : places) {
        for (const QKeyCombination key : keys) {
            SCOPED_TRACE(std::string(f.what) + " " + std::to_string(int(key.key())));
            ASSERT_NE(f.widget, nullptr);
            QString opened;
            onNextModal([&opened](QWidget* dlg) {
                opened = QString::fromLatin1(dlg->metaObject()->className());
                static_cast<QDialog*>(dlg)->reject();
            });
            QApplication::setActiveWindow(&w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            f.widget->setFocus();
            QTest::keyClick(f.widget, key.key(), key.keyboardModifiers());
            QTRY_COMPARE_WITH_TIMEOUT(opened, QStringLiteral("Tfrm_Beallit"), 5000);
        }
    }
    for (const QString& m : Warnings::seen())
        EXPECT_FALSE(m.contains(QStringLiteral("Ambiguous"))) << m.toStdString();
}

// A key shown beside a command of the main window belongs to that command
// alone: no two of the window's commands hold the same key (Qt would then
// run neither and only warn of an ambiguous key).
TEST_F(FirstHourWaits, NoTwoCommandsOfTheMainWindowHoldTheSameKey) {
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    Beall.Rendszergazda = true;
    QHash<QString, QList<QAction*>> holders;
    for (QAction* a : w.findChildren<QAction*>()) {
        if (a->shortcutContext() != Qt::WindowShortcut &&
            a->shortcutContext() != Qt::ApplicationShortcut)
            continue;
        for (const QKeySequence& k : a->shortcuts()) {
            QList<QAction*>& who = holders[k.toString(QKeySequence::PortableText)];
            if (!who.contains(a))
                who << a;
        }
    }
    EXPECT_GT(holders.size(), 10);
    for (auto it = holders.cbegin(); it != holders.cend(); ++it) {
        QStringList names;
        for (const QAction* a : it.value())
            names << a->objectName() + " (" + a->text().remove('&') + ")";
        EXPECT_EQ(it.value().size(), 1)
            << it.key().toStdString() << ": " << names.join(", ").toStdString();
    }
}

// "Számviteli bizonylatok" on the tool bar while the settings switch its
// list off: it says so and where it is switched on; the list shown stays.
TEST_F(FirstHourWaits, ASwitchedOffListSaysWhyItDoesNotOpen) {
    testdb::adminExec("UPDATE beallit SET vanszb = 'N', vancmr = 'N'");
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    w.lists().selectView(ViewVevo);
    sink.shown.clear();
    bulkseged::clickAction(&w, "aSzB");
    ASSERT_EQ(sink.shown.size(), 1) << sink.texts().join(" | ").toStdString();
    EXPECT_EQ(sink.lastText(), "A(z) „Számviteli bizonylatok” lista ki van kapcsolva. "
                               "Bekapcsolása: Rendszer menü, „Beállítások”, „Általános "
                               "beállítások” lap, „Egyéb bizonylattípus”: „Számviteli "
                               "bizonylatok kiadhatóak”.");
    EXPECT_EQ(w.lists().currentView(), ViewVevo);
}

// The HTML export with "Mentés után megnyitás" on a machine with no browser:
// the file is written and the user is told where; a desktop tool that never
// answers says the same after its wait, and the window has its turns
// meanwhile.
TEST_F(FirstHourWaits, OpenAfterSavingWithNoBrowserSaysWhereTheFileIs) {
    struct Case {
        const char* what;
        const char* tool; // the desktop's xdg-mime
        const char* file; // the file exported
    };
    const Case cases[] = {{"names no program", "#!/bin/sh\nexit 0\n", "html/cikkek.htm"},
                          {"never answers", "#!/bin/sh\nexec sleep 60\n", "html/cikkek2.htm"}};
    const QString bin = dir.filePath("bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ":" + oldPath);
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    Beall.Excelbe = true;
    w.lists().selectView(ViewCikk);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile mime(bin + "/xdg-mime");
        mime.remove();
        ASSERT_TRUE(mime.open(QIODevice::WriteOnly));
        mime.write(c.tool);
        mime.close();
        mime.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        QAction* a = outputMenuAction(&w, QString::fromLatin1(Act::aHtml));
        ASSERT_NE(a, nullptr);
        bool openAfter = false;
        onModal<Tfrm_Grid2Html>([&](Tfrm_Grid2Html* dlg) {
            dlg->setPath(path);
            openAfter = dlg->openAfter();
            dlg->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        sink.shown.clear();
        QElapsedTimer clock;
        qint64 lastTurn = 0, longest = 0;
        QTimer turns;
        QObject::connect(&turns, &QTimer::timeout, [&] {
            longest = std::max(longest, clock.elapsed() - lastTurn);
            lastTurn = clock.elapsed();
        });
        clock.start();
        turns.start(20);
        a->trigger();
        turns.stop();
        longest = std::max(longest, clock.elapsed() - lastTurn);
        EXPECT_LT(longest, 1000);
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_TRUE(openAfter);
        EXPECT_TRUE(QFile::exists(path));
        ASSERT_EQ(sink.shown.size(), 1) << sink.texts().join(" | ").toStdString();
        EXPECT_EQ(sink.lastText(), "A HTML fájl elkészült, de ezen a gépen nincs böngésző, "
                                   "amely megnyitná. A fájl itt van: " +
                                       path);
    }
    qputenv("PATH", oldPath);
}
