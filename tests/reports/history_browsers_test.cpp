// The browsers on today's documents: the customer history with its colours, customer and
// period changes and date search; the item history of booked lines only; the sales per item
// with its sums worked by hand and its mail text.
#include "tests/support/ReportsFixture.h"

#include "foundation/db/ListDataset.h"
#include "foundation/money/Decimal.h"
#include "reports/Bongeszok.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QtTest/QTest>

namespace {

class ReportsBongeszo : public ReportsTest {
protected:
    static QList<int> keys(TBongeszo& w, const QString& field = "szla") {
        QList<int> out;
        for (int r = 0; r < w.list()->rowCount(); ++r)
            out << w.list()->value(r, field).toInt();
        return out;
    }
};

TEST_F(ReportsBongeszo, CustomerHistoryColoursAndChanges) {
    RepFixture f = repDocuments();
    Tfrm_UgyfelTortenet w(2, true, today, today);
    EXPECT_EQ(w.findChild<QLabel*>("lblFejlec")->text(), "Béta Építő Zrt.");
    EXPECT_EQ(keys(w), QList<int>({f.b, f.w}));
    // Both the cancelled invoice and its cancelling document are light red, off the
    // current row and the marked column.
    w.grid()->setCurrentIndex(w.list()->index(0, 0));
    const QModelIndex cancelled = w.list()->index(1, 3);
    EXPECT_EQ(w.list()->data(cancelled, Qt::BackgroundRole).value<QColor>(),
              QColor(0xFF, 0xDD, 0xDD));

    w.setCustomer(1);
    const QList<int> ones = keys(w);
    for (int k : {f.a, f.d, f.j, f.e, f.draft, f.proforma})
        EXPECT_TRUE(ones.contains(k)) << k;
    EXPECT_FALSE(ones.contains(f.b));
    // A normal invoice is not coloured.
    w.grid()->setCurrentIndex(w.list()->index(ones.size() - 1, 0));
    EXPECT_FALSE(w.list()->data(w.list()->index(0, 3), Qt::BackgroundRole).isValid());

    // The dates are searched as the list shows them.
    auto* search = w.findChild<QLineEdit*>(QStringLiteral("edKeres"));
    ASSERT_NE(search, nullptr);
    QTest::keyClicks(search, today.toString("yyyy.MM"));
    EXPECT_EQ(w.list()->rowCount(), ones.size());
    search->clear();
    QTest::keyClicks(search, "1999.01");
    EXPECT_EQ(w.list()->rowCount(), 0);
    w.setPeriod(false, today.addDays(-10), today.addDays(-5));
    EXPECT_EQ(w.list()->rowCount(), 0);
    EXPECT_EQ(w.periodText(), "Teljesítés időszak: " + today.addDays(-10).toString("yyyy.MM.dd") +
                                  " - " + today.addDays(-5).toString("yyyy.MM.dd"));
}

TEST_F(ReportsBongeszo, CustomerHistoryPrintGroupsTheCustomer) {
    RepFixture f = repDocuments();
    Tfrm_UgyfelTortenet w(2, true, today, today);
    RecordingPrintOutput out;
    RepChoice preview(0);
    w.print();
    const QString text = out.lastPdfText();
    for (const char* s : {"Ügyféltörténet", "Béta Építő Zrt.", "Összesen", "12 700.00",
                          "-12 700.00", "Sztornó számla"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    (void)f;
}

TEST_F(ReportsBongeszo, ItemHistoryListsBookedLinesOnly) {
    RepFixture f = repDocuments();
    Tfrm_CikkKarton w("A4-80");
    const QList<int> docs = keys(w);
    for (int k : {f.a, f.b, f.w, f.d, f.j, f.e})
        EXPECT_TRUE(docs.contains(k)) << k;
    EXPECT_FALSE(docs.contains(f.draft));
    EXPECT_FALSE(docs.contains(f.proforma));
    // Document a has three lines of the item.
    EXPECT_EQ(docs.count(f.a), 3);
    const int row = int(docs.indexOf(f.j));
    w.grid()->setCurrentIndex(w.list()->index(row, 0));
    w.jump();
    EXPECT_EQ(w.result(), f.j);
}

TEST_F(ReportsBongeszo, SalesPerItemAndMailText) {
    repDocuments();
    Tfrm_Keszletvaltozas w(today, today);
    ASSERT_EQ(w.list()->rowCount(), 1);
    // 6 + 1 - 1 + 4 + (-4 + 3) + 3 pieces; forints 2 800 + 10 000 - 10 000 + 1 000 - 250
    // + 37.02 x 400.
    EXPECT_EQ(Decimal::fromVariant(w.list()->value(0, "odb")), Decimal(12));
    EXPECT_EQ(Decimal::fromVariant(w.list()->value(0, "netto")), Decimal(18358));
    const QStringList mail = w.mailText().split('\n');
    ASSERT_EQ(mail.size(), 5);
    EXPECT_EQ(mail[0], "Készletek, és készletváltozások");
    EXPECT_EQ(mail[3], "cikkszám       megnevezés             készlet változás");
    EXPECT_EQ(mail[4], "A4-80          Papír                       12       12");

    w.setGroupByCode(false);
    EXPECT_EQ(w.list()->rowCount(), 1);
    w.setPeriod(today.addDays(1), today.addDays(1));
    EXPECT_EQ(w.list()->rowCount(), 0);

    // The item sheet needs its right.
    Beall.Cikkszerkeszt = false;
    w.itemSheet();
    EXPECT_EQ(sink.shown.size(), 1);
}

} // namespace
