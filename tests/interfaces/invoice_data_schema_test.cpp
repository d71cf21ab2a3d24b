// The invoice data document against the service's schema.
#include "tests/support/OnlineInvoiceFixture.h"

#include "documents/BizParancs.h"
#include "documents/Kozos.h"
#include "foundation/db/KozosDB.h"
#include "interfaces/PirelSzlaXml.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/NavDouble.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <functional>

using namespace navseged;

namespace {

// Turns Qt text into the std::string gtest prints in its failure messages.
std::string toStdText(const QString& s) {
    return s.toStdString();
}

// The invoice data schema file, read from the folder navSchemasDir gives.
QString xsdPath() {
    return navSchemasDir() + QStringLiteral("/invoiceData.xsd");
}

} // namespace

// Each test starts from the demo database, with alapadatok run against the service double nav
// before the test body.
class OnlineSzamlaTest : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        alapadatok(nav);
    }
    // The document as reported: built from the views of its state; Checks
    // gets the messages of the failed field checks.
    QString invoiceXml(int szla, QStringList* checks) {
        PirelSzlaAdat adat;
        // Whether the invoice is read as booked or as a draft follows its state at the time of the
        // call, so one helper serves both.
        EXPECT_TRUE(pirelSzlaAdatBetolt(szla, headerreads::bookedNow(szla), adat));
        TXml xml;
        const Result<void> built = pirelSzlaXml(adat, xml);
        *checks = built.error().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_EQ(built.ok(), checks->isEmpty());
        return xml.GetXml(false);
    }
    // Makes a draft and books it; the booking's result is only expected, so the draft's key is
    // returned even when booking fails.
    int konyvelt(const QString& tip, int ugyfel, const std::vector<Sor>& sorok, bool fa = false) {
        const int k = piszkozat(tip, ugyfel, sorok, fa);
        EXPECT_TRUE(spKonyveles(k));
        return k;
    }

    NavDouble nav;
    TestMsgSink sink;
};

