// Exact money on the server: the line rule, VAT rows and totals of awkward
// documents as every reader sees them (stored totals, the print's VAT table,
// the print view, the online invoice data and its XML, the list preview and
// the summary), and the server's line rule on lines entered net and gross.
#include "documents/Mozgas.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlError.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "interfaces/PirelSzlaXml.h"
#include "reports/engine/Document.h"
#include "reports/engine/Report.h"
#include "reports/rptSzla.h"
#include "tests/support/DocumentSettingsFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Readable texts in failure messages.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Rows of a statement with DECIMAL columns as their exact text.
// Values are bound to the "?" marks of Sql.
QList<QSqlRecord> resultRows(const QString& sql, const QVariantList& values = {}) {
    // A failing statement becomes a test failure that names it, and the function returns no rows
    // instead of throwing. The callers' size assertions then stop the case, and the remaining
    // statements still run.
    try {
        return sqlRows(sql, values);
    } catch (const SqlError& e) {
        ADD_FAILURE() << sql.toStdString() << ": " << e.what();
        return {};
    }
}

// Returns the column as text, so DECIMAL columns compare with their exact scale, such as "101.00".
// A column name the record lacks gives an invalid value, which reads as an empty string.
QString recordValue(const QSqlRecord& r, const char* name) {
    return r.value(QLatin1String(name)).toString();
}

// Parses a column as an exact Decimal. If the text will not parse, the failure names the column
// and shows its text, and the default-built value is still returned.
Decimal decimalOf(const QSqlRecord& r, const char* name) {
    bool ok = false;
    const Decimal d = Decimal::fromVariant(r.value(QLatin1String(name)), &ok);
    EXPECT_TRUE(ok) << name << " = " << recordValue(r, name).toStdString();
    return d;
}

// A draft invoice of the demo's first customer in the currency.
int ujSzla(const QString& vat, const QString& arfolyam) {
    // The routine's single result row holds the new document's key in its first column. If there
    // is no row, the key is 0, and every caller's ASSERT_GT(k, 0) stops that case.
    const auto r = resultRows(QStringLiteral("CALL sp_szlafej(1, 'S', 'N', 'N', 'teszt', 1);"));
    EXPECT_EQ(r.size(), 1);
    const int k = r.isEmpty() ? 0 : r.first().value(0).toInt();
    // Forint documents keep their default currency, so the rate argument is ignored for them. Any
    // other currency is set on the draft with its rate before lines are added, so the lines are
    // worked in that currency.
    if (vat != QLatin1String("HUF"))
        sqlExec(QStringLiteral("CALL sp_setvat(?, ?, ?)"), {k, vat, arfolyam});
    return k;
}

// Quantity and price are kept as text so that Decimal parses their exact digits, such as
// "7.333333", with no floating-point step.
struct Sor {
    const char* db;
    const char* ar;
    int afakod; // demo codes: 1 = 27 %, 2 = 18 %, 3 = 5 %
};

// Each line has the same item and name; only quantity, unit price and VAT code vary. Both texts
// are dereferenced after parsing, so every case must give valid numbers.
void sorHozza(int szla, const Sor& s) {
    docdata::DocumentLine line;
    line.item = QStringLiteral("A3-80");
    line.name = QStringLiteral("Tétel");
    line.quantity = *Decimal::parse(QString::fromLatin1(s.db));
    line.unitPrice = *Decimal::parse(QString::fromLatin1(s.ar));
    line.vatCode = s.afakod;
    docdata::DocumentStore().appendLines(szla, {line});
}

// Net, VAT, gross; then the same in forints.
struct Harmas {
    // Expected figures as exact column text, compared character for character, so both scale and
    // sign matter.
    const char *netto, *afa, *brutto;
};

struct Eset {
    const char* nev;
    const char* vat;
    const char* arfolyam;
    std::vector<Sor> sorok;
    std::vector<Harmas> sorOsszeg; // per line, the document's currency
    std::vector<Harmas> sorFt;     // per line, forints
    std::vector<Harmas> afaSor;    // per VAT code, highest rate first
    // Document totals in its own currency; osszesFt holds the same totals in forints.
    Harmas osszes;
    Harmas osszesFt;
    // Each text must equal one whole text item on some printed page, including thousands spaces
    // and the ".- EUR" suffix.
    std::vector<const char*> nyomtatas; // figures the printed invoice shows
    const char* szerkNetto;             // the editor's totals
    const char* szerkBrutto;
};

