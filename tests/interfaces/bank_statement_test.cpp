// Bank statements: the fields of a statement line (quotes, the bank's codes, double spaces),
// credit lines read with exact amounts and refused with their line numbers, a Windows-1250
// statement matched to customers and invoices (invoice number, account, tax number, name,
// amount), the lines booked through the payment routine (exact match, part payment, a debt
// repayment and an overpayment whose rest stays on the line), and the same statement loaded
// again adding and booking nothing twice.

#include "PennarPaths.h"
#include "foundation/db/KozosDB.h"
#include "interfaces/BankKivonat.h"
#include "interfaces/data/BankTabla.h"
#include "tests/support/TestDb.h"

#include <QFile>
#include <QTemporaryDir>

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString kFixture =
    QStringLiteral(PENNAR_TESTS_DIR "/interfaces/imports_bank/otp_kivonat.csv");

QByteArray fixture() {
    QFile f(kFixture);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

class BankTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        sqlExec(QStringLiteral(
            "INSERT INTO ugyfel (ugyfel, ugyfel_nev, bankszamla, adoszam) VALUES "
            "(1, 'Alfa Kft', '11773016-01234567', ''), (2, 'Béta Bt', '', '12345678-2-42'), "
            "(3, 'Gamma Zrt', '', ''), (4, 'Delta Kft', '', '')"));
        a = doc(1, "SZ-2026/0001", "12700.00");
        b = doc(2, "SZ-2026/0002", "25400.00");
        c = doc(2, "SZ-2026/0003", "5000.00");
        d = doc(3, "SZ-2026/0004", "10000.00");
        e = doc(3, "SZ-2026/0005", "3000.00");
        f = doc(1, "SZ-2026/00010", "1000.00");
    }
    // A booked invoice of the given number, gross and currency, nothing paid.
    static int doc(int customer, const QString& number, const QString& gross,
                   const QString& currency = QStringLiteral("HUF")) {
        testdb::adminExec(
            QStringLiteral("INSERT INTO szla (szlatip, konyvelve, storno, ugyfel, ugyfel_nev, "
                           "szlastr, dat_kiadva, dat_fizhat, netto, afa, brutto, penzfizetve, "
                           "fizetve, vat) SELECT 'S', 'I', 'N', ugyfel, ugyfel_nev, ?, "
                           "'2026-11-20', '2026-12-05', ?, 0, ?, 0, 'N', ? FROM ugyfel WHERE "
                           "ugyfel = ?"),
            {number, gross, gross, currency, customer});
        return sqlInt(QStringLiteral("SELECT MAX(szla) FROM szla"), 0);
    }
    // The first line of a remark and amount.
    static int line(const QString& remark, const QString& amount) {
        return sqlInt(QStringLiteral("SELECT MIN(banktabla) FROM banktabla WHERE "
                                     "eredetimegjegyzes = ? AND osszeg = ?"),
                      {remark, amount}, 0);
    }
    // "customer|invoice|reason|possible" of a line.
    static QString match(int key) {
        return sqlStr(QStringLiteral("SELECT CONCAT(ugyfel, '|', szla, '|', egyezes, '|', lehet) "
                                     "FROM banktabla WHERE banktabla = ?"),
                      {key}, QStringLiteral("-"));
    }
    // "paid/flag" of an invoice and the sum of its payment log.
    static QString paid(int szla) {
        return sqlStr(QStringLiteral("SELECT CONCAT(penzfizetve, '/', fizetve, '/', (SELECT "
                                     "COALESCE(SUM(osszeg), 0) FROM kifizetes k WHERE k.szla = "
                                     "s.szla)) FROM szla s WHERE szla = ?"),
                      {szla}, QStringLiteral("-"));
    }
    interfacesdata::BankBetoltes load(const QString& path, QString& message) {
        bool error = false;
        return bankKivonatBetolt(path, message, error);
    }
    QTemporaryDir dir;
    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
};

} // namespace

