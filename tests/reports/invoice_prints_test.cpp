// Complete invoice prints: the community VAT numbers, the case markers of
// exempt and out-of-scope lines, the statements the VAT cases require, and
// the refusal of a 0 % VAT code that has no online case.
#include "documents/BizParancs.h"
#include "documents/DocumentOutput.h"
#include "documents/Kozos.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "interfaces/PirelFeltolt.h"
#include "main_window/Szolgaltatasok.h"
#include "reports/NyomKozos.h"
#include "reports/SzlaNyomtat.h"
#include "reports/engine/Document.h"
#include "reports/rptSzla.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrintSettingsTest.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestDecimal.h"
#include "tests/support/TestMsgSink.h"

#include "PennarPaths.h"
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One invoice line as a case lists it; draftDocument turns it into a DocumentLine, with quantity
// and net unit price converted through testDec.
struct PrintsLine {
    int afakod;
    const char* nev;
    double db;
    double ar; // net unit price
};

class InvoicePrints : public PrintSettingsTest {
protected:
    // The base SetUp runs first, so the settings assigned after it replace whatever it left.
    // Faszoveg is the text the reverse-charge case expects in its PDF. Code 41 carries its own
    // case 'ÁKK', which the exempt case prints as a marker and statement and the upgrade test
    // expects to stay choosable.
    void SetUp() override {
        PrintSettingsTest::SetUp();
        Beall.Alappld = 1;
        Beall.Szlaforma = 0;
        Beall.Felhasznalo = QStringLiteral("teszt");
        Beall.Telephely = 1;
        Beall.Faszoveg = QStringLiteral("Áfa tv. 142. § (1) b)");
        // A case the user gave his own 0 % code.
        sqlExec("INSERT INTO afakod (afakod, afakod_nev, afakulcs, tm, valaszthato, pirel, "
                "pirel_nev) VALUES (41, 'Áfa körön kívül (ÁKK)', 0, 'I', 'I', 'ÁKK', "
                "'Áfa körön kívüli ügylet');");
    }
    // The installed document output is reset before the base teardown runs.
    void TearDown() override {
        setDocumentOutput(nullptr);
        PrintSettingsTest::TearDown();
    }

    // A draft of the customer made by the document routines (the header
    // copies the customer's and the issuer's data), with the lines given.
    int draftDocument(int ugyfel, bool fa, const std::vector<PrintsLine>& lines,
                      const QString& kind = QStringLiteral("S")) {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void and this one returns the key.
        const int k = szlaLetrehoz(kind, ugyfel, fa);
        EXPECT_GT(k, 0);
        // The lines one by one, through the store the editor adds them with.
        docdata::DocumentStore store;
        // Each line goes through its own appendLines call with a one-element list, in the order
        // the case gives.
        for (const PrintsLine& l : lines) {
            docdata::DocumentLine line;
            // Every line gets the same item code whatever its name, so only the VAT code, name,
            // quantity and price vary between cases.
            line.item = QStringLiteral("A4-80");
            line.name = QString::fromUtf8(l.nev);
            line.quantity = testDec(l.db);
            line.unitPrice = testDec(l.ar);
            line.vatCode = l.afakod;
            store.appendLines(k, {line});
        }
        // The procedure runs once, after all lines are in. The totals the PDF is checked for (e.g.
        // 2 x 50 000 + 1 x 12 500 = 112 500) are read after this call.
        sqlExec(QStringLiteral("CALL sp_szlaosszar(?)"), {k});
        return k;
    }
};

// ---- what the invoices print -------------------------------------------------------

struct PrintCase {
    const char* name;
    int ugyfel;
    bool fa;
    std::vector<PrintsLine> lines;
    // Spliced as is into an UPDATE's SET clause; an empty string skips the update, and the pointer
    // must not be null, since the loop reads its first character.
    const char* header;                // SET list applied to the draft, or empty
    std::vector<const char*> pdf;      // texts of the PDF copy
    // Matched as a whole text item of the layout (QStringList::contains), not as a substring, so
    // "TAM" must be printed alone in the rate column.
    std::vector<const char*> markers;  // printed as the rate of a line, exactly
    // Substring checks on the PDF text; "0%" here shows that a zero-rate line prints its case
    // marker instead of a rate.
    std::vector<const char*> notInPdf; // texts the PDF copy must not hold
};

