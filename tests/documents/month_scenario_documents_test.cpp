// The month's documents as booked: the imports, every document's figures worked by hand in its
// own currency and in forints, the invariants of every booked document (gross = net + VAT,
// header = sum of its lines, numbers unique and without gaps in each series), the cash
// roundings and the payments by hand and from the bank statement.
#include "tests/documents/month_scenario.h"

#include "foundation/db/KozosDB.h"

#include <QSqlRecord>

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

using MonthScenarioDocuments = MonthScenario;

// Readable texts in failure messages.
std::string str(const QString& s) {
    return s.toStdString();
}

TEST_F(MonthScenarioDocuments, TheMonthWasBuiltWhole) {
    EXPECT_TRUE(m().problems.isEmpty()) << str(m().problems.join(QLatin1Char('\n')));
    // Every booking and read ran on the program's own account.
    EXPECT_EQ(mainDb().userName(), m().program.user);
    EXPECT_NE(m().program.user, QStringLiteral("root"));
}

TEST_F(MonthScenarioDocuments, ImportsLoadTheGoodLinesAndNameTheBadOne) {
    // Six item lines, the fifth of them (line 6 of the file, the header is line 1) has a
    // price that is no number; five customers, none refused.
    EXPECT_EQ(m().itemsLoaded, 5);
    ASSERT_EQ(m().itemsRefused.size(), 1) << str(m().itemsRefused.join(QLatin1Char('\n')));
    EXPECT_TRUE(m().itemsRefused[0].startsWith(QStringLiteral("6:"))) << str(m().itemsRefused[0]);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM cikkszam WHERE cikkszam = 'HIBAS'"), -1),
              0);
    EXPECT_EQ(m().customersLoaded, 5);
    EXPECT_TRUE(m().customersRefused.isEmpty())
        << str(m().customersRefused.join(QLatin1Char('\n')));
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(ugyfel_nev, '|', szla_varos, '|', fiztip, '|', "
                                    "vat, '|', cim_varos) FROM ugyfel WHERE ugyfel = ?"),
                     {m().c.delta}, QString()),
              QStringLiteral("Delta Bt.|Budapest|2|HUF|Kecskemét"));
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(cikkszam_nev, '|', netto, '|', afakod, '|', "
                                    "eloleg) FROM cikkszam WHERE cikkszam = 'ELOLEG'"),
                     QString()),
              QStringLiteral("Előleg|0.000000|1|I"));
}

struct DocFigures {
    int month::Docs::*doc;
    const char* kind;
    const char* currency;
    const char* net;
    const char* vat;
    const char* gross;
    const char* netHuf;
    const char* vatHuf;
    const char* grossHuf;
    const char* rounding; // kerek: the cash rounding added to the gross
};

