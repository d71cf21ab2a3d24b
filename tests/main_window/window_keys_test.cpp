// The keys of the windows opened over the main window: F5, Ctrl+Del and Esc pressed in the
// exchange log viewer and the document store's browser run those windows' own commands, not the
// main window's commands of the same keys.
#include "foundation/db/ListDataset.h"
#include "interfaces/PirelEredmenyAblak.h"
#include "interfaces/Vestora.h"
#include "tests/support/DocumentStoreFixture.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestDb.h"

#include <QTableView>

namespace {

class WindowKeysTest : public MainwinDemoTest {};

// Makes the window the active one, as the user's click on it does.
bool activateWidget(QWidget* w) {
    return QTest::qWaitFor(
        [w] {
            w->activateWindow();
            return QApplication::activeWindow() == w;
        },
        5000);
}

// Presses a key on the window's grid as the user does.
void pressKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTableView* grid = w->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    QTest::keyClick(grid, key, mods);
}

} // namespace

TEST_F(WindowKeysTest, ViewerAndBrowserKeysRunTheirOwnCommands) {
    sqlExec("UPDATE beallit SET vanvestora = 'I'");
    testdb::adminExec(
        "INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr, ugyfel, ugyfel_nev) VALUES "
        "('S', 'N', CURDATE(), 'KEY-1', 1, 'Első Vevő Kft.')");
    const int k = sqlInt("SELECT szla FROM szla WHERE szlastr = 'KEY-1'", 0);
    sqlExec("INSERT INTO szla_pirel (szla, tipus, xmltext) VALUES (?, 3, '<a/>')", {k});
    sqlExec("INSERT INTO dokumentum (dokumentum, ugyfel, leiras, eredetifilenev, ujfilenev) VALUES "
            "(1, 1, 'Számla', 'KEY-1.pdf', 'KEY-1.pdf')");
    Tfrm_Main& w = start();
    frm_Main = &w;
    QTest::mouseClick(w.lists().tabs(), Qt::LeftButton, {},
                      w.lists().tabs()->tabRect(ViewSzla).center());
    QTableView* g = w.lists().grid(ViewSzla);
    ASSERT_GE(g->model()->rowCount(), 1);
    w.lists().relocate(ViewSzla, k);
    ASSERT_EQ(w.lists().currentKey(ViewSzla).toInt(), k);

    // The viewer: F5 shows a row logged meanwhile, Esc closes it.
    struct Seen {
        int rowsBefore = -1, rowsAfterF5 = -1;
        QString afterF5;
    } viewer;
    bool viewerClosed = false;
    onNextModal([&](QWidget* dlg) {
        auto* v = qobject_cast<Tfrm_PirelEredmeny*>(dlg);
        ASSERT_NE(v, nullptr) << dlg->metaObject()->className();
        ASSERT_TRUE(activateWidget(v));
        viewer.rowsBefore = v->grid()->model()->rowCount();
        sqlExec("INSERT INTO szla_pirel (szla, tipus, xmltext) VALUES (?, 3, '<b/>')", {k});
        pressKey(v, Qt::Key_F5);
        viewer.afterF5 = LastAction;
        viewer.rowsAfterF5 = v->grid()->model()->rowCount();
        pressKey(v, Qt::Key_Escape);
        viewerClosed = true;
    });
    storewin::findMenuAction(win->menuBar(), "aPirelEredmeny")->trigger();
    ASSERT_TRUE(viewerClosed);
    EXPECT_EQ(viewer.rowsBefore, 1);
    EXPECT_EQ(viewer.afterF5, "Tfrm_PirelEredmeny.aFrissit");
    EXPECT_EQ(viewer.rowsAfterF5, 2);
    EXPECT_EQ(LastAction, "Tfrm_PirelEredmeny.aBezar");

    // The browser: F5 refreshes it, Ctrl+Del asks about its row (answered
    // No: the row stays), Esc closes it.
    struct SeenBrowser {
        QString afterF5, afterDel;
        int rowsAfterF5 = -1;
    } browser;
    bool browserClosed = false;
    onNextModal([&](QWidget* dlg) {
        auto* v = qobject_cast<Tfrm_DokuNez*>(dlg);
        ASSERT_NE(v, nullptr) << dlg->metaObject()->className();
        ASSERT_TRUE(activateWidget(v));
        sqlExec("INSERT INTO dokumentum (dokumentum, ugyfel, leiras, eredetifilenev, ujfilenev) "
                "VALUES (2, 1, 'Számla', 'KEY-2.pdf', 'KEY-2.pdf')");
        pressKey(v, Qt::Key_F5);
        browser.afterF5 = LastAction;
        browser.rowsAfterF5 = v->grid()->model()->rowCount();
        sink.answers = {IdNo};
        pressKey(v, Qt::Key_Delete, Qt::ControlModifier);
        browser.afterDel = LastAction;
        pressKey(v, Qt::Key_Escape);
        browserClosed = true;
    });
    storewin::findMenuAction(win->menuBar(), "aDokuNez")->trigger();
    ASSERT_TRUE(browserClosed);
    EXPECT_EQ(browser.afterF5, "Tfrm_DokuNez.aFrissit");
    EXPECT_EQ(browser.rowsAfterF5, 2);
    EXPECT_EQ(browser.afterDel, "Tfrm_DokuNez.aTorol");
    EXPECT_EQ(sink.lastText(), "Valóban töröljem a sort?");
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM dokumentum", -1), 2);
    EXPECT_EQ(LastAction, "Tfrm_DokuNez.aBezar");

    // Back in the main window F5 is its own again.
    ASSERT_TRUE(activateWidget(&w));
    LastAction.clear();
    QTest::keyClick(g, Qt::Key_F5);
    EXPECT_EQ(LastAction, "frm_Main.aFrissit");
}