TEST_F(InvoicePrints, VatCaseInvoicesPrintTheirMarkersNumbersAndStatements) {
    // Totals traced: exempt case 20 000 + 5 000 + 3 000 + 10 000 = 38 000 net, VAT only on code
    // 1's 10 000 at 27 % = 2 700, gross 40 700; intra-community 10 x 12.5 + 4 x 3.25 = 138.00 EUR.
    const std::vector<PrintCase> cases = {
        {"reverse charge",
         2,
         true,
         {{21, "Burkolás", 2, 50000}, {21, "Anyagmozgatás", 1, 12500}},
         "",
         {"Béta Építő Zrt.", "10987656-2-09", "Fordított adózás", "Áfa tv. 142. § (1) b)",
          "112 500", "112 500.-"},
         {"FA"},
         {"0%"}},
        {"exempt, out of scope, cash accounting, self-billing",
         3,
         false,
         {{5, "Tanfolyam", 1, 20000},
          {7, "Kártérítés", 1, 5000},
          {41, "Tagdíj", 1, 3000},
          {1, "Jegyzet", 1, 10000}},
         "penzforgelsz = 'I', onszamla = 'I'",
         {"TAM: Az Áfa tv. 85. vagy 86. §-a szerint tárgyi adómentes",
          "ATK: Az Áfa tv. tárgyi hatályán kívüli ügylet", "ÁKK: Áfa körön kívüli ügylet",
          "Pénzforgalmi elszámolás", "Önszámlázás", "38 000", "2 700", "40 700.-"},
         {"TAM", "ATK", "ÁKK", "27%"},
         {"0%", "Fordított adózás"}},
        {"intra-community supply",
         11,
         false,
         {{8, "Másolópapír A4", 10, 12.5}, {8, "Boríték", 4, 3.25}},
         "",
         {"Müller Bürobedarf GmbH", "Közösségi adószám", "DE123456789", "HU12345676",
          "KBAET: Adómentes Közösségen belüli termékértékesítés az Áfa tv. 89. §-a alapján",
          "138.00.- EUR"},
         {"KBAET"},
         {"0%"}},
        {"margin scheme",
         1,
         false,
         {{18, "Használt fénymásoló", 1, 80000}},
         "",
         {"Különbözet szerinti szabályozás - használt cikkek", "80 000.-"},
         {},
         {"Fordított adózás"}},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int k = draftDocument(c.ugyfel, c.fa, c.lines);
        // An empty SET list begins with the terminating zero, so no UPDATE is run for that case.
        if (*c.header)
            sqlExec(QStringLiteral("UPDATE szla SET %1 WHERE szla = ?")
                        .arg(QString::fromUtf8(c.header)),
                    {k});
        // The draft must book before the PDF is made; a failed booking stops this test.
        ASSERT_TRUE(spKonyveles(k));
        // A failed PDF build turns into an empty path through valueOr, and the sink's last message
        // is shown with the failure.
        const QString path = szlaPdfKeszit(k, msgAskerOver(nullptr)).valueOr(QString());
        ASSERT_FALSE(path.isEmpty()) << sink_.lastText().toStdString();
        const QString text = pdfToText(path);
        ASSERT_FALSE(text.isEmpty()) << "pdftotext missing or PDF unreadable";
        for (const char* s : c.pdf)
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
        for (const char* s : c.notInPdf)
            EXPECT_FALSE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();

        // The rate column of the lines, as laid out.
        auto r = buildSzlaReport(k, {}).value();
        const rpt::Document doc = rpt::layoutReport(*r);
        const QStringList items = doc.texts(0);
        for (const char* m : c.markers)
            EXPECT_TRUE(items.contains(QString::fromUtf8(m))) << m;
    }
}

// Both drafts lose the header's community number. The EU supply must still print the supplier's
// domestic and community numbers together, while the domestic sale prints the header unchanged.
TEST_F(InvoicePrints, SuppliersCommunityNumberOnAnIntraCommunitySupplyEvenWhenTheHeaderLacksIt) {
    const int eu = draftDocument(11, false, {{8, "Másolópapír A4", 1, 100}});
    const int hu = draftDocument(1, false, {{1, "Másolópapír A4", 1, 100}});
    sqlExec(QStringLiteral("UPDATE szla SET tkozadoszam = '' WHERE szla IN (?, ?)"), {eu, hu});
    // The items are joined with newlines so that one contains call searches every laid-out text.
    auto texts = [](int k) {
        auto r = buildSzlaReport(k, {}).value();
        return rpt::layoutReport(*r).texts(0).join(QLatin1Char('\n'));
    };
    EXPECT_TRUE(texts(eu).contains(QStringLiteral("12345676-2-41, HU12345676")));
    // A domestic sale prints the header as it is.
    EXPECT_FALSE(texts(hu).contains(QStringLiteral("HU12345676")));
    EXPECT_TRUE(texts(hu).contains(QStringLiteral("HU23456787"))) << "the buyer's own";
}

