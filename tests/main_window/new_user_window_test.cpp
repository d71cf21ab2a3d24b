// The main window as a new user meets it: a show-once notice that goes for
// good, the amounts a list shows as what was paid, keys that work where the
// user is, and the user guide behind the help menu.
#include "tests/support/MainWindowFixture.h"

#include "tests/support/RecordingLauncher.h"

#include "documents/Kozos.h"
#include "foundation/db/ListDataset.h"
#include "foundation/money/Decimal.h"
#include "main_window/ListController.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>

namespace {

using actionpdf::pdfToText;
using actionpdf::RecordingLauncher;

QString cell(QTableView* g, int row, const QString& field) {
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->model()->headerData(c, Qt::Horizontal, kFieldNameRole).toString() == field)
            return g->model()->index(row, c).data(Qt::DisplayRole).toString();
    return "<no column " + field + ">";
}

QString title(QTableView* g, const QString& field) {
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->model()->headerData(c, Qt::Horizontal, kFieldNameRole).toString() == field)
            return g->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return "<no column " + field + ">";
}

} // namespace

using NewUserWindow = MainwinDemoTest;

// The demo's welcome notice is shown once: its only button reads it for good,
// and the next start shows nothing.
TEST_F(NewUserWindow, ShowOnceNoticeIsGoneAfterItsButtonAndARestart) {
    const int id = sqlInt("SELECT MIN(uzenet) FROM uzenet WHERE csakegyszer = 'I'", 0);
    ASSERT_GT(id, 0);
    const QString text =
        sqlStr(QStringLiteral("SELECT szoveg FROM uzenet WHERE uzenet = ?"), {id}, "");
    Tfrm_Main& w = start();
    ASSERT_TRUE(w.findChild<QFrame*>("pUzenet")->isVisible());
    EXPECT_EQ(w.findChild<QLabel*>("LblUzenet")->text(), text);
    EXPECT_TRUE(w.findChild<QPushButton*>("BtnUzenet2")->isHidden());
    QTest::mouseClick(w.findChild<QPushButton*>("BtnUzenet1"), Qt::LeftButton);
    EXPECT_FALSE(w.findChild<QFrame*>("pUzenet")->isVisible());
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT olvasva FROM uzenet WHERE uzenet = ?"), {id}, ""), "I");
    win.reset();
    szolgaltatasokRegisztral();
    Tfrm_Main& again = start();
    EXPECT_FALSE(again.findChild<QFrame*>("pUzenet")->isVisible());
    EXPECT_NE(again.findChild<QLabel*>("LblUzenet")->text(), text);
}

// A cash invoice of 1 397 rounded to 1 395: "Fizetett" shows the 1 395 the
// customer paid, and nothing is left to pay.
TEST_F(NewUserWindow, PaidColumnShowsWhatWasPaidAfterCashRounding) {
    const int k = szlaLetrehoz("S", 1, false);
    // 1 100 net at 27 %: 297 VAT, 1 397 gross.
    szlaSorHozza(k, 1, "A4-80", QString(), "N", 1, 1100, 0, QString());
    sqlExec(QStringLiteral("UPDATE szla SET fiztip = 1, fiztip_nev = 'Készpénz', fizetve = 'I', "
                           "dat_fizetve = CURDATE() WHERE szla = ?"),
            {k});
    ASSERT_TRUE(spKonyveles(k));
    ASSERT_EQ(
        sqlStr(QStringLiteral(
                   "SELECT CONCAT(ROUND(brutto), '/', ROUND(kerek)) FROM szla WHERE szla = ?"),
               {k}, ""),
        "1397/-2");
    Tfrm_Main& w = start();
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    QTableView* g = w.lists().grid(ViewSzla);
    ASSERT_TRUE(w.lists().dataset(ViewSzla)->locateKey(k));
    const int row = w.lists().dataset(ViewSzla)->current();
    EXPECT_EQ(cell(g, row, "brutto"), "1 397.00");
    EXPECT_EQ(cell(g, row, "fizetett"), "1 395.00");
    EXPECT_EQ(title(g, "fizetett"), "Fizetett");
    bool paid = false;
    EXPECT_EQ(
        Decimal::fromVariant(w.lists().dataset(ViewSzla)->value(QStringLiteral("hatralek")), &paid),
        Decimal(0));
    EXPECT_TRUE(paid) << "the balance is a number";
    // Sorted by the column, the list still reads and holds the document.
    const int rows = g->model()->rowCount();
    w.lists().sortBy(ViewSzla, "fizetett");
    EXPECT_EQ(g->model()->rowCount(), rows);
    EXPECT_TRUE(w.lists().dataset(ViewSzla)->locateKey(k));
    // The customers' phone column says which number it shows.
    w.lists().selectView(ViewVevo);
    EXPECT_EQ(title(w.lists().grid(ViewVevo), "mobtel"), "Mobil");
}

