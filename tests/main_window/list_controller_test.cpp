// The list controller of the main window: every view's grid, search box and
// dataset are the widgets the user sees under their names, the document
// views share one dataset, and a letter typed in a grid goes to its search.

#include "foundation/money/Decimal.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestDb.h"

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

// The invoice list's arrears: what is left to pay on a document, nothing on
// a cancelled one or on one of a kind that cancels (the kind table's
// sztorno column); switching the column for a kind moves its documents.
TEST_F(ListsControllerTest, TheArrearsColumnFollowsTheCancellingKindsColumn) {
    // Drafts of today of 1 270 Ft gross, 200 Ft of it paid.
    const auto document = [](const char* kind, bool cancelled) {
        testdb::adminExec(
            QStringLiteral("INSERT INTO szla (szlatip, ugyfel, ugyfel_nev, konyvelve, storno, "
                           "dat_kiadva, brutto, penzfizetve) VALUES (?, 1, 'Alfa Kft', 'N', "
                           "?, CURDATE(), 1270, 200)"),
            {QString::fromLatin1(kind), cancelled ? "I" : "N"});
        return sqlInt(QStringLiteral("SELECT MAX(szla) FROM szla"), {}, 0);
    };
    const struct {
        const char* kind;
        bool cancelled;
        bool sztorno; // what the kind's column is switched to
        const char* before;
        const char* after;
    } cases[] = {
        {"W", false, false, "0.00", "1070.00"},
        {"J", false, true, "1070.00", "0.00"},
        {"S", true, false, "0.00", "0.00"},
    };
    QList<int> keys;
    for (const auto& c : cases)
        keys << document(c.kind, c.cancelled);
    Tfrm_Main& w = start();
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    TListDataset* list = w.lists().dataset(ViewSzla);
    const auto arrears = [&](int key) {
        EXPECT_TRUE(list->locateKey(key));
        return Decimal::fromVariant(list->value(QStringLiteral("hatralek")));
    };
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(arrears(keys[i]), *Decimal::parse(QString::fromLatin1(cases[i].before)))
            << cases[i].kind;
    for (const auto& c : cases)
        sqlExec(QStringLiteral("UPDATE szlatip SET sztorno = ? WHERE szlatip = ?"),
                {c.sztorno ? "I" : "N", QString::fromLatin1(c.kind)});
    list->refresh();
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(arrears(keys[i]), *Decimal::parse(QString::fromLatin1(cases[i].after)))
            << cases[i].kind;
}

} // namespace
