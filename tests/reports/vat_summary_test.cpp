// The VAT summary window and its print: the figures of every document kind worked by hand
// and against an independent sum of the booked lines, the VAT columns and the documents
// left out, the filters, and the print read back from its PDF.
#include "tests/support/ReportsFixture.h"

#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/db/ListDataset.h"
#include "foundation/money/Decimal.h"
#include "reports/SzlaAfaOssz.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>

namespace {

class ReportsAfaOssz : public ReportsTest {};

// A figure of the list as exact text with two decimals ("<...>" for what is no
// number), so 2540 and 2540.00 read alike and 0.1 + 0.2 never passes as 0.3.
std::string money(const QVariant& v) {
    bool ok = false;
    const Decimal d = Decimal::fromVariant(v, &ok);
    return ok ? d.toString(2).toStdString() : "<" + v.toString().toStdString() + ">";
}

// The exact sum of a column of the list.
Decimal columnSum(TListDataset* list, const QString& column) {
    Decimal sum;
    for (int r = 0; r < list->rowCount(); ++r)
        sum += Decimal::fromVariant(list->value(r, column));
    return sum;
}

struct AfaSor {
    int* szla;
    const char *n1, *b1, *n3, *b3, *n6;
};

TEST_F(ReportsAfaOssz, FiguresAgreeWithHandSumsAndTheBookedLines) {
    RepFixture f = repDocuments();
    ASSERT_GT(f.w, 0);
    Tfrm_SzlaAfaOssz win(today, today);
    win.refresh();

    QStringList titles;
    for (const TAfaOszlop& c : win.vatColumns())
        titles << c.title;
    // The 0 % code has no gross column; 18 % and the other codes carry nothing.
    EXPECT_EQ(titles, QStringList({"Nettó: 27%", "Bruttó: 27%", "Nettó: 5%", "Bruttó: 5%",
                                   "Nettó: Alanyi adómentes (AAM)"}));
    // The fixed columns end with the document's own totals in its own currency.
    EXPECT_EQ(win.grid()->model()->columnCount(), 10 + 5);
    EXPECT_EQ(win.grid()->model()->headerData(7, Qt::Horizontal).toString(), "Devizanem");
    EXPECT_EQ(win.grid()->model()->headerData(8, Qt::Horizontal).toString(), "Nettó");
    EXPECT_EQ(win.grid()->model()->headerData(9, Qt::Horizontal).toString(), "Bruttó");
    EXPECT_EQ(win.grid()->model()->headerData(10, Qt::Horizontal).toString(), "Nettó: 27%");

    // Worked by hand: whole forints per line for forint documents (the corrective's
    // 750 x 27 % = 202.5 rounds to 203); the euro one in forints at its rate of 400:
    // net 37.02 EUR = 14 808 Ft, VAT 9.9954 rounded to 10.00 EUR = 4 000 Ft.
    const std::vector<AfaSor> expected = {
        {&f.a, "2000.00", "2540.00", "500.00", "525.00", "300.00"},
        {&f.b, "10000.00", "12700.00", "0.00", "0.00", "0.00"},
        {&f.w, "-10000.00", "-12700.00", "0.00", "0.00", "0.00"},
        {&f.d, "1000.00", "1270.00", "0.00", "0.00", "0.00"},
        {&f.j, "-250.00", "-317.00", "0.00", "0.00", "0.00"},
        {&f.e, "14808.00", "18808.00", "0.00", "0.00", "0.00"},
    };
    TListDataset* list = win.list();
    QMap<int, int> rowOf;
    for (int r = 0; r < list->rowCount(); ++r)
        rowOf[list->value(r, "szla").toInt()] = r;
    EXPECT_FALSE(rowOf.contains(f.draft));
    EXPECT_FALSE(rowOf.contains(f.proforma));
    for (const AfaSor& s : expected) {
        SCOPED_TRACE(*s.szla);
        ASSERT_TRUE(rowOf.contains(*s.szla));
        const int r = rowOf[*s.szla];
        EXPECT_EQ(money(list->value(r, "n1")), s.n1);
        EXPECT_EQ(money(list->value(r, "b1")), s.b1);
        EXPECT_EQ(money(list->value(r, "n3")), s.n3);
        EXPECT_EQ(money(list->value(r, "b3")), s.b3);
        EXPECT_EQ(money(list->value(r, "n6")), s.n6);
        EXPECT_EQ(money(list->value(r, "b6")), s.n6);
    }
    // Beside the forint columns each document's own totals: the euro one 37.02 + 10.00 EUR,
    // a forint one its forints.
    EXPECT_EQ(list->value(rowOf[f.e], "vat").toString(), QStringLiteral("EUR"));
    EXPECT_EQ(money(list->value(rowOf[f.e], "netto")), "37.02");
    EXPECT_EQ(money(list->value(rowOf[f.e], "brutto")), "47.02");
    EXPECT_EQ(money(list->value(rowOf[f.b], "brutto")), "12700.00");

    // The whole list against the booked lines summed here, without the money views:
    // net = quantity x price rounded to the currency's decimals, VAT rounded the same,
    // each then in forints at the document's rate.
    const QList<QSqlRecord> lines = sqlRows(
        QStringLiteral("SELECT l.afakod, SUM(ROUND(l.db * l.egysar, IF(h.vat = 'HUF', 0, 2)) * "
                       "IF(h.vat = 'HUF', 1, h.vatszorzo)) AS n, "
                       "SUM((ROUND(l.db * l.egysar, IF(h.vat = 'HUF', 0, 2)) + "
                       "ROUND(ROUND(l.db * l.egysar, IF(h.vat = 'HUF', 0, 2)) * l.afakulcs / 100, "
                       "IF(h.vat = 'HUF', 0, 2))) * IF(h.vat = 'HUF', 1, h.vatszorzo)) AS b "
                       "FROM szla_sor l JOIN szla h ON (h.szla = l.szla) "
                       "WHERE h.konyvelve = 'I' AND h.szlatip IN ('S', 'K', 'E', 'J', 'W', 'X') "
                       "AND h.dat_kiadva = CURDATE() GROUP BY l.afakod;"));
    ASSERT_EQ(lines.size(), 3);
    for (const QSqlRecord& l : lines) {
        const int code = l.value(0).toInt();
        SCOPED_TRACE(code);
        EXPECT_EQ(columnSum(list, QStringLiteral("n%1").arg(code)).toString(2).toStdString(),
                  money(l.value(1)));
        EXPECT_EQ(columnSum(list, QStringLiteral("b%1").arg(code)).toString(2).toStdString(),
                  money(l.value(2)));
    }
    // The same by hand: 2000 + 10000 - 10000 + 1000 - 250 + 14 808 (the euros in forints).
    EXPECT_EQ(columnSum(list, QStringLiteral("n1")).toString(2).toStdString(), "17558.00");

    // The currency filter narrows the rows, not the columns.
    win.findChild<QComboBox*>("cbVat")->setCurrentText("EUR");
    win.refresh();
    EXPECT_EQ(list->rowCount(), 1);
    EXPECT_EQ(win.vatColumns().size(), 5);
    win.findChild<QComboBox*>("cbVat")->setCurrentText("<Nincs szűrés>");
    win.findChild<QComboBox*>("cbFiztip")->setCurrentText("Átutalás");
    win.refresh();
    for (int r = 0; r < list->rowCount(); ++r)
        EXPECT_EQ(list->value(r, "fiztip_nev").toString(), "Átutalás");
}

TEST_F(ReportsAfaOssz, FulfilmentDateAndEmptyPeriod) {
    const int a =
        repSzamla(1, {{1, 1000, 1}}, QStringLiteral("dat_szallhat = CURDATE() - INTERVAL 3 DAY"));
    const int b = repSzamla(1, {{1, 2000, 1}});
    Tfrm_SzlaAfaOssz win(today, today);
    win.refresh();
    EXPECT_EQ(win.list()->rowCount(), 2);
    win.findChild<QRadioButton*>("rbTeljesites")->setChecked(true);
    win.refresh();
    ASSERT_EQ(win.list()->rowCount(), 1);
    EXPECT_EQ(win.list()->value(0, "szla").toInt(), b);
    win.setPeriod(today.addDays(-3), today.addDays(-3));
    win.refresh();
    ASSERT_EQ(win.list()->rowCount(), 1);
    EXPECT_EQ(win.list()->value(0, "szla").toInt(), a);
    // A period without documents: no rows and no VAT column.
    win.setPeriod(today.addYears(5), today.addYears(5));
    win.refresh();
    EXPECT_EQ(win.list()->rowCount(), 0);
    EXPECT_TRUE(win.vatColumns().isEmpty());
}

TEST_F(ReportsAfaOssz, ColumnsComeFromTheListedDocumentsOfThePeriod) {
    sqlExec(
        "INSERT INTO afakod (afakod, afakod_nev, afakulcs, pirel) VALUES (30, '10% x', 10, '');");
    // Today: the 5 % lines of one invoice cancel out (net 0 on the document), the
    // subject-exempt code is used only by a draft and a proforma, and one invoice has a
    // line on code 30, which has no column.
    const int x = repSzamla(1, {{1, 1000, 1}, {1, 100, 3}, {-1, 100, 3}});
    repSzamla(1, {{1, 500, 6}}, {}, QStringLiteral("S"), false);
    repSzamla(1, {{1, 500, 6}}, {}, QStringLiteral("P"), false);
    const int z = repSzamla(2, {{1, 200, 1}, {1, 700, 30}});
    // Fulfilled yesterday: the subject-exempt code on a booked invoice.
    const int y =
        repSzamla(1, {{2, 300, 6}}, QStringLiteral("dat_szallhat = CURDATE() - INTERVAL 1 DAY"));

    Tfrm_SzlaAfaOssz win(today, today);
    win.findChild<QRadioButton*>("rbTeljesites")->setChecked(true);
    win.refresh();
    QStringList titles;
    for (const TAfaOszlop& c : win.vatColumns())
        titles << c.title;
    EXPECT_EQ(titles, QStringList({"Nettó: 27%", "Bruttó: 27%"}));
    ASSERT_EQ(win.list()->rowCount(), 2);
    TListDataset* list = win.list();
    EXPECT_EQ(list->value(0, "szla").toInt(), x);
    EXPECT_EQ(money(list->value(0, "n1")), "1000.00");
    EXPECT_EQ(money(list->value(0, "b1")), "1270.00");
    EXPECT_EQ(money(list->value(0, "n3")), "0.00");
    EXPECT_EQ(money(list->value(0, "b3")), "0.00");
    // The code-30 line is in no slot: the document shows its 27 % line only.
    EXPECT_EQ(list->value(1, "szla").toInt(), z);
    EXPECT_EQ(money(list->value(1, "n1")), "200.00");
    EXPECT_EQ(money(list->value(1, "b1")), "254.00");
    const auto* warning = win.findChild<QLabel*>("lblKimaradt");
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(warning->isHidden());
    EXPECT_EQ(warning->text(),
              "1 számla 25 feletti áfakódú tételei nem szerepelnek az összesítésben.");

    // Fulfilled yesterday: the subject-exempt net column (rate 0, no gross column).
    win.setPeriod(today.addDays(-1), today.addDays(-1));
    win.refresh();
    titles.clear();
    for (const TAfaOszlop& c : win.vatColumns())
        titles << c.title;
    EXPECT_EQ(titles, QStringList({"Nettó: Alanyi adómentes (AAM)"}));
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->value(0, "szla").toInt(), y);
    EXPECT_EQ(money(list->value(0, "n6")), "600.00");
    EXPECT_TRUE(warning->isHidden());
}