// Worked by hand: line net = quantity x price rounded to the currency's decimals, line VAT =
// line net x rate rounded the same, document = sum of its lines; forints of a euro document =
// each line's net and VAT x the document's rate, rounded to the fillér.
const DocFigures kDocs[] = {
    // 2 x 10 000 at 27 % = 20 000 + 5 400; 3 x 2 000 at 5 % = 6 000 + 300.
    {&month::Docs::alfaHuf, "S", "HUF", "26000.00", "5700.00", "31700.00", "26000.00", "5700.00",
     "31700.00", "0.00"},
    // 1 x 100.00 EUR at 27 % = 100.00 + 27.00; x 400 = 40 000 + 10 800.
    {&month::Docs::alfaEur, "S", "EUR", "100.00", "27.00", "127.00", "40000.00", "10800.00",
     "50800.00", "0.00"},
    // 2 x 30.25 EUR, EU reverse charge = 60.50, no VAT; x 395.5 = 23 927.75.
    {&month::Docs::betaEu, "S", "EUR", "60.50", "0.00", "60.50", "23927.75", "0.00", "23927.75",
     "0.00"},
    // 1 234 + 333.18 -> 333 = 1 567; cash: 1 567 ends in 7, down by 2 to 1 565.
    {&month::Docs::kissCash, "S", "HUF", "1234.00", "333.00", "1567.00", "1234.00", "333.00",
     "1567.00", "-2.00"},
    // Tax-exempt training: 50 000, no VAT.
    {&month::Docs::alfaExempt, "S", "HUF", "50000.00", "0.00", "50000.00", "50000.00", "0.00",
     "50000.00", "0.00"},
    // Domestic reverse charge: 200 000, the buyer pays the VAT.
    {&month::Docs::gammaFa, "S", "HUF", "200000.00", "0.00", "200000.00", "200000.00", "0.00",
     "200000.00", "0.00"},
    // Advance: 100 000 + 27 000.
    {&month::Docs::advance, "E", "HUF", "100000.00", "27000.00", "127000.00", "100000.00",
     "27000.00", "127000.00", "0.00"},
    // Final: 15 x 10 000 = 150 000 + 40 500, less the advance 100 000 + 27 000.
    {&month::Docs::final_, "S", "HUF", "50000.00", "13500.00", "63500.00", "50000.00", "13500.00",
     "63500.00", "0.00"},
    // 2 000 + 100, cancelled by its negative.
    {&month::Docs::cancelled, "S", "HUF", "2000.00", "100.00", "2100.00", "2000.00", "100.00",
     "2100.00", "0.00"},
    {&month::Docs::cancelling, "W", "HUF", "-2000.00", "-100.00", "-2100.00", "-2000.00", "-100.00",
     "-2100.00", "0.00"},
    // D1 reversed (-26 000 - 5 700) plus 10 000 + 2 700 and 6 000 + 300.
    {&month::Docs::modifying, "J", "HUF", "-10000.00", "-2700.00", "-12700.00", "-10000.00",
     "-2700.00", "-12700.00", "0.00"},
    // The notes: 2 x 10 000 + 5 400; 5 x 2 000 + 500; their invoice both.
    {&month::Docs::note1, "N", "HUF", "20000.00", "5400.00", "25400.00", "20000.00", "5400.00",
     "25400.00", "0.00"},
    {&month::Docs::note2, "N", "HUF", "10000.00", "500.00", "10500.00", "10000.00", "500.00",
     "10500.00", "0.00"},
    {&month::Docs::combined, "S", "HUF", "30000.00", "5900.00", "35900.00", "30000.00", "5900.00",
     "35900.00", "0.00"},
    {&month::Docs::deltaBank, "S", "HUF", "40000.00", "10800.00", "50800.00", "40000.00",
     "10800.00", "50800.00", "0.00"},
    {&month::Docs::alfaPaid, "S", "HUF", "4000.00", "200.00", "4200.00", "4000.00", "200.00",
     "4200.00", "0.00"},
    {&month::Docs::deltaPartial, "S", "HUF", "20000.00", "5400.00", "25400.00", "20000.00",
     "5400.00", "25400.00", "0.00"},
    // 1 x 50.00 EUR, EU reverse charge, x 400 = 20 000.
    {&month::Docs::betaEur2, "S", "EUR", "50.00", "0.00", "50.00", "20000.00", "0.00", "20000.00",
     "0.00"},
    // 1 113 + 55.65 -> 56 = 1 169; cash: ends in 9, up by 1 to 1 170.
    {&month::Docs::kissCash2, "S", "HUF", "1113.00", "56.00", "1169.00", "1113.00", "56.00",
     "1169.00", "1.00"},
    // By card: no cash rounding (2 100 stays).
    {&month::Docs::alfaCard, "S", "HUF", "2000.00", "100.00", "2100.00", "2000.00", "100.00",
     "2100.00", "0.00"},
    {&month::Docs::deltaBank2, "S", "HUF", "4000.00", "200.00", "4200.00", "4000.00", "200.00",
     "4200.00", "0.00"},
};

