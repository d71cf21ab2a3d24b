// The settings and issuer data windows open from their menu commands for an
// administrator, the settings take effect in the running window after OK,
// and a user without the right is refused before any window opens.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SettingsFormInput.h"

#include <QLineEdit>

namespace {

using settingsseged::clickButton;
using settingsseged::typeIntoField;

} // namespace

TEST_F(MainwinTest, SettingsAndIssuerDataOpenFromTheSystemMenu) {
    start();
    struct Row {
        const char* action;
        const char* objectName;
        const char* title;
    };
    const Row rows[] = {{"aBeallit", "frm_Beallit", "Beállítások"},
                        {"aReg", "frm_Reg", "Tulajdonos adatai"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.action);
        QAction* a = menuAction(r.action);
        ASSERT_NE(a, nullptr) << "no menu holds the command";
        ASSERT_TRUE(a->isEnabled());
        QString opened, title;
        QSize hint;
        onNextModal([&](QWidget* dlg) {
            opened = dlg->objectName();
            title = dlg->windowTitle();
            hint = dlg->sizeHint();
            static_cast<QDialog*>(dlg)->reject();
        });
        a->trigger();
        EXPECT_EQ(opened, r.objectName);
        EXPECT_EQ(title, QString::fromUtf8(r.title));
        // Fits a 1366 x 768 screen less a title bar, frame and a panel.
        EXPECT_LE(hint.width(), 1366 - 16);
        EXPECT_LE(hint.height(), 768 - 48);
        EXPECT_EQ(LastAction, "frm_Main." + QString::fromLatin1(r.action));
    }
}

TEST_F(MainwinTest, SettingsSavedFromTheMenuAreReloaded) {
    start();
    ASSERT_FALSE(Beall.Vancmr);
    onNextModal([](QWidget* dlg) {
        typeIntoField(dlg, "alapvaros", "Kecskemét");
        typeIntoField(dlg, "garjegystr2", "Jótállás");
        clickButton(dlg, "vancmr");
        clickButton(dlg, "btOK");
    });
    menuAction("aBeallit")->trigger();
    EXPECT_EQ(sink.lastText(), "Indítsa újra a programot a beállítások érvénybe lépéséhez.")
        << sink.texts().join(" | ").toStdString();
    EXPECT_EQ(Beall.Alapvaros, "Kecskemét");
    EXPECT_TRUE(Beall.Vancmr);
    for (const char* name : {"aGari", "aCmr"}) {
        auto* a = win->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        if (QLatin1String(name) == QLatin1String("aGari")) {
            EXPECT_EQ(a->text(), "Jótállás");
        } else {
            EXPECT_TRUE(a->isVisible());
        }
    }
}

TEST_F(MainwinTest, WithoutTheAdministratorRightNoWindowOpens) {
    start();
    Beall.Rendszergazda = false;
    for (const char* action : {"aBeallit", "aReg"}) {
        SCOPED_TRACE(action);
        sink.shown.clear();
        // A window that opened anyway is noted and closed, so the test ends.
        QString opened;
        QTimer guard;
        guard.setInterval(20);
        QObject::connect(&guard, &QTimer::timeout, [&opened] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened = d->objectName();
                d->reject();
            }
        });
        guard.start();
        menuAction(action)->trigger();
        guard.stop();
        EXPECT_EQ(opened, "");
        ASSERT_EQ(sink.shown.size(), 1);
        EXPECT_EQ(sink.lastText(), "Nincs jogosultság a művelethez.");
    }
}
