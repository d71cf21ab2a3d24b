// The list commands act where the user points: a double click opens the clicked document, the
// pop-up menu's commands (to the customer, the customer's card, booking and cancelling a CMR
// note) reach the clicked row, the line preview opens in the document lists only, the filter
// button's period filter shows its period while a cancel keeps the choice and its mark, the
// export window opens from the lists' pop-up menus, and a title click does not open a list its
// user may not see.
#include "documents/Mozgas.h"
#include "foundation/dialogs/InpIdoszak.h"
#include "foundation/text/IniFile.h"
#include "tests/support/GridFieldText.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestDb.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace {

class MainwinDocCommandsTest : public MainwinTest {
protected:
    static void clickTab(QTabBar* tabs, int view) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(view).center());
    }
};

TEST_F(MainwinDocCommandsTest, DocumentAndCmrCommandsActOnTheClickedRow) {
    sqlExec("INSERT INTO ugyfel (ugyfel, ugyfel_nev) VALUES (11, 'Első Vevő Kft.'), "
            "(12, 'Második Vevő Bt.')");
    testdb::adminExec(
        "INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr, ugyfel, ugyfel_nev) VALUES "
        "('S', 'N', CURDATE(), 'DC-1', 12, 'Második Vevő Bt.'), "
        "('S', 'N', CURDATE(), 'DC-2', 11, 'Első Vevő Kft.'), "
        "('S', 'N', CURDATE(), 'DC-3', 11, 'Első Vevő Kft.')");
    sqlExec("INSERT INTO cmr (cmr, sorszam, ugyfel) VALUES (21, 1, 12), (22, 2, 11)");
    sqlExec("UPDATE beallit SET vancmr = 'I'");
    Tfrm_Main& w = start();
    QTabBar* tabs = w.lists().tabs();

    // The invoices, newest first: DC-3, DC-2, DC-1.
    clickTab(tabs, ViewSzla);
    ASSERT_EQ(w.lists().currentView(), ViewSzla);
    QTableView* g = w.lists().grid(ViewSzla);
    ASSERT_EQ(g->model()->rowCount(), 3);
    QString edited;
    onNextModal([&edited](QWidget* dlg) {
        if (qobject_cast<Tfrm_Mozgas*>(dlg) != nullptr)
            if (auto* number = dlg->findChild<QLabel*>("szlastr"))
                edited = number->text();
        static_cast<QDialog*>(dlg)->reject();
    });
    doubleClickRow(g, 1);
    EXPECT_EQ(edited, "DC-2");
    EXPECT_EQ(LastAction, "frm_Main.aSzerkeszt");

    // "Vevőre..." from DC-1's pop-up shows DC-1's customer.
    popupCommand(g, 2, "aUgrik");
    EXPECT_EQ(tabs->currentIndex(), ViewVevo);
    EXPECT_EQ(w.lists().currentView(), ViewVevo);
    EXPECT_EQ(w.lists().dataset(ViewVevo)->currentKey().toInt(), 12);

    // The CMR notes, newest first: 22, 21.
    clickTab(tabs, ViewCmr);
    ASSERT_EQ(w.lists().currentView(), ViewCmr);
    QTableView* c = w.lists().grid(ViewCmr);
    ASSERT_EQ(c->model()->rowCount(), 2);
    QString card;
    onNextModal([&card](QWidget* dlg) {
        if (auto* name = dlg->findChild<QLineEdit*>("ugyfel_nev"))
            card = name->text();
        static_cast<QDialog*>(dlg)->reject();
    });
    popupCommand(c, 1, "aVevoAdatlap");
    EXPECT_EQ(card, "Második Vevő Bt.");

    // Booking books the clicked note only; a second try is told so.
    popupCommand(c, 1, "aKonyvel");
    EXPECT_EQ(sqlStr("SELECT GROUP_CONCAT(cmr ORDER BY cmr) FROM cmr WHERE konyvelve = 'I'", ""),
              "21");
    sink.shown.clear();
    popupCommand(c, 1, "aKonyvel");
    EXPECT_EQ(sink.lastText(), "Már könyvelve lett.");

    // Cancelling names the clicked note, cancels it alone, and only once.
    sink.answers = {IdYes};
    popupCommand(c, 0, "aTorol");
    EXPECT_TRUE(sink.texts().contains("Valóban sztornózod a(z) 2 számú bizonylatot?"))
        << sink.texts().join('|').toStdString();
    EXPECT_EQ(sqlStr("SELECT GROUP_CONCAT(cmr ORDER BY cmr) FROM cmr WHERE storno = 'I'", ""),
              "22");
    sink.answers = {IdYes};
    popupCommand(c, 0, "aTorol");
    EXPECT_EQ(sink.lastText(), "A bizonylat már sztornózva lett!");
    EXPECT_EQ(sqlStr("SELECT GROUP_CONCAT(cmr ORDER BY cmr) FROM cmr WHERE konyvelve = 'I'", ""),
              "21,22");
}

