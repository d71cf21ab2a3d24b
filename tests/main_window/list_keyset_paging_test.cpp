// The invoice list keeps only a few keyset pages around the view: walking a long list down and
// back shows every row in the server's order while the pages far from the view are read again
// when the user comes back, and Ctrl+End, Ctrl+Home and the scroll bar's thumb at the bottom read
// one page from the end.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/NumberedInvoices.h"
#include "tests/support/SessionCounters.h"
#include "tests/support/TestDb.h"

#include "foundation/db/ListDataset.h"
#include "main_window/ListSql.h"

#include <QLabel>
#include <QScrollBar>
#include <QSqlQuery>

namespace {

constexpr int kRows = 3000;

int column(QTableView* g, const QString& field) {
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->model()->headerData(c, Qt::Horizontal, kFieldNameRole).toString() == field)
            return c;
    return -1;
}

// Every row the viewport shows now, by its place in the list.
void collectShown(QTableView* g, int col, QMap<int, QString>& seen) {
    g->viewport()->repaint();
    const int top = g->rowAt(0);
    int bottom = g->rowAt(g->viewport()->height() - 1);
    if (bottom < 0)
        bottom = g->model()->rowCount() - 1;
    for (int r = top; r >= 0 && r <= bottom; ++r)
        seen[r] = g->model()->index(r, col).data().toString();
}

using ListmodelTest = MainwinTest;

} // namespace

TEST_F(ListmodelTest, WalkingDownAndBackShowsTheServersOrderWithFewPagesHeld) {
    insertNumberedInvoices(kRows);
    struct Case {
        const char* sortColumn;               // title clicked; empty: the list's own order
        std::function<QString(int)> expected; // szlastr of the row at a place
    };
    const Case cases[] = {
        // Newest first.
        {"", [](int r) { return numberedInvoice(kRows - 1 - r); }},
        // By customer name, ties by the key: "Vevő 0" holds 0, 10, 20 ...
        {"ugyfel_nev", [](int r) { return numberedInvoice(r / 300 + 10 * (r % 300)); }},
    };
    Tfrm_Main& w = start();
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    w.lists().selectView(ViewSzla);
    TListDataset* d = w.lists().dataset(ViewSzla);
    QTableView* g = w.lists().grid(ViewSzla);
    const int col = column(g, "szlastr");
    ASSERT_GE(col, 0);
    // The program's pages: 15 of them in the list, 5 held at most.
    const TListPaging paging;
    ASSERT_EQ(paging.pageSize, 200);
    ASSERT_EQ(paging.maxPages, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sortColumn);
        if (*c.sortColumn != '\0')
            w.lists().sortBy(ViewSzla, c.sortColumn);
        ASSERT_TRUE(QTest::qWaitFor([d] { return d->countExact(); }, 20000));
        ASSERT_EQ(g->model()->rowCount(), kRows);
        g->setFocus();
        QMap<int, QString> down, up;
        collectShown(g, col, down);
        const int readsDown = pageReadsOf(d, [&] {
            while (g->currentIndex().row() < kRows - 1) {
                const int before = g->currentIndex().row();
                QTest::keyClick(g, Qt::Key_PageDown);
                collectShown(g, col, down);
                ASSERT_GT(g->currentIndex().row(), before);
            }
        });
        // Back up, the five pages at the end are still held; the ten above
        // them were let go on the way down and are read once each.
        QList<int> readAt;
        while (g->currentIndex().row() > 0) {
            const int before = g->currentIndex().row();
            if (pageReadsOf(d, [&] {
                    QTest::keyClick(g, Qt::Key_PageUp);
                    collectShown(g, col, up);
                }) > 0)
                readAt << g->rowAt(0);
            ASSERT_LT(g->currentIndex().row(), before);
        }
        const int kept = paging.maxPages * paging.pageSize;
        EXPECT_GE(readsDown, kRows / paging.pageSize - 1);
        EXPECT_EQ(readAt.size(), (kRows - kept) / paging.pageSize) << readAt.size();
        if (!readAt.isEmpty()) {
            EXPECT_LT(readAt.first(), kRows - kept);
        }
        ASSERT_EQ(down.size(), kRows);
        ASSERT_EQ(up.size(), kRows);
        for (int r = 0; r < kRows; ++r) {
            ASSERT_EQ(down[r], c.expected(r)) << "down, row " << r;
            ASSERT_EQ(up[r], c.expected(r)) << "up, row " << r;
        }
        // The model gives the same rows as the server's plain ORDER BY.
        QSqlQuery q(mainDb());
        ASSERT_TRUE(q.exec("SELECT szlastr FROM szla ORDER BY " +
                           QString(*c.sortColumn ? "ugyfel_nev, szla" : "szla DESC")));
        for (int r = 0; q.next(); ++r)
            ASSERT_EQ(q.value(0).toString(), up[r]) << r;
    }
}