TEST(BankSor, FieldsOfAStatementLine) {
    struct Case {
        const char* line;
        const char* fields; // joined with "|"
    } cases[] = {
        {"\"a\";\"J\";\"1 000\";\"HUF\"", "a|J|1 000|HUF"},
        // The bank's code in a field of its own goes with its separator.
        {"\"x\";\"LANE\";\"y\";\"z\"", "x|y|z"},
        {"\"x\";\"lafo\";\"y\"", "x|y"},
        // At the end of a longer field it joins the field to the next one.
        {"\"x\";\"Foo LAJU\";\"y\"", "x|Foo y"},
        // Not followed by a separator: kept.
        {"\"x\";\"LANE\"", "x|LANE"},
        {"\"a;b\";\"c\"", "a;b|c"},
        {"\"a  b\";\"c   d\"", "a b|c  d"},
        {"a;\"b\"\"c\";d;", "a|bc|d|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bankSorMezok(QString::fromUtf8(c.line)).join(QLatin1Char('|')),
                  QString::fromUtf8(c.fields))
            << c.line;
}

TEST(BankSor, AmountsAndDatesOfCreditLines) {
    struct Case {
        const char* amount;
        const char* date;
        const char* read; // the amount read, or the reason refused
    } cases[] = {
        {"12 700,00", "20261201", "12700.00|2026-12-01"},
        {"+5000", "2026.12.02", "5000.00|2026-12-02"},
        {"0.5", "2026-12-03", "0.50|2026-12-03"},
        {"12a00,00", "20261201", "hibás összeg: „12a00,00”"},
        {"1.234,50", "20261201", "hibás összeg: „1.234,50”"},
        {"100,005", "20261201", "hibás összeg: „100,005”"},
        {"-100", "20261201", "a jóváírás összege nem pozitív: „-100”"},
        {"0", "20261201", "a jóváírás összege nem pozitív: „0”"},
        {"100", "20261341", "hibás értéknap: „20261341”"},
    };
    for (const Case& c : cases) {
        const QByteArray text = QByteArray("fejléc\r\n\"1\";\"J\";\"") + c.amount +
                                "\";\"HUF\";\"" + c.date + "\";\"\";\"\";\"1-2\";\"Név\";\"M\"\r\n";
        const BankKivonat k = bankKivonatOlvas(text, QStringLiteral("k.csv"));
        QString got;
        if (k.sorok.size() == 1)
            got = k.sorok[0].tetel.osszeg.toString() + QLatin1Char('|') +
                  k.sorok[0].tetel.erteknap->toString(Qt::ISODate);
        else if (k.hibak.size() == 1 && k.hibak[0].sor == 2)
            got = k.hibak[0].ok;
        EXPECT_EQ(got, QString::fromUtf8(c.read)) << c.amount;
    }
    // Too few fields on a credit line is refused; a debit line never read.
    const BankKivonat k = bankKivonatOlvas("\"1\";\"J\";\"100\"\n\"1\";\"T\";\"xx\"\n", QString());
    ASSERT_EQ(k.hibak.size(), 1);
    EXPECT_EQ(k.hibak[0].sor, 1);
    EXPECT_EQ(k.hibak[0].ok, QStringLiteral("kevés mező (3), legalább 9 kell"));
    EXPECT_TRUE(k.sorok.isEmpty());
}

TEST_F(BankTest, StatementMatchedBookedAndLoadedAgainWithoutDoubles) {
    // The fixture (Windows-1250): header; 2 Alfa pays SZ-2026/0001 (the code LANE in the
    // middle, a 24-digit account); 3 Béta pays part of SZ-2026/0002; 4 GAMMA ZRT pays 13500
    // without a number; 5 an unknown payer; 6 Béta names its tax number, 5000; 7 a broken
    // amount; 8 a debit; 9 Alfa pays 1500 on SZ-2026/00010; 10 the same as line 5.
    QString message;
    const interfacesdata::BankBetoltes r = load(kFixture, message);
    EXPECT_EQ(r.betoltve, 7);
    EXPECT_EQ(r.korabban, 0);
    EXPECT_EQ(message, QStringLiteral("Betöltött jóváírások: 7\n\nNem betöltött hibás sorok (a "
                                      "javított file újra betölthető, a jó sorok nem kerülnek "
                                      "be kétszer):\n7. sor: hibás összeg: „12a00,00”"));

    const int l2 = line(QStringLiteral("Számla: SZ-2026/0001"), "12700.00");
    const int l3 = line(QStringLiteral("SZ-2026/0002 részlet"), "10000.00");
    const int l4 = line(QStringLiteral("dec. havi díj"), "13500.00");
    const int l5 = line(QStringLiteral("adomány"), "5000.00");
    const int l6 = line(QStringLiteral("adószám 12345678-2-42"), "5000.00");
    const int l9 = line(QStringLiteral("SZ-2026/00010"), "1500.00");
    for (int k : {l2, l3, l4, l5, l6, l9})
        ASSERT_GT(k, 0);
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(erteknap, '|', bankszamla, '|', ugyfel_nev, "
                                    "'|', megjegyzes, '|', filenev) FROM banktabla WHERE "
                                    "banktabla = ?"),
                     {l2}, QString()),
              QStringLiteral("2026-12-01|117730160123456700000000|ALFA KFT|20260001|"
                             "otp_kivonat.csv"));
    // What the matching proposes, worked out by hand.
    EXPECT_EQ(match(l2), QStringLiteral("1|%1|Számlaszám|I").arg(a));
    EXPECT_EQ(match(l3), QStringLiteral("2|%1|Számlaszám|I").arg(b));
    EXPECT_EQ(match(l4), QStringLiteral("3|0|Név|I"));
    EXPECT_EQ(match(l5), QStringLiteral("0|0||N"));
    EXPECT_EQ(match(l6), QStringLiteral("2|%1|Adószám + összeg|I").arg(c));
    // SZ-2026/0001 is not SZ-2026/00010.
    EXPECT_EQ(match(l9), QStringLiteral("1|%1|Számlaszám|I").arg(f));
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT sugyfel_nev FROM banktabla WHERE banktabla = ?"), {l6},
                     QString()),
              QStringLiteral("Béta Bt"));

    interfacesdata::BankTablaStore store;
    const QString user = QStringLiteral("bank");
    struct Booking {
        const char* name;
        int line;
        int invoice; // 0: over the customer's open invoices
        const char* booked;
        const char* left;
    } bookings[] = {
        {"exact", l2, a, "12700.00", "0.00"},
        {"part payment", l3, b, "10000.00", "0.00"},
        {"repayment over two invoices, rest kept", l4, 0, "13000.00", "500.00"},
        {"by tax number and amount", l6, c, "5000.00", "0.00"},
        {"overpayment, rest kept", l9, f, "1000.00", "500.00"},
        {"a used-up line books nothing again", l2, a, "0.00", "0.00"},
    };
    for (const Booking& k : bookings) {
        const interfacesdata::BankKonyveles got =
            k.invoice > 0 ? store.payInvoice(k.line, k.invoice, user) : store.repay(k.line, user);
        EXPECT_TRUE(got.megvan) << k.name;
        EXPECT_EQ(got.kifizetve.toString(2), QString::fromLatin1(k.booked)) << k.name;
        EXPECT_EQ(got.maradt.toString(2), QString::fromLatin1(k.left)) << k.name;
    }
    // Paid, flag and logged amount of each invoice.
    EXPECT_EQ(paid(a), QStringLiteral("12700.00/I/12700.00"));
    EXPECT_EQ(paid(b), QStringLiteral("10000.00/N/10000.00"));
    EXPECT_EQ(paid(c), QStringLiteral("5000.00/I/5000.00"));
    EXPECT_EQ(paid(d), QStringLiteral("10000.00/I/10000.00"));
    EXPECT_EQ(paid(e), QStringLiteral("3000.00/I/3000.00"));
    EXPECT_EQ(paid(f), QStringLiteral("1000.00/I/1000.00"));
    // Each payment dated the line's value date; the repayment's reference.
    EXPECT_EQ(testdb::joinedOf(QStringLiteral("SELECT CONCAT(szla, ':', osszeg, ':', datum, ':', "
                                              "bizonylat, ':', felhasznalo) FROM kifizetes "
                                              "ORDER BY kifizetes"),
                               QStringLiteral(" ")),
              QStringLiteral("%1:12700.00:2026-12-01::bank %2:10000.00:2026-12-02::bank "
                             "%3:10000.00:2026-12-03:OTP file:bank "
                             "%4:3000.00:2026-12-03:OTP file:bank %5:5000.00:2026-12-04::bank "
                             "%6:1000.00:2026-12-06::bank")
                  .arg(a)
                  .arg(b)
                  .arg(d)
                  .arg(e)
                  .arg(c)
                  .arg(f));
    // Settled lines stay until "Frissít" drops them; the rests stay.
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(osszeg, sikeres) ORDER BY "
                                    "banktabla) FROM banktabla"),
                     QString()),
              QStringLiteral("0.00I,0.00I,500.00N,5000.00N,0.00I,500.00N,5000.00N"));
    store.dropSettled();
    EXPECT_EQ(store.total().toString(2), QStringLiteral("11000.00"));

    // The same statement again: nothing added, nothing booked.
    const interfacesdata::BankBetoltes again = load(kFixture, message);
    EXPECT_EQ(again.betoltve, 0);
    EXPECT_EQ(again.korabban, 7);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Betöltött jóváírások: 0\nKorábban már "
                                                  "betöltött, most kihagyott sorok: 7")))
        << message.toStdString();
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM banktabla"), 0), 4);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM kifizetes"), 0), 6);

    // The broken line mended: only that line is new.
    QByteArray mended = fixture();
    mended.replace("12a00,00", "1200,00");
    const QString path = dir.filePath(QStringLiteral("javitott.csv"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(mended);
    }
    const interfacesdata::BankBetoltes fixed = load(path, message);
    EXPECT_EQ(fixed.betoltve, 1);
    EXPECT_EQ(fixed.korabban, 7);
    EXPECT_EQ(message, QStringLiteral("Betöltött jóváírások: 1\nKorábban már betöltött, most "
                                      "kihagyott sorok: 7"));
    // Béta's invoice SZ-2026/0002 is proposed for the mended line (15400 still open).
    EXPECT_EQ(match(line(QStringLiteral("SZ-2026/0002"), "1200.00")),
              QStringLiteral("2|%1|Számlaszám|I").arg(b));
}

