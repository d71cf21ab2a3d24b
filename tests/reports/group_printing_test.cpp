// Group printing: the marks of two workstations apart, the bulk commands on the list's
// condition, the import of keys, and the print of the marked rows in the list's order.
#include "tests/support/ReportsFixture.h"

#include "documents/data/SzlaJelolStore.h"
#include "foundation/db/ListDataset.h"
#include "reports/SzlaCsoportos.h"

#include <QLineEdit>
#include <QTableView>

namespace {

class ReportsCsoportos : public ReportsTest {
protected:
    void TearDown() override {
        docdata::setMunkaallomasNev(QString());
        ReportsTest::TearDown();
    }
    static QList<int> marked(Tfrm_SzlaLista& w) {
        QList<int> out;
        for (int r = 0; r < w.list()->rowCount(); ++r)
            if (w.list()->value(r, "jelolve").toString() == "I")
                out << w.list()->value(r, "szla").toInt();
        return out;
    }
};

TEST_F(ReportsCsoportos, TwoWorkstationsKeepTheirOwnMarks) {
    const int a = repSzamla(1, {{1, 100, 1}});
    const int b = repSzamla(2, {{1, 200, 1}});
    const int c = repSzamla(1, {{1, 300, 1}});

    docdata::setMunkaallomasNev("gep-A");
    Tfrm_SzlaLista wa(true, today, today);
    EXPECT_EQ(wa.heading(), "Kiadás időszak: " + today.toString("yyyy.MM.dd") + " - " +
                                today.toString("yyyy.MM.dd") + "  ");
    ASSERT_EQ(wa.list()->rowCount(), 3);
    wa.markAll();
    EXPECT_EQ(marked(wa), QList<int>({a, b, c}));

    // Workstation B opens group printing: only its own marks are cleared.
    docdata::setMunkaallomasNev("gep-B");
    docdata::SzlaJelolStore("gep-B").clearAll();
    Tfrm_SzlaLista wb(true, today, today);
    EXPECT_TRUE(marked(wb).isEmpty());
    wb.grid()->setCurrentIndex(wb.list()->index(1, 0));
    wb.toggleCurrent();
    EXPECT_EQ(marked(wb), QList<int>({b}));
    EXPECT_EQ(wb.list()->current(), 2); // moved to the next row

    wa.list()->refresh();
    EXPECT_EQ(marked(wa), QList<int>({a, b, c}));

    // "Egyik sem" after a search unmarks only the rows the search leaves.
    auto* search = wa.findChild<QLineEdit*>(QStringLiteral("edKeres"));
    ASSERT_NE(search, nullptr);
    search->setText("Alfa");
    wa.search("Alfa");
    EXPECT_EQ(wa.list()->rowCount(), 2);
    wa.unmarkAll();
    wa.setPeriod(true, today, today); // drops the search
    EXPECT_EQ(wa.list()->rowCount(), 3);
    EXPECT_EQ(marked(wa), QList<int>({b}));
    wa.invert();
    EXPECT_EQ(marked(wa), QList<int>({a, c}));
    EXPECT_EQ(marked(wb), QList<int>({b}));
}

TEST_F(ReportsCsoportos, ImportAndPrintInListOrder) {
    const int a = repSzamla(2, {{1, 100, 1}});
    const int b = repSzamla(1, {{1, 200, 1}});
    const int old = repSzamla(1, {{1, 300, 1}}, "dat_szallhat = CURDATE() - INTERVAL 40 DAY");
    docdata::setMunkaallomasNev("gep-C");
    // By fulfilment date: the older document lies outside the period.
    Tfrm_SzlaLista w(false, today, today);
    // A line that is no number marks nothing; a key outside the period is marked but
    // neither shown nor printed.
    w.importKeys(
        {QString::number(a), "nem szám", "", QString::number(old), "99999999", QString::number(b)});
    EXPECT_EQ(marked(w), QList<int>({a, b}));
    EXPECT_TRUE(docdata::SzlaJelolStore("gep-C").isMarked(old));
    EXPECT_FALSE(docdata::SzlaJelolStore("gep-C").isMarked(99999999));

    RecordingPrintOutput out;
    EXPECT_EQ(w.printMarked(), QList<int>({a, b}));
    EXPECT_EQ(out.docs().size(), 2u);
    // Sorted by customer the order follows the names: Alfa (b) before Béta (a).
    w.sortBy("ugyfel_nev");
    EXPECT_EQ(w.printMarked(), QList<int>({b, a}));
    EXPECT_EQ(out.docs().size(), 4u);
    w.unmarkAll();
    EXPECT_TRUE(w.printMarked().isEmpty());
    EXPECT_EQ(out.docs().size(), 4u);
}

} // namespace