TEST_F(MonthScenarioDocuments, EveryBookedDocumentCarriesItsHandWorkedFigures) {
    for (const DocFigures& f : kDocs) {
        const int k = m().d.*(f.doc);
        SCOPED_TRACE(std::string(f.kind) + " " + std::to_string(k));
        ASSERT_GT(k, 0);
        const QList<QSqlRecord> rows = sqlRows(
            QStringLiteral("SELECT h.szlatip, h.vat, h.konyvelve, CONCAT(h.netto), CONCAT(h.afa), "
                           "CONCAT(h.brutto), CONCAT(o.nettoft), CONCAT(o.afaft), "
                           "CONCAT(o.bruttoft), CONCAT(h.kerek) FROM szla h JOIN vw_szlaosszeg o "
                           "ON (o.szla = h.szla) WHERE h.szla = ?"),
            {k});
        ASSERT_EQ(rows.size(), 1);
        const QSqlRecord& r = rows.first();
        EXPECT_EQ(r.value(0).toString(), QString::fromLatin1(f.kind));
        EXPECT_EQ(r.value(1).toString(), QString::fromLatin1(f.currency));
        EXPECT_EQ(r.value(2).toString(), QStringLiteral("I"));
        EXPECT_EQ(r.value(3).toString(), QString::fromLatin1(f.net));
        EXPECT_EQ(r.value(4).toString(), QString::fromLatin1(f.vat));
        EXPECT_EQ(r.value(5).toString(), QString::fromLatin1(f.gross));
        EXPECT_EQ(r.value(6).toString(), QString::fromLatin1(f.netHuf));
        EXPECT_EQ(r.value(7).toString(), QString::fromLatin1(f.vatHuf));
        EXPECT_EQ(r.value(8).toString(), QString::fromLatin1(f.grossHuf));
        EXPECT_EQ(r.value(9).toString(), QString::fromLatin1(f.rounding));
    }
    // Twenty-one booked documents; the proforma and the quote never booked as sales.
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla WHERE konyvelve = 'I' AND "
                                    "szlatip IN ('S', 'E', 'J', 'W', 'N')"),
                     -1),
              21);
    for (int k : {m().d.proforma, m().d.quote}) {
        EXPECT_GT(k, 0);
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT szlatip FROM szla WHERE szla = ?"), {k}, QString()),
                  k == m().d.proforma ? QStringLiteral("P") : QStringLiteral("A"));
    }
}

TEST_F(MonthScenarioDocuments, InvariantsOfEveryBookedDocument) {
    // Header gross = net + VAT, and the header's totals = the sums of its booked lines,
    // summed here from the lines without the money views.
    const QList<QSqlRecord> bad = sqlRows(QStringLiteral(
        "SELECT h.szla, h.netto, h.afa, h.brutto, SUM(ROUND(l.db * l.egysar, t.d)), "
        "SUM(ROUND(ROUND(l.db * l.egysar, t.d) * l.afakulcs / 100, t.d)) FROM szla h "
        "JOIN (SELECT szla, IF(vat = 'HUF', 0, 2) AS d FROM szla) t ON (t.szla = h.szla) "
        "JOIN szla_sor l ON (l.szla = h.szla) WHERE h.konyvelve = 'I' AND h.szlatip <> 'P' "
        "AND h.szlatip <> 'A' GROUP BY h.szla, h.netto, h.afa, h.brutto "
        "HAVING h.brutto <> h.netto + h.afa OR h.netto <> SUM(ROUND(l.db * l.egysar, t.d)) OR "
        "h.afa <> SUM(ROUND(ROUND(l.db * l.egysar, t.d) * l.afakulcs / 100, t.d))"));
    for (const QSqlRecord& r : bad)
        ADD_FAILURE() << "document " << r.value(0).toInt() << ": " << str(r.value(1).toString())
                      << " + " << str(r.value(2).toString()) << " = " << str(r.value(3).toString())
                      << "; lines " << str(r.value(4).toString()) << " + "
                      << str(r.value(5).toString());
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla WHERE konyvelve = 'I' AND "
                                    "szlatip IN ('S', 'E', 'J', 'W', 'N') AND NOT EXISTS "
                                    "(SELECT 1 FROM szla_sor l WHERE l.szla = szla.szla)"),
                     -1),
              0);

    // Numbers: unique, and in each series (a kind's letters and year) 1, 2, 3 ... without a
    // gap: sixteen invoices, one advance, cancelling, modifying invoice, proforma and quote,
    // two delivery notes.
    const QList<QSqlRecord> series = sqlRows(QStringLiteral(
        "SELECT CONCAT(szlatip, ' ', szlabetu), COUNT(*), COUNT(DISTINCT szlaszam), "
        "MIN(szlaszam), MAX(szlaszam) FROM szla WHERE szlastr <> '' GROUP BY szlatip, szlabetu "
        "ORDER BY szlatip"));
    QStringList counts;
    for (const QSqlRecord& r : series) {
        SCOPED_TRACE(str(r.value(0).toString()));
        counts << r.value(0).toString() + QLatin1Char('=') + r.value(1).toString();
        EXPECT_EQ(r.value(1).toInt(), r.value(2).toInt());
        EXPECT_EQ(r.value(3).toInt(), 1);
        EXPECT_EQ(r.value(4).toInt(), r.value(1).toInt());
    }
    EXPECT_EQ(counts.join(QLatin1Char(',')),
              QStringLiteral("A SA=1,E SA=1,J SA=1,N SA=2,P SA=1,S SA=16,W SA=1"));
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT szlastr) FROM szla WHERE "
                                    "szlastr <> ''"),
                     -1),
              0);
}

