// The cash receipt voucher (its amount rounded to five forints, its number from the locked
// counter also under four workstations, its print read back) and the account statement (its rows,
// sums and balance over a fixture worked by hand, and the paid flags it settles).
#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "reports/Folyoszamla.h"
#include "reports/PenztarBiz.h"
#include "reports/engine/ReportPainter.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestDb.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

class PenztarFolyo : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        saved_ = Beall;
        Beall.Formatft = QStringLiteral("### ### ##0");
        sqlExec("INSERT INTO ugyfel (ugyfel, ugyfel_nev) VALUES (1, 'Alfa Kft'), (2, 'Béta Bt')");
        sqlExec("UPDATE tulajdonos SET tulajdonos = 'Kiállító Kft'");
    }
    void TearDown() override {
        Beall = saved_;
        DbTest::TearDown();
    }
    // A document as a fixture row: paid when what was paid equals its gross
    // or covers a positive gross (a credit note not yet settled is open).
    // Written by the administrator: booked rows are the booking's to write.
    static int doc(int ugyfel, const QString& number, const QString& kind, const QString& gross,
                   const QString& paid, bool booked = true, bool cancelled = false,
                   const QString& currency = "HUF", int dueDays = 0) {
        testdb::adminExec(
            "INSERT INTO szla (szlatip, konyvelve, storno, ugyfel, ugyfel_nev, szlastr, "
            "dat_kiadva, dat_fizhat, dat_fizetve, netto, afa, brutto, penzfizetve, fizetve, "
            "vat) SELECT ?, ?, ?, ugyfel, ugyfel_nev, ?, CURDATE(), CURDATE() + INTERVAL ? "
            "DAY, CURDATE(), ?, 0, ?, ?, IF(CAST(? AS DECIMAL(18,2)) = CAST(? AS DECIMAL(18,2)) "
            "OR (CAST(? AS DECIMAL(18,2)) > 0 AND CAST(? AS DECIMAL(18,2)) >= CAST(? AS "
            "DECIMAL(18,2))), 'I', 'N'), ? FROM ugyfel WHERE ugyfel = ?",
            {kind, booked ? "I" : "N", cancelled ? "I" : "N", number, dueDays, gross, gross, paid,
             paid, gross, gross, paid, gross, currency, ugyfel});
        return sqlInt("SELECT MAX(szla) FROM szla", 0);
    }
    static QString money(const QVariant& v) { return Decimal::fromVariant(v).toString(2); }
    static QString flag(int szla) {
        return sqlStr("SELECT fizetve FROM szla WHERE szla = ?", {szla}, "?");
    }
    QString pdfText(rpt::Report& r) {
        const QString path = dir_.filePath(QStringLiteral("r%1.pdf").arg(++n_));
        EXPECT_EQ(rpt::writePdf(rpt::layoutReport(r), path), QString());
        const QString text = pdfToText(path);
        EXPECT_FALSE(text.isEmpty()) << "pdftotext missing or PDF unreadable";
        return text.simplified();
    }
    TBeall saved_;
    QTemporaryDir dir_;
    int n_ = 0;
};

// The one cash rounding rule of the program, the server's: a whole forint
// total (halves away from zero) ending in 1-2 goes down to 0, in 3-4 and 6-7
// to 5, in 8-9 up to 10; a negative total mirrors its positive. The voucher
// shows the gross so rounded.
TEST_F(PenztarFolyo, VoucherAmountIsTheGrossRoundedAsCashIs) {
    const struct {
        const char* gross;
        int correction;
        const char* shown;
    } cases[] = {
        {"1230", 0, "1230"},
        {"1231", -1, "1230"},
        {"1232", -2, "1230"},
        {"1233", 2, "1235"},
        {"1234", 1, "1235"},
        {"1235", 0, "1235"},
        {"1236", -1, "1235"},
        {"1237", -2, "1235"},
        {"1238", 2, "1240"},
        {"1239", 1, "1240"},
        {"0", 0, "0"},
        {"-1231", 1, "-1230"},
        {"-1232", 2, "-1230"},
        {"-1233", -2, "-1235"},
        {"-1234", -1, "-1235"},
        {"-1235", 0, "-1235"},
        {"-1238", -2, "-1240"},
        {"1232.49", -2, "1230"},
        {"1232.50", 2, "1235"},
        {"1237.60", 2, "1240"},
        {"-1232.50", -2, "-1235"},
        {"1231.60", -2, "1230"},
        {"12502.40", -2, "12500"},
        {"12502.50", 2, "12505"},
        {"2.50", 2, "5"},
        {"0.40", 0, "0"},
        {"123456789012342.50", 2, "123456789012345"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gross);
        EXPECT_EQ(testdb::adminInt("SELECT fn_kerekites(?)", {QString::fromLatin1(c.gross)}, 99),
                  c.correction);
        const int k = doc(1, QStringLiteral("SZ-K%1").arg(++n), "S", c.gross, c.gross);
        EXPECT_EQ(money(sqlStr("SELECT osszeg FROM vw_penztarbiz WHERE szla = ?", {k}, "?")),
                  QString::fromLatin1(c.shown) + QStringLiteral(".00"));
    }
    // Every forint total reaches the nearest multiple of five.
    for (int x = -2000; x <= 2000; x += 7) {
        const int correction = testdb::adminInt("SELECT fn_kerekites(?)", {x}, 99);
        EXPECT_EQ((x + correction) % 5, 0) << x;
        EXPECT_LE(std::abs(correction), 2) << x;
    }
}

