// The main window's commands act on the row the user selected in the grid: clicks, arrow
// keys, the wheel and a right click move the list's row; double click runs the edit command.
#include "tests/support/GridFieldText.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SummaryFixture.h"
#include "tests/support/TestDb.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QWheelEvent>

namespace {

// Five booked invoices of today, MW-1 to MW-5 (with one line each when
// asked), and three draft proformas P-1 to P-3; the lists show the newest
// first. The invoices are booked once their lines are in place.
void insertDocs(bool sorokkal = false) {
    for (int i = 1; i <= 5; ++i) {
        const QString n = QString::number(i);
        testdb::adminExec(
            "INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr, ugyfel_nev, netto, "
            "brutto) VALUES ('S', 'N', CURDATE(), 'MW-" +
            n + "', 'Vevő " + n + "', " + n + "000, " + n + "270)");
    }
    if (sorokkal)
        testdb::adminExec(
            "INSERT INTO szla_sor (szla, sor, cikkszam, cikkszam_nev, db, egysar, netto, "
            "brutto) SELECT szla, 1, CONCAT('C-', szlastr), szlastr, 2, 500, 1000, 1270 FROM "
            "szla WHERE szlatip = 'S'");
    testdb::adminExec("UPDATE szla SET konyvelve = 'I' WHERE szlatip = 'S'");
    for (int i = 1; i <= 3; ++i)
        testdb::adminExec(
            QStringLiteral("INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr, "
                           "ugyfel_nev) VALUES ('P', 'N', CURDATE(), CONCAT('P-', ?), "
                           "CONCAT('Ajánlott ', ?))"),
            {i, i});
}

int keyOf(const QString& number) {
    return sqlInt("SELECT szla FROM szla WHERE szlastr = ?", {number}, 0);
}

} // namespace

TEST_F(MainwinTest, ClicksKeysWheelAndRightClickMoveTheRowEveryCommandReads) {
    insertDocs();
    Tfrm_Main& w = start();
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    QTableView* g = w.lists().grid(ViewSzla);
    ASSERT_EQ(g->model()->rowCount(), 5);

    // A click on the third row: MW-3 (newest first).
    clickRow(g, 2);
    EXPECT_EQ(w.lists().dataset(ViewSzla)->currentKey().toInt(), keyOf("MW-3"));
    EXPECT_EQ(w.findChild<QLabel*>("StatusPanel0")->text(), "5: 3");
    sink.answers = {IdNo};
    w.action("aTorol")->trigger();
    EXPECT_EQ(sink.lastText(), "Valóban sztornózod a(z) MW-3 számú bizonylatot?");

    // Arrow keys move on from there.
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(w.lists().dataset(ViewSzla)->currentKey().toInt(), keyOf("MW-2"));
    EXPECT_EQ(w.findChild<QLabel*>("StatusPanel0")->text(), "5: 4");
    QTest::keyClick(g, Qt::Key_Up);
    QTest::keyClick(g, Qt::Key_Up);
    EXPECT_EQ(w.lists().dataset(ViewSzla)->currentKey().toInt(), keyOf("MW-4"));

    // One turn of the wheel over the grid is one row, even with the focus
    // in the search box.
    w.lists().searchBox(ViewSzla)->setFocus();
    QWheelEvent down(QPointF(rowPoint(g, 1)), QPointF(g->viewport()->mapToGlobal(rowPoint(g, 1))),
                     QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                     false);
    QApplication::sendEvent(g->viewport(), &down);
    EXPECT_EQ(w.lists().dataset(ViewSzla)->currentKey().toInt(), keyOf("MW-3"));

    // A right click selects the row under the pointer before its menu.
    QTest::mouseClick(g->viewport(), Qt::RightButton, {}, rowPoint(g, 0));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, rowPoint(g, 0),
                           g->viewport()->mapToGlobal(rowPoint(g, 0)));
    QApplication::sendEvent(g->viewport(), &menu);
    EXPECT_EQ(w.lists().dataset(ViewSzla)->currentKey().toInt(), keyOf("MW-5"));
    for (QMenu* m : g->findChildren<QMenu*>())
        m->close();
    sink.answers = {IdNo};
    w.action("aTorol")->trigger();
    EXPECT_EQ(sink.lastText(), "Valóban sztornózod a(z) MW-5 számú bizonylatot?");

    // The remembered row: to the proformas and back lands on MW-5 again.
    w.lists().selectView(ViewProforma);
    clickRow(w.lists().grid(ViewProforma), 1);
    EXPECT_EQ(w.lists().dataset(ViewSzla)->currentKey().toInt(), keyOf("P-2"));
    w.lists().selectView(ViewSzla);
    EXPECT_EQ(w.lists().dataset(ViewSzla)->currentKey().toInt(), keyOf("MW-5"));
    EXPECT_EQ(g->currentIndex().row(), 0);
    w.lists().selectView(ViewProforma);
    EXPECT_EQ(w.lists().dataset(ViewSzla)->currentKey().toInt(), keyOf("P-2"));
}