TEST_F(ReportsAfaOssz, PrintShowsTheColumnsGroupsAndTotals) {
    repDocuments();
    Tfrm_SzlaAfaOssz win(today, today);
    win.refresh();
    RecordingPrintOutput out;
    RepChoice preview(0);

    win.print();
    QString text = out.lastPdfText();
    ASSERT_FALSE(text.isEmpty()) << "pdftotext missing or PDF unreadable";
    for (const char* s : {"Áfa összesítés", "Nettó: 27%", "Bruttó: 27%", "Nettó: 5%", "Számlaszám",
                          "Kiadva", "Teljesítés", "Mindösszesen", "-10 000.00", "2 540.00",
                          "18 808.00", "Alfa Irodatechnika Kft."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // The grand total of the 27 % net column, all in forints: 17 558.
    EXPECT_TRUE(text.contains("17 558.00")) << text.toStdString();
    EXPECT_FALSE(text.contains("Összesen "));
    EXPECT_TRUE(text.contains("qrSzlaAfaOssz")) << text.toStdString();

    // Sorted by customer: a group per customer with its tax number and total; the second
    // line shows the payment method.
    win.sortBy("ugyfel_nev");
    win.print();
    text = out.lastPdfText();
    EXPECT_TRUE(text.contains("Összesen")) << text.toStdString();
    EXPECT_TRUE(text.contains("23456787-2-41")) << text.toStdString();
    EXPECT_TRUE(text.contains("Mindösszesen"));

    // Sorted by currency: a total per currency and no grand total over both.
    win.sortBy("vat");
    win.print();
    text = out.lastPdfText();
    EXPECT_TRUE(text.contains("EUR"));
    EXPECT_TRUE(text.contains("Összesen"));
    EXPECT_FALSE(text.contains("Mindösszesen")) << text.toStdString();
    EXPECT_EQ(out.docs().size(), 3u);
}

// The summary's tool-bar commands leave their name as the last action.
TEST_F(ReportsAfaOssz, ToolBarCommandsRecordTheLastAction) {
    Tfrm_SzlaAfaOssz win(today, today);
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    auto* bar = win.findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    auto* settings = win.findChild<QWidget*>("pBeallit");
    ASSERT_NE(settings, nullptr);
    const bool shown = settings->isVisible();
    LastAction.clear();
    QTest::mouseClick(bar->widgetForAction(win.findChild<QAction*>("aBeallit")), Qt::LeftButton);
    EXPECT_EQ(LastAction, "frm_SzlaAfaOssz.aBeallit");
    EXPECT_NE(settings->isVisible(), shown);
}

} // namespace
