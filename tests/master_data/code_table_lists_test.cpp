// The shared list and edit mechanics, exercised through real tables.
#include "foundation/app/MainShared.h"
#include "foundation/db/ListDataset.h"
#include "master_data/TorzsFuvaros.h"
#include "master_data/TorzsMe.h"
#include "master_data/TorzsOrszag.h"
#include "master_data/TorzsVtsz.h"
#include "master_data/Torzsadat.h"
#include "tests/support/CodeTableFixture.h"
#include "tests/support/SessionCounters.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using CodeTableList = CodeTableTest;

// The handler given to onModal works on the list window that the following orszagValaszt call
// opens. The start key is passed in lower case as "de" and the list still opens on "DE", so the
// start key is matched regardless of case.
TEST_F(CodeTableList, PickReturnsKeyCancelReturnsEmpty) {
    onModal<Tfrm_TorzsOrszag>([](Tfrm_TorzsOrszag* f) {
        EXPECT_TRUE(f->aElfogad->isVisible());
        EXPECT_EQ(f->panel()->currentKey().toString(), "DE");
        f->aElfogadExecute();
    });
    EXPECT_EQ(orszagValaszt(QStringLiteral("de"), true), "DE");

    // Closing with aBezar counts as a cancel, so the pick returns an empty string even though "DE"
    // was the current row.
    onModal<Tfrm_TorzsOrszag>([](Tfrm_TorzsOrszag* f) { f->aBezarExecute(); });
    EXPECT_EQ(orszagValaszt(QStringLiteral("DE"), true), "");

    // Integer keys: the chosen id, -1 on cancel; an unknown key opens on the first row.
    sqlExec(QStringLiteral("INSERT INTO cmr_fuvaros (cmr_fuvaros_nev, cim, orszag) VALUES "
                           "('Alfa Trans', 'Győr', 'HU'), ('Béta Kft', 'Wien', 'AT');"));
    // countRows reads the single integer selected, which here is the new carrier's generated id,
    // not a count.
    const int beta = countRows(QStringLiteral("SELECT cmr_fuvaros FROM cmr_fuvaros WHERE "
                                              "cmr_fuvaros_nev = 'Béta Kft';"));
    // The name starts as a marker. Accept must overwrite it, and cancel must leave it as it was.
    QString name = QStringLiteral("változatlan");
    // 12345 matches no carrier, so the list opens on its first row, "Alfa Trans". The handler then
    // moves to row 1, "Béta Kft", before accepting.
    onModal<Tfrm_TorzsFuvaros>([](Tfrm_TorzsFuvaros* f) {
        EXPECT_EQ(f->panel()->currentValue("cmr_fuvaros_nev").toString(), "Alfa Trans");
        f->panel()->setCurrentRow(1);
        f->aElfogadExecute();
    });
    EXPECT_EQ(fuvarosValaszt(12345, true, name), beta);
    EXPECT_EQ(name, "Béta Kft");
    // After a reject the pick returns -1, and the name keeps the value the previous accept wrote.
    onModal<Tfrm_TorzsFuvaros>([](Tfrm_TorzsFuvaros* f) { f->reject(); });
    EXPECT_EQ(fuvarosValaszt(beta, true, name), -1);
    EXPECT_EQ(name, "Béta Kft");
}

// With false the list opens for browsing. Accept is hidden, and calling it directly still does not
// accept the dialog.
TEST_F(CodeTableList, BrowseModeHidesAcceptAndEnterDoesNothing) {
    Tfrm_TorzsOrszag f(false);
    f.open();
    EXPECT_FALSE(f.aElfogad->isVisible());
    f.aElfogadExecute();
    EXPECT_NE(f.result(), QDialog::Accepted);
}

