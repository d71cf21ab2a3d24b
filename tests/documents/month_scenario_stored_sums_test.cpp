// The month's documents as the summaries read them: each booked document's sums per VAT code
// kept at booking add up to its forint figures worked by hand, and no document's kept sums
// disagree with its lines, after the month's cancellation, modifying invoice and payments.
#include "tests/documents/month_scenario.h"
#include "tests/support/StoredVatSums.h"

#include "foundation/db/KozosDB.h"

namespace {

using MonthScenarioStoredSums = MonthScenario;

struct Kept {
    int month::Docs::*doc;
    const char* what;
    const char* sums; // net, VAT, gross in the document's currency, then in forints
};

// The forint figures worked by hand for the month's documents (line net = quantity x price
// rounded to the currency's decimals, VAT from each line; a euro line's forints its net and
// VAT x the document's rate, rounded to the fillér).
const Kept kKept[] = {
    // 2 x 10 000 at 27 % + 3 x 2 000 at 5 %.
    {&month::Docs::alfaHuf, "D1", "26000.00 5700.00 31700.00 26000.00 5700.00 31700.00"},
    // 100.00 EUR at 27 %, x 400.
    {&month::Docs::alfaEur, "D2", "100.00 27.00 127.00 40000.00 10800.00 50800.00"},
    // 2 x 30.25 EUR reverse charge, x 395.5.
    {&month::Docs::betaEu, "D3", "60.50 0.00 60.50 23927.75 0.00 23927.75"},
    // Tax-exempt: no VAT.
    {&month::Docs::alfaExempt, "D5", "50000.00 0.00 50000.00 50000.00 0.00 50000.00"},
    // Domestic reverse charge.
    {&month::Docs::gammaFa, "D6", "200000.00 0.00 200000.00 200000.00 0.00 200000.00"},
    // Cancelled and its cancelling document: 2 000 + 100, and the same negative.
    {&month::Docs::cancelled, "D9", "2000.00 100.00 2100.00 2000.00 100.00 2100.00"},
    {&month::Docs::cancelling, "D10", "-2000.00 -100.00 -2100.00 -2000.00 -100.00 -2100.00"},
    // D1 reversed plus 10 000 + 2 700 and 6 000 + 300.
    {&month::Docs::modifying, "D11", "-10000.00 -2700.00 -12700.00 -10000.00 -2700.00 -12700.00"},
    // Paid in part by hand: the payment leaves the sums as booked.
    {&month::Docs::deltaPartial, "D19", "20000.00 5400.00 25400.00 20000.00 5400.00 25400.00"},
    // 50.00 EUR reverse charge at 400.
    {&month::Docs::betaEur2, "D20", "50.00 0.00 50.00 20000.00 0.00 20000.00"},
};

TEST_F(MonthScenarioStoredSums, EveryBookedDocumentsKeptSumsAreItsLines) {
    for (const Kept& k : kKept) {
        SCOPED_TRACE(k.what);
        const int szla = m().d.*(k.doc);
        ASSERT_GT(szla, 0);
        EXPECT_EQ(
            sqlStr(QStringLiteral("SELECT CONCAT_WS(' ', SUM(netto), SUM(afa), "
                                  "SUM(netto + afa), SUM(nettoft), SUM(afaft), "
                                  "SUM(nettoft + afaft)) FROM szla_afa_osszeg WHERE szla = ?"),
                   {szla}, QString()),
            QString::fromLatin1(k.sums));
    }
    EXPECT_EQ(storedsums::disagreements(), QString());
    // Every booked document with lines has its kept rows, and nothing else has any.
    EXPECT_EQ(sqlStr(QStringLiteral(
                         "SELECT CONCAT((SELECT COUNT(DISTINCT l.szla) FROM szla_sor l JOIN szla h "
                         "ON (h.szla = l.szla) WHERE h.konyvelve = 'I'), '=', (SELECT COUNT("
                         "DISTINCT o.szla) FROM szla_afa_osszeg o JOIN szla h ON (h.szla = o.szla) "
                         "WHERE h.konyvelve = 'I'), '+', (SELECT COUNT(*) FROM szla_afa_osszeg o "
                         "JOIN szla h ON (h.szla = o.szla) WHERE h.konyvelve <> 'I'))"),
                     QString()),
              QStringLiteral("21=21+0"));
}

} // namespace
