// The month's reports against figures worked by hand: the VAT summary window and its print, the
// invoice summaries by kind, by VAT type and by payment method, the reverse-charge list, the
// sales browser, the charts, a customer's history and statement and the price list. Forints
// are summed in forints; a euro document is converted at its own rate or kept under its own
// currency's heading.
#include "tests/documents/month_scenario.h"

#include "charts/ChartPanel.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "reports/Bongeszok.h"
#include "reports/Folyoszamla.h"
#include "reports/Grafikonok.h"
#include "reports/Kimutatasok.h"
#include "reports/Listak.h"
#include "reports/NyomValaszt.h"
#include "reports/SzlaAfaOssz.h"
#include "tests/support/ChartWindow.h"
#include "tests/support/RecordingPrintOutput.h"
#include "tests/support/TestMsgSink.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QTableView>
#include <functional>

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

class MonthScenarioReports : public MonthScenario {
protected:
    void SetUp() override {
        MonthScenario::SetUp();
        Beall.Formatft = QStringLiteral("### ### ##0.00");
        Beall.Formatdb = QStringLiteral("### ### ##0.##");
        today = m().today;
    }
    // The one report a call sends to the preview, as its PDF's text.
    static QString run(const std::function<void()>& report) {
        RecordingPrintOutput out;
        RepChoice preview(0);
        report();
        EXPECT_EQ(out.docs().size(), 1u);
        const QString text = out.lastPdfText();
        EXPECT_FALSE(text.isEmpty()) << "pdftotext missing or PDF unreadable";
        return text;
    }
    // Each wanted line (its words separated by any white space) is in the text.
    static void expectLines(const QString& text, const std::vector<const char*>& wanted) {
        for (const char* w : wanted) {
            QString pattern = QRegularExpression::escape(QString::fromUtf8(w));
            pattern.replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
            EXPECT_TRUE(text.contains(QRegularExpression(pattern))) << w << "\n"
                                                                    << text.toStdString();
        }
    }
    QString number(int month::Docs::*doc) const { return month::numberOf(m().d.*doc); }
    QDate today;
    TestMsgSink sink;
};

