// The customer history command brings the customer list to the front on the
// customer whose history it shows: the current row's customer in the
// invoice list, the current customer in the customer list.
#include "tests/support/MainWindowFixture.h"

#include "foundation/db/ListDataset.h"
#include "main_window/ListController.h"
#include "reports/Bongeszok.h"
#include "tests/support/RecordingLauncher.h"

#include <QLabel>

using ReportsLaunchers = MainwinDemoTest;

TEST_F(ReportsLaunchers, CustomerHistorySwitchesToTheSelectedCustomer) {
    Tfrm_Main& w = start();
    // The commands reach the window as the program's one main window.
    frm_Main = &w;
    Beall.Rendszergazda = true;
    QAction* history = actionpdf::findAction(w.menuBar()->actions(), "aVevoTortenet");
    ASSERT_NE(history, nullptr);
    TListController& l = w.lists();

    // From the invoice list: a document of the second demo customer. The
    // customer list was left on another row before.
    const int buyer = sqlInt("SELECT MAX(ugyfel) FROM szla WHERE szlatip = 'S' AND ugyfel > 1", 0);
    ASSERT_GT(buyer, 1);
    const int doc =
        sqlInt(QStringLiteral("SELECT MAX(szla) FROM szla WHERE ugyfel = ?"), {buyer}, 0);
    l.selectView(ViewVevo);
    ASSERT_TRUE(l.dataset(ViewVevo)->locateKey(1));
    l.selectView(ViewSzla);
    l.setDocFilter(ViewSzla, DocFilter::Osszes);
    ASSERT_TRUE(l.dataset(ViewSzla)->locateKey(doc));
    bool asked = false;
    onNextModal([&](QWidget* period) {
        asked = true;
        // The list has switched before the period is asked.
        EXPECT_EQ(l.currentView(), int(ViewVevo));
        EXPECT_EQ(l.currentKey(ViewVevo).toInt(), buyer);
        static_cast<QDialog*>(period)->reject();
    });
    history->trigger();
    EXPECT_TRUE(asked);
    EXPECT_EQ(l.currentView(), int(ViewVevo));
    EXPECT_EQ(l.currentKey(ViewVevo).toInt(), buyer);

    // From the customer list: the history window opens on that customer
    // and the list stays on it.
    ASSERT_TRUE(l.dataset(ViewVevo)->locateKey(1));
    QString title;
    onNextModal([&](QWidget* period) {
        onNextModal(
            [&](QWidget* browser) {
                auto* b = qobject_cast<Tfrm_UgyfelTortenet*>(browser);
                EXPECT_NE(b, nullptr);
                if (b != nullptr)
                    title = b->findChild<QLabel*>("lblFejlec")->text();
                browser->close();
            },
            period);
        static_cast<QDialog*>(period)->accept();
    });
    history->trigger();
    EXPECT_EQ(l.currentKey(ViewVevo).toInt(), 1);
    EXPECT_EQ(title, sqlStr("SELECT ugyfel_nev FROM ugyfel WHERE ugyfel = 1", ""));
    EXPECT_FALSE(title.isEmpty());
}