TEST_F(MonthScenarioDocuments, LinksBetweenDocuments) {
    const month::Docs& d = m().d;
    // The cancelled invoice is marked, its cancelling document and the modifying invoice
    // point at their originals, the notes are fulfilled by the combined invoice, the final
    // invoice's deduction line names the advance invoice.
    EXPECT_EQ(
        sqlStr(QStringLiteral("SELECT storno FROM szla WHERE szla = ?"), {d.cancelled}, QString()),
        QStringLiteral("I"));
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT eredeti FROM szla WHERE szla = ?"), {d.cancelling}, 0),
              d.cancelled);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT eredeti FROM szla WHERE szla = ?"), {d.modifying}, 0),
              d.alfaHuf);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT elolegszla FROM szla_sor WHERE szla = ? AND "
                                    "cikkszam = 'ELOLEG'"),
                     {d.final_}, 0),
              d.advance);
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT GROUP_CONCAT(cikkszam, ' ', CONCAT(db) ORDER BY sor) "
                                    "FROM szla_sor WHERE szla = ?"),
                     {d.combined}, QString()),
              QStringLiteral("SZEK 2.000,KONYV 5.000"));
    // The exempt invoice carries its clause, the reverse-charge one its flag.
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT adoment_hiv FROM szla WHERE szla = ?"), {d.alfaExempt},
                     QString()),
              QStringLiteral("I"));
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT fa FROM szla WHERE szla = ?"), {d.gammaFa}, QString()),
              QStringLiteral("I"));
}

// The price list read at the month's end over four items, worked by the items' own rule: VAT
// of a net price = the net x rate, rounded; of a gross price = the gross x rate / (100 + rate),
// rounded; the rate always the code's.
TEST_F(MonthScenarioDocuments, PriceListTakesEachCodesRateAndWorksOutTheOtherPrice) {
    EXPECT_EQ(m().priceListUpdated, 4);
    EXPECT_EQ(m().priceListNew, 0);
    // Line 6 names VAT code 77, which the database does not know: refused by its number, the
    // item not made.
    ASSERT_EQ(m().priceListRefused.size(), 1) << str(m().priceListRefused.join(QLatin1Char('\n')));
    EXPECT_TRUE(m().priceListRefused[0].startsWith(QStringLiteral("6:")))
        << str(m().priceListRefused[0]);
    EXPECT_TRUE(m().priceListRefused[0].contains(QStringLiteral("77")))
        << str(m().priceListRefused[0]);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM cikkszam WHERE cikkszam = 'NYOMT'"), -1),
              0);
    const std::pair<const char*, const char*> items[] = {
        // 11 000 at 27 %: 2 970, 13 970.
        {"SZEK", "1|27.00|N|11000.00|2970.00|13970.00"},
        // Gross 2 625 at 5 %: 2 625 x 5 / 105 = 125, net 2 500.
        {"KONYV", "3|5.00|N|2500.00|125.00|2625.00"},
        // Moved from 27 % to code 2 at 18 %: 3 600, 23 600.
        {"TANACS", "2|18.00|N|20000.00|3600.00|23600.00"},
        // Exempt: no VAT, gross = net.
        {"OKTAT", "5|0.00|I|45000.00|0.00|45000.00"},
    };
    for (const auto& [code, want] : items)
        EXPECT_EQ(
            sqlStr(QStringLiteral(
                       "SELECT CONCAT(afakod, '|', CAST(afakulcs AS DECIMAL(18,2)), '|', tm, "
                       "'|', CAST(netto AS DECIMAL(18,2)), '|', CAST(afa AS DECIMAL(18,2)), "
                       "'|', CAST(brutto AS DECIMAL(18,2))) FROM cikkszam WHERE cikkszam = ?"),
                   {QString::fromLatin1(code)}, QString()),
            QString::fromLatin1(want))
            << code;
    // Every item whole: its code's rate, gross = net + VAT on every price level, and no net
    // price without its gross.
    EXPECT_EQ(sqlInt(QStringLiteral(
                         "SELECT COUNT(*) FROM cikkszam c JOIN afakod a ON (a.afakod = c.afakod) "
                         "WHERE c.afakulcs <> IF(a.tm = 'I', 0, a.afakulcs) OR "
                         "c.brutto <> c.netto + c.afa OR c.brutto1 <> c.netto1 + c.afa1 OR "
                         "c.brutto2 <> c.netto2 + c.afa2 OR c.brutto3 <> c.netto3 + c.afa3 OR "
                         "c.brutto4 <> c.netto4 + c.afa4 OR (c.netto <> 0 AND c.brutto = 0)"),
                     -1),
              0);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM cikkszam c LEFT JOIN afakod a ON "
                                    "(a.afakod = c.afakod) WHERE a.afakod IS NULL"),
                     -1),
              0);
}

