// The document number is never cut short ("SA-…") in the invoice, quote and
// combine lists at the window's default size on a 1366×768 screen.
#include "tests/support/ProgramAccountWindow.h"
#include "tests/support/TestDb.h"

#include "documents/OsszevontSzamla.h"
#include "foundation/db/ListDataset.h"
#include "main_window/ListController.h"

#include <QFontMetrics>

namespace {

class DocumentNumberColumn : public ProgramAccountWindow {
protected:
    void SetUp() override {
        ProgramAccountWindow::SetUp();
        if (HasFailure())
            return;
        // Drafts of the first customer with numbers as long as a yearly
        // prefixed series makes them, in each kind the lists show.
        for (const char* kind : {"S", "A", "P"})
            testdb::adminExec(
                QStringLiteral("INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr, "
                               "ugyfel, ugyfel_nev, telephely) VALUES (?, 'N', CURDATE(), "
                               "CONCAT(?, 'A-2026/000123'), 1, 'Vevő', 1)"),
                {QString::fromLatin1(kind), QString::fromLatin1(kind)});
    }
    // True when no row's number in the grid's column is wider than the column.
    static void expectWhole(QTableView* g, int column) {
        ASSERT_GT(g->model()->rowCount(), 0);
        const QFontMetrics fm(g->font());
        int widest = 0;
        for (int r = 0; r < qMin(30, g->model()->rowCount()); ++r)
            widest =
                qMax(widest, fm.horizontalAdvance(g->model()->index(r, column).data().toString()));
        EXPECT_GT(widest, fm.horizontalAdvance("SA-2026/0001"));
        // The cell's margins on both sides.
        EXPECT_GE(g->columnWidth(column), widest + 6) << widest;
    }
    static int columnOf(QTableView* g, const QString& field) {
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (g->model()->headerData(c, Qt::Horizontal, kFieldNameRole).toString() == field)
                return c;
        return -1;
    }
};

} // namespace

TEST_F(DocumentNumberColumn, TheNumberIsWholeInTheInvoiceQuoteAndCombineLists) {
    params.user = account_.user;
    params.password = account_.password;
    // The window as the program opens it the first time: its own size.
    Tfrm_Main& w = startUnshown();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_LE(w.frameGeometry().width(), 1366);
    for (const int view : {int(ViewSzla), int(ViewArajanlat)}) {
        SCOPED_TRACE(view);
        w.lists().setDocFilter(view, DocFilter::Osszes);
        w.lists().selectView(view);
        QTableView* g = w.lists().grid(view);
        QTRY_VERIFY_WITH_TIMEOUT(g->model()->rowCount() > 0, 5000);
        QApplication::processEvents();
        const int column = columnOf(g, "szlastr");
        ASSERT_GE(column, 0);
        expectWhole(g, column);
    }
    Tfrm_OsszevontSzamla combine(ViewProforma, 1, "Vevő", &w);
    combine.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combine));
    QTableView* g = combine.findChild<QTableView*>("grid");
    ASSERT_NE(g, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(g->model()->rowCount() > 0, 5000);
    QApplication::processEvents();
    expectWhole(g, 0);
}