TEST_F(MonthScenarioReports, VatSummaryWindowListsTheSalesWithTheirColumns) {
    Tfrm_SzlaAfaOssz win(today, today);
    win.refresh();
    QStringList titles;
    for (const TAfaOszlop& c : win.vatColumns())
        titles << c.title;
    // The VAT codes the month's sales used, the rated ones with a gross column.
    EXPECT_EQ(titles, QStringList({"Nettó: 27%", "Bruttó: 27%", "Nettó: 5%", "Bruttó: 5%",
                                   "Nettó: Tárgyi adómentes (TAM)",
                                   "Nettó: EU szolgáltatás, fordított (EUFAD37)",
                                   "Nettó: Fordított adózás (FA)"}));
    TListDataset* list = win.list();
    // Sixteen invoices, the advance, the modifying and the cancelling invoice; the delivery
    // notes, the proforma and the quote are no sales documents.
    EXPECT_EQ(list->rowCount(), 19);
    QMap<int, int> rowOf;
    for (int r = 0; r < list->rowCount(); ++r)
        rowOf[list->value(r, "szla").toInt()] = r;
    for (int k : {m().d.note1, m().d.note2, m().d.proforma, m().d.quote})
        EXPECT_FALSE(rowOf.contains(k)) << k;

    struct Row {
        int month::Docs::*doc;
        const char* field;
        const char* value;
    };
    // Forint documents by hand (the VAT code's number names the column).
    const Row rows[] = {
        {&month::Docs::alfaHuf, "n1", "20000"},
        {&month::Docs::alfaHuf, "b1", "25400"},
        {&month::Docs::alfaHuf, "n3", "6000"},
        {&month::Docs::alfaHuf, "b3", "6300"},
        {&month::Docs::kissCash, "b1", "1567"},
        {&month::Docs::alfaExempt, "n5", "50000"},
        {&month::Docs::gammaFa, "n21", "200000"},
        {&month::Docs::final_, "n1", "50000"},
        {&month::Docs::final_, "b1", "63500"},
        {&month::Docs::modifying, "n1", "-10000"},
        {&month::Docs::modifying, "b1", "-12700"},
        {&month::Docs::modifying, "n3", "0"},
        {&month::Docs::cancelling, "n3", "-2000"},
        {&month::Docs::cancelling, "b3", "-2100"},
        {&month::Docs::combined, "n1", "20000"},
        {&month::Docs::combined, "n3", "10000"},
        {&month::Docs::kissCash2, "b3", "1169"},
        // Euro documents in forints at their own rates: 100.00 x 400 net, 127.00 x 400
        // gross; 60.50 x 395.5; 50.00 x 400.
        {&month::Docs::alfaEur, "n1", "40000"},
        {&month::Docs::alfaEur, "b1", "50800"},
        {&month::Docs::betaEu, "n12", "23927.75"},
        {&month::Docs::betaEur2, "n12", "20000"},
        // Beside them each document's own totals in its own currency.
        {&month::Docs::alfaEur, "netto", "100"},
        {&month::Docs::alfaEur, "brutto", "127"},
        {&month::Docs::betaEu, "brutto", "60.50"},
        {&month::Docs::alfaHuf, "brutto", "31700"},
    };
    for (const Row& r : rows) {
        const int k = m().d.*(r.doc);
        SCOPED_TRACE(std::to_string(k) + " " + r.field);
        ASSERT_TRUE(rowOf.contains(k));
        EXPECT_EQ(Decimal::fromVariant(list->value(rowOf[k], r.field)), *Decimal::parse(r.value));
    }
    // The forint documents' columns summed: 27 % net 20 000 + 1 234 + 100 000 + 50 000
    // - 10 000 + 20 000 + 40 000 + 20 000 = 241 234, VAT 65 133; 5 % net 6 000 + 2 000 - 2 000
    // + 10 000 + 4 000 + 1 113 + 2 000 + 4 000 = 27 113, gross 28 469.
    Decimal n1, b1, n3, b3;
    for (int r = 0; r < list->rowCount(); ++r) {
        if (list->value(r, "vat").toString() != QLatin1String("HUF"))
            continue;
        n1 += Decimal::fromVariant(list->value(r, "n1"));
        b1 += Decimal::fromVariant(list->value(r, "b1"));
        n3 += Decimal::fromVariant(list->value(r, "n3"));
        b3 += Decimal::fromVariant(list->value(r, "b3"));
    }
    EXPECT_EQ(n1, Decimal(241234));
    EXPECT_EQ(b1, Decimal(306367));
    EXPECT_EQ(n3, Decimal(27113));
    EXPECT_EQ(b3, Decimal(28469));
    // Every row summed, in forints: 27 % 241 234 + 40 000 = 281 234 net, 306 367 + 50 800 =
    // 357 167 gross; EU reverse charge 23 927.75 + 20 000; exempt 50 000; domestic
    // reverse charge 200 000.
    QMap<QString, Decimal> all;
    for (int r = 0; r < list->rowCount(); ++r)
        for (const char* f : {"n1", "b1", "n3", "b3", "n5", "n12", "n21"})
            all[QString::fromLatin1(f)] += Decimal::fromVariant(list->value(r, f));
    EXPECT_EQ(all["n1"], Decimal(281234));
    EXPECT_EQ(all["b1"], Decimal(357167));
    EXPECT_EQ(all["n3"], Decimal(27113));
    EXPECT_EQ(all["b3"], Decimal(28469));
    EXPECT_EQ(all["n5"], Decimal(50000));
    EXPECT_EQ(all["n12"], *Decimal::parse("43927.75"));
    EXPECT_EQ(all["n21"], Decimal(200000));

    // The euro filter: the three euro invoices only.
    win.findChild<QComboBox*>("cbVat")->setCurrentText("EUR");
    win.refresh();
    EXPECT_EQ(list->rowCount(), 3);
}