const std::vector<Eset>& moneyCases() {
    // Worked example for the first case: 100.5 rounds to 101 and 101 x 0.27 = 27.27 rounds to 27;
    // 0.5 rounds to 1 and 0.27 rounds to 0; 2.5 rounds to 3 and 0.81 rounds to 1. Together that is
    // 105 / 28 / 133. In the last case the forint net 9681.53 + 4313.36 - 4842.72 = 9152.17 is the
    // sum of the lines, while 23.34 x 392.123456 would round to 9152.16.
    static const std::vector<Eset> esetek = {
        {"forint halves round away from zero",
         "HUF",
         "1",
         {{"1", "100.5", 1}, {"1", "0.5", 1}, {"1", "2.5", 1}},
         {{"101.00", "27.00", "128.00"}, {"1.00", "0.00", "1.00"}, {"3.00", "1.00", "4.00"}},
         {{"101.00", "27.00", "128.00"}, {"1.00", "0.00", "1.00"}, {"3.00", "1.00", "4.00"}},
         {{"105.00", "28.00", "133.00"}},
         {"105.00", "28.00", "133.00"},
         {"105.00", "28.00", "133.00"},
         {"101", "128", "105", "133"},
         "105",
         "133"},
        {"negative line and quantity 2",
         "HUF",
         "1",
         {{"-1", "100.5", 1}, {"2", "59900", 1}},
         {{"-101.00", "-27.00", "-128.00"}, {"119800.00", "32346.00", "152146.00"}},
         {{"-101.00", "-27.00", "-128.00"}, {"119800.00", "32346.00", "152146.00"}},
         {{"119699.00", "32319.00", "152018.00"}},
         {"119699.00", "32319.00", "152018.00"},
         {"119699.00", "32319.00", "152018.00"},
         {"-128", "119 800", "32 346", "152 146", "119 699", "32 319", "152 018"},
         "119 699",
         "152 018"},
        {"x.xx5 halves in euro, a line and its negative",
         "EUR",
         "400",
         {{"1", "10.005", 1}, {"3", "0.335", 3}, {"-3", "0.335", 3}},
         {{"10.01", "2.70", "12.71"}, {"1.01", "0.05", "1.06"}, {"-1.01", "-0.05", "-1.06"}},
         {{"4004.00", "1080.00", "5084.00"},
          {"404.00", "20.00", "424.00"},
          {"-404.00", "-20.00", "-424.00"}},
         {{"10.01", "2.70", "12.71"}, {"0.00", "0.00", "0.00"}},
         {"10.01", "2.70", "12.71"},
         {"4004.00", "1080.00", "5084.00"},
         {"-1.06", "12.71.- EUR", "1 080"},
         "10.01",
         "12.71"},
        {"many small lines: the row is the sum of its lines",
         "EUR",
         "1",
         std::vector<Sor>(7, Sor{"1", "0.01", 1}),
         std::vector<Harmas>(7, Harmas{"0.01", "0.00", "0.01"}),
         std::vector<Harmas>(7, Harmas{"0.01", "0.00", "0.01"}),
         {{"0.07", "0.00", "0.07"}},
         {"0.07", "0.00", "0.07"},
         {"0.07", "0.00", "0.07"},
         {"0.07.- EUR"},
         "0.07",
         "0.07"},
        {"foreign currency at a six-decimal rate",
         "EUR",
         "392.123456",
         {{"2", "12.345", 1}, {"1.5", "7.333333", 2}, {"-1", "12.345", 1}},
         {{"24.69", "6.67", "31.36"}, {"11.00", "1.98", "12.98"}, {"-12.35", "-3.33", "-15.68"}},
         {{"9681.53", "2615.46", "12296.99"},
          {"4313.36", "776.40", "5089.76"},
          {"-4842.72", "-1305.77", "-6148.49"}},
         {{"12.34", "3.34", "15.68"}, {"11.00", "1.98", "12.98"}},
         {"23.34", "5.32", "28.66"},
         {"9152.17", "2086.09", "11238.26"},
         {"31.36", "-15.68", "12.34", "15.68", "23.34", "5.32", "28.66.- EUR", "(392.12)", "2 086"},
         "23.34",
         "28.66"},
    };
    // The table is built once, on the first call, and shared by reference by every caller.
    return esetek;
}