// Every kind of document the program reports gives a document the service's
// invoice data schema accepts, with the parts that make the kind.
TEST_F(OnlineSzamlaTest, EveryReportedKindValidates) {
    // An empty folder would leave the schema path pointing at "/invoiceData.xsd", so the test
    // stops here instead.
    ASSERT_FALSE(navSchemasDir().isEmpty());
    struct Case {
        const char* what;
        std::function<int()> make;
        QStringList mustContain;
    };
    // Each case makes one invoice and names fragments that its XML must contain; in the first case
    // 2 × 1890 = 3780 for the first line, and 3780 + 10 × 120 = 4980 for the invoice.
    const std::vector<Case> cases = {
        {"domestic, booked",
         [&] {
             return konyvelt("S", 1, {{"A4-80", 2, 1890, 0}, {"TOLL-KEK", 10, 120, 0}});
         },
         {"<customerVatStatus>DOMESTIC</customerVatStatus>", "<base:taxpayerId>23456787<",
          "<vatPercentage>0.27</vatPercentage>", "<lineNetAmount>3780.00</lineNetAmount>",
          "<invoiceNetAmount>4980.00</invoiceNetAmount>",
          "<productCodeCategory>VTSZ</productCodeCategory>",
          "<supplierBankAccountNumber>11700024-20112233-00000000<"}},
        {"domestic draft with its number",
         [&] {
             const int k = piszkozat("S", 3, {{"TUZOGEP", 1, 2490, 0}});
             // The draft is given a number by hand, since a draft without one fails the "Hiányzó
             // számlaszám" check.
             sqlExec("UPDATE szla SET szlastr = 'PR-2026/1' WHERE szla = ?", {k});
             return k;
         },
         {"<invoiceNetAmount>2490.00</invoiceNetAmount>"}},
        {"EU buyer, intra-community supply",
         [&] {
             return konyvelt("S", 11, {{"A4-80", 100, 5, 8}});
         },
         {"<customerVatStatus>OTHER</customerVatStatus>",
          "<communityVatNumber>DE123456789</communityVatNumber>", "<case>KBAET</case>",
          "<currencyCode>EUR</currencyCode>"}},
        {"non-EU buyer, export",
         [&] {
             return konyvelt("S", 12, {{"A3-80", 10, 12.5, 10}});
         },
         {"<vatExemption>", "<case>EAM</case>", "<base:countryCode>CH</base:countryCode>"}},
        {"foreign currency",
         [&] {
             const int k = piszkozat("S", 1, {{"A4-80", 3, 4.5, 0}});
             // Currency and rate are set on the draft before booking: 3 × 4.5 = 13.50 EUR, and
             // 13.50 × 395.5 = 5339.25 HUF.
             sqlExec("UPDATE szla SET vat = 'EUR', vatszorzo = 395.5 WHERE szla = ?", {k});
             EXPECT_TRUE(spKonyveles(k));
             return k;
         },
         {"<exchangeRate>395.500000</exchangeRate>", "<lineNetAmount>13.50</lineNetAmount>",
          "<lineNetAmountHUF>5339.25</lineNetAmountHUF>"}},
        {"domestic reverse charge",
         [&] {
             return konyvelt("S", 1, {{"A4-80", 5, 1890, 21}}, true);
         },
         {"<vatDomesticReverseCharge>true</vatDomesticReverseCharge>"}},
        {"out of the VAT act's scope",
         [&] {
             return konyvelt("S", 1, {{"TOLL-KEK", 1, 100, 7}});
         },
         {"<vatOutOfScope>", "<case>ATK</case>"}},
        {"private person",
         [&] {
             return konyvelt("S", 9, {{"TOLL-KEK", 1, 120, 0}});
         },
         {"<customerVatStatus>PRIVATE_PERSON</customerVatStatus>"}},
        {"advance invoice",
         [&] {
             return konyvelt("E", 1, {{"ELOLEG", 1, 100000, 0}});
         },
         {"<advanceIndicator>true</advanceIndicator>"}},
        {"final invoice",
         [&] {
             // The advance invoice is booked first; the final invoice's -1 × 100000 advance line
             // is tied to it through elolegszla before the final invoice is booked, which gives
             // the -100000.00 line.
             const int eloleg = konyvelt("E", 1, {{"ELOLEG", 1, 100000, 0}});
             const int k = piszkozat("S", 1, {{"TUZOGEP", 50, 2490, 0}, {"ELOLEG", -1, 100000, 0}});
             sqlExec(
                 QStringLiteral(
                     "UPDATE szla_sor1 SET elolegszla = ? WHERE szla = ? AND cikkszam = 'ELOLEG'"),
                 {eloleg, k});
             EXPECT_TRUE(spKonyveles(k));
             return k;
         },
         {"<advancePaymentData>", "<advanceExchangeRate>1</advanceExchangeRate>",
          "<lineNetAmount>-100000.00</lineNetAmount>"}},
        {"cancelling",
         [&] {
             const int s = konyvelt("S", 1, {{"A4-80", 2, 1890, 0}});
             // A copy of the booked invoice, made with "W" and -1, is booked as the cancelling
             // invoice; its line carries the negated quantity -2.
             const int w = szlaMasol(s, "W", -1);
             EXPECT_TRUE(spKonyveles(w));
             return w;
         },
         {"<originalInvoiceNumber>", "<modifyWithoutMaster>false</modifyWithoutMaster>",
          "<modificationIndex>1</modificationIndex>", "<lineOperation>CREATE</lineOperation>",
          "<quantity>-2.0000</quantity>"}},
        {"modifying",
         [&] {
             const int s = konyvelt("S", 1, {{"A4-80", 2, 1890, 0}});
             // The "J" copy gets one more line, for 3 × 1890, before it is booked, so it refers to
             // the original invoice and to its line numbers.
             const int j = szlaMasol(s, "J", -1);
             szlaSorHozza(j, 0, "A4-80", QString(), "N", 3, 1890, 0, QString());
             EXPECT_TRUE(spKonyveles(j));
             return j;
         },
         {"<invoiceReference>", "<lineNumberReference>"}},
    };
    // Per case: make the invoice, build the XML, then require no check message, no schema error
    // (an empty error text) and every listed fragment.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int k = c.make();
        ASSERT_GT(k, 0);
        QStringList checks;
        const QString xml = invoiceXml(k, &checks);
        EXPECT_TRUE(checks.isEmpty()) << toStdText(checks.join(" | "));
        EXPECT_EQ(toStdText(navXsdErrors(xml.toUtf8(), xsdPath())), "") << toStdText(xml);
        for (const QString& part : c.mustContain)
            EXPECT_TRUE(xml.contains(part)) << toStdText(part) << "\n" << toStdText(xml);
    }
    // Checked once after every case, so a message shown by any case fails the test.
    EXPECT_TRUE(sink.shown.isEmpty()) << toStdText(sink.texts().join(" | "));
}