TEST_F(MonthScenarioReports, VatSummaryPrintShowsTheRowsAndTheForintColumnsTotals) {
    Tfrm_SzlaAfaOssz win(today, today);
    win.refresh();
    const QString text = run([&] { win.print(); });
    const QString d = today.toString(QStringLiteral("yyyy.MM.dd"));
    expectLines(text, {"Áfa összesítés", "Pennar Próba Kft.", "Nettó: 27%", "Bruttó: 27%",
                       "Nettó: 5%", "Mindösszesen"});
    // Forint rows as worked by hand: D1 at 27 % and 5 %, the modifying invoice, the
    // exempt and the reverse-charge invoice in their own columns.
    for (const QString& row : {number(&month::Docs::alfaHuf) + " " + d + " " + d +
                                   " HUF 20 000.00 25 400.00 6 000.00 6 300.00 0.00 0.00 0.00",
                               number(&month::Docs::modifying) + " " + d + " " + d +
                                   " HUF -10 000.00 -12 700.00 0.00 0.00 0.00 0.00 0.00",
                               number(&month::Docs::alfaExempt) + " " + d + " " + d +
                                   " HUF 0.00 0.00 0.00 0.00 50 000.00 0.00 0.00",
                               number(&month::Docs::gammaFa) + " " + d + " " + d +
                                   " HUF 0.00 0.00 0.00 0.00 0.00 0.00 200 000.00"})
        expectLines(text, {row.toUtf8().constData()});
    // The euro rows in forints at their own rates, and the grand total of every column in
    // forints: 27 % 281 234 / 357 167, 5 % 27 113 / 28 469, exempt 50 000, EU reverse
    // charge 43 927.75, domestic reverse charge 200 000.
    expectLines(text, {(number(&month::Docs::alfaEur) + " " + d + " " + d +
                        " EUR 40 000.00 50 800.00 0.00 0.00 0.00 0.00 0.00")
                           .toUtf8()
                           .constData(),
                       "Mindösszesen 281 234.00 357 167.00 27 113.00 28 469.00 50 000.00 "
                       "43 927.75 200 000.00"});
    // Under a euro row its own totals in euros: 100.00 net, 127.00 gross; 60.50 reverse charge.
    expectLines(text, {"Alfa Kft. 100.00 127.00", "Beta GmbH 60.50 60.50"});
}

TEST_F(MonthScenarioReports, InvoiceSummaryByKindKeepsEachKindAndCurrencyApart) {
    const QString text = run([&] { szlaOsszesitoNyomtat("X", true, today, today); });
    expectLines(
        text,
        {// The euro invoices under their own heading, in euros: 100.00 + 60.50 + 50.00 net,
         // 27.00 VAT; each with its rate and forints on its second line.
         "Számla", "Összesen 210.50 27.00 237.50", "árfolyam 400.00 40 000.00 10 800.00 50 800.00",
         "árfolyam 395.50 23 927.75 0.00 23 927.75", "árfolyam 400.00 20 000.00 0.00 20 000.00",
         // The forint invoices: 26 000 + 1 234 + 50 000 + 200 000 + 50 000 + 2 000 + 30 000
         // + 40 000 + 4 000 + 20 000 + 1 113 + 2 000 + 4 000 net, 5 700 + 333 + 13 500 + 100
         // + 5 900 + 10 800 + 200 + 5 400 + 56 + 100 + 200 VAT; the advance invoice apart.
         "Összesen 430 347.00 42 289.00 472 636.00", "Előlegszámla",
         "Összesen 100 000.00 27 000.00 127 000.00",
         // The modifying and the cancelling invoice under their kinds.
         "Helyesbítő számla", "Összesen -10 000.00 -2 700.00 -12 700.00", "Sztornó számla",
         "Összesen -2 000.00 -100.00 -2 100.00",
         // The delivery notes, the proforma and the quote each under its own kind, apart
         // from the invoices: 20 000 + 10 000 net, 5 400 + 500 VAT.
         "Szállítólevél", "Összesen 30 000.00 5 900.00 35 900.00", "Díjbekérő",
         "Összesen 99 990.00 26 997.00 126 987.00", "Árajánlat",
         "Összesen 77 770.00 20 998.00 98 768.00"});
    // No euro amount is printed as a forint one: the euro total is never added to a forint
    // group.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("Összesen\\s+2[0-9 ]*210\\.50"))))
        << text.toStdString();
}