TEST_F(BankTest, ACustomerGivenByHandNamesLaterLinesOfItsAccount) {
    QString message;
    load(kFixture, message);
    const int l5 = line(QStringLiteral("adomány"), "5000.00");
    interfacesdata::BankTablaStore store;
    store.setCustomer(l5, 4, QStringLiteral("Delta Kft"));
    EXPECT_EQ(match(l5), QStringLiteral("4|0|Kézi|I"));
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT bankszamla FROM ugyfel WHERE ugyfel = 4"), QString()),
              QStringLiteral("9999999999999999"));
    // Line 10 came from the same account: the matching finds Delta by it.
    const int l10 = sqlInt(QStringLiteral("SELECT MAX(banktabla) FROM banktabla WHERE "
                                          "eredetimegjegyzes = 'adomány'"),
                           0);
    ASSERT_NE(l10, l5);
    EXPECT_EQ(match(l10), QStringLiteral("4|0|Bankszámla|I"));
    // Splitting keeps the sum: 5000 = 3000 + 2000; out of range refused.
    EXPECT_FALSE(store.split(l5, Decimal(5000)));
    EXPECT_FALSE(store.split(l5, Decimal(0)));
    EXPECT_TRUE(store.split(l5, Decimal(2000)));
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(osszeg, ':', ugyfel) ORDER BY "
                                    "banktabla) FROM banktabla WHERE eredetimegjegyzes = "
                                    "'adomány'"),
                     QString()),
              QStringLiteral("3000.00:4,5000.00:4,2000.00:4"));
    // A line with no open invoice left: the repayment keeps it whole.
    const interfacesdata::BankKonyveles k = store.repay(l5, QStringLiteral("bank"));
    EXPECT_EQ(k.kifizetve.toString(2), QStringLiteral("0.00"));
    EXPECT_EQ(k.maradt.toString(2), QStringLiteral("3000.00"));
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM kifizetes"), 0), 0);
    EXPECT_EQ(store.total().toString(2), QStringLiteral("52700.00"));
}