// Fields the service would refuse are caught before anything is sent, each
// with its message.
TEST_F(OnlineSzamlaTest, FieldChecksShowTheirMessages) {
    struct Case {
        const char* what;
        const char* sql; // applied to the draft
        const char* message;
    };
    // Each case breaks one field of a fresh draft; %1 is replaced by the draft's key before the
    // update runs.
    const Case cases[] = {
        {"issuer tax number", "UPDATE szla SET tadoszam = '1234567' WHERE szla = %1",
         "Nem megfelelő adószám"},
        {"buyer tax number of 11 digits with a bad VAT code",
         "UPDATE szla SET adoszam = '23456787-9-41' WHERE szla = %1", "Nem megfelelő adószám"},
        {"buyer country", "UPDATE szla SET szla_orsz = 'hu1' WHERE szla = %1",
         "Nem megfelelő országkód a címben"},
        {"buyer city", "UPDATE szla SET szla_varos = ' ' WHERE szla = %1",
         "Nem megfelelő település a címben"},
        {"buyer street",
         "UPDATE szla SET szla_cim = '', szla_kozterulet = '', szla_hazszam = '' "
         "WHERE szla = %1",
         "Nem megfelelő vevő cím"},
        {"buyer postal code", "UPDATE szla SET szla_irsz = '' WHERE szla = %1",
         "Nem megfelelő irányítószám a címben"},
        {"issuer account", "UPDATE szla SET tbank = '1170002420112' WHERE szla = %1",
         "Nem megfelelő bankszámlaszám"},
        {"draft without a number", "UPDATE szla SET szlastr = '' WHERE szla = %1",
         "Hiányzó számlaszám"},
        {"VAT group member without the group's number",
         "UPDATE szla SET adoszam = '23456787-4-41', adoszam2 = '' WHERE szla = %1",
         "Nem megfelelő adószám"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the check below sees only what this case showed.
        sink.shown.clear();
        const int k = piszkozat("S", 1, {{"A4-80", 1, 1890, 0}});
        sqlExec(QString::fromUtf8(c.sql).arg(k));
        QStringList checks;
        invoiceXml(k, &checks);
        EXPECT_TRUE(checks.contains(QString::fromUtf8(c.message))) << toStdText(checks.join(" | "));
        // The messages are the caller's to show: building the data shows none.
        EXPECT_TRUE(sink.shown.isEmpty()) << toStdText(sink.texts().join(" | "));
    }
}

TEST(OnlineSzamlaSeged, BankAccountFormat) {
    // Separators are dropped and the digits grouped 8-8 or 8-8-8 by count; an IBAN form is kept
    // whole, without spaces, in upper case; empty stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"11700024 20112233", "11700024-20112233"},
        {"1170-0024-2011-2233", "11700024-20112233"},
        {"117000242011223300000000", "11700024-20112233-00000000"},
        {"11700024-20112233-00000000", "11700024-20112233-00000000"},
        {"HU42 1170 0024 2011 2233 0000 0001", "HU42117000242011223300000001"},
        {"hu42117000242011223300000001", "HU42117000242011223300000001"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(toStdText(bankszamlaFormaz(QString::fromUtf8(in))), out) << in;
}

TEST(OnlineSzamlaSeged, ProductCodeCleaning) {
    struct Case {
        const char* cat;
        const char* val;
        const char* catOut;
        const char* valOut;
    };
    // Category and value are cleaned together: when either one is refused, both come back empty.
    const Case cases[] = {
        {"vtsz", "4802 56.20", "VTSZ", "48025620"},
        {" Teszor ", "17.23.13", "TESZOR", "172313"},
        {"SZ", "1234", "", ""},      // part of a name only
        {"VTSZX", "1234", "", ""},   // a name with extra letters
        {"VTSZ", "", "", ""},        // no value
        {"", "1234", "", ""},        // no category
        {"OWN", "a-1", "OWN", "A1"}, // own code, cleaned
        {"KN", "7", "", ""},         // shorter than the service takes
    };
    for (const Case& c : cases) {
        QString cat = QString::fromUtf8(c.cat);
        QString val = QString::fromUtf8(c.val);
        termekkodTisztit(cat, val);
        EXPECT_EQ(toStdText(cat), c.catOut) << c.cat << " " << c.val;
        EXPECT_EQ(toStdText(val), c.valOut) << c.cat << " " << c.val;
    }
}

TEST(OnlineSzamlaSeged, ZeroRateExpressedByTheCodesCase) {
    // The code and its case text decide the kind together: 21 means reverse charge even with an
    // empty case, while 4 with no case is an ordinary percentage rate.
    const std::tuple<int, const char*, PirelAfaMod> cases[] = {
        {6, "AAM", PirelAfaMod::Mentes},
        {5, "TAM", PirelAfaMod::Mentes},
        {8, "KBAET", PirelAfaMod::Mentes},
        {7, "ATK", PirelAfaMod::HatalyonKivul},
        {13, "EUFADE", PirelAfaMod::HatalyonKivul},
        {18, "SECOND_HAND", PirelAfaMod::Kulonbozeti},
        {17, "ARTWORK", PirelAfaMod::Kulonbozeti},
        {21, "DOMESTIC_REVERSE_CHARGE", PirelAfaMod::Forditott},
        {21, "", PirelAfaMod::Forditott},
        {4, "", PirelAfaMod::Szazalek}, // a plain 0 % rate
    };
    for (const auto& [kod, eset, mod] : cases)
        EXPECT_EQ(pirelAfaModja(kod, QString::fromUtf8(eset)), mod) << kod << " " << eset;
}