// The total from the model must equal the table's row count. An empty search therefore lists every
// country.
TEST_F(CodeTableList, WordSearchFiltersAndLocates) {
    Tfrm_TorzsOrszag f(true);
    f.open();
    const int all = f.panel()->model()->totalCount();
    EXPECT_EQ(all, countRows(QStringLiteral("SELECT COUNT(*) FROM orszag;")));
    // Every word must occur in the code or the name, in any case.
    f.findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("ORSZÁG"));
    const int withWord =
        countRows(QStringLiteral("SELECT COUNT(*) FROM orszag WHERE orszag_nev LIKE '%ország%';"));
    EXPECT_EQ(f.panel()->rowCount(), withWord);
    // A comma and repeated spaces both separate words. "ország" and "német" together leave only
    // DE.
    f.findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("ország,  német"));
    EXPECT_EQ(f.panel()->rowCount(), 1);
    EXPECT_EQ(f.panel()->currentKey().toString(), "DE");
    // The status reads total, then the 1-based current row. One row found on row 1 gives "1: 1".
    EXPECT_EQ(f.statusText(), "1: 1");
    // A quote in the search text is a character to find, not SQL.
    f.findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("d'Or"));
    EXPECT_EQ(f.panel()->rowCount(), 0);
    // Clearing the box restores the full list, with the same total as before any search.
    f.findChild<QLineEdit*>("Edit1")->setText(QString());
    EXPECT_EQ(f.panel()->rowCount(), all);
}

// Unsorted, the list opens ordered by code, so "AE" is current. Clicking title 1 switches the sort
// to orszag_nev and marks that column. Row 0 then holds "Albánia".
TEST_F(CodeTableList, TitleClickSortsAndMarksColumn) {
    Tfrm_TorzsOrszag f(true);
    f.open();
    EXPECT_EQ(f.panel()->currentKey().toString(), "AE");
    f.panel()->grid()->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(f.panel()->sortColumn(), "orszag_nev");
    EXPECT_EQ(f.panel()->model()->markedColumn(), 1);
    f.panel()->setCurrentRow(0);
    EXPECT_EQ(f.panel()->currentValue("orszag_nev").toString(), "Albánia");
    // The locate style follows the sort column.
    f.findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("magy"));
    EXPECT_EQ(f.panel()->currentKey().toString(), "HU");

    // Lists that do not sort keep their order on a title click.
    Tfrm_Torzsadat g(true, QStringLiteral("munkaszam_statusz"), QStringLiteral("Státusz"), -1,
                     QString(), false, false);
    g.open();
    const QString first = g.panel()->currentValue("munkaszam_statusz_nev").toString();
    g.panel()->grid()->horizontalHeader()->sectionClicked(0);
    g.panel()->setCurrentRow(0);
    EXPECT_EQ(g.panel()->currentValue("munkaszam_statusz_nev").toString(), first);
    EXPECT_EQ(first, "Felfüggesztve");
}

// Each key the grid takes replaces the search box with its lower-case form: "É" gives "é", and the
// next "K" gives "k", not "ék". Letters, digits and accented letters are taken. "+" and space are
// refused and leave "ű" in place.
TEST_F(CodeTableList, TypingInGridGoesToSearchBox) {
    Tfrm_TorzsOrszag f(true);
    f.open();
    auto* box = f.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    ASSERT_NE(box, nullptr);
    struct {
        const char* typed;
        bool taken;
        const char* box;
    } cases[] = {{"É", true, "é"}, {"K", true, "k"},  {"7", true, "7"},
                 {"ű", true, "ű"}, {"+", false, "ű"}, {" ", false, "ű"}};
    for (const auto& c : cases) {
        EXPECT_EQ(f.gridKeyPress(QString::fromUtf8(c.typed)), c.taken) << c.typed;
        EXPECT_EQ(box->text(), QString::fromUtf8(c.box)) << c.typed;
    }
}