// Checks one record's three columns against an expected triple by exact text, and then checks with
// exact Decimal arithmetic that gross equals net plus VAT. The label hol tells which reader and
// line failed.
void harmasEll(const QSqlRecord& r, const char* n, const char* a, const char* b, const Harmas& h,
               const std::string& hol) {
    EXPECT_EQ(recordValue(r, n), QString::fromLatin1(h.netto)) << hol << " " << n;
    EXPECT_EQ(recordValue(r, a), QString::fromLatin1(h.afa)) << hol << " " << a;
    EXPECT_EQ(recordValue(r, b), QString::fromLatin1(h.brutto)) << hol << " " << b;
    EXPECT_EQ(decimalOf(r, b), decimalOf(r, n) + decimalOf(r, a)) << hol << ": gross = net + VAT";
}

} // namespace

using ServerMoneyTest = DocumentSettingsTest;

// Every reader of a document sees the same figures, and they add up: on
// every line, VAT row and total gross = net + VAT, rows are sums of lines,
// totals sums of rows, in the document's currency and in forints.
TEST_F(ServerMoneyTest, AwkwardDocumentsAddUpEverywhere) {
    // Each case is a new draft. All readers are checked once while it is a draft and once after
    // booking.
    for (const Eset& e : moneyCases()) {
        SCOPED_TRACE(e.nev);
        const int k = ujSzla(QString::fromLatin1(e.vat), QString::fromLatin1(e.arfolyam));
        // Without a key none of the later statements could match a document, so the case stops
        // here.
        ASSERT_GT(k, 0);
        for (const Sor& s : e.sorok)
            sorHozza(k, s);
        // Called once all lines are in, before the editor or any view reads the document.
        sqlExec(QStringLiteral("CALL sp_szlaosszar(?)"), {k});
        {
            // The editor shows the same line and document totals.
            Tfrm_Mozgas w(QStringLiteral("S"), k);
            EXPECT_TRUE(w.betolt().ok());
            EXPECT_EQ(w.nettoText(), QString::fromUtf8(e.szerkNetto));
            EXPECT_EQ(w.bruttoText(), QString::fromUtf8(e.szerkBrutto));
            // Asserted before indexing, because sorOsszeg has one entry per line and a shorter
            // editor list would read past the expected ones.
            ASSERT_EQ(w.sorCount(), int(e.sorok.size()));
            for (int i = 0; i < w.sorCount(); ++i) {
                // The editor's line figures are compared as exact Decimals, not as text, so scale
                // does not matter here.
                EXPECT_EQ(w.sorRekord(i)->lineNet,
                          *Decimal::parse(QLatin1String(e.sorOsszeg[size_t(i)].netto)));
                EXPECT_EQ(w.sorRekord(i)->lineGross,
                          *Decimal::parse(QLatin1String(e.sorOsszeg[size_t(i)].brutto)));
            }
        }
        // The false pass reads the draft views. The true pass first books the document and then
        // repeats every check on the booked views.
        for (const bool konyvelt : {false, true}) {
            if (konyvelt)
                sqlExec(QStringLiteral("CALL sp_konyveles(?)"), {k});
            // Print and money views: "1" marks the draft ones; the online
            // invoice views: "1" marks the booked ones.
            const QString n = konyvelt ? QString() : QStringLiteral("1");
            const QString p = konyvelt ? QStringLiteral("1") : QString();
            const std::string all = konyvelt ? "booked" : "draft";
            const QString w = QStringLiteral(" WHERE szla = ?");

            // Each view name is the base name with n or p appended, so one loop reads both view
            // families. Ordering by sor or lineNumber keeps the i-th row of each result on the
            // same line as e.sorok[i].
            const auto sorok = resultRows(QStringLiteral("SELECT * FROM vw_sorosszeg") + n + w +
                                              QStringLiteral(" ORDER BY sor"),
                                          {k});
            ASSERT_EQ(sorok.size(), qsizetype(e.sorok.size())) << all;
            const auto nyomtat = resultRows(QStringLiteral("SELECT * FROM vw_szlaprint") + n + w +
                                                QStringLiteral(" ORDER BY sor"),
                                            {k});
            // The print and online line counts must equal the money view's count, so one index can
            // walk all three results.
            ASSERT_EQ(nyomtat.size(), sorok.size()) << all;
            const auto pirel = resultRows(QStringLiteral("SELECT * FROM vw_pirel2") + p + w +
                                              QStringLiteral(" ORDER BY lineNumber"),
                                          {k});
            ASSERT_EQ(pirel.size(), sorok.size()) << all;
            for (qsizetype i = 0; i < sorok.size(); ++i) {
                const std::string hol = all + " line " + std::to_string(i + 1);
                const Harmas& h = e.sorOsszeg[size_t(i)];
                const Harmas& f = e.sorFt[size_t(i)];
                // The same line is checked in the document's currency and in forints, as the money
                // view, the print view and the online line view each report it.
                harmasEll(sorok[i], "sornetto", "sorafa", "sorbrutto", h, hol);
                harmasEll(sorok[i], "sornettoft", "sorafaft", "sorbruttoft", f, hol);
                harmasEll(nyomtat[i], "sornetto", "sorafa", "sorbrutto", h, hol + " print");
                harmasEll(pirel[i], "lineNetAmount", "lineVatAmount", "lineGrossAmountNormal", h,
                          hol + " online");
                harmasEll(pirel[i], "lineNetAmountHUF", "lineVatAmountHUF",
                          "lineGrossAmountNormalHUF", f, hol + " online");
            }

            // One row per VAT code, in the order of afaSor. Every row also repeats the document
            // totals and the forint VAT, and these are checked on each row.
            const auto afa = resultRows(QStringLiteral("CALL sp_szlaossz(?)"), {k});
            ASSERT_EQ(afa.size(), qsizetype(e.afaSor.size())) << all;
            for (qsizetype i = 0; i < afa.size(); ++i) {
                harmasEll(afa[i], "netto", "afa", "brutto", e.afaSor[size_t(i)],
                          all + " VAT row " + std::to_string(i + 1));
                harmasEll(afa[i], "szlanetto", "szlaafa", "szlabrutto", e.osszes, all + " totals");
                EXPECT_EQ(recordValue(afa[i], "afaft"), QString::fromLatin1(e.osszesFt.afa)) << all;
            }
            // The stored header must hold the same totals as the routine reports.
            const auto fej = resultRows(QStringLiteral("SELECT * FROM szla") + w, {k});
            ASSERT_EQ(fej.size(), 1);
            harmasEll(fej[0], "netto", "afa", "brutto", e.osszes, all + " stored header");
            EXPECT_EQ(recordValue(fej[0], "afaft"), QString::fromLatin1(e.osszesFt.afa)) << all;

            // The online totals view has exactly one row per document.
            const auto ossz = resultRows(QStringLiteral("SELECT * FROM vw_pirel4") + p + w, {k});
            ASSERT_EQ(ossz.size(), 1);
            harmasEll(ossz[0], "invoiceNetAmount", "invoiceVatAmount", "invoiceGrossAmount",
                      e.osszes, all + " online totals");
            harmasEll(ossz[0], "invoiceNetAmountHUF", "invoiceVatAmountHUF",
                      "invoiceGrossAmountHUF", e.osszesFt, all + " online totals");
            // Sorted by rate descending so that its rows line up with afaSor, which is listed
            // highest rate first.
            const auto rata = resultRows(QStringLiteral("SELECT * FROM vw_pirel3") + p + w +
                                             QStringLiteral(" ORDER BY vatPercentage DESC"),
                                         {k});
            ASSERT_EQ(rata.size(), qsizetype(e.afaSor.size()));
            for (qsizetype i = 0; i < rata.size(); ++i)
                harmasEll(rata[i], "vatRateNetAmount", "vatRateVatAmount", "vatRateGrossAmount",
                          e.afaSor[size_t(i)], all + " online VAT row");

            // The printed invoice shows the same figures.
            auto report = buildSzlaReport(k, {}).value();
            const rpt::Document doc = rpt::layoutReport(*report);
            QStringList szoveg;
            for (int lap = 0; lap < doc.pageCount(); ++lap)
                szoveg << doc.texts(lap);
            // contains() matches whole text items, so "105" does not match inside "105.00". The
            // failure message lists every printed text.
            for (const char* t : e.nyomtatas)
                EXPECT_TRUE(szoveg.contains(QString::fromUtf8(t)))
                    << all << " print lacks " << t << "\n"
                    << szoveg.join(QLatin1Char('|')).toStdString();

            // The invoice data carries the same figures, in the service's format.
            PirelSzlaAdat adat;
            // The loaded data is for the booked or the draft document, following the pass.
            ASSERT_TRUE(pirelSzlaAdatBetolt(k, konyvelt, adat));
            TXml xml;
            const Result<void> built = pirelSzlaXml(adat, xml);
            // Only messages that begin with "Hibás" count as failures here; other lines of the
            // error text are tolerated.
            for (const QString& t : built.error().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                EXPECT_FALSE(t.startsWith(QStringLiteral("Hibás")))
                    << all << ": " << t.toStdString();
            const QString x = xml.GetXml(false);
            // The XML is searched for exact elements, such as
            // <invoiceNetAmount>105.00</invoiceNetAmount>. Every total is checked, but only the
            // first line's forint net and currency gross.
            for (const auto& [elem, ertek] : {std::pair{"invoiceNetAmount", e.osszes.netto},
                                              {"invoiceVatAmount", e.osszes.afa},
                                              {"invoiceGrossAmount", e.osszes.brutto},
                                              {"invoiceNetAmountHUF", e.osszesFt.netto},
                                              {"invoiceVatAmountHUF", e.osszesFt.afa},
                                              {"invoiceGrossAmountHUF", e.osszesFt.brutto},
                                              {"lineNetAmountHUF", e.sorFt[0].netto},
                                              {"lineGrossAmountNormal", e.sorOsszeg[0].brutto}}) {
                const QString t =
                    QStringLiteral("<%1>%2</%1>").arg(QLatin1String(elem), QLatin1String(ertek));
                EXPECT_TRUE(x.contains(t)) << all << " XML lacks " << t.toStdString();
            }
        }
    }
}

// Ten thousand lines of 0.10 make exactly 1 000.00 in every total.
TEST_F(ServerMoneyTest, TenThousandLinesOfTenCents) {
    // A euro document at rate 1, so the forint figures equal the euro ones.
    const int k = ujSzla(QStringLiteral("EUR"), QStringLiteral("1"));
    ASSERT_GT(k, 0);
    // Each line: 0.10 net, 0.027 VAT rounded to 0.03, 0.13 gross.
    testdb::adminExec(
        QStringLiteral("INSERT INTO szla_sor1 (szla, sor, cikkszam_nev, db, egysar, netto, "
                       "afakod, afakulcs) SELECT ?, seq, 'Tétel', 1, 0.10, 0.10, 1, 27 "
                       "FROM seq_1_to_10000"),
        {k});
    // The totals routine has to run over the directly written lines before the header is read.
    sqlExec(QStringLiteral("CALL sp_szlaosszar(?)"), {k});
    const QString w = QStringLiteral(" WHERE szla = ?");
    const auto fej = resultRows("SELECT netto, afa, brutto FROM szla" + w, {k});
    ASSERT_EQ(fej.size(), 1);
    // The VAT is rounded per line: 10 000 x 0.03 = 300.00. The header would show 270.00 if the VAT
    // were taken once on the 1 000.00 net.
    harmasEll(fej[0], "netto", "afa", "brutto", {"1000.00", "300.00", "1300.00"}, "header");
    // value(0) on an empty result gives an empty record, so a missing row shows up as a text
    // mismatch rather than a crash.
    EXPECT_EQ(
        recordValue(resultRows("SELECT netto FROM vw_szlaosszeg1" + w, {k}).value(0), "netto"),
        QStringLiteral("1000.00"));
    EXPECT_EQ(recordValue(resultRows("SELECT invoiceNetAmount FROM vw_pirel4" + w, {k}).value(0),
                          "invoiceNetAmount"),
              QStringLiteral("1000.00"));
    EXPECT_EQ(
        recordValue(resultRows(QStringLiteral("CALL sp_szlaossz(?)"), {k}).value(0), "szlanetto"),
        QStringLiteral("1000.00"));
    // The same lines summed in the program.
    Decimal sum;
    // The program's own Decimal sum over the draft line view must reach the same 1000.00, with no
    // drift from repeated additions.
    for (const QSqlRecord& r : resultRows("SELECT sornetto FROM vw_sorosszeg1" + w, {k}))
        sum += decimalOf(r, "sornetto");
    EXPECT_EQ(sum.toString(), QStringLiteral("1000.00"));
}

// The summary panel and the line preview count quantity x price: an item
// sold twice at 59 900 is 119 800, not 59 900.
TEST_F(ServerMoneyTest, SummaryAndPreviewCountQuantityTimesPrice) {
    // A single forint line of 2 x 59 900, booked so that the summary and the preview include it.
    const int k = ujSzla(QStringLiteral("HUF"), QStringLiteral("1"));
    sorHozza(k, {"2", "59900", 1});
    sqlExec(QStringLiteral("CALL sp_konyveles(?)"), {k});
    // The issue date as ISO text, used as both ends of the summary's date range so that only that
    // day is summed.
    const QString nap = resultRows("SELECT dat_kiadva FROM szla WHERE szla = ?", {k})
                            .value(0)
                            .value(0)
                            .toDate()
                            .toString(Qt::ISODate);
    // The summary returns exactly two rows, A and B. Both carry the gross 152 146 = 119 800 + 32
    // 346, worked from quantity times price.
    const auto r = resultRows(QStringLiteral("CALL sp_osszesito2(?, ?, '', 0)"), {nap, nap});
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(recordValue(r[0], "sor"), QStringLiteral("A"));
    EXPECT_EQ(recordValue(r[0], "db"), QStringLiteral("2.000"));
    EXPECT_EQ(recordValue(r[0], "netto"), QStringLiteral("119800.00"));
    EXPECT_EQ(recordValue(r[0], "brutto"), QStringLiteral("152146.00"));
    EXPECT_EQ(recordValue(r[1], "sor"), QStringLiteral("B"));
    EXPECT_EQ(recordValue(r[1], "brutto"), QStringLiteral("152146.00"));
    // The list preview must show the line total 119 800, not the unit price 59 900.
    const auto b = resultRows(QStringLiteral("SELECT * FROM vw_betekinto WHERE szla = ?"), {k});
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(recordValue(b[0], "netto"), QStringLiteral("119800.00"));
    EXPECT_EQ(recordValue(b[0], "brutto"), QStringLiteral("152146.00"));
}

// The line rule of the server, on lines entered net and gross: net, VAT and
// gross of the line and in forints, worked out by hand; and fn_sor_afa, which
// the item editor asks, gives the same VAT for the same values.
TEST_F(ServerMoneyTest, LineRuleCases) {
    // One line per case, with the expected line figures and their forint amounts.
    struct Case {
        const char *db, *ar, *vat, *arfolyam;
        int afakod;  // 1 = 27 %, 2 = 18 %, 3 = 5 %
        bool brutto; // the price is a gross unit price
        const char *netto, *afa, *bruttoOsszeg, *nettoft, *afaft, *bruttoft;
    };
    const Case cases[] = {
        // 100.5 -> 101; 101 x 0.27 = 27.27 -> 27.
        {"1", "100.5", "HUF", "1", 1, false, "101.00", "27.00", "128.00", "101.00", "27.00",
         "128.00"},
        {"-1", "100.5", "HUF", "1", 1, false, "-101.00", "-27.00", "-128.00", "-101.00", "-27.00",
         "-128.00"},
        // 119 800 x 0.27 = 32 346.
        {"2", "59900", "HUF", "1", 1, false, "119800.00", "32346.00", "152146.00", "119800.00",
         "32346.00", "152146.00"},
        // 10.005 -> 10.01; 2.7027 -> 2.70; x 400 apiece.
        {"1", "10.005", "EUR", "400", 1, false, "10.01", "2.70", "12.71", "4004.00", "1080.00",
         "5084.00"},
        // 1.005 -> 1.01; 0.0505 -> 0.05.
        {"3", "0.335", "EUR", "1", 3, false, "1.01", "0.05", "1.06", "1.01", "0.05", "1.06"},
        // 24.69 x 0.27 = 6.6663 -> 6.67; 24.69 x 392.123456 = 9681.528 -> 9681.53,
        // 6.67 x 392.123456 = 2615.463 -> 2615.46.
        {"2", "12.345", "EUR", "392.123456", 1, false, "24.69", "6.67", "31.36", "9681.53",
         "2615.46", "12296.99"},
        // 10.9999995 -> 11.00; 1.98; 4313.358 -> 4313.36, 776.404 -> 776.40.
        {"1.5", "7.333333", "EUR", "392.123456", 2, false, "11.00", "1.98", "12.98", "4313.36",
         "776.40", "5089.76"},
        {"-1", "12.345", "EUR", "392.123456", 1, false, "-12.35", "-3.33", "-15.68", "-4842.72",
         "-1305.77", "-6148.49"},
        // Gross 1 000 at 27 %: VAT 1000 x 27 / 127 = 212.6 -> 213, net 787.
        {"1", "1000", "HUF", "1", 1, true, "787.00", "213.00", "1000.00", "787.00", "213.00",
         "1000.00"},
        // 3 x 99.5 = 298.5 -> 299; 299 x 18 / 118 = 45.61 -> 46; net 253.
        {"3", "99.5", "HUF", "1", 2, true, "253.00", "46.00", "299.00", "253.00", "46.00",
         "299.00"},
        // 2 x 10.005 = 20.01; 20.01 x 5 / 105 = 0.953 -> 0.95; net 19.06.
        {"2", "10.005", "EUR", "400", 3, true, "19.06", "0.95", "20.01", "7624.00", "380.00",
         "8004.00"},
        // -1 270 x 27 / 127 = -270 exactly.
        {"-1", "1270", "HUF", "1", 1, true, "-1000.00", "-270.00", "-1270.00", "-1000.00",
         "-270.00", "-1270.00"},
    };
    // Each case gets its own draft, so the single line read back is that case's line.
    for (const Case& c : cases) {
        const std::string hol = std::string(c.db) + " x " + c.ar + (c.brutto ? " gross " : " ") +
                                c.vat + " at code " + std::to_string(c.afakod);
        const int k = ujSzla(QLatin1String(c.vat), QLatin1String(c.arfolyam));
        ASSERT_GT(k, 0) << hol;
        sorHozza(k, {c.db, c.ar, c.afakod});
        // Gross entry is switched on after the line is appended: the flag is set and the gross
        // unit price is the case's price. The server then works net and VAT back from the gross.
        if (c.brutto)
            sqlExec(
                QStringLiteral("UPDATE szla_sor1 SET bruttoalap = 'I', brutto = ? WHERE szla = ?"),
                {QLatin1String(c.ar), k});
        // The document stays a draft, so the draft line view is read.
        const auto sorok =
            resultRows(QStringLiteral("SELECT * FROM vw_sorosszeg1 WHERE szla = ?"), {k});
        ASSERT_EQ(sorok.size(), 1) << hol;
        harmasEll(sorok[0], "sornetto", "sorafa", "sorbrutto", {c.netto, c.afa, c.bruttoOsszeg},
                  hol);
        harmasEll(sorok[0], "sornettoft", "sorafaft", "sorbruttoft",
                  {c.nettoft, c.afaft, c.bruttoft}, hol + " in forints");
        // The function gets the case's quantity, price and gross flag, the rate stored on the
        // line, and 0 for forints or 2 otherwise. These match the whole-forint and cent rounding
        // of the expected VAT. For example, 3 x 99.5 gross at code 2 must give 46 in both places.
        const auto fn = resultRows(QStringLiteral("SELECT fn_sor_afa(?, ?, ?, afakulcs, ?) AS afa "
                                                  "FROM szla_sor1 WHERE szla = ?"),
                                   {QString::fromLatin1(c.db), QString::fromLatin1(c.ar),
                                    c.brutto ? QStringLiteral("I") : QStringLiteral("N"),
                                    QLatin1String(c.vat) == QLatin1String("HUF") ? 0 : 2, k});
        ASSERT_EQ(fn.size(), 1) << hol;
        EXPECT_EQ(decimalOf(fn[0], "afa"), *Decimal::parse(QLatin1String(c.afa))) << hol;
    }
}

// The invoice data is not sent with figures that break the rule or do not
// add up: a line, a rate row or a total changed by one cent is refused.
TEST_F(ServerMoneyTest, InvoiceDataWithFiguresThatDoNotAddUpIsRefused) {
    // The same two euro lines as the six-decimal case, booked, so that the booked invoice data can
    // be loaded.
    const int k = ujSzla(QStringLiteral("EUR"), QStringLiteral("392.123456"));
    sorHozza(k, {"2", "12.345", 1});
    sorHozza(k, {"1.5", "7.333333", 2});
    sqlExec(QStringLiteral("CALL sp_konyveles(?)"), {k});
    struct Eset {
        const char* nev;
        std::function<void(PirelSzlaAdat&)> ront;
        const char* uzenet; // nullptr: no amount message
    };
    // Adds exactly one cent to a field of a record in place and writes it back as text, as the
    // loaded data holds it.
    const auto cent = [](QSqlRecord& r, const char* mezo) {
        r.setValue(QLatin1String(mezo),
                   (Decimal::fromVariant(r.value(QLatin1String(mezo))) + *Decimal::parse("0.01"))
                       .toString());
    };
    const std::vector<Eset> esetek = {
        {"untouched", [](PirelSzlaAdat&) {}, nullptr},
        {"line VAT", [&](PirelSzlaAdat& a) { cent(a.lines[1], "lineVatAmount"); },
         "Hibás összeg a számla 2. sorában."},
        {"line forint gross",
         [&](PirelSzlaAdat& a) { cent(a.lines[0], "lineGrossAmountNormalHUF"); },
         "Hibás összeg a számla 1. sorában."},
        {"rate row net", [&](PirelSzlaAdat& a) { cent(a.rates[0], "vatRateNetAmount"); },
         "Hibás áfaösszesítő sor a számlán."},
        {"total forint VAT", [&](PirelSzlaAdat& a) { cent(a.totals, "invoiceVatAmountHUF"); },
         "Hibás végösszeg a számlán."},
    };
    for (const Eset& e : esetek) {
        // The data is loaded afresh for every case, so each change is checked on its own and never
        // on top of the previous one.
        PirelSzlaAdat adat;
        ASSERT_TRUE(pirelSzlaAdatBetolt(k, true, adat));
        // Two lines are required, because the "line VAT" case changes lines[1].
        ASSERT_EQ(adat.lines.size(), 2);
        e.ront(adat);
        TXml xml;
        const Result<void> built = pirelSzlaXml(adat, xml);
        QStringList hibak;
        // Only the amount messages are kept, so any other messages in the error text do not affect
        // the comparison.
        for (const QString& t : built.error().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            if (t.startsWith(QStringLiteral("Hibás")))
                hibak << t;
        // The comparison is against the whole list. A one-cent change to a line must therefore
        // produce only its line message, and no rate-row or total message with it.
        if (e.uzenet)
            EXPECT_EQ(hibak, QStringList{QString::fromUtf8(e.uzenet)}) << e.nev;
        else
            EXPECT_TRUE(hibak.isEmpty()) << e.nev << ": " << hibak.join('|').toStdString();
    }
}
