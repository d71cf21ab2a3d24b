// The summaries of a period that mixes forint and euro invoices, tax-exempt and
// reverse-charge ones, read on the program's restricted account: the VAT summary window
// and its print, the payment-method summary and the reverse-charge list add every
// euro amount in forints at its document's rate, never as if it were forints.
#include "tests/support/ReportsFixture.h"
#include "tests/support/RoutineInvoice.h"

#include "foundation/db/Connection.h"
#include "foundation/db/ListDataset.h"
#include "foundation/money/Decimal.h"
#include "reports/Kimutatasok.h"
#include "reports/SzlaAfaOssz.h"

#include <QComboBox>
#include <QTableView>

namespace {

const QString kAtutalas = QStringLiteral("fiztip = 2, fiztip_nev = 'Átutalás'");
const QString kKartya = QStringLiteral("fiztip = 3, fiztip_nev = 'Bankkártya'");
const QString kEuro = QStringLiteral(", vat = 'EUR', vatszorzo = 400");

// Today's invoices, each line worked by hand (euro lines at 400 Ft):
//   hazai  2 x 10 000 Ft at 27 %          net 20 000     VAT 5 400     gross 25 400
//   euro   1 x 289.50 EUR at 27 %          net 289.50     VAT 78.17     gross 367.67
//          (289.50 x 0.27 = 78.165, rounded to cents) in forints:
//                                          net 115 800    VAT 31 268    gross 147 068
//   tam    1 x 50 000 Ft tax-exempt (TAM), paid by card          net = gross 50 000
//   fa     1 x 100 000 Ft domestic reverse charge (FA)           net = gross 100 000
//   eufa   2 x 150.25 EUR reverse-charged in another member state (EUFAD37), on the
//          reverse-charge list too: 300.50 EUR = 120 200 Ft      net = gross
class MonthCurrencyTotals : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        if (HasFailure())
            return;
        hazai = routineInvoice(1, false, {{"A4-80", "Papír", "2", "10000", 1}}, kAtutalas);
        euro = routineInvoice(2, false, {{"A4-80", "Papír", "1", "289.50", 1}}, kAtutalas + kEuro);
        tam = routineInvoice(1, false, {{"A4-80", "Papír", "1", "50000", 5}}, kKartya);
        fa = routineInvoice(1, true, {{"A4-80", "Papír", "1", "100000", 21}}, kAtutalas);
        eufa = routineInvoice(2, true, {{"A4-80", "Papír", "2", "150.25", 12}}, kAtutalas + kEuro);
        // The reports run as the program runs: on its restricted account.
        account = testdb::programAccount(params, QStringLiteral("mh_"));
        ASSERT_FALSE(HasFailure());
        openMainConnection(account);
    }
    void TearDown() override {
        closeMainConnection();
        if (!account.user.isEmpty())
            testdb::dropAccount(account);
        openMainConnection(params);
        ReportsTest::TearDown();
    }
    ConnParams account;
    int hazai = 0, euro = 0, tam = 0, fa = 0, eufa = 0;
};

struct AfaCella {
    int* szla;
    const char* field;
    int value;
};

