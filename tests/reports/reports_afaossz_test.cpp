// The VAT summary window and its print: the figures of every document kind worked by hand
// and against an independent sum of the booked lines, the VAT columns, the filters, the
// work table of two workstations apart, and the print read back from its PDF.
#include "tests/reports/reports_seged.h"

#include "foundation/db/Connection.h"
#include "foundation/db/ListDataset.h"
#include "reports/SzlaAfaOssz.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>

namespace {

class ReportsAfaOssz : public ReportsTest {};

struct AfaSor {
    int* szla;
    double n1, b1, n3, b3, n6;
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
    EXPECT_EQ(win.grid()->model()->columnCount(), 8 + 5);
    EXPECT_EQ(win.grid()->model()->headerData(8, Qt::Horizontal).toString(), "Nettó: 27%");

    // Worked by hand: whole forints per line for forint documents (the corrective's
    // 750 x 27 % = 202.5 rounds to 203), cents for the euro one.
    const std::vector<AfaSor> expected = {
        {&f.a, 2000, 2540, 500, 525, 300}, {&f.b, 10000, 12700, 0, 0, 0},
        {&f.w, -10000, -12700, 0, 0, 0},   {&f.d, 1000, 1270, 0, 0, 0},
        {&f.j, -250, -317, 0, 0, 0},       {&f.e, 37.02, 47.02, 0, 0, 0},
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
        EXPECT_DOUBLE_EQ(list->value(r, "n1").toDouble(), s.n1);
        EXPECT_DOUBLE_EQ(list->value(r, "b1").toDouble(), s.b1);
        EXPECT_DOUBLE_EQ(list->value(r, "n3").toDouble(), s.n3);
        EXPECT_DOUBLE_EQ(list->value(r, "b3").toDouble(), s.b3);
        EXPECT_DOUBLE_EQ(list->value(r, "n6").toDouble(), s.n6);
        EXPECT_DOUBLE_EQ(list->value(r, "b6").toDouble(), s.n6);
    }

    // The whole list against the booked lines summed here, without the money views:
    // net = quantity x price rounded to the currency's decimals, VAT rounded the same.
    const QList<QSqlRecord> lines = sqlRows(QStringLiteral(
        "SELECT l.afakod, SUM(ROUND(l.db * l.egysar, IF(h.vat = 'HUF', 0, 2))) AS n, "
        "SUM(ROUND(l.db * l.egysar, IF(h.vat = 'HUF', 0, 2)) + "
        "ROUND(ROUND(l.db * l.egysar, IF(h.vat = 'HUF', 0, 2)) * l.afakulcs / 100, "
        "IF(h.vat = 'HUF', 0, 2))) AS b "
        "FROM szla_sor l JOIN szla h ON (h.szla = l.szla) "
        "WHERE h.konyvelve = 'I' AND h.szlatip IN ('S', 'K', 'E', 'J', 'W', 'X') "
        "AND h.dat_kiadva = CURDATE() GROUP BY l.afakod;"));
    ASSERT_EQ(lines.size(), 3);
    for (const QSqlRecord& l : lines) {
        const int code = l.value(0).toInt();
        SCOPED_TRACE(code);
        double n = 0, b = 0;
        for (int r = 0; r < list->rowCount(); ++r) {
            n += list->value(r, QStringLiteral("n%1").arg(code)).toDouble();
            b += list->value(r, QStringLiteral("b%1").arg(code)).toDouble();
        }
        EXPECT_NEAR(n, l.value(1).toDouble(), 0.001);
        EXPECT_NEAR(b, l.value(2).toDouble(), 0.001);
    }
    // The same by hand: 2000 + 10000 - 10000 + 1000 - 250 + 37.02.
    double n1 = 0;
    for (int r = 0; r < list->rowCount(); ++r)
        n1 += list->value(r, "n1").toDouble();
    EXPECT_NEAR(n1, 2787.02, 0.001);

    // The currency filter narrows the rows, not the columns.
    win.setCurrencyFilter("EUR");
    win.refresh();
    EXPECT_EQ(list->rowCount(), 1);
    EXPECT_EQ(win.vatColumns().size(), 5);
    win.setCurrencyFilter("<Nincs szűrés>");
    win.setPaymentFilter("Átutalás");
    win.refresh();
    for (int r = 0; r < list->rowCount(); ++r)
        EXPECT_EQ(list->value(r, "fiztip_nev").toString(), "Átutalás");
}

TEST_F(ReportsAfaOssz, FulfilmentDateAndEmptyPeriod) {
    const int a =
        RepSzamla(1, {{1, 1000, 1}}, QStringLiteral("dat_szallhat = CURDATE() - INTERVAL 3 DAY"));
    const int b = RepSzamla(1, {{1, 2000, 1}});
    Tfrm_SzlaAfaOssz win(today, today);
    win.refresh();
    EXPECT_EQ(win.list()->rowCount(), 2);
    win.setByFulfilment(true);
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

TEST_F(ReportsAfaOssz, TwoWorkstationsKeepTheirOwnRows) {
    RepSzamla(1, {{1, 1000, 1}});
    Tfrm_SzlaAfaOssz win(today, today);
    win.refresh();
    ASSERT_EQ(win.list()->rowCount(), 1);

    // Another workstation runs the summary for a period without documents.
    {
        QSqlDatabase other = QSqlDatabase::cloneDatabase(mainDb(), "masik_gep");
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        ASSERT_TRUE(q.exec("CALL sp_tmp_szlaafa('2001-01-01', '2001-01-31', 'N');"));
        q.finish();
        while (q.nextResult()) {
        }
        other.close();
    }
    QSqlDatabase::removeDatabase("masik_gep");
    win.list()->refresh();
    EXPECT_EQ(win.list()->rowCount(), 1);
    EXPECT_EQ(win.vatColumns().size(), 2);
}

TEST_F(ReportsAfaOssz, PrintShowsTheColumnsGroupsAndTotals) {
    repDocuments();
    Tfrm_SzlaAfaOssz win(today, today);
    win.refresh();
    RepOutput out;
    RepChoice preview(0);

    win.print();
    QString text = out.lastPdfText();
    ASSERT_FALSE(text.isEmpty()) << "pdftotext missing or PDF unreadable";
    for (const char* s : {"Áfa összesítés", "Nettó: 27%", "Bruttó: 27%", "Nettó: 5%", "Számlaszám",
                          "Kiadva", "Teljesítés", "Mindösszesen", "qrSzlaAfaOssz", "-10 000.00",
                          "2 540.00", "47.02", "Alfa Irodatechnika Kft."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // The grand total of the 27 % net column: 2787.02.
    EXPECT_TRUE(text.contains("2 787.02")) << text.toStdString();
    EXPECT_FALSE(text.contains("Összesen "));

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
    EXPECT_EQ(out.docs.size(), 3u);
}

} // namespace
