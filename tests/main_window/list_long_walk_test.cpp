// A long list walked to its end keeps a bounded set of the places it passed: a jump back into
// the walked part still starts near the page it wants and shows the server's rows; and a list
// that goes away (its window closed) stops the count still running for it.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/NumberedInvoices.h"
#include "tests/support/SessionCounters.h"
#include "tests/support/TestDb.h"

#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlBuilder.h"
#include "main_window/ListSql.h"

#include <QDialog>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr int kRows = 3000;

// The rows a page statement passes over before its own: its OFFSET, 0 for none.
int offsetOf(const QStringList& sent) {
    static const QRegularExpression offset(QStringLiteral("\\bLIMIT \\d+ OFFSET (\\d+)$"));
    for (const QString& sql : sent)
        if (const QRegularExpressionMatch m = offset.match(sql); m.hasMatch())
            return m.captured(1).toInt();
    return 0;
}

using LongWalkTest = MainwinTest;

} // namespace

TEST_F(LongWalkTest, AJumpBackIntoALongWalkStartsFromAPlaceKeptNearIt) {
    insertNumberedInvoices(kRows);
    Tfrm_Main& w = start();
    // The invoices newest first in pages of 20 (150 pages), 3 held, at most
    // 32 first rows of pages kept.
    TListDataset list(QStringLiteral("TblSzla"), szlaSqlLines(), QStringLiteral("szla"),
                      QStringLiteral("szla"), &w, TListPaging{20, 3, 32});
    TListDataset* d = &list;
    d->open();
    QTRY_VERIFY_WITH_TIMEOUT(d->countExact(), 20000);
    ASSERT_EQ(d->rowCount(), kRows);

    // Down to the end a row at a time: every page read once, after the one
    // before it.
    const int reads = pageReadsOf(d, [&] {
        for (int r = 0; r < kRows; ++r)
            ASSERT_EQ(d->value(r, "szlastr").toString(), numberedInvoice(kRows - 1 - r)) << r;
    });
    EXPECT_EQ(reads, kRows / 20 - 1);

    // The places kept, worked out by hand: whenever 33 are known, those of
    // the pages at a multiple of the spacing stay with the four around the
    // page just read, the spacing doubled while more than 16 are left. At
    // pages 32, 53, 75, 95, 112 and 134 that leaves the spacing 4, 8, 8, 8,
    // 16 and 16; at the end the places are the pages 0, 16, .. 128 and
    // 131 .. 149. A jump reads its page alone, from the nearer place.
    struct Case {
        int page;
        int offset; // rows passed over before the page
    };
    const Case cases[] = {
        {30, 20},  // back from page 32
        {100, 80}, // on from page 96
        {140, 0},  // its own place
        {8, 140},  // back from page 16 (from the list's start: 160)
        {64, 0},   // a place kept since the spacing was 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const int first = c.page * 20;
        QStringList sent;
        const int jumpReads = pageReadsOf(d, [&] {
            sent = statementsOf(d, [&] {
                for (int r = first; r < first + 20; ++r)
                    ASSERT_EQ(d->value(r, "szlastr").toString(), numberedInvoice(kRows - 1 - r))
                        << r;
            });
        });
        EXPECT_EQ(jumpReads, 1);
        EXPECT_EQ(offsetOf(sent), c.offset) << sent.join('\n').toStdString();
    }
}

TEST_F(LongWalkTest, AListThatGoesAwayStopsItsCount) {
    insertNumberedInvoices(kRows);
    Tfrm_Main& w = start();
    // A window over the invoices whose count would take minutes: every row
    // sleeps, except on the window's own connection, where the page is read.
    const int mainId = sqlInt("SELECT CONNECTION_ID()", 0);
    QPointer<QDialog> window = new QDialog(&w);
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* list = new TListDataset(QStringLiteral("Szamlak"), szlaSqlLines(), QStringLiteral("szla"),
                                  QStringLiteral("szla"), window);
    list->setSearch(SqlBuilder().add("(CONNECTION_ID() = ?) OR (SLEEP(1) = 0)", mainId).cond());
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(listGrid(list, window));
    showFromFirstRow(list, window->findChild<QTableView*>(QStringLiteral("Grid")));
    window->show();
    EXPECT_EQ(list->rowCount(), TListPaging{}.pageSize);
    const QString sleeping = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE "
                             "INFO LIKE 'SELECT COUNT(*)%SLEEP(1)%' AND COMMAND = 'Execute'";
    QTRY_VERIFY_WITH_TIMEOUT(sqlInt(sleeping, 0) == 1, 20000);

    // The window is closed while the count runs: the count stops with it.
    window->close();
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(sqlInt(sleeping, 0) == 0, 10000);
    // The main window's own list still answers.
    EXPECT_TRUE(w.lists().dataset(w.lists().currentView())->isOpen());
}
