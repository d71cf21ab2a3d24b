// The main window builds a list's panel, grid and bars when the list is first
// shown: the start builds and reads only the list it shows (once), a tab click
// builds the next one with its rows, and a menu command for a list not yet
// shown finds it.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestDb.h"

#include "foundation/codes/DocKind.h"
#include "foundation/db/ListDataset.h"
#include "main_window/ActionLayout.h"
#include "main_window/ListSql.h"

#include <QLineEdit>
#include <QTabBar>
#include <QToolBar>

namespace {

using ListsBuiltWhenShownTest = MainwinTest;

// What the window holds of a view's own widgets, looked up by their names.
struct ViewWidgets {
    QTableView* grid;
    QLineEdit* box;
    QToolBar* bar;
};

ViewWidgets widgetsOf(const Tfrm_Main& w, int view) {
    return {w.findChild<QTableView*>(QStringLiteral("DBGrid%1").arg(view + 1)),
            w.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(view + 1)),
            w.findChild<QToolBar*>(QString::fromLatin1(viewToolBarLayout(view).objectName))};
}

// Two invoices issued today, two open offers and a fulfilled one.
void insertDocuments() {
    const QString offer = toSql(DocKind::Offer);
    testdb::adminExec(
        "INSERT INTO szla (szlatip, konyvelve, teljesult, dat_kiadva, szlastr, ugyfel_nev, "
        "vat, netto, brutto, penzfizetve) VALUES "
        "('S', 'N', 'N', CURDATE(), 'SZ-1', 'Első Kft.', 'HUF', 100, 127, 0), "
        "('S', 'N', 'N', CURDATE(), 'SZ-2', 'Második Kft.', 'HUF', 200, 254, 0), "
        "(?, 'N', 'N', CURDATE(), 'AJ-1', 'Első Kft.', 'HUF', 300, 381, 0), "
        "(?, 'N', 'N', CURDATE(), 'AJ-2', 'Második Kft.', 'HUF', 400, 508, 0), "
        "(?, 'N', 'I', CURDATE(), 'AJ-3', 'Harmadik Kft.', 'HUF', 500, 635, 0)",
        {offer, offer, offer});
}

TEST_F(ListsBuiltWhenShownTest, TheStartBuildsTheShownListAndATabClickTheNext) {
    insertDocuments();
    Tfrm_Main& w = start();
    TListController& lists = w.lists();
    ASSERT_EQ(lists.currentView(), ViewCikk);
    const ViewWidgets items = widgetsOf(w, ViewCikk);
    ASSERT_NE(items.grid, nullptr);
    EXPECT_TRUE(items.grid->isVisible());
    EXPECT_NE(items.box, nullptr);
    ASSERT_NE(items.bar, nullptr);
    EXPECT_TRUE(items.bar->isVisible());
    // No other list has a grid, search box or bar, and none has read a row.
    for (int v = ViewVevo; v < ViewCount; ++v) {
        SCOPED_TRACE(v);
        const ViewWidgets other = widgetsOf(w, v);
        EXPECT_EQ(other.grid, nullptr);
        EXPECT_EQ(other.box, nullptr);
        EXPECT_EQ(other.bar, nullptr);
        EXPECT_FALSE(lists.dataset(v)->isOpen());
        EXPECT_EQ(lists.dataset(v)->rowCount(), 0);
    }

    // A click on the invoices' tab builds their list and shows today's two.
    QTabBar* tabs = lists.tabs();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(ViewSzla).center());
    ASSERT_EQ(lists.currentView(), ViewSzla);
    const ViewWidgets invoices = widgetsOf(w, ViewSzla);
    ASSERT_NE(invoices.grid, nullptr);
    EXPECT_EQ(invoices.grid, lists.grid(ViewSzla));
    EXPECT_TRUE(invoices.grid->isVisible());
    ASSERT_NE(invoices.bar, nullptr);
    EXPECT_TRUE(invoices.bar->isVisible());
    ASSERT_EQ(invoices.grid->model()->rowCount(), 2);
    EXPECT_EQ(lists.dataset(ViewSzla)->value(0, "szlastr").toString(), "SZ-2");
    EXPECT_EQ(lists.dataset(ViewSzla)->value(1, "szlastr").toString(), "SZ-1");
    // Its pop-up menu is there: a right click on a row opens it.
    QTest::mouseClick(invoices.grid->viewport(), Qt::RightButton, {}, rowPoint(invoices.grid, 1));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, rowPoint(invoices.grid, 1),
                           invoices.grid->viewport()->mapToGlobal(rowPoint(invoices.grid, 1)));
    QApplication::sendEvent(invoices.grid->viewport(), &menu);
    QMenu* popup = nullptr;
    for (QMenu* m : invoices.grid->findChildren<QMenu*>())
        if (m->isVisible())
            popup = m;
    ASSERT_NE(popup, nullptr);
    popup->close();
    EXPECT_EQ(lists.dataset(ViewSzla)->value("szlastr").toString(), "SZ-1");
    // Going back shows the items' own grid again; the customers are still
    // not built.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(ViewCikk).center());
    EXPECT_TRUE(items.grid->isVisible());
    EXPECT_FALSE(invoices.grid->isVisible());
    EXPECT_EQ(widgetsOf(w, ViewVevo).grid, nullptr);
}