TEST_F(MonthCurrencyTotals, VatSummaryWindowAndPrintAddForints) {
    Tfrm_SzlaAfaOssz win(today, today);
    win.refresh();
    QStringList titles;
    for (const TAfaOszlop& c : win.vatColumns())
        titles << c.title;
    EXPECT_EQ(titles, QStringList({"Nettó: 27%", "Bruttó: 27%", "Nettó: Tárgyi adómentes (TAM)",
                                   "Nettó: EU szolgáltatás, fordított (EUFAD37)",
                                   "Nettó: Fordított adózás (FA)"}));
    TListDataset* list = win.list();
    ASSERT_EQ(list->rowCount(), 5);
    QMap<int, int> rowOf;
    for (int r = 0; r < list->rowCount(); ++r)
        rowOf[list->value(r, "szla").toInt()] = r;

    // Every cell in forints, the currency beside it.
    const std::vector<AfaCella> cells = {
        {&hazai, "n1", 20000},  {&hazai, "b1", 25400}, {&euro, "n1", 115800},
        {&euro, "b1", 147068},  {&tam, "n5", 50000},   {&fa, "n21", 100000},
        {&eufa, "n12", 120200}, {&euro, "n12", 0},     {&eufa, "n1", 0},
    };
    for (const AfaCella& c : cells) {
        SCOPED_TRACE(std::string(c.field) + " of " + std::to_string(*c.szla));
        ASSERT_TRUE(rowOf.contains(*c.szla));
        EXPECT_EQ(Decimal::fromVariant(list->value(rowOf[*c.szla], c.field)), Decimal(c.value));
    }
    EXPECT_EQ(list->value(rowOf[euro], "vat").toString(), "EUR");
    EXPECT_EQ(list->value(rowOf[hazai], "vat").toString(), "HUF");

    // The columns' totals: 27 % net 20 000 + 115 800, gross 25 400 + 147 068.
    const std::vector<std::pair<const char*, int>> totals = {
        {"n1", 135800}, {"b1", 172468}, {"n5", 50000}, {"n12", 120200}, {"n21", 100000}};
    for (const auto& [field, value] : totals) {
        Decimal sum;
        for (int r = 0; r < list->rowCount(); ++r)
            sum += Decimal::fromVariant(list->value(r, field));
        EXPECT_EQ(sum, Decimal(value)) << field;
    }

    // The print's grand total is the same forints.
    RecordingPrintOutput out;
    RepChoice preview(0);
    win.print();
    const QString text = out.lastPdfText();
    ASSERT_FALSE(text.isEmpty()) << "pdftotext missing or PDF unreadable";
    for (const char* s : {"Mindösszesen", "115 800.00", "147 068.00", "135 800.00", "172 468.00",
                          "120 200.00", "100 000.00", "50 000.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("20 289.50")) << text.toStdString();

    // The currency filter keeps the euro invoices, still in forints.
    win.findChild<QComboBox*>("cbVat")->setCurrentText("EUR");
    win.refresh();
    ASSERT_EQ(list->rowCount(), 2);
    Decimal n1, n12;
    for (int r = 0; r < list->rowCount(); ++r) {
        n1 += Decimal::fromVariant(list->value(r, "n1"));
        n12 += Decimal::fromVariant(list->value(r, "n12"));
    }
    EXPECT_EQ(n1, Decimal(115800));
    EXPECT_EQ(n12, Decimal(120200));
}

// The payment-method summary: each euro line shows its euros with the forints under
// them, and every total adds forints.
//   Átutalás: net 20 000 + 115 800 + 100 000 + 120 200 = 356 000
//             VAT 5 400 + 31 268 = 36 668; gross 25 400 + 147 068 + 100 000 + 120 200 = 392 668
//   Bankkártya: 50 000, 0, 50 000
// The reverse-charge list: 100 000 + 120 200 = 220 200.
TEST_F(MonthCurrencyTotals, PaymentMethodAndReverseChargeTotalsAddForints) {
    const QString all = run([&] { fizmodNyomtat(-1, true, today, today); });
    for (const char* s : {"Átutalás", "Bankkártya", "289.50", "78.17", "367.67", "115 800.00",
                          "31 268.00", "147 068.00", "356 000.00", "36 668.00", "392 668.00"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(s))) << s << "\n" << all.toStdString();
    // The figures a sum in document currencies gives: 20 000 + 289.50 + 100 000 + 300.50.
    EXPECT_FALSE(all.contains("120 590.00")) << all.toStdString();
    EXPECT_FALSE(all.contains("5 478.17")) << all.toStdString();
    // The card group's total: its one invoice.
    EXPECT_GE(all.count("50 000.00"), 2) << all.toStdString();

    const QString one = run([&] { fizmodNyomtat(2, true, today, today); });
    EXPECT_TRUE(one.contains("356 000.00")) << one.toStdString();
    EXPECT_FALSE(one.contains("Bankkártya")) << one.toStdString();

    const QString faList = run([&] { faSzlaNyomtat(true, today, today); });
    EXPECT_TRUE(faList.contains("220 200.00")) << faList.toStdString();
    EXPECT_FALSE(faList.contains("100 300.50")) << faList.toStdString();
}

} // namespace
