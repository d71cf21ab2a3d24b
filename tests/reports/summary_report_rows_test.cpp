// The sales browser, the revenue charts and the VAT summary summed from the lines with their
// headers, against figures worked by hand: several items (one under two names), a line
// entered gross, a reverse-charge and an exempt line, a euro invoice, a cancelled invoice with
// its cancelling document, a corrective invoice, and a draft and a proforma that count
// nowhere; the browser grouped by name and sorted by an amount, the VAT summary sorted by an
// amount column and printed sorted by customer.
#include "tests/support/ChartWindow.h"
#include "tests/support/ReportsFixture.h"
#include "tests/support/RoutineInvoice.h"

#include "charts/ChartPanel.h"
#include "foundation/db/ListDataset.h"
#include "reports/Bongeszok.h"
#include "reports/Grafikonok.h"
#include "reports/SzlaAfaOssz.h"

#include <QRegularExpression>

namespace {

class Speed3ReportRows : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        f = repDocuments();
        g = routineInvoice(2, false,
                           {{"TOLL-KEK", "Golyóstoll kék", "5", "120", 1, false},
                            {"A3-80", "Másolópapír A3", "1", "1000", 1, true},
                            {"CERUZA-HB", "Grafitceruza HB", "2", "300", 21, false},
                            {"TOLL-KEK", "Kék toll", "1", "120", 1, false}});
    }
    // Each wanted line (its words separated by any white space) is in the text.
    static void expectLines(const QString& text, const QStringList& wanted) {
        for (const QString& w : wanted) {
            QString pattern = QRegularExpression::escape(w);
            pattern.replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
            EXPECT_TRUE(text.contains(QRegularExpression(pattern))) << w.toStdString() << "\n"
                                                                    << text.toStdString();
        }
    }
    RepFixture f;
    int g = 0;
};

// The rows a list holds: the fields' values joined by spaces.
QStringList rowsOf(const TListDataset* list, const QStringList& fields) {
    QStringList out;
    for (int r = 0; r < list->rowCount(); ++r) {
        QStringList cells;
        for (const QString& field : fields)
            cells << list->value(r, field).toString();
        out << cells.join(QLatin1Char(' '));
    }
    return out;
}

// Forint lines by hand, each line's VAT rounded to the forint, halves away from zero:
//   a  A4-80 2 x 1 000 at 27 % (540), 1 x 500 at 5 % (25), 3 x 100 subject-exempt (0)
//   b  A4-80 1 x 10 000 at 27 % (2 700), cancelled by w: -10 000 (-2 700)
//   d  A4-80 4 x 250 at 27 % (270); its corrective j: -4 x 250 (-270) and 3 x 250 (202.5: 203)
//   e  A4-80 3 x 12.34 euro at 27 % = 37.02 (VAT 9.9954: 10.00), at 400: 14 808 + 4 000
//   g  TOLL-KEK 5 x 120 at 27 % (162), A3-80 entered gross 1 000 at 27 % (VAT 1 000 x 27 /
//      127 = 212.6: 213, net 787), CERUZA-HB 2 x 300 reverse charge (0), TOLL-KEK named
//      "Kék toll" 1 x 120 at 27 % (32.4: 32)
TEST_F(Speed3ReportRows, SalesBrowserSumsEachItemByCodeAndByName) {
    Tfrm_Keszletvaltozas w(today, today);
    const QStringList fields = {"cikkszam", "cikkszam_nev", "odb", "netto", "brutto"};
    // A4-80: 6 + 1 - 1 + 4 - 1 + 3 pieces; 2 800 + 10 000 - 10 000 + 1 000 - 250 + 14 808 net,
    // 3 365 + 12 700 - 12 700 + 1 270 - 317 + 18 808 gross. TOLL-KEK: 600 + 120 net, 762 + 152.
    EXPECT_EQ(rowsOf(w.list(), fields),
              QStringList({"A3-80 Másolópapír A3 1.000 787.00 1000.00",
                           "A4-80 Papír 12.000 18358.00 23126.00",
                           "CERUZA-HB Grafitceruza HB 2.000 600.00 600.00",
                           "TOLL-KEK Golyóstoll kék 6.000 720.00 914.00"}));
    // Sorted by net value; the two lines of TOLL-KEK under two names make two rows.
    w.sortBy("netto");
    EXPECT_EQ(
        rowsOf(w.list(), {"cikkszam", "netto"}),
        QStringList({"CERUZA-HB 600.00", "TOLL-KEK 720.00", "A3-80 787.00", "A4-80 18358.00"}));
    w.setPeriod(today, today);
    w.setGroupByCode(false);
    EXPECT_EQ(rowsOf(w.list(), fields),
              QStringList({"A3-80 Másolópapír A3 1.000 787.00 1000.00",
                           "A4-80 Papír 12.000 18358.00 23126.00",
                           "CERUZA-HB Grafitceruza HB 2.000 600.00 600.00",
                           "TOLL-KEK Golyóstoll kék 5.000 600.00 762.00",
                           "TOLL-KEK Kék toll 1.000 120.00 152.00"}));
    // Another site's workstation sees none of them.
    Beall.Telephely = 2;
    w.setPeriod(today, today);
    EXPECT_EQ(w.list()->rowCount(), 0);
}