TEST_F(MainwinDocCommandsTest, LinePreviewOpensInTheDocumentListsOnly) {
    // An item, a customer, and an invoice with one line.
    sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto) VALUES "
            "('BP-1', 'Betekintő cikk', 1, 27, 5)");
    sqlExec("INSERT INTO ugyfel (ugyfel, ugyfel_nev) VALUES (11, 'Első Vevő Kft.')");
    testdb::adminExec("INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr) VALUES "
                      "('S', 'N', CURDATE(), 'BP-1')");
    testdb::adminExec(
        "INSERT INTO szla_sor (szla, sor, cikkszam, cikkszam_nev, db, egysar, netto, brutto) "
        "SELECT szla, 1, 'BP-1', 'Betekintő sor', 1, 5, 5, 6.35 FROM szla");
    testdb::adminExec("UPDATE szla SET konyvelve = 'I'");
    Tfrm_Main& w = start();
    QTabBar* tabs = w.lists().tabs();
    const struct {
        int view;
        bool shown;
    } cases[] = {{ViewCikk, false}, {ViewVevo, false}, {ViewSzla, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        clickTab(tabs, c.view);
        ASSERT_EQ(w.lists().currentView(), c.view);
        QTableView* g = w.lists().grid(c.view);
        ASSERT_GE(g->model()->rowCount(), 1);
        clickRow(g, 0);
        QTest::keyClick(g, Qt::Key_F5, Qt::ControlModifier);
        EXPECT_EQ(w.findChild<QFrame*>("pBetekinto")->isVisible(), c.shown);
    }
    auto* preview = w.findChild<QTableView*>("DBGridBetekinto");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(gridFieldText(preview, 0, "cikkszam_nev"), "Betekintő sor");
}

