// Warranty serial numbers: added to draft and booked lines, removed, counted
// per line, and found again by the serial-number search.
#include "documents/Gari.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/dialogs/InpMemo.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/TestDb.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQueryModel>
#include <QTableView>
#include <algorithm>

namespace {

class GariTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        numbering::alapadatok();
    }
    static QString szamok(int szla) {
        return sqlStr(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(sor, ':', gyszam) ORDER BY sor, "
                                     "gyszam SEPARATOR ',') FROM szla_sor_gyszam WHERE szla = ?"),
                      {szla}, QString());
    }
};

} // namespace

TEST_F(GariTest, NumbersOnDraftAndBookedLinesAndTheSearch) {
    docdata::DocumentStore store;
    const int draft = store.create(numbering::newDocument(), {numbering::bookingLine("A1", 2, 100),
                                                              numbering::bookingLine("A1", 1, 50)});
    {
        Tfrm_Gari w(draft);
        // A draft lists its draft lines.
        ASSERT_EQ(w.findChild<QTableView*>(QStringLiteral("DBGrid1"))->model()->rowCount(), 2);
        // Three typed lines, one empty: two numbers, in the typed order; a
        // hostile number is only a value.
        onModal<Tfrm_Memo>([](Tfrm_Memo* m) {
            m->findChild<QPlainTextEdit*>(QStringLiteral("edMemo"))
                ->setPlainText(QStringLiteral("SN-1\n\n'); DELETE FROM szla; --"));
            m->accept();
        });
        w.findChild<QAction*>(QStringLiteral("aHozzaad"))->trigger();
        EXPECT_EQ(szamok(draft), QStringLiteral("1:'); DELETE FROM szla; --,1:SN-1"));
        EXPECT_EQ(w.findChild<QTableView*>(QStringLiteral("DBGrid1"))
                      ->model()
                      ->index(0, 3)
                      .data()
                      .toInt(),
                  2);
        // Removing the current number of line 1.
        w.findChild<QTableView*>("DBGrid2")->setCurrentIndex(
            w.findChild<QTableView*>("DBGrid2")->model()->index(0, 0));
        w.findChild<QAction*>(QStringLiteral("aTorol"))->trigger();
        EXPECT_EQ(szamok(draft), QStringLiteral("1:SN-1"));
        // Line 2.
        w.findChild<QTableView*>(QStringLiteral("DBGrid1"))
            ->setCurrentIndex(
                w.findChild<QTableView*>(QStringLiteral("DBGrid1"))->model()->index(1, 1));
        w.hozzaadSorok({QStringLiteral("SN-2")});
        EXPECT_EQ(szamok(draft), QStringLiteral("1:SN-1,2:SN-2"));
    }
    EXPECT_GT(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla"), 0), 0);
    // A booked document lists its booked lines.
    ASSERT_TRUE(store.book(draft));
    {
        Tfrm_Gari w(draft);
        ASSERT_EQ(w.findChild<QTableView*>(QStringLiteral("DBGrid1"))->model()->rowCount(), 2);
        w.hozzaadSorok({QStringLiteral("SN-3")});
        EXPECT_EQ(szamok(draft), QStringLiteral("1:SN-1,1:SN-3,2:SN-2"));
    }
    // The search moves to the number typed and returns its document.
    int found = 0;
    onModal<Tfrm_GariKeres>([](Tfrm_GariKeres* k) {
        k->findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("sn-2"));
        k->findChild<QAction*>(QStringLiteral("aUgrik"))->trigger();
    });
    found = gyszamKeres();
    EXPECT_EQ(found, draft);
    onModal<Tfrm_GariKeres>([](Tfrm_GariKeres* k) { k->reject(); });
    EXPECT_EQ(gyszamKeres(), -1);
}

TEST_F(GariTest, LinesWithAllTheirNumbersAreLightRedAndColumnsKeepTheirShares) {
    docdata::DocumentStore store;
    docdata::DocumentLine fractional = numbering::bookingLine("A1", 1, 10);
    fractional.quantity = Decimal::fromUnits(15, 1);
    const int draft =
        store.create(numbering::newDocument(), {numbering::bookingLine("A1", 2, 100),
                                                numbering::bookingLine("A1", 2, 50), fractional});
    Tfrm_Gari w(draft);
    w.show();
    QApplication::processEvents();
    // Line 1 gets both its numbers, line 2 one of two; 1.5 pieces never match.
    w.findChild<QTableView*>(QStringLiteral("DBGrid1"))
        ->setCurrentIndex(
            w.findChild<QTableView*>(QStringLiteral("DBGrid1"))->model()->index(0, 1));
    w.hozzaadSorok({QStringLiteral("SN-1"), QStringLiteral("SN-2")});
    w.findChild<QTableView*>(QStringLiteral("DBGrid1"))
        ->setCurrentIndex(
            w.findChild<QTableView*>(QStringLiteral("DBGrid1"))->model()->index(1, 1));
    w.hozzaadSorok({QStringLiteral("SN-3")});
    w.findChild<QTableView*>(QStringLiteral("DBGrid1"))
        ->setCurrentIndex(
            w.findChild<QTableView*>(QStringLiteral("DBGrid1"))->model()->index(2, 1));
    w.hozzaadSorok({QStringLiteral("SN-4"), QStringLiteral("SN-5")});
    const QAbstractItemModel* m = w.findChild<QTableView*>(QStringLiteral("DBGrid1"))->model();
    auto background = [m](int row, int column) {
        return m->index(row, column).data(Qt::BackgroundRole).value<QColor>();
    };
    const QColor lightRed(0xFF, 0xDD, 0xDD);
    for (int c = 1; c < 4; ++c) {
        EXPECT_EQ(background(0, c), lightRed) << c;
        EXPECT_FALSE(background(1, c).isValid()) << c;
        EXPECT_FALSE(background(2, c).isValid()) << c;
    }
    // The first column keeps its mark.
    EXPECT_FALSE(background(0, 0).isValid());
    EXPECT_EQ(gridColumnColor(w.findChild<QTableView*>(QStringLiteral("DBGrid1")), 0), SelColor);
    // 0.1, 0.6, 0.15 and 0.15 of the width less 44: 544 pixels give 50,
    // 300, 75 and 75, each widened to its heading where the heading is wider
    // (Qt's own size of the heading), also after the lines are read again.
    auto* grid = w.findChild<QTableView*>(QStringLiteral("DBGrid1"));
    grid->resize(544, 200);
    QApplication::processEvents();
    const QList<int> shares{50, 300, 75, 75};
    QList<int> wanted;
    for (int c = 0; c < 4; ++c)
        wanted << std::max(shares[c], grid->horizontalHeader()->sectionSizeHint(c));
    auto widths = [grid] {
        QList<int> out;
        for (int c = 0; c < 4; ++c)
            out << grid->columnWidth(c);
        return out;
    };
    EXPECT_EQ(widths(), wanted);
    EXPECT_EQ(widths().mid(0, 2), (QList<int>{50, 300}));
    w.hozzaadSorok({QStringLiteral("SN-6")});
    EXPECT_EQ(widths(), wanted);
}