TEST_F(Speed3ReportRows, ChartsSumTheLinesOfTheMonthAndOfEachCategory) {
    // Invoices not cancelled (a, d, e, g): PAPIR 2 800 + 1 000 + 14 808 + 787; IRODA 600 + 120
    // + 600.
    Tfrm_chMegoszlas pie(today, today);
    EXPECT_EQ(
        testsupport::exportedRows(&pie),
        QList<QStringList>({{"kategoria", "osszar"}, {"IRODA", "1320.00"}, {"PAPIR", "19395.00"}}));
    // Every booked invoice-list document: 18 358 as in the browser plus g's 2 107 net; gross
    // 23 126 + 762 + 1 000 + 600 + 152.
    Tfrm_chArbevetel net(true, today, today);
    const QList<QStringList> months = testsupport::exportedRows(&net);
    ASSERT_EQ(months.size(), 2);
    EXPECT_EQ(months[1].value(0), today.toString("yyyyMM"));
    charts::ChartPanel* netChart = testsupport::drawnChart(&net);
    ASSERT_NE(netChart, nullptr);
    EXPECT_EQ(testsupport::plottedDecimals(netChart->barValues()), QStringList({"20465"}));
    EXPECT_EQ(testsupport::plottedDecimal(netChart->averageLine()).toStdString(), "20465");
    Tfrm_chArbevetel gross(false, today, today);
    ASSERT_NE(testsupport::drawnChart(&gross), nullptr);
    EXPECT_EQ(testsupport::plottedDecimals(testsupport::drawnChart(&gross)->barValues()),
              QStringList({"25640"}));
}

TEST_F(Speed3ReportRows, VatSummarySortedByAnAmountAndPrintedByCustomer) {
    Tfrm_SzlaAfaOssz win(today, today);
    win.refresh();
    QStringList titles;
    for (const TAfaOszlop& c : win.vatColumns())
        titles << c.title;
    EXPECT_EQ(titles,
              QStringList({"Nettó: 27%", "Bruttó: 27%", "Nettó: 5%", "Bruttó: 5%",
                           "Nettó: Alanyi adómentes (AAM)", "Nettó: Fordított adózás (FA)"}));
    // Sorted by the 27 % net column, then by key.
    win.sortBy("n1");
    const QStringList fields = {"szla", "n1", "b1", "n3", "b3", "n6", "n21"};
    auto row = [](int k, const char* amounts) {
        return QString::number(k) + QLatin1Char(' ') + QString::fromLatin1(amounts);
    };
    EXPECT_EQ(rowsOf(win.list(), fields),
              QStringList({row(f.w, "-10000.00 -12700.00 0.00 0.00 0.00 0.00"),
                           row(f.j, "-250.00 -317.00 0.00 0.00 0.00 0.00"),
                           row(f.d, "1000.00 1270.00 0.00 0.00 0.00 0.00"),
                           row(g, "1507.00 1914.00 0.00 0.00 0.00 600.00"),
                           row(f.a, "2000.00 2540.00 500.00 525.00 300.00 0.00"),
                           row(f.b, "10000.00 12700.00 0.00 0.00 0.00 0.00"),
                           row(f.e, "14808.00 18808.00 0.00 0.00 0.00 0.00")}));

    // The print sorted by customer: customer 1 holds a, d, j and e, customer 2 b, w and g.
    win.sortBy("ugyfel_nev");
    const QString text = run([&] { win.print(); });
    expectLines(text, {// 2 000 + 1 000 - 250 + 14 808 net, 2 540 + 1 270 - 317 + 18 808 gross.
                       "Összesen 17 558.00 22 301.00 500.00 525.00 300.00 0.00",
                       // 10 000 - 10 000 + 1 507, 12 700 - 12 700 + 1 914; reverse charge 600.
                       "Összesen 1 507.00 1 914.00 0.00 0.00 0.00 600.00",
                       "Mindösszesen 19 065.00 24 215.00 500.00 525.00 300.00 600.00"});
    const QString first =
        sqlStr(QStringLiteral("SELECT ugyfel_nev FROM szla WHERE szla = ?;"), {f.a}, QString());
    const QString second =
        sqlStr(QStringLiteral("SELECT ugyfel_nev FROM szla WHERE szla = ?;"), {g}, QString());
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    // Each customer's group ends with its own totals.
    const qsizetype one = text.indexOf(first), two = text.indexOf(second);
    const qsizetype total1 = text.indexOf(QRegularExpression("Összesen\\s+17 558\\.00"));
    const qsizetype total2 = text.indexOf(QRegularExpression("Összesen\\s+1 507\\.00"));
    ASSERT_GE(one, 0);
    ASSERT_GE(two, 0);
    if (one < two) {
        EXPECT_LT(one, total1);
        EXPECT_LT(total1, two);
        EXPECT_LT(two, total2);
    } else {
        EXPECT_LT(two, total2);
        EXPECT_LT(total2, one);
        EXPECT_LT(one, total1);
    }
}

} // namespace