// Traced: a statement the totals already print is dropped (case 1); another printed text leaves
// both (case 2); blank entries go, and " TAM:  a " counts as "TAM: a" after white space is evened
// out, so only the first occurrence stays, as given.
TEST(PrintsStatements, EachOnceAndNotWhatTheTotalsAlreadyCarry) {
    struct Case {
        QStringList in;
        QString printed;
        QStringList out;
    } cases[] = {
        {{"Fordított adózás", "Önszámlázás"}, "Fordított adózás", {"Önszámlázás"}},
        {{"Fordított adózás", "Önszámlázás"},
         "Áfa tv. 142. §",
         {"Fordított adózás", "Önszámlázás"}},
        {{"TAM: a", " TAM:  a ", "", "Pénzforgalmi elszámolás"},
         "",
         {"TAM: a", "Pénzforgalmi elszámolás"}},
    };
    // EXPECT_EQ compares whole lists, so order and count are checked too.
    for (const Case& c : cases)
        EXPECT_EQ(szlaZaradekSorok(c.in, c.printed), c.out) << c.in.join('|').toStdString();
}

// ---- a 0 % VAT code must carry its online case -------------------------------------------

TEST_F(InvoicePrints, SeededZeroRateCodesCarryTheirCases) {
    // No active seeded zero-rate code apart from 0 and 41 may have a blank case.
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM afakod WHERE afakulcs = 0 AND afakod NOT IN (0, 41) "
                     "AND torolve = 'N' AND TRIM(pirel) = '';",
                     -1),
              0);
    EXPECT_GE(sqlInt("SELECT COUNT(*) FROM afakod WHERE afakulcs = 0 AND torolve = 'N' AND "
                     "valaszthato = 'I';",
                     -1),
              10)
        << "the cases stay choosable";
    // "IN": code 4 is deleted ('I') and no longer choosable ('N').
    EXPECT_EQ(sqlStr("SELECT CONCAT(torolve, valaszthato) FROM afakod WHERE afakod = 4;", ""),
              QStringLiteral("IN"))
        << "the bare 0 % code is withdrawn";
}

// The database is first set back (code 4 active, names 6 and 8 edited, codes 42 and 43 with blank
// cases, message 29 gone), then the upgrade script runs on it.
TEST_F(InvoicePrints, OlderDatabaseWithdrawsBareZeroRateCodesAndKeepsEditedReferences) {
    // The VAT codes and check texts as an older database holds them.
    sqlExec("UPDATE afakod SET torolve = 'N', valaszthato = 'I' WHERE afakod = 4;");
    sqlExec("UPDATE afakod SET pirel_nev = 'Alanyi adómentes' WHERE afakod = 6;");
    sqlExec("UPDATE afakod SET pirel_nev = 'Saját hivatkozás' WHERE afakod = 8;");
    // 43 has a blank case too but a 10 % rate, so the script must withdraw only zero-rate codes:
    // 42 ends "IN", 43 stays "NI".
    sqlExec("INSERT INTO afakod (afakod, afakod_nev, afakulcs, pirel) VALUES "
            "(42, '0% saját', 0, ''), (43, '10%', 10, '');");
    // Removed so that the script has to create message 29 again with its "%1 áfakód" placeholder.
    sqlExec("DELETE FROM pirelhiba WHERE pirelhiba = 29;");
    QFile step(QStringLiteral(PENNAR_TESTS_DIR "/../schema/upgrade/0500_afakod_esetek.sql"));
    ASSERT_TRUE(step.open(QIODevice::ReadOnly));
    testdb::runSqlScript(params.database, QString::fromUtf8(step.readAll()));

    struct Case {
        int afakod;
        // Two flag letters joined, deleted first, e.g. "NI" is active and choosable.
        const char* state; // torolve + valaszthato
    } cases[] = {{4, "IN"}, {42, "IN"}, {41, "NI"}, {43, "NI"}, {0, "NN"}, {5, "NI"}};
    for (const Case& c : cases)
        EXPECT_EQ(sqlStr(QStringLiteral(
                             "SELECT CONCAT(torolve, valaszthato) FROM afakod WHERE afakod = ?"),
                         {c.afakod}, ""),
                  QString::fromLatin1(c.state))
            << c.afakod;
    EXPECT_EQ(sqlStr("SELECT pirel_nev FROM afakod WHERE afakod = 6;", ""),
              QStringLiteral("Alanyi adómentes az Áfa tv. XIII. fejezete alapján"));
    EXPECT_EQ(sqlStr("SELECT pirel_nev FROM afakod WHERE afakod = 8;", ""),
              QStringLiteral("Saját hivatkozás"))
        << "a reference the user wrote stays";
    EXPECT_TRUE(sqlStr("SELECT pirelhiba_nev FROM pirelhiba WHERE pirelhiba = 29;", "")
                    .contains(QStringLiteral("%1 áfakód")));
}