TEST_F(ListsBuiltWhenShownTest, TheFirstListIsReadOnceBeforeItIsPainted) {
    Tfrm_Main& w = startUnshown();
    TListDataset* items = w.lists().dataset(ViewCikk);
    ASSERT_TRUE(items->isOpen());
    QStringList sent;
    items->onSql = [&sent](const QString& s) { sent << s; };
    // Showing the window shows the list the start read: nothing is read again.
    w.show();
    QApplication::processEvents();
    items->onSql = nullptr;
    EXPECT_TRUE(items->isOpen());
    EXPECT_EQ(w.lists().currentView(), ViewCikk);
    EXPECT_TRUE(w.lists().grid(ViewCikk)->isVisible());
    EXPECT_TRUE(sent.isEmpty()) << sent.join('\n').toStdString();
}

TEST_F(ListsBuiltWhenShownTest, AMenuCommandForAListNotYetShownShowsIt) {
    insertDocuments();
    Tfrm_Main& w = start();
    TListController& lists = w.lists();
    ASSERT_EQ(widgetsOf(w, ViewArajanlat).grid, nullptr);
    // "Számlázás / Új árajánlat" from the item list: the customer picker
    // opens; cancelling it leaves the offers shown, their search box empty.
    QAction* newOffer = menuAction("aArajanlatUj");
    ASSERT_NE(newOffer, nullptr);
    QString picker;
    onNextModal([&picker](QWidget* dlg) {
        picker = dlg->objectName();
        dlg->close();
    });
    newOffer->trigger();
    EXPECT_FALSE(picker.isEmpty());
    ASSERT_EQ(lists.currentView(), ViewArajanlat);
    const ViewWidgets offers = widgetsOf(w, ViewArajanlat);
    ASSERT_NE(offers.grid, nullptr);
    EXPECT_TRUE(offers.grid->isVisible());
    ASSERT_NE(offers.box, nullptr);
    EXPECT_TRUE(offers.box->text().isEmpty());
    ASSERT_NE(offers.bar, nullptr);
    EXPECT_TRUE(offers.bar->isVisible());
    // The open offers, newest first; the fulfilled one is filtered out.
    ASSERT_EQ(offers.grid->model()->rowCount(), 2);
    EXPECT_EQ(lists.dataset(ViewArajanlat)->value(0, "szlastr").toString(), "AJ-2");
    EXPECT_EQ(lists.dataset(ViewArajanlat)->value(1, "szlastr").toString(), "AJ-1");
    EXPECT_EQ(LastAction, "frm_Main.aArajanlatUj");
}

} // namespace