TEST_F(MonthScenarioReports, SummaryByVatTypeKeepsTheEuroDocumentsApart) {
    const QString ft = run([&] { afatipusFtNyomtat(-1, true, today, today); });
    // In forints at each document's rate, the euro documents under their own heading:
    // domestic 40 000 + 10 800; EU 23 927.75 + 20 000 = 43 927.75, no VAT.
    expectLines(ft, {"Kiadott számlák Forintban", "Áfatípus összesen 40 000.00 10 800.00 50 800.00",
                     "Áfatípus összesen 43 927.75 0.00 43 927.75",
                     "Deviza összesen 83 927.75 10 800.00 94 727.75",
                     // Forint documents: domestic 602 274.75 - 83 927.75 (euro) - 200 000
                     // (reverse charge) = 318 347 net, 77 289 - 10 800 = 66 489 VAT; the
                     // domestic reverse charge 200 000 apart.
                     "Áfatípus összesen 318 347.00 66 489.00 384 836.00",
                     "Áfatípus összesen 200 000.00 0.00 200 000.00",
                     "Deviza összesen 518 347.00 66 489.00 584 836.00"});
    const QString dev = run([&] { afatipusNyomtat(-1, true, today, today); });
    // In the documents' currency: euros 100.00 + 27.00 domestic, 60.50 + 50.00 EU.
    expectLines(dev, {"Kiadott számlák devizában", "áfatípus összesen 100.00 27.00 127.00",
                      "áfatípus összesen 110.50 0.00 110.50", "Deviza összesen 210.50 27.00 237.50",
                      "áfatípus összesen 318 347.00 66 489.00 384 836.00",
                      "Deviza összesen 518 347.00 66 489.00 584 836.00"});
}

TEST_F(MonthScenarioReports, SummaryByPaymentMethodForCashAndCard) {
    const QString text = run([&] { fizmodNyomtat(-1, true, today, today); });
    // Cash: 1 234 + 1 113 net, 333 + 56 VAT; card: 2 000 + 100.
    // Transfers in forints, the euro invoices at their own rates: 602 274.75 net of all sales
    // less cash 2 347 and card 2 000; VAT 77 289 less 389 and 100.
    expectLines(text, {"Készpénz", "Összesen 2 347.00 389.00 2 736.00", "Bankkártya",
                       "Összesen 2 000.00 100.00 2 100.00", "Átutalás",
                       "Összesen 597 927.75 76 800.00 674 727.75"});
    // One payment type: only its documents.
    const QString cash = run([&] { fizmodNyomtat(1, true, today, today); });
    EXPECT_TRUE(cash.contains(number(&month::Docs::kissCash)));
    EXPECT_TRUE(cash.contains(number(&month::Docs::kissCash2)));
    EXPECT_FALSE(cash.contains(number(&month::Docs::alfaCard)));
    EXPECT_FALSE(cash.contains(number(&month::Docs::alfaHuf)));
}

// Alfa's history of the day holds forint and euro documents: each row in its own currency with
// that currency's decimals (forints printed without fillér, as installed), a euro row's
// forints at its rate under it, and the total in forints only. Net: 26 000 + 40 000 (100.00 EUR
// x 400) + 50 000 + 100 000 + 50 000 + 2 000 - 2 000 - 10 000 + 99 990 + 77 770 + 4 000 + 2 000
// = 439 760; gross: 31 700 + 50 800 + 50 000 + 127 000 + 63 500 + 2 100 - 2 100 - 12 700
// + 126 987 + 98 768 + 4 200 + 2 100 = 542 355.
TEST_F(MonthScenarioReports, CustomerHistoryKeepsEachCurrencyAndTotalsInForints) {
    Beall.Formatft = QStringLiteral("### ### ##0");
    Tfrm_UgyfelTortenet w(m().c.alfa, true, today, today);
    const QString text = run([&] { w.print(); });
    expectLines(text, {"Ügyféltörténet", "HUF 26 000 31 700", "EUR 100.00 127.00",
                       "Ft 40 000 50 800", "Összesen (Ft) 439 760 542 355"});
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("EUR\\s+100\\s"))))
        << text.toStdString();
}

TEST_F(MonthScenarioReports, ReverseChargeListHoldsTheDomesticOneOnly) {
    const QString text = run([&] { faSzlaNyomtat(true, today, today); });
    expectLines(text, {"FA számlák", "Gamma Építő Kft. 23456787-2-03", "Összesen 200 000.00"});
    EXPECT_TRUE(text.contains(number(&month::Docs::gammaFa)));
    EXPECT_FALSE(text.contains(number(&month::Docs::betaEu))) << "an EU sale is no domestic one";
    EXPECT_FALSE(text.contains(number(&month::Docs::alfaHuf)));
}