TEST_F(ListmodelTest, JumpsToEitherEndReadOnlyThatPage) {
    insertNumberedInvoices(kRows);
    Tfrm_Main& w = start();
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    w.lists().selectView(ViewSzla);
    TListDataset* d = w.lists().dataset(ViewSzla);
    QTableView* g = w.lists().grid(ViewSzla);
    ASSERT_TRUE(QTest::qWaitFor([d] { return d->countExact(); }, 20000));
    // A page read from the end reads and sends that page's rows only: not the rows before it
    // (skipped through to an offset) nor the rest of the list. The connection's other work at a
    // move (the current row's fields) reads a few rows by their key.
    const int pageSize = TListPaging{}.pageSize;
    const qint64 pageCost = pageSize + 20;

    struct Case {
        const char* what;
        std::function<void()> move;
        int row;         // the current (or last shown) row afterwards
        const char* key; // its number
        bool reads;      // whether a page must be read
    };
    QScrollBar* bar = g->verticalScrollBar();
    const Case cases[] = {
        {"Ctrl+End", [g] { QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier); }, kRows - 1,
         "N-0000", true},
        {"Ctrl+Home", [g] { QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier); }, 0, "N-2999",
         false},
        {"thumb at the bottom", [bar] { bar->setValue(bar->maximum()); }, kRows - 1, "N-0000",
         false},
    };
    g->setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int reads = 0;
        const auto cost = countersOf(mainDb(), [&] {
            reads = pageReadsOf(d, [&] {
                c.move();
                g->viewport()->repaint();
            });
        });
        const QModelIndex shown = g->model()->index(c.row, column(g, "szlastr"));
        EXPECT_EQ(shown.data().toString(), c.key);
        // One page at most, from the end or the start: no rows skipped or
        // read between.
        EXPECT_EQ(reads, c.reads ? 1 : 0);
        if (c.reads) {
            EXPECT_GE(rowsSent(cost), pageSize);
            // The last page of 200 rows and nothing before it from the end:
            // its first row is shown without a statement, the row above it
            // takes one.
            EXPECT_EQ(statementsForRow(d, kRows - pageSize), 0);
            EXPECT_EQ(pageReadsOf(d, [&] { d->value(kRows - pageSize - 1, "szlastr"); }), 1);
        }
        EXPECT_LE(rowsRead(cost), pageCost);
        EXPECT_LE(rowsSent(cost), pageCost);
    }
    // The status bar tells the place of the row at the end.
    QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(w.findChild<QLabel*>("StatusPanel0")->text(), "3000: 3000");
    EXPECT_EQ(d->currentKey().toInt(), sqlInt("SELECT MIN(szla) FROM szla", -1));

    // A list opened afresh (the filter chosen again) whose thumb goes
    // straight to the bottom reads the last page alone, from the end.
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    ASSERT_TRUE(QTest::qWaitFor([d] { return d->countExact(); }, 20000));
    int reads = 0;
    const auto cost = countersOf(mainDb(), [&] {
        reads = pageReadsOf(d, [&] {
            bar->setValue(bar->maximum());
            g->viewport()->repaint();
        });
    });
    EXPECT_EQ(reads, 1);
    EXPECT_LE(rowsRead(cost), pageCost);
    EXPECT_GE(rowsSent(cost), pageSize);
    EXPECT_LE(rowsSent(cost), pageCost);
    // The list runs newest first: its end holds the oldest 200, in order,
    // shown without another statement; beside them only the first page the
    // opening read.
    const QStringList sent = statementsOf(d, [&] {
        for (int r = kRows - pageSize; r < kRows; ++r)
            ASSERT_EQ(g->model()->index(r, column(g, "szlastr")).data().toString(),
                      numberedInvoice(kRows - 1 - r))
                << r;
    });
    EXPECT_TRUE(sent.isEmpty()) << sent.join('\n').toStdString();
    EXPECT_EQ(statementsForRow(d, 0), 0);
    EXPECT_EQ(pageReadsOf(d, [&] { d->value(kRows - pageSize - 1, "szlastr"); }), 1);
    EXPECT_EQ(pageReadsOf(d, [&] { d->value(pageSize, "szlastr"); }), 1);
}
