// The invoice list keeps its page statements prepared: opening it again and jumping to the end
// prepare nothing new on the session, and after the connection is opened again (as the guard does
// when a session went stale) the list reads its pages on the new session with the right rows.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SessionCounters.h"
#include "tests/support/TestDb.h"

#include "foundation/db/ConnectionOpens.h"
#include "foundation/db/ListDataset.h"
#include "main_window/ListSql.h"

#include <QSqlQuery>

namespace {

constexpr int kRows = 3000;

int sessionPrepares() {
    QSqlQuery q(mainDb());
    if (!q.exec("SHOW SESSION STATUS LIKE 'Com_stmt_prepare'") || !q.next())
        return -1;
    return q.value(1).toInt();
}

int column(QTableView* g, const QString& field) {
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->model()->headerData(c, Qt::Horizontal, kFieldNameRole).toString() == field)
            return c;
    return -1;
}

QString shown(QTableView* g, int row) {
    g->viewport()->repaint();
    return g->model()->index(row, column(g, "szlastr")).data().toString();
}

using ListStatementsTest = MainwinTest;

} // namespace

TEST_F(ListStatementsTest, PagesReadAgainPrepareNothingAndFollowAReopenedConnection) {
    // 3,000 invoices "N-0000" .. "N-2999" in key order; the list shows the newest first.
    testdb::adminExec("INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr, ugyfel_nev) "
                      "SELECT 'S', 'I', CURDATE(), CONCAT('N-', LPAD(seq, 4, '0')), 'Vevő' "
                      "FROM seq_0_to_2999 ORDER BY seq");
    Tfrm_Main& w = start();
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    w.lists().selectView(ViewSzla);
    TListDataset* d = w.lists().dataset(ViewSzla);
    QTableView* g = w.lists().grid(ViewSzla);
    ASSERT_GE(column(g, "szlastr"), 0);
    ASSERT_TRUE(QTest::qWaitFor([d] { return d->countExact(); }, 20000));
    g->setFocus();
    QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(shown(g, kRows - 1), "N-0000");

    // The list opened afresh and its end read again: pages are read, nothing is prepared.
    const int prepares = sessionPrepares();
    ASSERT_GT(prepares, 0);
    const int reads = pageReadsOf(d, [&] {
        w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
        EXPECT_EQ(shown(g, 0), "N-2999");
        ASSERT_TRUE(QTest::qWaitFor([d] { return d->countExact(); }, 20000));
        g->setFocus();
        QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(shown(g, kRows - 1), "N-0000");
    });
    EXPECT_GE(reads, 2);
    EXPECT_EQ(sessionPrepares(), prepares);

    // The connection opened again: the statements of the old session are gone with it.
    QSqlDatabase db = mainDb();
    const quint64 opens = connectionOpenCount(db.connectionName());
    reopenConnection(db);
    ASSERT_GT(connectionOpenCount(db.connectionName()), opens);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    EXPECT_EQ(shown(g, 0), "N-2999");
    ASSERT_TRUE(QTest::qWaitFor([d] { return d->countExact(); }, 20000));
    EXPECT_EQ(shown(g, 1), "N-2998");
    g->setFocus();
    QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(shown(g, kRows - 1), "N-0000");
    EXPECT_EQ(shown(g, kRows - 2), "N-0001");
    EXPECT_TRUE(sink.texts().isEmpty()) << sink.texts().join(" | ").toStdString();
}