// Enter on a row does what a double click does: both Enter keys open the
// row's editor.
TEST_F(NewUserWindow, EnterOnAListRowOpensItLikeADoubleClick) {
    Tfrm_Main& w = start();
    w.lists().selectView(ViewCikk);
    QTableView* g = w.lists().grid(ViewCikk);
    ASSERT_GT(g->model()->rowCount(), 3);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(int(key));
        clickRow(g, 2);
        const QString code = w.lists().dataset(ViewCikk)->value(2, "cikkszam").toString();
        QString shown;
        onNextModal([&shown](QWidget* dlg) {
            if (auto* e = dlg->findChild<QLineEdit*>("cikkszam"))
                shown = e->text();
            static_cast<QDialog*>(dlg)->reject();
        });
        g->setFocus();
        QTest::keyClick(g, key);
        EXPECT_EQ(shown, code);
        EXPECT_EQ(LastAction, "frm_Main.aSzerkeszt");
    }
}

// The main window's commands work while the search box has the focus (as
// it has after the start), and "Enter" in a shortcut is either Enter key.
TEST_F(NewUserWindow, ShortcutsWorkFromTheSearchBoxAndWithBothEnterKeys) {
    Tfrm_Main& w = start();
    Beall.Excelbe = true;
    Beall.Rendszergazda = true;
    w.lists().selectView(ViewCikk);
    QLineEdit* search = w.lists().searchBox(ViewCikk);
    QApplication::setActiveWindow(&w);
    search->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(search->hasFocus());
    struct Case {
        const char* what;
        QKeyCombination key;
        const char* window; // the class of the window the command opens
    };
    const Case cases[] = {
        {"Ctrl+E: Excelbe", Qt::ControlModifier | Qt::Key_E, "Tfrm_Hatarolt"},
        {"Alt+Return: Beállítások", Qt::AltModifier | Qt::Key_Return, "Tfrm_Beallit"},
        {"Alt+Enter (keypad): Beállítások", Qt::AltModifier | Qt::KeypadModifier | Qt::Key_Enter,
         "Tfrm_Beallit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString opened;
        onNextModal([&opened](QWidget* dlg) {
            opened = QString::fromLatin1(dlg->metaObject()->className());
            static_cast<QDialog*>(dlg)->reject();
        });
        // The main window is active again once the window before was closed,
        // as on a desktop (the offscreen platform does not give it back).
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        search->setFocus();
        QTest::keyClick(search, c.key.key(), c.key.keyboardModifiers());
        QTRY_COMPARE_WITH_TIMEOUT(opened, QString::fromLatin1(c.window), 5000);
    }
    // Ctrl+A stays the search box's own: it selects the text typed.
    search->setText("abc");
    QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(search->selectedText(), "abc");
}

// "Dokumentáció" of the help menu opens the Hungarian user guide shipped with
// the program, as a PDF covering the first hour's topics; "Súgó" opens it
// too while no web address is set, and the web and mail commands say which
// setting is missing and where it is set.
TEST_F(NewUserWindow, HelpMenuOpensTheUserGuide) {
    RecordingLauncher launcher;
    start();
    QAction* doc = menuAction("aFontos");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->text(), "Dokumentáció");
    doc->trigger();
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    QTRY_COMPARE(launcher.plans().size(), 1u);
    const QString pdf = launcher.plans()[0].url.toLocalFile();
    ASSERT_TRUE(QFileInfo(pdf).isFile()) << pdf.toStdString();
    const QString text = pdfToText(pdf);
    for (const char* topic :
         {"Pennar – felhasználói útmutató", "Első indítás",
          "Saját cégadatok és a NAV Online Számla", "Vevők és cikkek",
          "Egy számla a létrehozástól a PDF-ig", "Sztornózás", "Felhasználók és jogok",
          "Biztonsági mentés", "technikai felhasználó", "Tulajdonos adatai"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(topic))) << topic << "\n" << text.toStdString();

    launcher.clear();
    menuAction("aSugo")->trigger();
    QTRY_COMPARE(launcher.plans().size(), 1u);
    EXPECT_EQ(launcher.plans()[0].url.toLocalFile(), pdf);

    launcher.clear();
    menuAction("aHonlap")->trigger();
    EXPECT_TRUE(launcher.plans().empty());
    EXPECT_EQ(sink.lastText(), "Nincs beállítva a gyártó webcíme, ezért a weboldal nem nyitható "
                               "meg. A webcím a beállításfájl [Web] szakaszának „Host” sorában (" +
                                   IniPath + ") adható meg.");
    menuAction("aLevel")->trigger();
    EXPECT_TRUE(launcher.plans().empty());
    EXPECT_TRUE(sink.lastText().startsWith("Nincs beállítva a támogatás e-mail címe"));
    EXPECT_TRUE(sink.lastText().contains("„Support” sorában"));
}