// Beall.Iras false removes the write right. New, Edit and Delete must each show exactly one "no
// right" error. Because defaultAnswer is IdYes, a single message proves the refusal comes before
// any confirmation. The row count shows nothing changed.
TEST_F(CodeTableList, RightsAreTestedFirst) {
    Beall.Iras = false;
    Tfrm_TorzsOrszag f(false);
    f.open();
    const int before = countRows(QStringLiteral("SELECT COUNT(*) FROM orszag;"));
    f.panel()->locateKey(QStringLiteral("DE"));
    sink.defaultAnswer = IdYes;
    for (auto run : {&Tfrm_TorzsLista::aUjExecute, &Tfrm_TorzsLista::aSzerkesztExecute,
                     &Tfrm_TorzsLista::aTorolExecute}) {
        sink.shown.clear();
        (f.*run)();
        ASSERT_EQ(sink.shown.size(), 1);
        EXPECT_EQ(sink.lastText(), "Nincs jogosultság a művelethez.");
        EXPECT_EQ(sink.lastCaption(), "Hiba");
    }
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM orszag;")), before);

    // Lists that show their change commands only to writers hide them.
    Beall.Rendszergazda = false;
    Tfrm_TorzsMe me(false);
    EXPECT_FALSE(me.aUj->isVisible());
    EXPECT_FALSE(me.aTorol->isVisible());
}

// With every row deleted, the status is "0: 0". Edit and Delete report "Nincs sor kiválasztva.",
// while Accept uses the different text "Nincs kiválasztott sor." and does not close the dialog.
TEST_F(CodeTableList, NoRowMessagesOnEmptyList) {
    sqlExec(QStringLiteral("DELETE FROM munkaszam_statusz;"));
    Tfrm_Torzsadat f(true, QStringLiteral("munkaszam_statusz"), QStringLiteral("Státusz"), -1,
                     QString(), false, false);
    f.open();
    EXPECT_EQ(f.statusText(), "0: 0");
    f.aSzerkesztExecute();
    EXPECT_EQ(sink.lastText(), "Nincs sor kiválasztva.");
    f.aTorolExecute();
    EXPECT_EQ(sink.lastText(), "Nincs sor kiválasztva.");
    f.aElfogadExecute();
    EXPECT_EQ(sink.lastText(), "Nincs kiválasztott sor.");
    EXPECT_NE(f.result(), QDialog::Accepted);
}

// The first answer, IdNo, keeps the "fm" unit. The second, IdYes, removes it from the table
// itself, and the list can no longer locate it.
TEST_F(CodeTableList, HardDeleteAsksAndRemovesRow) {
    Tfrm_TorzsMe f(false);
    f.open();
    ASSERT_TRUE(f.panel()->locateKey(QStringLiteral("fm")));
    sink.answers = {IdNo};
    f.aTorolExecute();
    EXPECT_EQ(sink.lastText(), "Valóban töröljem a sort?");
    EXPECT_EQ(sink.lastCaption(), "Megerősítés");
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM mert WHERE mert = 'fm';")), 1);
    sink.answers = {IdYes};
    f.aTorolExecute();
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM mert WHERE mert = 'fm';")), 0);
    EXPECT_FALSE(f.panel()->locateKey(QStringLiteral("fm")));
}

// Here the generic list is built with its sixth argument true. The row inserted before open is
// marked torolve = 'I' instead of being removed, and it drops out of the list, leaving 0 rows.
TEST_F(CodeTableList, SoftDeleteOfGenericTableMarksRow) {
    Tfrm_Torzsadat f(true, QStringLiteral("csoport"), QStringLiteral("Csoport"), -1, QString(),
                     true, false);
    sqlExec(QStringLiteral("INSERT INTO csoport (csoport_nev) VALUES ('Viszonteladó');"));
    f.open();
    ASSERT_EQ(f.panel()->rowCount(), 1);
    sink.answers = {IdYes};
    f.aTorolExecute();
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM csoport WHERE torolve = 'I';")), 1);
    EXPECT_EQ(f.panel()->rowCount(), 0);
}