TEST_F(MonthScenarioReports, SalesBrowserSumsEachItemInForints) {
    Tfrm_Keszletvaltozas w(today, today);
    struct Item {
        const char* code;
        const char* qty;
        const char* net;
        const char* gross;
    };
    // Invoices, advance, modifying and cancelling invoices, in forints:
    // SZEK  2 + 1 + 1 + 1 + 15 + (-2 + 1) + 2 + 1 + 1 = 23 pieces; 20 000 + 40 000 + 1 234
    //       + 200 000 + 150 000 - 10 000 + 20 000 + 40 000 + 20 000 = 481 234 net; gross
    //       25 400 + 50 800 + 1 567 + 200 000 + 190 500 - 12 700 + 25 400 + 50 800 + 25 400.
    // KONYV 3 + 1 - 1 + (-3 + 3) + 5 + 2 + 1 + 1 + 1 = 13; 6 000 + 2 000 - 2 000 + 10 000
    //       + 4 000 + 1 113 + 2 000 + 4 000 = 27 113; gross the same plus 5 % each.
    // TANACS 2 + 1 hours: 60.50 x 395.5 + 50.00 x 400 = 43 927.75, no VAT.
    // ELOLEG 1 on the advance, -1 on the final invoice: nothing.
    const Item items[] = {
        {"ELOLEG", "0.000", "0.00", "0.00"},         {"KONYV", "13.000", "27113.00", "28469.00"},
        {"OKTAT", "1.000", "50000.00", "50000.00"},  {"SZEK", "23.000", "481234.00", "557167.00"},
        {"TANACS", "3.000", "43927.75", "43927.75"},
    };
    ASSERT_EQ(w.list()->rowCount(), 5);
    for (int r = 0; r < 5; ++r) {
        const Item& i = items[r];
        SCOPED_TRACE(i.code);
        EXPECT_EQ(w.list()->value(r, "cikkszam").toString(), QString::fromLatin1(i.code));
        EXPECT_EQ(w.list()->value(r, "odb").toString(), QString::fromLatin1(i.qty));
        EXPECT_EQ(w.list()->value(r, "netto").toString(), QString::fromLatin1(i.net));
        EXPECT_EQ(w.list()->value(r, "brutto").toString(), QString::fromLatin1(i.gross));
    }
}

TEST_F(MonthScenarioReports, ChartsOfRevenueByCategoryAndMonth) {
    // Revenue by category: invoices not cancelled, in forints.
    // BUTOR (SZEK) 20 000 + 40 000 + 1 234 + 200 000 + 150 000 + 20 000 + 40 000 + 20 000;
    // KONYV 6 000 + 10 000 + 4 000 + 1 113 + 2 000 + 4 000; SZOLG 50 000 + 23 927.75 + 20 000.
    Tfrm_chMegoszlas pie(today, today);
    QMap<QString, QString> slices;
    for (const QStringList& row : testsupport::exportedRows(&pie))
        slices[row.value(0)] = row.value(1);
    EXPECT_EQ(slices.value("BUTOR"), "491234.00");
    EXPECT_EQ(slices.value("KONYV"), "27113.00");
    EXPECT_EQ(slices.value("SZOLG"), "93927.75");
    // The month's revenue: every sales document in forints, net 602 274.75 (27 % 281 234,
    // 5 % 27 113, exempt 50 000, reverse charge 200 000, EU 43 927.75) and gross
    // 679 563.75 (VAT 75 933 + 1 356).
    Tfrm_chArbevetel net(true, today, today);
    const QList<QStringList> months = testsupport::exportedRows(&net);
    ASSERT_EQ(months.size(), 2);
    EXPECT_EQ(months[1].value(0), today.toString("yyyyMM"));
    ASSERT_NE(testsupport::drawnChart(&net), nullptr);
    EXPECT_EQ(testsupport::plottedDecimals(testsupport::drawnChart(&net)->barValues()),
              QStringList({"602274.75"}));
    Tfrm_chArbevetel gross(false, today, today);
    ASSERT_NE(testsupport::drawnChart(&gross), nullptr);
    EXPECT_EQ(testsupport::plottedDecimals(testsupport::drawnChart(&gross)->barValues()),
              QStringList({"679563.75"}));
}