// The cash invoices paid at once record what the customer paid, the gross rounded to five
// forints: D4 1 567 down by 2 to 1 565, D21 1 169 up by 1 to 1 170. Nothing is owed on them, and
// the cash vouchers show the same amounts: 2 735 received in cash.
TEST_F(MonthScenarioDocuments, CashInvoicesRecordTheRoundedAmountPaid) {
    const struct {
        int month::Docs::*doc;
        const char* head;
    } cases[] = {
        {&month::Docs::kissCash, "1567.00|-2.00|1565.00|I|0.00"},
        {&month::Docs::kissCash2, "1169.00|1.00|1170.00|I|0.00"},
    };
    Decimal received;
    for (const auto& c : cases) {
        const int k = m().d.*(c.doc);
        SCOPED_TRACE(k);
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(h.brutto, '|', h.kerek, '|', h.penzfizetve, "
                                        "'|', h.fizetve, '|', CAST(h.brutto + h.kerek - "
                                        "h.penzfizetve AS DECIMAL(18,2))) FROM szla h WHERE "
                                        "h.szla = ?"),
                         {k}, QString()),
                  QString::fromLatin1(c.head));
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(osszeg) FROM vw_penztarbiz WHERE szla = ?"),
                         {k}, QString()),
                  QString::fromLatin1(c.head).section(QLatin1Char('|'), 2, 2));
        received += Decimal::fromVariant(
            sqlStr(QStringLiteral("SELECT penzfizetve FROM szla WHERE szla = ?"), {k}, QString()));
    }
    EXPECT_EQ(received, Decimal(2735));
}

TEST_F(MonthScenarioDocuments, PaymentsByHandAndFromTheBank) {
    const month::Docs& d = m().d;
    auto paid = [](int k) {
        return sqlStr(QStringLiteral("SELECT CONCAT(penzfizetve, '/', fizetve) FROM szla WHERE "
                                     "szla = ?"),
                      {k}, QStringLiteral("-"));
    };
    // By hand: D18 whole (4 200), D19 10 000 of 25 400.
    EXPECT_EQ(paid(d.alfaPaid), QStringLiteral("4200.00/I"));
    EXPECT_EQ(paid(d.deltaPartial), QStringLiteral("10000.00/N"));
    // The statement: three credit lines loaded; the two forint lines matched by the invoice
    // number in their remark and booked whole; the euro line refused on a forint invoice,
    // nothing of it booked.
    EXPECT_EQ(m().bankLoaded, 3);
    EXPECT_EQ(m().bankBooked,
              QStringLiteral("%1=50800.00,%2=4200.00").arg(d.deltaBank).arg(d.deltaBank2));
    EXPECT_EQ(m().bankRefusedCurrency, QStringLiteral("HUF/0.00"));
    // Delta has no euro invoice: the matching proposed none for the euro line, though its
    // remark names a forint invoice.
    EXPECT_EQ(m().bankEuroProposed, 0);
    EXPECT_EQ(paid(d.deltaBank), QStringLiteral("50800.00/I"));
    EXPECT_EQ(paid(d.deltaBank2), QStringLiteral("4200.00/I"));
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(osszeg, ' ', deviza) FROM banktabla WHERE "
                                    "deviza = 'EUR'"),
                     QString()),
              QStringLiteral("25.00 EUR"));
    // Nothing else was paid: the transfers left open stay open.
    for (int k : {d.alfaHuf, d.alfaEur, d.gammaFa, d.combined})
        EXPECT_EQ(paid(k), QStringLiteral("0.00/N")) << k;
}

} // namespace