TEST_F(InvoicePrints, ZeroRateCodeWithoutCaseIsRefusedBeforeSendingNamingTheCode) {
    szolgaltatasokRegisztral();
    // A zero-rate code with a blank case that stays active, so the check must refuse it by its
    // case and not by its deleted flag.
    sqlExec("INSERT INTO afakod (afakod, afakod_nev, afakulcs, pirel) VALUES "
            "(40, '0% egyéb', 0, '');");
    struct Case {
        const char* kind;
        int afakod;
        // The UPDATE is never undone, so case order matters: the "AAM" case for code 40 comes
        // after its refused case.
        const char* eset; // the case given to the code first, or nullptr
        bool refused;
        // The code and its quoted name as they appear after "A(z) " in message 29.
        const char* named;
    } cases[] = {
        {"S", 4, nullptr, true, "4 \"0%\""},
        {"J", 4, nullptr, true, "4 \"0%\""},
        // Cancelling repeats the original's lines: it is not held up.
        {"W", 4, nullptr, false, ""},
        {"S", 40, nullptr, true, "40 \"0% egyéb\""},
        {"S", 40, "AAM", false, ""},
        {"S", 5, nullptr, false, ""},
        {"S", 1, nullptr, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.kind).arg(c.afakod).toStdString());
        if (c.eset)
            sqlExec(QStringLiteral("UPDATE afakod SET pirel = ? WHERE afakod = ?"),
                    {c.eset, c.afakod});
        // Each draft holds a code 1 line (1 x 1 000) beside the tested code's line (2 x 500), so
        // only the second line can cause a refusal.
        const int k =
            draftDocument(1, false, {{1, "Jegyzet", 1, 1000}, {c.afakod, "Tétel", 2, 500}},
                          QString::fromLatin1(c.kind));
        // A modification without its original in this database names it.
        if (QLatin1String(c.kind) != QLatin1String("S"))
            sqlExec(QStringLiteral("UPDATE szla SET eredetistr = 'SA-2020/000001', elozmenynelkul "
                                   "= 'I' WHERE szla = ?"),
                    {k});
        const Result<void> check = documentOutput().PirelEllenoriz(k);
        // error() is read for every case; when the check passes it is used only in failure output.
        const QString msg = check.error();
        if (c.refused) {
            EXPECT_FALSE(check.ok());
            // The text of code 29, the VAT code named in it.
            EXPECT_TRUE(msg.startsWith(QStringLiteral("A(z) "))) << msg.toStdString();
            EXPECT_TRUE(msg.contains(QStringLiteral("0%-os, de nincs online esete")))
                << msg.toStdString();
            EXPECT_TRUE(
                msg.contains(QStringLiteral("A(z) %1 áfakód").arg(QString::fromUtf8(c.named))))
                << msg.toStdString();
            // Booking shows the same text and leaves the draft as it was.
            sink_.shown.clear();
            // The refused draft must fail to book, show the same text as the check and keep
            // konyvelve 'N'.
            EXPECT_FALSE(bizKonyvel(k, 2));
            EXPECT_EQ(sink_.lastText(), msg);
            EXPECT_EQ(sqlStr(QStringLiteral("SELECT konyvelve FROM szla WHERE szla = ?"), {k}, ""),
                      QStringLiteral("N"));
        } else {
            EXPECT_TRUE(check.ok()) << msg.toStdString();
        }
    }
}

} // namespace