TEST(BankSor, CurrencyOfCreditLines) {
    struct Case {
        const char* field;
        const char* read; // the currency read, or the reason refused
    } cases[] = {
        {"HUF", "HUF"},
        {" eur ", "EUR"},
        {"", "HUF"},
        {"E1", "hibás devizanem: „E1”"},
        {"EURO", "hibás devizanem: „EURO”"},
    };
    for (const Case& c : cases) {
        const QByteArray text = QByteArray("fejléc\r\n\"1\";\"J\";\"100\";\"") + c.field +
                                "\";\"20261201\";\"\";\"\";\"1-2\";\"Név\";\"M\"\r\n";
        const BankKivonat k = bankKivonatOlvas(text, QStringLiteral("k.csv"));
        QString got;
        if (k.sorok.size() == 1)
            got = k.sorok[0].tetel.deviza;
        else if (k.hibak.size() == 1 && k.hibak[0].sor == 2)
            got = k.hibak[0].ok;
        EXPECT_EQ(got, QString::fromUtf8(c.read)) << c.field;
    }
}

TEST_F(BankTest, ALineInAnotherCurrencyIsNeverBookedAsForints) {
    // Alfa (customer 1) owes SZ-2026/0001 (12700 HUF) and SZ-2026/0100 (100 EUR).
    const int eur =
        doc(1, QStringLiteral("SZ-2026/0100"), QStringLiteral("100.00"), QStringLiteral("EUR"));
    const QString path = dir.filePath(QStringLiteral("deviza.csv"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("\"Sz\xe1mla\";\"Ir\xe1ny\";\"\xd6sszeg\";\"Deviza\"\r\n"
                  "\"1\";\"J\";\"100,00\";\"EUR\";\"20261201\";\"\";\"\";\"11773016-01234567\";"
                  "\"ALFA KFT\";\"SZ-2026/0001\"\r\n"
                  "\"1\";\"J\";\"50,00\";\"EUR\";\"20261202\";\"\";\"\";\"11773016-01234567\";"
                  "\"ALFA KFT\";\"el\xf5leg\"\r\n"
                  "\"1\";\"J\";\"12700,00\";\"HUF\";\"20261203\";\"\";\"\";\"11773016-01234567\";"
                  "\"ALFA KFT\";\"SZ-2026/0001\"\r\n");
    }
    QString message;
    EXPECT_EQ(load(path, message).betoltve, 3);
    const int l100 = line(QStringLiteral("SZ-2026/0001"), "100.00");
    const int l50 = line(QStringLiteral("előleg"), "50.00");
    const int lHuf = line(QStringLiteral("SZ-2026/0001"), "12700.00");
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT GROUP_CONCAT(deviza ORDER BY banktabla) FROM "
                                    "banktabla"),
                     QString()),
              QStringLiteral("EUR,EUR,HUF"));
    // The forint invoice named in the remark is not proposed for the euro
    // line: the customer by its account, then its euro invoice of that amount.
    EXPECT_EQ(match(l100), QStringLiteral("1|%1|Bankszámla + összeg|I").arg(eur));
    EXPECT_EQ(match(l50), QStringLiteral("1|0|Bankszámla|I"));
    EXPECT_EQ(match(lHuf), QStringLiteral("1|%1|Számlaszám|I").arg(a));

    interfacesdata::BankTablaStore store;
    // The repayment takes only the euro invoice.
    const interfacesdata::BankKonyveles r = store.repay(l50, QStringLiteral("bank"));
    EXPECT_EQ(r.kifizetve.toString(2), QStringLiteral("50.00"));
    EXPECT_EQ(r.szamlak, QList<int>{eur});
    // The euro line on the forint invoice: refused, nothing booked, the line whole.
    const interfacesdata::BankKonyveles refused = store.payInvoice(l100, a, QStringLiteral("bank"));
    EXPECT_TRUE(refused.megvan);
    EXPECT_EQ(refused.elteroDeviza, QStringLiteral("HUF"));
    EXPECT_EQ(refused.kifizetve.toString(2), QStringLiteral("0.00"));
    EXPECT_EQ(paid(a), QStringLiteral("0.00/N/0.00"));
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(osszeg) FROM banktabla WHERE banktabla = ?"),
                     {l100}, QString()),
              QStringLiteral("100.00"));
    // On its own currency's invoice it books the balance left (50) and keeps the rest.
    const interfacesdata::BankKonyveles k = store.payInvoice(l100, eur, QStringLiteral("bank"));
    EXPECT_TRUE(k.elteroDeviza.isEmpty());
    EXPECT_EQ(k.kifizetve.toString(2), QStringLiteral("50.00"));
    EXPECT_EQ(k.maradt.toString(2), QStringLiteral("50.00"));
    EXPECT_EQ(paid(eur), QStringLiteral("100.00/I/100.00"));
    EXPECT_EQ(paid(f), QStringLiteral("0.00/N/0.00"));
}
