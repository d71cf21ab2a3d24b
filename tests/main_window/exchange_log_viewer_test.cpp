// The exchange log viewer opened from the main window's menu on the selected invoice: its rows,
// the XML view, stepping to the neighbouring invoices, refresh and close.
#include "foundation/db/ListDataset.h"
#include "interfaces/PirelEredmenyAblak.h"
#include "tests/support/DocumentStoreFixture.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestDb.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>

namespace {

// keyOf returns an invoice's key by its number, or 0 when no invoice has it. cell reads the text
// shown in a cell of the viewer's grid.
class ExchangeLogViewerTest : public MainwinTest {
protected:
    static int keyOf(const QString& number) {
        return sqlInt("SELECT szla FROM szla WHERE szlastr = ?", {number}, 0);
    }
    static QString cell(Tfrm_PirelEredmeny* w, int row, int column) {
        return w->grid()->model()->index(row, column).data().toString();
    }
};

} // namespace

TEST_F(ExchangeLogViewerTest, LogOfTheSelectedInvoiceAndItsNeighbours) {
    // Customer 11 is stored first so the three invoices below can refer to it.
    sqlExec("INSERT INTO ugyfel (ugyfel, ugyfel_nev) VALUES (11, 'Első Vevő Kft.')");
    testdb::adminExec(
        "INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr, ugyfel, ugyfel_nev) VALUES "
        "('S', 'N', CURDATE(), 'LOG-1', 11, 'Első Vevő Kft.'), "
        "('S', 'N', CURDATE(), 'LOG-2', 11, 'Első Vevő Kft.'), "
        "('S', 'N', CURDATE(), 'LOG-3', 11, 'Első Vevő Kft.')");
    const int k2 = keyOf("LOG-2");
    const int k3 = keyOf("LOG-3");
    // LOG-2 gets three log rows and LOG-3 gets one, while LOG-1 gets none, so stepping onto LOG-1
    // must show an empty log. LOG-3's single row has kind 2, which is expected to show as
    // "Feltöltés".
    sqlExec("INSERT INTO szla_pirel (szla, tipus, xmltext) VALUES "
            "(?, -1, '<InvoiceData><invoiceNumber>LOG-2</invoiceNumber></InvoiceData>'), "
            "(?, 1, '<TokenExchangeRequest><login>***</login></TokenExchangeRequest>'), "
            "(?, 3, '<QueryTransactionStatusResponse><funcCode>OK</funcCode><message>hiba"
            "</message></QueryTransactionStatusResponse>'), "
            "(?, 2, '<ManageInvoiceResponse><transactionId>T3</transactionId>"
            "</ManageInvoiceResponse>')",
            {k2, k2, k2, k3});
    Tfrm_Main& w = start();
    frm_Main = &w;
    // The invoices, newest first: LOG-3, LOG-2, LOG-1.
    QTest::mouseClick(w.lists().tabs(), Qt::LeftButton, {},
                      w.lists().tabs()->tabRect(ViewSzla).center());
    QTableView* g = w.lists().grid(ViewSzla);
    ASSERT_EQ(g->model()->rowCount(), 3);
    // With the list newest first, row 1 is LOG-2, which the key check confirms.
    clickRow(g, 1);
    ASSERT_EQ(w.lists().currentKey(ViewSzla).toInt(), k2);
    QAction* open = storewin::findMenuAction(win->menuBar(), "aPirelEredmeny");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled());

    // Values are recorded inside the modal handler and checked only after trigger() returns,
    // because an ASSERT inside the lambda merely returns from it. The defaults of -1 and 0 fail
    // their checks if a step is never reached.
    struct Seen {
        QString caption;
        int rows = -1;
        QStringList kinds;
        QString xmlOfFirst, xmlOfStatus;
        QString countText;
        // After each step: the invoice selected in the main list, and the
        // log the window shows (its rows' kinds, the chosen row's text).
        int listAfterNext = 0, rowsAfterNext = -1;
        QString xmlAfterNext;
        int listAfterLastNext = 0, rowsAfterLastNext = -1;
        int listAfterPrev = 0;
        QStringList kindsAfterPrev;
        QString xmlAfterPrev;
        int rowsAfterRefresh = -1;
        bool stepVisible = false;
    } seen;
    // Set only after the last step of the handler. If an assertion in there returned early, it
    // stays false, and the message then shows the last action run and the texts shown.
    bool closed = false;
    onNextModal([&](QWidget* dlg) {
        auto* v = qobject_cast<Tfrm_PirelEredmeny*>(dlg);
        ASSERT_NE(v, nullptr) << dlg->metaObject()->className() << " "
                              << dlg->windowTitle().toStdString();
        // The window is activated and waited on so the clicks and tool buttons below act on it.
        v->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(v));
        seen.caption = v->windowTitle();
        seen.rows = v->grid()->model()->rowCount();
        for (int r = 0; r < seen.rows; ++r)
            seen.kinds << cell(v, r, 0);
        seen.xmlOfFirst = v->text()->toPlainText();
        seen.stepVisible = v->action("aKovetkezo")->isVisible();
        // Row 2 holds the status query's answer. Its text must come back reformatted one element
        // per line, unlike the invoice image.
        clickRow(v->grid(), 2);
        seen.xmlOfStatus = v->text()->toPlainText();
        seen.countText = v->findChild<QLabel*>()->text();
        // "Következő": the next invoice of the list (LOG-1), which has no log.
        QTableView* grid = v->findChild<QTableView*>("Grid");
        auto* xml = v->findChild<QPlainTextEdit*>("XmlText");
        ASSERT_TRUE(grid != nullptr && xml != nullptr);
        // Stepping moves the main list's selection, so the list's current key is read after each
        // step, together with the log now shown.
        ASSERT_TRUE(storewin::clickToolButton(v, "aKovetkezo"));
        seen.listAfterNext = w.lists().currentKey(ViewSzla).toInt();
        seen.rowsAfterNext = grid->model()->rowCount();
        seen.xmlAfterNext = xml->toPlainText();
        // At the list's end the document stays.
        ASSERT_TRUE(storewin::clickToolButton(v, "aKovetkezo"));
        seen.listAfterLastNext = w.lists().currentKey(ViewSzla).toInt();
        seen.rowsAfterLastNext = grid->model()->rowCount();
        // Three steps back from LOG-1: to LOG-2, to LOG-3, and a third at the list's start, where
        // LOG-3 must stay.
        ASSERT_TRUE(storewin::clickToolButton(v, "aElozo"));
        ASSERT_TRUE(storewin::clickToolButton(v, "aElozo"));
        ASSERT_TRUE(storewin::clickToolButton(v, "aElozo"));
        seen.listAfterPrev = w.lists().currentKey(ViewSzla).toInt();
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            seen.kindsAfterPrev << cell(v, r, 0);
        seen.xmlAfterPrev = xml->toPlainText();
        // A row logged meanwhile shows after F5.
        sqlExec("INSERT INTO szla_pirel (szla, tipus, xmltext) VALUES (?, 3, '<a/>')", {k3});
        ASSERT_TRUE(storewin::clickToolButton(v, "aFrissit"));
        seen.rowsAfterRefresh = grid->model()->rowCount();
        ASSERT_TRUE(storewin::clickToolButton(v, "aBezar"));
        closed = true;
    });
    // trigger() returns only after the handler has closed the window with aBezar.
    open->trigger();
    ASSERT_TRUE(closed) << LastAction.toStdString() << " "
                        << sink.texts().join(" | ").toStdString();
    EXPECT_EQ(seen.caption, "NAV Online feltöltés eredmény");
    EXPECT_EQ(seen.rows, 3);
    EXPECT_EQ(seen.kinds, (QStringList{"Számlakép XML", "Token lekérés", "Eredmény lekérdezés"}));
    EXPECT_TRUE(seen.stepVisible);
    // The invoice image is shown as it was logged; answers one element a line.
    EXPECT_EQ(seen.xmlOfFirst, "<InvoiceData><invoiceNumber>LOG-2</invoiceNumber></InvoiceData>");
    // Either line ending is accepted, so the check holds on any platform.
    EXPECT_TRUE(seen.xmlOfStatus.contains("<funcCode>OK</funcCode>\n") ||
                seen.xmlOfStatus.contains("<funcCode>OK</funcCode>\r\n"))
        << seen.xmlOfStatus.toStdString();
    EXPECT_FALSE(seen.xmlOfStatus.contains("</funcCode><message>"));
    EXPECT_FALSE(seen.countText.isEmpty());
    // LOG-1, which has no log, shows an empty one.
    EXPECT_EQ(seen.listAfterNext, keyOf("LOG-1"));
    EXPECT_EQ(seen.rowsAfterNext, 0);
    EXPECT_TRUE(seen.xmlAfterNext.isEmpty());
    EXPECT_EQ(seen.listAfterLastNext, keyOf("LOG-1"));
    EXPECT_EQ(seen.rowsAfterLastNext, 0);
    // LOG-3 shows its own single row, the upload answer.
    EXPECT_EQ(seen.listAfterPrev, k3);
    EXPECT_EQ(seen.kindsAfterPrev, QStringList{"Feltöltés"});
    EXPECT_TRUE(seen.xmlAfterPrev.contains("<transactionId>T3</transactionId>"))
        << seen.xmlAfterPrev.toStdString();
    // LOG-3's original upload row plus the one inserted before F5.
    EXPECT_EQ(seen.rowsAfterRefresh, 2);
    // LastAction holds the window's class and the command last run, e.g.
    // "Tfrm_PirelEredmeny.aBezar".
    EXPECT_EQ(LastAction, "Tfrm_PirelEredmeny.aBezar");
}

// Opened without the document list the stepping commands are hidden.
TEST_F(ExchangeLogViewerTest, WithoutTheDocumentListNoStepping) {
    testdb::adminExec("INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr) VALUES "
                      "('S', 'N', CURDATE(), 'LOG-9')");
    // Built directly from an invoice key, with no document list behind it, so there is nothing to
    // step through.
    Tfrm_PirelEredmeny v(keyOf("LOG-9"));
    EXPECT_FALSE(v.action("aElozo")->isVisible());
    // Here the next command is checked for being disabled, while the previous one is checked for
    // being hidden.
    EXPECT_FALSE(v.action("aKovetkezo")->isEnabled());
    EXPECT_EQ(v.grid()->model()->rowCount(), 0);
    EXPECT_TRUE(v.text()->toPlainText().isEmpty());
}
