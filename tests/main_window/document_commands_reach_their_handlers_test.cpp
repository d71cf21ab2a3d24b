// Each document command of the main window runs its own handler: a new-document command makes
// a document of its own kind for the customer list's row and shows the list of that kind, a new
// row in a document list runs the new-document command of the list's kind, and the commands that
// ask before they act ask their own question (answered No, nothing changes).
#include "documents/Mozgas.h"
#include "main_window/ActionIds.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestDb.h"

#include <QTabBar>

namespace {

using DocumentCommandsTest = MainwinTest;

TEST_F(DocumentCommandsTest, NewDocumentCommandsMakeTheirOwnKindForTheCustomerRow) {
    sqlExec("INSERT INTO ugyfel (ugyfel, ugyfel_nev) VALUES (31, 'Parancs Vevő Kft.')");
    // The voucher list is shown with vouchers on.
    sqlExec("UPDATE beallit SET vanszb = 'I'");
    Tfrm_Main& w = start();
    // No VAT-content question before the editor.
    Beall.Vanfa = false;
    const struct {
        const char* id;
        const char* letter;
        int shownAfter;
    } cases[] = {{Act::aSzallito, "S", ViewSzla},
                 {Act::aProforma, "P", ViewProforma},
                 {Act::aArajanlatUj, "A", ViewArajanlat},
                 {Act::aSzallitoUj, "N", ViewSzallev},
                 {Act::aSzBUj, "D", ViewSzB},
                 {Act::aUjEloleg, "E", ViewSzla}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        w.lists().selectView(ViewVevo);
        ASSERT_TRUE(w.lists().dataset(ViewVevo)->locateKey(31));
        const int before = sqlInt("SELECT COALESCE(MAX(szla), 0) FROM szla", -1);
        QString editorKind;
        onNextModal([&editorKind](QWidget* dlg) {
            if (auto* editor = qobject_cast<Tfrm_Mozgas*>(dlg))
                editorKind = editor->szlatip();
            static_cast<QDialog*>(dlg)->reject();
        });
        w.action(QString::fromLatin1(c.id))->trigger();
        EXPECT_EQ(LastAction, QStringLiteral("frm_Main.") + QString::fromLatin1(c.id));
        EXPECT_EQ(editorKind, QString::fromLatin1(c.letter));
        EXPECT_EQ(sqlStr(QString("SELECT CONCAT(szlatip, ':', ugyfel) FROM szla WHERE szla > %1")
                             .arg(before),
                         ""),
                  QString::fromLatin1(c.letter) + ":31");
        EXPECT_EQ(w.lists().currentView(), c.shownAfter);
    }
}

TEST_F(DocumentCommandsTest, NewRowInADocumentListRunsTheNewCommandOfItsKind) {
    sqlExec("UPDATE beallit SET vanszb = 'I'");
    Tfrm_Main& w = start();
    const struct {
        int view;
        const char* runs;
    } cases[] = {{ViewBejovo, Act::aBejovo},
                 {ViewProforma, Act::aProforma},
                 {ViewArajanlat, Act::aArajanlatUj},
                 {ViewSzallev, Act::aSzallitoUj},
                 {ViewSzB, Act::aSzBUj}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runs);
        w.lists().selectView(c.view);
        ASSERT_EQ(w.lists().currentView(), c.view);
        // The first window the command opens (the supplier's number or the
        // customer picker) is cancelled: nothing is made.
        bool asked = false;
        onNextModal([&asked](QWidget* dlg) {
            asked = true;
            static_cast<QDialog*>(dlg)->reject();
        });
        w.action(QString::fromLatin1(Act::aUj))->trigger();
        EXPECT_TRUE(asked);
        EXPECT_EQ(LastAction, QStringLiteral("frm_Main.") + QString::fromLatin1(c.runs));
        EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM szla", -1), 0);
    }
}

TEST_F(DocumentCommandsTest, CommandsThatAskFirstAskTheirOwnQuestion) {
    sqlExec("INSERT INTO ugyfel (ugyfel, ugyfel_nev) VALUES (32, 'Kérdezett Vevő Bt.')");
    testdb::adminExec("INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr, ugyfel, "
                      "ugyfel_nev) VALUES ('S', 'N', CURDATE(), 'KP-1', 32, 'Kérdezett Vevő Bt.')");
    Tfrm_Main& w = start();
    const struct {
        const char* id;
        int view;
        const char* question;
    } cases[] = {
        {Act::aKonyvelOsszes, ViewSzla, "Valóban könyveled az összes számlát?"},
        {Act::aNyomtatOsszes, ViewSzla,
         "Valóban nyomtatod az összes könyvelt, és még nem nyomtatott számlát?"},
        {Act::aTorol, ViewSzla, "Valóban sztornózod a(z) KP-1 számú bizonylatot?"},
        {Act::aJovair, ViewVevo, "Nincs eredeti számla kiválasztva."},
    };
    const QString state = "SELECT CONCAT(konyvelve, storno, nyomtatva, COUNT(*) OVER ()) FROM szla";
    const QString untouched = sqlStr(state, "");
    ASSERT_EQ(untouched, "NN01");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
        w.lists().selectView(c.view);
        ASSERT_EQ(w.lists().currentView(), c.view);
        ASSERT_GT(w.lists().dataset(c.view)->rowCount(), 0);
        sink.shown.clear();
        sink.answers = {IdNo};
        w.action(QString::fromLatin1(c.id))->trigger();
        ASSERT_EQ(sink.shown.size(), 1);
        EXPECT_EQ(sink.lastText(), QString::fromUtf8(c.question));
        EXPECT_EQ(sqlStr(state, ""), untouched);
    }
}

} // namespace