TEST_F(PenztarFolyo, VoucherNumbersAreGivenOnceFromTheCounterAndOnlyToPaidDocuments) {
    const int a = doc(1, "SZ-1", "S", "1000", "1000");
    const int b = doc(1, "SZ-2", "S", "2000", "2000");
    const int unpaid = doc(1, "SZ-3", "S", "3000", "0");
    docdata::DocumentStore store;
    EXPECT_EQ(store.voucherNumber(a), 1) << "the first voucher of the database";
    EXPECT_EQ(store.voucherNumber(a), 1) << "a reprint keeps its number";
    EXPECT_EQ(store.voucherNumber(b), 2);
    try {
        store.voucherNumber(unpaid);
        ADD_FAILURE() << "an unpaid document got a voucher number";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains("Bizonylat még nincs kifizetve")) << e.what();
    }
    EXPECT_EQ(sqlInt("SELECT penztarbiz FROM szla WHERE szla = ?", {unpaid}, -1), 0);
    EXPECT_EQ(sqlInt("SELECT utolso FROM penztarbiz_szamlalo", -1), 2);
}

TEST_F(PenztarFolyo, FourWorkstationsNumberingVouchersAtOnceGetUniqueGaplessNumbers) {
    QList<int> keys;
    for (int i = 0; i < 12; ++i)
        keys << doc(1, QStringLiteral("P-%1").arg(i), "S", "100", "100");
    // Each workstation numbers every document, in its own order.
    const QStringList hibak =
        numbering::parhuzamosan(params, 4, [&](int w, QSqlDatabase& db, QStringList& out) {
            docdata::DocumentStore store(db);
            for (int i = 0; i < keys.size(); ++i) {
                try {
                    store.voucherNumber(keys[(i + w * 3) % keys.size()]);
                } catch (const std::exception& e) {
                    out << QString::fromUtf8(e.what());
                }
            }
        });
    EXPECT_TRUE(hibak.isEmpty()) << hibak.join('\n').toStdString();
    EXPECT_EQ(sqlStr("SELECT GROUP_CONCAT(penztarbiz ORDER BY penztarbiz) FROM szla", ""),
              "1,2,3,4,5,6,7,8,9,10,11,12");
}

TEST_F(PenztarFolyo, TheVoucherPrintsTwoCopiesWithTheRoundedAmountInFiguresAndWords) {
    const int a = doc(1, "SZ-2026/12", "S", "12502", "12502");
    docdata::DocumentStore().voucherNumber(a);
    auto r = buildPenztarbizReport(a);
    ASSERT_TRUE(r);
    const QString text = pdfText(*r);
    EXPECT_EQ(text.count("Bevételi pénztárbizonylat"), 2) << text.toStdString();
    EXPECT_TRUE(text.contains("1. példány")) << text.toStdString();
    EXPECT_TRUE(text.contains("2. példány"));
    EXPECT_EQ(text.count("tizenkettőezer ötszáz"), 2) << text.toStdString();
    // On each copy before "Azaz", beside the text line, at the foot of the
    // amount column and after "Melléklet:"; never the unrounded gross.
    EXPECT_EQ(text.count("12 500"), 8) << text.toStdString();
    EXPECT_FALSE(text.contains("12 502"));
    EXPECT_TRUE(text.contains("SZ-2026/12, Alfa Kft"));
    EXPECT_TRUE(text.contains("Kiállító Kft"));
}