// The New dialog carries the carrier title. After OK, the list moves to the new row, whose
// generated key is positive.
TEST_F(CodeTableList, NewThroughDialogIsLocatedCancelLeavesNothing) {
    Tfrm_TorzsFuvaros f(true);
    f.open();
    onModal<Tfrm_TorzsSzerkeszt>([](Tfrm_TorzsSzerkeszt* d) {
        EXPECT_EQ(d->windowTitle(), "Fuvarozó adatai");
        d->setValue("cmr_fuvaros_nev", QStringLiteral("Gamma Logisztika"));
        d->setValue("orszag", QStringLiteral("SK"));
        d->okClick();
    });
    f.aUjExecute();
    EXPECT_EQ(f.panel()->currentValue("cmr_fuvaros_nev").toString(), "Gamma Logisztika");
    EXPECT_GT(f.panel()->currentKey().toInt(), 0);

    // Cancelling the New dialog must not insert anything, even though a name was typed.
    const int before = countRows(QStringLiteral("SELECT COUNT(*) FROM cmr_fuvaros;"));
    onModal<Tfrm_TorzsSzerkeszt>([](Tfrm_TorzsSzerkeszt* d) {
        d->setValue("cmr_fuvaros_nev", QStringLiteral("Elvetett"));
        d->reject();
    });
    f.aUjExecute();
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM cmr_fuvaros;")), before);

    // The row with key 0 is never listed, not even by a search.
    f.findChild<QLineEdit*>("Edit1")->setText(QString());
    EXPECT_FALSE(f.panel()->locateKey(0));
}

// A new country starts with unios set to "I". Saving it under the existing code DE is refused with
// the "Hiányos, vagy hibás" heading, and Németország stays unchanged.
TEST_F(CodeTableList, DuplicateCodeKeepsDialogOpenAndChangesNothing) {
    Tfrm_TorzsSzerkeszt d(orszagSzerkesztDef());
    ASSERT_TRUE(d.load(QVariant()));
    EXPECT_EQ(d.text("unios"), "I");
    d.setValue("orszag", QStringLiteral("DE"));
    d.setValue("orszag_nev", QStringLiteral("Másik"));
    d.okClick();
    EXPECT_TRUE(sink.lastText().startsWith("Hiányos, vagy hibás adatmegadás\r\n"));
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT orszag_nev FROM orszag WHERE orszag = 'DE';"), {}),
              "Németország");
    // The input stays for correcting it.
    EXPECT_EQ(d.text("orszag_nev"), "Másik");
    // With the kept name and a free code, XK, the same dialog now saves and accepts.
    d.setValue("orszag", QStringLiteral("XK"));
    d.okClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT orszag_nev FROM orszag WHERE orszag = 'XK';"), {}),
              "Másik");
}

// OK on a unit with no code shows the mandatory-code message. No row with an empty key is written.
TEST_F(CodeTableList, EmptyCodeIsRefused) {
    Tfrm_TorzsSzerkeszt d(meSzerkesztDef());
    ASSERT_TRUE(d.load(QVariant()));
    d.okClick();
    EXPECT_EQ(sink.lastText(), "Hiányos, vagy hibás adatmegadás\r\nA kód megadása kötelező.");
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM mert WHERE mert = '';")), 0);
}

// Before any cell click, Copy takes the sort column, the code, and gives "AT". After
// cellClicked(1), it takes column 1, the name.
TEST_F(CodeTableList, CopyTakesClickedColumnOrSortColumn) {
    Tfrm_TorzsOrszag f(true);
    f.open();
    f.panel()->locateKey(QStringLiteral("AT"));
    f.panel()->grid()->setFocus();
    f.aMasolExecute();
    EXPECT_EQ(QApplication::clipboard()->text(), "AT");
    f.cellClicked(1);
    f.aMasolExecute();
    EXPECT_EQ(QApplication::clipboard()->text(), "Ausztria");
}