TEST_F(MonthScenarioReports, CustomerHistoryAndStatement) {
    Tfrm_UgyfelTortenet w(m().c.alfa, true, today, today);
    // Alfa's documents of the month with what is owed on each, in its own currency: the
    // cancelled invoice and its cancelling document owe nothing, the paid and card invoices
    // neither, nor the proforma and the quote, which were never booked; the modifying
    // invoice lowers the debt.
    QStringList got;
    for (int r = 0; r < w.list()->rowCount(); ++r)
        got << w.list()->value(r, "szla").toString() + QLatin1Char(' ') +
                   w.list()->value(r, "vat").toString() + QLatin1Char(' ') +
                   w.list()->value(r, "tartozas").toString();
    const month::Docs& d = m().d;
    auto row = [](int k, const char* cur, const char* owed) {
        return QString::number(k) + QLatin1Char(' ') + QString::fromLatin1(cur) + QLatin1Char(' ') +
               QString::fromLatin1(owed);
    };
    EXPECT_EQ(got,
              QStringList({row(d.alfaHuf, "HUF", "31700.00"), row(d.alfaEur, "EUR", "127.00"),
                           row(d.alfaExempt, "HUF", "50000.00"), row(d.advance, "HUF", "127000.00"),
                           row(d.final_, "HUF", "63500.00"), row(d.cancelled, "HUF", "0.00"),
                           row(d.cancelling, "HUF", "0.00"), row(d.modifying, "HUF", "-12700.00"),
                           row(d.proforma, "HUF", "0.00"), row(d.quote, "HUF", "0.00"),
                           row(d.alfaPaid, "HUF", "0.00"), row(d.alfaCard, "HUF", "0.00")}));

    // The statement: the open documents by currency, each currency summed apart.
    // EUR: 127.00. HUF: 31 700 + 50 000 + 127 000 + 63 500 - 12 700 = 259 500.
    const QString text = run([&] { folyoszamlaNyomtat(m().c.alfa); });
    expectLines(text, {"Ügyfél folyószámla", "Devizanem összesen 127.00 0.00 127.00",
                       "Devizanem összesen 259 500.00 0.00 259 500.00",
                       // The advance invoice's row: 100 000 net, 127 000 gross, nothing paid.
                       (number(&month::Docs::advance) + " Alfa Kft. " +
                        today.toString(QStringLiteral("yyyy.MM.dd")) + " " +
                        today.addDays(8).toString(QStringLiteral("yyyy.MM.dd")) +
                        " 100 000.00 127 000.00 0.00 127 000.00")
                           .toUtf8()
                           .constData()});
    for (int k : {d.alfaPaid, d.alfaCard, d.cancelled, d.cancelling, d.proforma, d.quote})
        EXPECT_FALSE(text.contains(month::numberOf(k))) << k;
    // Euros and forints have no common sum: no grand total adds the 127.00 euros to the
    // forints.
    EXPECT_FALSE(text.contains("Mindösszesen")) << text.toStdString();
    EXPECT_FALSE(text.contains("259 627")) << text.toStdString();
    // Delta owes forints only: its statement has its grand total. D19: 25 400 less 10 000
    // paid by hand; the combined invoice 35 900; the two invoices the bank paid are gone.
    const QString delta = run([&] { folyoszamlaNyomtat(m().c.delta); });
    expectLines(delta, {"Devizanem összesen 61 300.00 10 000.00 51 300.00",
                        "Mindösszesen 61 300.00 10 000.00 51 300.00"});
    for (int k : {d.deltaBank, d.deltaBank2})
        EXPECT_FALSE(delta.contains(month::numberOf(k))) << k;
}

TEST_F(MonthScenarioReports, PriceListOfTheImportedItems) {
    const QString text = run([] { arlistaNyomtat("BUTOR", "SZOLG"); });
    expectLines(text,
                // The prices of the price list read at the month's end: SZEK 11 000 + 27 %,
                // KONYV 2 625 gross at 5 %, OKTAT 45 000 exempt, TANACS 20 000 + 18 %.
                {"Árlista", "BUTOR - SZOLG", "BUTOR Bútor", "SZEK Irodaszék db 11 000.00 13 970.00",
                 "KONYV Könyv", "KONYV Szakkönyv db 2 500.00 2 625.00", "SZOLG Szolgáltatás",
                 "OKTAT Oktatás óra 45 000.00 45 000.00",
                 "TANACS Tanácsadás óra 20 000.00 23 600.00"});
    // The refused line never became an item.
    EXPECT_FALSE(text.contains("HIBAS"));
}

} // namespace