TEST_F(MainwinTest, CancelActsOnTheClickedProformaOnly) {
    insertDocs();
    Tfrm_Main& w = start();
    w.lists().selectView(ViewProforma);
    QTableView* g = w.lists().grid(ViewProforma);
    ASSERT_EQ(g->model()->rowCount(), 3);
    clickRow(g, 1); // P-2
    sink.answers = {IdYes};
    QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(sink.texts().contains("Valóban sztornózod a(z) P-2 számú bizonylatot?"))
        << sink.texts().join('|').toStdString();
    EXPECT_EQ(
        sqlStr("SELECT GROUP_CONCAT(szlastr ORDER BY szlastr) FROM szla WHERE storno = 'I'", ""),
        "P-2");
}

TEST_F(MainwinTest, PreviewAndStatusFollowTheSelectedDocument) {
    insertDocs(true);
    Tfrm_Main& w = start();
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    w.action("aBetekinto")->trigger();
    QTableView* g = w.lists().grid(ViewSzla);
    clickRow(g, 3); // MW-2
    ASSERT_TRUE(w.findChild<QFrame*>("pBetekinto")->isVisible());
    auto* preview = w.findChild<QTableView*>("DBGridBetekinto");
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->model()->rowCount(), 1);
    EXPECT_EQ(gridFieldText(preview, 0, "cikkszam_nev"), "MW-2");
    QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(gridFieldText(preview, 0, "cikkszam_nev"), "MW-5");
    EXPECT_EQ(w.findChild<QLabel*>("StatusPanel0")->text(), "5: 1");
}

TEST_F(MainwinDemoTest, SummaryFollowsTheClickedItem) {
    // The only sale of its day: 3 x 1 000 of OSSZ-7.
    const QDate day = bookedInvoiceAYearBack("OSSZ-7", "Összesítő hét", 3, 1000);
    Tfrm_Main& w = start();
    w.lists().selectView(ViewCikk);
    w.lists().summaryFrom()->setDate(day);
    w.lists().summaryTo()->setDate(day);
    w.action("aOsszesito")->trigger();
    QTableView* g = w.lists().grid(ViewCikk);
    ASSERT_GT(g->model()->rowCount(), 3);
    const auto* m = w.lists().findChild<QStandardItemModel*>("QryOsszesito");
    ASSERT_NE(m, nullptr);
    int sold = -1;
    for (int r = 1; r < g->model()->rowCount(); ++r)
        if (w.lists().dataset(ViewCikk)->value(r, "cikkszam").toString() == "OSSZ-7")
            sold = r;
    ASSERT_GT(sold, 0);
    const int other = sold == 1 ? 2 : 1;
    // The summary's item rows: the clicked item's sales of the day alone.
    const auto items = [m] {
        QStringList l;
        for (int r = 0; r < m->rowCount(); ++r)
            if (summaryCell(m, r, "sor", Qt::UserRole).toString() == "A")
                l << summaryCell(m, r, "cikkszam", Qt::UserRole).toString() + " " +
                         summaryCell(m, r, "db", Qt::UserRole).toString();
        return l;
    };
    clickRow(g, sold);
    EXPECT_EQ(w.lists().dataset(ViewCikk)->currentKey().toString(), "OSSZ-7");
    EXPECT_EQ(items(), QStringList{"OSSZ-7 3.000"});
    clickRow(g, other);
    EXPECT_EQ(items(), QStringList{});
    clickRow(g, sold);
    EXPECT_EQ(items(), QStringList{"OSSZ-7 3.000"});
}

TEST_F(MainwinDemoTest, DoubleClickOpensTheRowsEditorThroughTheEditCommandAndItsRight) {
    Tfrm_Main& w = start();
    w.lists().selectView(ViewCikk);
    QTableView* g = w.lists().grid(ViewCikk);
    ASSERT_GT(g->model()->rowCount(), 3);
    const QString code = w.lists().dataset(ViewCikk)->value(3, "cikkszam").toString();
    QString shown;
    onNextModal([&shown](QWidget* dlg) {
        if (auto* e = dlg->findChild<QLineEdit*>("cikkszam"))
            shown = e->text();
        static_cast<QDialog*>(dlg)->reject();
    });
    doubleClickRow(g, 3);
    EXPECT_EQ(shown, code);
    EXPECT_EQ(LastAction, "frm_Main.aSzerkeszt");

    // Customers: the customer editor on the clicked customer.
    w.lists().selectView(ViewVevo);
    QTableView* v = w.lists().grid(ViewVevo);
    ASSERT_GT(v->model()->rowCount(), 2);
    const QString name = w.lists().dataset(ViewVevo)->value(1, "ugyfel_nev").toString();
    shown.clear();
    onNextModal([&shown](QWidget* dlg) {
        if (auto* e = dlg->findChild<QLineEdit*>("ugyfel_nev"))
            shown = e->text();
        static_cast<QDialog*>(dlg)->reject();
    });
    doubleClickRow(v, 1);
    EXPECT_EQ(shown, name);

    // Without the item right the double click is refused like the command.
    w.lists().selectView(ViewCikk);
    Beall.Cikkszerkeszt = false;
    sink.shown.clear();
    doubleClickRow(g, 1);
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.lastText(), "Nincs jogosultság a művelethez.");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
