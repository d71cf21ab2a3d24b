// "Magánszemély" of the customer list: the private-person mark of the customer on the clicked row
// switches ("N" after "I", "I" after anything else), from the row's pop-up menu and from the
// list's tool bar, and the list shows the new mark.
#include "foundation/db/ListDataset.h"
#include "tests/support/MainWindowFixture.h"

#include <QToolBar>

namespace {

class PrivatePersonMarkTest : public MainwinTest {};

} // namespace

TEST_F(PrivatePersonMarkTest, TheClickedCustomersMarkSwitches) {
    sqlExec("INSERT INTO ugyfel (ugyfel, ugyfel_nev, maganszemely) VALUES "
            "(21, 'Alfa Kft.', 'N'), (22, 'Béta Béla', 'I'), (23, 'Gamma Bt.', '')");
    Tfrm_Main& w = start();
    frm_Main = &w;
    w.lists().selectView(ViewVevo);
    QTableView* g = w.lists().grid(ViewVevo);
    TListDataset* list = w.lists().dataset(ViewVevo);
    ASSERT_EQ(g->model()->rowCount(), 3);
    auto rowOf = [&](const QString& name) {
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->value(r, "ugyfel_nev").toString() == name)
                return r;
        return -1;
    };
    auto mark = [](int key) {
        return sqlStr("SELECT maganszemely FROM ugyfel WHERE ugyfel = ?", {key}, "<nincs>");
    };
    struct Case {
        const char* name;
        int key;
        const char* after;
    } cases[] = {{"Alfa Kft.", 21, "I"}, {"Béta Béla", 22, "N"}, {"Gamma Bt.", 23, "I"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = rowOf(QString::fromUtf8(c.name));
        ASSERT_GE(row, 0);
        popupCommand(g, row, "aMaganszemely");
        EXPECT_EQ(mark(c.key), c.after);
        EXPECT_EQ(list->value(rowOf(QString::fromUtf8(c.name)), "maganszemely").toString(),
                  c.after);
    }
    // The others stayed as they were switched.
    EXPECT_EQ(mark(21), "I");
    EXPECT_EQ(mark(22), "N");
    // The tool bar's button switches it back.
    clickRow(g, rowOf("Alfa Kft."));
    QAction* a = w.action("aMaganszemely");
    QToolBar* bar = nullptr;
    for (QToolBar* b : w.findChildren<QToolBar*>())
        if (b->isVisible() && b->widgetForAction(a) != nullptr)
            bar = b;
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar->widgetForAction(a), Qt::LeftButton);
    EXPECT_EQ(mark(21), "N");
    EXPECT_EQ(LastAction, "frm_Main.aMaganszemely");
}
