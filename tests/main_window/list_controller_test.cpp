// The list controller of the main window: every view's grid, search box and
// dataset are the widgets the user sees under their names, the document
// views share one dataset, and a letter typed in a grid goes to its search.

#include "tests/support/MainWindowFixture.h"

#include <QLineEdit>
#include <QTabBar>

namespace {

using ListsControllerTest = MainwinTestT<DemoDbTest>;

TEST_F(ListsControllerTest, EveryViewsWidgetsAreTheOnesTheUserSeesByName) {
    Tfrm_Main& w = start();
    TListController& lists = w.lists();
    EXPECT_EQ(w.findChild<QTabBar*>("TabControl1"), lists.tabs());
    // View, grid name, search box name, dataset name.
    const struct {
        int view;
        const char* grid;
        const char* edit;
        const char* dataset;
    } cases[] = {
        {ViewCikk, "DBGrid1", "Edit1", "TblCikkszam"},
        {ViewVevo, "DBGrid2", "Edit2", "TblVevo"},
        {ViewSzla, "DBGrid3", "Edit3", "TblSzla"},
        {ViewBejovo, "DBGrid4", "Edit4", "TblSzla"},
        {ViewProforma, "DBGrid5", "Edit5", "TblSzla"},
        {ViewArajanlat, "DBGrid6", "Edit6", "TblSzla"},
        {ViewSzallev, "DBGrid7", "Edit7", "TblSzla"},
        {ViewCmr, "DBGrid8", "Edit8", "TblCmr"},
        {ViewSzB, "DBGrid9", "Edit9", "TblSzla"},
    };
    for (const auto& c : cases) {
        QTableView* grid = lists.grid(c.view);
        ASSERT_NE(grid, nullptr) << c.view;
        EXPECT_EQ(w.findChild<QTableView*>(c.grid), grid) << c.view;
        EXPECT_EQ(w.findChild<QLineEdit*>(c.edit), lists.searchBox(c.view)) << c.view;
        EXPECT_EQ(grid->model(), lists.dataset(c.view)) << c.view;
        EXPECT_EQ(lists.dataset(c.view)->name(), c.dataset) << c.view;
        EXPECT_TRUE(lists.panel(c.view)->isAncestorOf(grid)) << c.view;
    }
    // Outside the nine views there is nothing to reach.
    for (int bad : {-1, int(ViewCount)}) {
        EXPECT_EQ(lists.grid(bad), nullptr);
        EXPECT_EQ(lists.searchBox(bad), nullptr);
        EXPECT_EQ(lists.dataset(bad), nullptr);
    }
}

TEST_F(ListsControllerTest, TheShownViewFollowsTheTabTheUserClicks) {
    TListController& lists = start().lists();
    QTabBar* tabs = lists.tabs();
    // The demo lists: items first, then customers, then the invoices.
    for (int view : {ViewVevo, ViewSzla, ViewCikk}) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(view).center());
        EXPECT_EQ(lists.currentView(), view);
        EXPECT_TRUE(lists.grid(view)->isVisible()) << view;
        EXPECT_TRUE(lists.dataset(view)->isOpen()) << view;
        EXPECT_EQ(tabs->currentIndex(), view);
    }
}

TEST_F(ListsControllerTest, ALetterTypedInAGridStartsItsSearch) {
    Tfrm_Main& w = start();
    TListController& lists = w.lists();
    lists.selectView(ViewVevo);
    QTableView* grid = lists.grid(ViewVevo);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_B, Qt::NoModifier);
    EXPECT_EQ(lists.searchBox(ViewVevo)->text(), "b");
    EXPECT_EQ(w.focusWidget(), lists.searchBox(ViewVevo));
    // The arrow key takes the user back to the list.
    QTest::keyClick(lists.searchBox(ViewVevo), Qt::Key_Down);
    EXPECT_EQ(w.focusWidget(), grid);
}

} // namespace