// The codes are 10000000 up to 10001199, each with the name "Tétel" followed by its code. The wait
// allows up to 20000 ms for the exact total to be counted.
TEST_F(CodeTableList, LargeTableLoadsPagesAndStillLocates) {
    QStringList values;
    for (int i = 0; i < 1200; ++i)
        values << QStringLiteral("('%1', 'Tétel %1')").arg(10000000 + i);
    sqlExec(QStringLiteral("INSERT INTO vtsz (vtsz, vtsz_nev) VALUES ") +
            values.join(QLatin1Char(',')) + QLatin1Char(';'));
    Tfrm_TorzsVtsz f(true);
    f.open();
    ASSERT_TRUE(QTest::qWaitFor([&f] { return f.panel()->model()->countExact(); }, 20000));
    EXPECT_EQ(f.panel()->model()->totalCount(), 1200);
    // The first page is held, the next one is read when asked.
    const int pageSize = TListPaging{}.pageSize;
    // Row pageSize - 1 is the last row of the first page. Reading it needs no statement, while row
    // pageSize costs exactly one page read.
    EXPECT_EQ(statementsForRow(f.panel()->model(), pageSize - 1), 0);
    EXPECT_EQ(pageReadsOf(f.panel()->model(),
                          [&f, pageSize] { f.panel()->model()->value(pageSize, "vtsz"); }),
              1);
    // The 10-character code matches its first 8 characters, 10001150. That is 10000000 + 1150, at
    // row index 1150, so the status shows "1200: 1151".
    f.locateCode(QStringLiteral("1000115099"));
    EXPECT_EQ(f.panel()->currentKey().toString(), "10001150");
    EXPECT_EQ(f.panel()->rowCount(), 1200);
    // The page around the code was read, the list's top let go.
    EXPECT_EQ(statementsForRow(f.panel()->model(), 1150), 0);
    EXPECT_EQ(pageReadsOf(f.panel()->model(), [&f] { f.panel()->model()->value(0, "vtsz"); }), 1);
    EXPECT_EQ(f.statusText(), "1200: 1151");
}

// Each form is rendered under its form name, and the image must have content. The edit form is
// loaded with the existing DE row.
TEST_F(CodeTableList, ListAndEditFormsRender) {
    Tfrm_TorzsOrszag f(true);
    f.open();
    EXPECT_TRUE(hasContent(renderForm(&f, QStringLiteral("frm_TorzsOrszag"))));
    Tfrm_TorzsSzerkeszt d(orszagSzerkesztDef());
    ASSERT_TRUE(d.load(QStringLiteral("DE")));
    EXPECT_TRUE(hasContent(renderForm(&d, QStringLiteral("frm_TorzsOrszag_Szerkeszt"))));
    Tfrm_TorzsVtsz v(false);
    v.open();
    EXPECT_TRUE(hasContent(renderForm(&v, QStringLiteral("frm_TorzsVtsz"))));
}

// The unit list records "frm_TorzsMe.aKeres" when its search command runs. The generic list's
// search leaves LastAction as it was.
TEST_F(CodeTableList, CommandsRecordLastActionWhereTheListDoes) {
    Tfrm_TorzsMe f(true);
    f.open();
    LastAction = QStringLiteral("előző");
    f.aKeres->trigger();
    EXPECT_EQ(LastAction, "frm_TorzsMe.aKeres");
    Tfrm_Torzsadat g(true, QStringLiteral("csoport"), QStringLiteral("Csoport"), -1, QString(),
                     false, false);
    g.open();
    g.aKeres->trigger();
    EXPECT_EQ(LastAction, "frm_TorzsMe.aKeres");
}

TEST_F(CodeTableList, KeysOfGridAndSearchBox) {
    Tfrm_TorzsOrszag f(true);
    f.open();
    // The form is shown and events are processed so that focus changes really happen.
    f.show();
    QApplication::processEvents();
    QTableView* grid = f.panel()->grid();
    auto* box = f.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    ASSERT_NE(box, nullptr);
    grid->setFocus();
    // M typed in the grid goes to the box, focus moves there, and the list jumps to MD, the first
    // code starting with M.
    QTest::keyClick(grid, Qt::Key_M);
    EXPECT_EQ(box->text(), "m");
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(f.panel()->currentKey().toString(), "MD");
    // Arrows in the search box only move the focus to the grid.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(f.panel()->currentKey().toString(), "MD");
    // Enter in the grid accepts in pick mode.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
}
