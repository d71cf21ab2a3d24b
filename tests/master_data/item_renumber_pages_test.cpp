// The renumbering window on many items: it reads the pages the grid shows,
// not every item, counts the list on the side, and its search box and new
// codes reach rows far down the list.
#include "foundation/db/KozosDB.h"
#include "master_data/CikkszamJavit.h"
#include "tests/support/SessionCounters.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QApplication>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

class RenumberPages : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // 5000 live items "R0001" .. "R5000", named backwards ("Név 5000"
        // for the first), and one deleted item the window never lists.
        testdb::adminExec(
            "INSERT INTO cikkszam (cikkszam, cikkszam_nev) "
            "SELECT CONCAT('R', LPAD(seq, 4, '0')), CONCAT('Név ', LPAD(5001 - seq, 4, '0')) "
            "FROM seq_1_to_5000");
        sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev, torolve) "
                "VALUES ('R0000', 'Törölt', 'I')");
    }
    TestMsgSink sink;
};

} // namespace

TEST_F(RenumberPages, ManyItemsAreReadAPageAtATime) {
    Tfrm_CikkszamJavit frm;
    CikkszamJavitModel* m = frm.model();
    // One page read for the first screen; the whole count follows.
    EXPECT_EQ(pageReadsOf(m,
                          [&frm] {
                              frm.Frissit();
                              frm.show();
                          }),
              1);
    QTRY_COMPARE_WITH_TIMEOUT(m->rowCount(), 5000, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(frm.statusText(), QStringLiteral("5000: 1"), 20000);
    EXPECT_EQ(m->index(0, 0).data().toString(), "R0001");
    EXPECT_EQ(m->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "Új cikkszám");

    // The search box finds an item near the end by the sort column.
    auto* search = frm.findChild<QLineEdit*>("edKeres");
    auto* grid = frm.findChild<QTableView*>("grdCikkszam");
    ASSERT_NE(search, nullptr);
    ASSERT_NE(grid, nullptr);
    search->setFocus();
    QTest::keyClicks(search, "r4998");
    EXPECT_EQ(search->text(), "R4998");
    ASSERT_EQ(grid->currentIndex().row(), 4997);
    EXPECT_EQ(grid->currentIndex().column(), CikkszamJavitModel::kUjOszlop);
    EXPECT_EQ(frm.statusText(), "5000: 4998");

    // Enter there opens the new code's cell; the code typed is stored.
    QTest::keyClick(search, Qt::Key_Return);
    QCoreApplication::processEvents();
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "UJ-4998");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    EXPECT_EQ(sqlStr("SELECT ujcikkszam FROM cikkszam WHERE cikkszam = 'R4998'", "<nincs>"),
              "UJ-4998");
    EXPECT_EQ(m->index(4997, CikkszamJavitModel::kUjOszlop).data().toString(), "UJ-4998");
    // Only the pages around the item held, never the whole table: the top
    // is read again.
    EXPECT_EQ(pageReadsOf(m, [m] { m->value(0, "cikkszam"); }), 1);

    // Sorted by name (the header's click), the same item is the third row
    // ("Név 0003") and stays current after a refresh.
    frm.rendez(1);
    EXPECT_EQ(m->index(0, 1).data().toString(), "Név 0001");
    EXPECT_EQ(m->index(0, 0).data().toString(), "R5000");
    search->clear();
    QTest::keyClicks(search, "nev 0003");
    ASSERT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(m->index(2, 0).data().toString(), "R4998");
    EXPECT_EQ(m->index(2, CikkszamJavitModel::kUjOszlop).data().toString(), "UJ-4998");
    frm.Frissit();
    EXPECT_EQ(grid->currentIndex().row(), 2);
    // Read again from its first page: the end of the list is read when asked.
    QTRY_COMPARE_WITH_TIMEOUT(m->rowCount(), 5000, 20000);
    EXPECT_EQ(pageReadsOf(m, [m] { m->value(4999, "cikkszam"); }), 1);
}