TEST_F(PenztarFolyo, StatementRowsAndBalanceOfACustomerWorkedByHand) {
    // Customer 1:
    //   SZ-1 12 700, 2 700 paid (part payment)          -> open 10 000
    //   SZ-2  5 000 cancelled, with its cancelling W-2   -> not listed
    //   J-1  -1 270 credit note                          -> open -1 270
    //   SZ-3  3 000 paid                                  -> not listed
    //   SZ-4 10 000.40, 10 000 paid (settled: whole forints equal) -> marked paid, not listed
    //   SZ-5  1 000 draft                                 -> not listed
    //   P-1   4 000 proforma                              -> not listed
    // Balance: 10 000 - 1 270 = 8 730 (gross 11 430, paid 2 700).
    // Customer 2: SZ-6 500.40 HUF, 500 paid: settled only by a statement of all;
    //             E-1 EUR 100.40, 100 paid: open 0.40 (cents count in euros).
    const int sz1 = doc(1, "SZ-1", "S", "12700", "2700", true, false, "HUF", 8);
    doc(1, "SZ-2", "S", "5000", "0", true, true);
    doc(1, "W-2", "W", "-5000", "-5000");
    const int j1 = doc(1, "J-1", "J", "-1270", "0", true, false, "HUF", 1);
    doc(1, "SZ-3", "S", "3000", "3000");
    const int sz4 = doc(1, "SZ-4", "S", "10000.40", "10000");
    doc(1, "SZ-5", "S", "1000", "0", false);
    doc(1, "P-1", "P", "4000", "0");
    const int sz6 = doc(2, "SZ-6", "S", "500.40", "500");
    const int e1 = doc(2, "E-1", "S", "100.40", "100", true, false, "EUR");

    EXPECT_EQ(docdata::DocumentStore().settlePaidFlags(1), 1);
    EXPECT_EQ(flag(sz4), "I");
    EXPECT_EQ(flag(sz6), "N") << "another customer's document is left alone";
    auto rows = folyoszamlaSorok(1);
    QStringList got;
    for (int r = 0; r < rows->rowCount(); ++r)
        got << rows->value(r, "szlastr").toString() + " " + rows->value(r, "vat").toString() + " " +
                   money(rows->value(r, "brutto")) + " " + money(rows->value(r, "penzfizetve")) +
                   " " + money(rows->value(r, "hatralek"));
    // By currency, then payment deadline.
    EXPECT_EQ(
        got, (QStringList{"J-1 HUF -1270.00 0.00 -1270.00", "SZ-1 HUF 12700.00 2700.00 10000.00"}));
    (void)sz1;
    (void)j1;

    // The printed statement: its sums and the balance.
    auto report = listaRiport(folyoszamlaLeiras(), rows);
    const QString text = pdfText(*report);
    EXPECT_TRUE(text.contains("Ügyfél folyószámla")) << text.toStdString();
    EXPECT_TRUE(text.contains("Nem teljesült kifizetések"));
    for (const char* sum : {"Devizanem összesen", "Mindösszesen"})
        EXPECT_TRUE(text.contains(
            QRegularExpression(QString::fromUtf8(sum) +
                               QStringLiteral("\\D{0,20}11 430\\D{0,20}2 700\\D{0,20}8 730"))))
            << sum << ": " << text.toStdString();

    // Of every customer: settles customer 2's forint document, keeps the euro one.
    EXPECT_EQ(docdata::DocumentStore().settlePaidFlags(-1), 1);
    EXPECT_EQ(flag(sz6), "I");
    EXPECT_EQ(flag(e1), "N");
    auto all = folyoszamlaSorok(-1);
    QStringList open;
    for (int r = 0; r < all->rowCount(); ++r)
        open << all->value(r, "vat").toString() + ":" + money(all->value(r, "hatralek"));
    EXPECT_EQ(open, (QStringList{"EUR:0.40", "HUF:-1270.00", "HUF:10000.00"}));
    // The sums agree with a query of their own over the documents.
    EXPECT_EQ(sqlStr("SELECT CAST(SUM(brutto - penzfizetve) AS CHAR) FROM szla WHERE "
                     "konyvelve = 'I' AND storno = 'N' AND fizetve = 'N' AND szlatip IN ('S', "
                     "'J') AND ugyfel = 1",
                     ""),
              "8730.00");
}

} // namespace