TEST_F(MainwinDocCommandsTest, PeriodFilterFromTheFilterButtonAndTheChoiceItMarks) {
    // Today's invoices only, as the settings file asks.
    QDir().mkpath(QFileInfo(IniPath).path());
    IniFile ini(IniPath);
    ini.writeInteger("BizonylatSzures", "BizonylatSzures", 0);
    ASSERT_TRUE(ini.save());
    testdb::adminExec("INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr) VALUES "
                      "('S', 'N', '2024-01-10', 'PI-1'), ('S', 'N', '2024-02-10', 'PI-2'), "
                      "('S', 'N', CURDATE(), 'PI-3')");
    Tfrm_Main& w = start();
    clickTab(w.lists().tabs(), ViewSzla);
    TListDataset* d = w.lists().dataset(ViewSzla);
    const auto shown = [d] {
        QStringList numbers;
        for (int r = 0; r < d->rowCount(); ++r)
            numbers << d->value(r, "szlastr").toString();
        return numbers.join(',');
    };
    EXPECT_EQ(shown(), "PI-3");
    EXPECT_TRUE(w.action("aSzur0")->isChecked());

    // "Szűrés időszakra" asks the period and shows it.
    onNextModal([](QWidget* dlg) {
        auto* period = qobject_cast<Tfrm_Idoszak*>(dlg);
        ASSERT_NE(period, nullptr) << dlg->metaObject()->className();
        period->setPeriod({2024, 1, 1}, {2024, 1, 31});
        period->findChild<QPushButton*>("btnOk")->click();
    });
    dropDownCommand(w.lists().panel(ViewSzla), "Szűrés", "aSzur4");
    EXPECT_EQ(shown(), "PI-1");
    EXPECT_TRUE(w.action("aSzur4")->isChecked());

    // Cancelled after another choice: the list and its mark stay as they were.
    dropDownCommand(w.lists().panel(ViewSzla), "Szűrés", "aSzur0");
    EXPECT_EQ(shown(), "PI-3");
    onNextModal([](QWidget* dlg) { static_cast<QDialog*>(dlg)->reject(); });
    dropDownCommand(w.lists().panel(ViewSzla), "Szűrés", "aSzur4");
    EXPECT_EQ(shown(), "PI-3");
    EXPECT_TRUE(w.action("aSzur0")->isChecked());
    EXPECT_FALSE(w.action("aSzur4")->isChecked());

    // The period-and-site command refused without the right marks nothing new.
    Beall.Globalnezet = false;
    dropDownCommand(w.lists().panel(ViewSzla), "Szűrés", "aSzur6");
    EXPECT_EQ(sink.lastText(), "Nincs jogosultság a művelethez.");
    EXPECT_TRUE(w.action("aSzur0")->isChecked());
    EXPECT_EQ(shown(), "PI-3");

    // With the right: the site (the only one, chosen without a window), then the period.
    Beall.Globalnezet = true;
    onNextModal([](QWidget* dlg) {
        auto* period = qobject_cast<Tfrm_Idoszak*>(dlg);
        ASSERT_NE(period, nullptr) << dlg->metaObject()->className();
        period->setPeriod({2024, 2, 1}, {2024, 2, 29});
        period->findChild<QPushButton*>("btnOk")->click();
    });
    dropDownCommand(w.lists().panel(ViewSzla), "Szűrés", "aSzur6");
    EXPECT_EQ(shown(), "PI-2");
    EXPECT_TRUE(w.action("aSzur6")->isChecked());
}

TEST_F(MainwinDocCommandsTest, ExportWindowOpensFromTheListsPopupMenu) {
    sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto) VALUES "
            "('EX-1', 'Export cikk', 1, 27, 5)");
    sqlExec("INSERT INTO ugyfel (ugyfel, ugyfel_nev) VALUES (11, 'Export Vevő Kft.')");
    Tfrm_Main& w = start();
    const struct {
        int view;
        const char* file;
    } cases[] = {{ViewCikk, "cikkszam.csv"}, {ViewVevo, "vevo.csv"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        clickTab(w.lists().tabs(), c.view);
        QTableView* g = w.lists().grid(c.view);
        ASSERT_GE(g->model()->rowCount(), 1);
        QString window, file;
        onNextModal([&window, &file](QWidget* dlg) {
            window = dlg->objectName();
            if (auto* e = dlg->findChild<QLineEdit*>("edFile"))
                file = e->text();
            static_cast<QDialog*>(dlg)->reject();
        });
        popupCommand(g, 0, "aExcelbe");
        EXPECT_EQ(window, "frm_Hatarolt");
        EXPECT_TRUE(file.endsWith(QString::fromLatin1(c.file))) << file.toStdString();
    }
}

TEST_F(MainwinDocCommandsTest, ReceivedListStaysEmptyWithoutItsRightAlsoAfterATitleClick) {
    testdb::adminExec("INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr) VALUES "
                      "('S', 'N', CURDATE(), 'RV-S'), ('B', 'N', CURDATE(), 'RV-B')");
    Tfrm_Main& w = start();
    Beall.Bejovotlathat = false;
    clickTab(w.lists().tabs(), ViewSzla);
    ASSERT_EQ(w.lists().grid(ViewSzla)->model()->rowCount(), 1);
    clickTab(w.lists().tabs(), ViewBejovo);
    ASSERT_EQ(w.lists().currentView(), ViewBejovo);
    QTableView* g = w.lists().grid(ViewBejovo);
    EXPECT_EQ(g->model()->rowCount(), 0);
    QHeaderView* titles = g->horizontalHeader();
    ASSERT_GT(titles->count(), 1);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(1) + 4, titles->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(g->model()->rowCount(), 0);
    EXPECT_FALSE(w.lists().dataset(ViewBejovo)->isOpen());
}

} // namespace
