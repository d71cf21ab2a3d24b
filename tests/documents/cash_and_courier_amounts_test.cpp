// On the program's own account: a cash invoice rounded to five forints records what was paid
// for it and owes nothing, a payment never takes more than that, the courier collects a euro
// invoice's forints rounded as cash is, a customer's arrears on an invoice add one currency,
// and the upgrade step mends the cash invoices an older version booked.
#include "documents/Kozos.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/settings/Beall.h"
#include "interfaces/Gls.h"
#include "tests/support/SessionCounters.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include "PennarPaths.h"
#include <QFile>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QTableView>
#include <QTemporaryDir>

namespace {

Decimal dec(const char* text) {
    return Decimal::parse(QString::fromLatin1(text)).value_or(Decimal());
}

// A fresh database prepared by the administrator (a private person paying in cash, a company
// paying cash on delivery, two items), then used through the program's account.
class CashAndCourierAmounts : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFailure())
            return;
        saved_ = Beall;
        Beall.Felhasznalo = QStringLiteral("teszt");
        Beall.Alapnetto = false;
        Beall.Telephely = 1;
        Beall.Formatft = QStringLiteral("### ### ##0.00");
        sqlExec(QStringLiteral(
            "INSERT INTO ugyfel (ugyfel, ugyfel_nev, szla_orsz, szla_irsz, szla_varos, szla_cim, "
            "adoszam, maganszemely, fiztip) VALUES (2, 'Kiss Anna', 'HU', '6000', 'Kecskemét', "
            "'Rákóczi út 2.', '', 'I', 1), (3, 'Gamma Kft', 'HU', '1011', 'Budapest', "
            "'Fő utca 1.', '12345676-2-41', 'N', 4)"));
        sqlExec(QStringLiteral(
            "INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto, afa, brutto) "
            "VALUES ('A1', 'Alma', 1, 27, 1000, 270, 1270), ('B2', 'Bodza', 3, 5, 100, 5, 105)"));
        account_ = testdb::programAccount(params, QStringLiteral("mc_"));
        ASSERT_FALSE(HasFailure());
        closeMainConnection();
        openMainConnection(account_);
    }
    void TearDown() override {
        Beall = saved_;
        DbTest::TearDown();
        if (!account_.user.isEmpty())
            testdb::dropAccount(account_);
    }

    // A booked invoice of one line for the customer, in euros at Rate when one is given.
    int invoice(int customer, const char* item, const char* qty, const char* price,
                const char* rate = nullptr) {
        const int k = szlaLetrehoz(QStringLiteral("S"), customer, false);
        EXPECT_GT(k, 0);
        if (rate != nullptr)
            docdata::DocumentStore().setCurrency(k, QStringLiteral("EUR"), dec(rate));
        szlaSorHozza(k, 0, QString::fromLatin1(item), QString(), QStringLiteral("N"), dec(qty),
                     dec(price), 0, QString());
        EXPECT_TRUE(spKonyveles(k)) << sink_.lastText().toStdString();
        return k;
    }
    static QString number(int k) {
        return sqlStr(QStringLiteral("SELECT szlastr FROM szla WHERE szla = ?"), {k}, QString());
    }
    static QString head(int k) {
        return sqlStr(QStringLiteral("SELECT CONCAT(netto, '|', afa, '|', brutto, '|', kerek, '|', "
                                     "penzfizetve, '|', fizetve) FROM szla WHERE szla = ?"),
                      {k}, QStringLiteral("-"));
    }
    // Gross = net + VAT, and the header's totals = the sums of its booked lines.
    static void expectWhole(int k) {
        const QList<QSqlRecord> r = sqlRows(
            QStringLiteral("SELECT h.netto, h.afa, h.brutto, SUM(l.sornetto), SUM(l.sorafa) "
                           "FROM szla h JOIN vw_sorosszeg l ON (l.szla = h.szla) "
                           "WHERE h.szla = ? GROUP BY h.netto, h.afa, h.brutto"),
            {k});
        ASSERT_EQ(r.size(), 1) << k;
        const Decimal net = Decimal::fromVariant(r[0].value(0)),
                      vat = Decimal::fromVariant(r[0].value(1)),
                      gross = Decimal::fromVariant(r[0].value(2));
        EXPECT_EQ(gross, net + vat) << k;
        EXPECT_EQ(net, Decimal::fromVariant(r[0].value(3))) << k;
        EXPECT_EQ(vat, Decimal::fromVariant(r[0].value(4))) << k;
    }

    ConnParams account_;
    TBeall saved_;
    TestMsgSink sink_;
};

} // namespace

// 241 at 27 %: 241 + 65.07 -> 65 = 306, ends in 6: down by 1, 305 paid. 585 at 5 %: 585 +
// 29.25 -> 29 = 614, ends in 4: up by 1, 615 paid.
TEST_F(CashAndCourierAmounts, CashInvoiceRecordsTheRoundedAmountAndOwesNothing) {
    const struct {
        const char* item;
        const char* price;
        const char* head;
        const char* paid;
    } cases[] = {
        {"A1", "241", "241.00|65.00|306.00|-1.00|305.00|I", "305.00"},
        {"B2", "585", "585.00|29.00|614.00|1.00|615.00|I", "615.00"},
    };
    docdata::DocumentStore store;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        const int k = invoice(2, c.item, "1", c.price);
        EXPECT_EQ(head(k), QString::fromLatin1(c.head));
        expectWhole(k);
        // Nothing is owed on it: not to the payment window, the bank matching or the debt
        // repayment, and the cash voucher shows what the invoice says was paid.
        const std::optional<docdata::PaymentState> p = store.paymentState(k);
        ASSERT_TRUE(p.has_value());
        EXPECT_TRUE(p->open().isZero()) << p->open().toString(2).toStdString();
        EXPECT_EQ(
            sqlInt(QStringLiteral("SELECT COUNT(*) FROM vw_bankkeres WHERE szla = ?"), {k}, -1), 0);
        EXPECT_EQ(
            sqlInt(QStringLiteral("SELECT COUNT(*) FROM vw_kifizetendo WHERE szla = ?"), {k}, -1),
            0);
        EXPECT_EQ(
            Decimal::fromVariant(sqlStr(
                QStringLiteral("SELECT osszeg FROM vw_penztarbiz WHERE szla = ?"), {k}, QString())),
            dec(c.paid));
        // Taken back whole and paid again with more than is due: only the rounded amount is
        // recorded, the rest is returned.
        const docdata::PaymentResult back =
            store.pay(k, -p->toPay(), QDate::currentDate(), QString(), QStringLiteral("teszt"));
        EXPECT_EQ(back.recorded, -dec(c.paid));
        EXPECT_EQ(head(k).section(QLatin1Char('|'), 4), QStringLiteral("0.00|N"));
        const docdata::PaymentResult again =
            store.pay(k, dec("1000"), QDate::currentDate(), QString(), QStringLiteral("teszt"));
        EXPECT_EQ(again.recorded, dec(c.paid));
        EXPECT_EQ(head(k), QString::fromLatin1(c.head));
    }
}

// A euro invoice sent cash on delivery: 40.01 EUR at 27 % = 40.01 + 10.80 = 50.81 EUR; at 400
// that is 16 004 + 4 320 = 20 324 Ft, which the courier collects rounded as cash: 20 325. A
// forint one: 1 001 + 270.27 -> 270 = 1 271, collected as 1 270.
TEST_F(CashAndCourierAmounts, CourierCollectsTheForintsOfAEuroInvoiceRoundedAsCash) {
    const int euro = invoice(3, "A1", "1", "40.01", "400");
    const int forint = invoice(3, "A1", "1", "1001");
    EXPECT_EQ(head(euro), QStringLiteral("40.01|10.80|50.81|0.00|0.00|N"));
    EXPECT_EQ(head(forint), QStringLiteral("1001.00|270.00|1271.00|0.00|0.00|N"));
    expectWhole(euro);
    expectWhole(forint);
    Tfrm_GLS w;
    for (int k : {euro, forint}) {
        const int row = listRowOf(w.list(), k);
        ASSERT_GE(row, 0) << k;
        w.list()->setCurrent(row);
        w.grid->setCurrentIndex(w.list()->index(row, 0));
        w.Jelol();
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gls.csv"));
    EXPECT_EQ(glsFajl(path).valueOr(-1), 2);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringDecoder decode("windows-1250");
    const QString text = decode(f.readAll());
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    const int column = lines[0].split(QLatin1Char(';')).indexOf(QStringLiteral("utanvet"));
    ASSERT_GE(column, 0) << lines[0].toStdString();
    QStringList collected;
    for (int i = 1; i < 3; ++i)
        collected << lines[i].split(QLatin1Char(';')).value(column);
    collected.sort();
    EXPECT_EQ(collected, QStringList({"1270.00", "20325.00"}));
}

// The arrears an invoice prints add the customer's other open invoices of its own currency:
// two forint invoices (1 271 and 2 540) and a euro one (50.81 EUR) left out.
TEST_F(CashAndCourierAmounts, ArrearsOnAnInvoiceAddItsOwnCurrencyOnly) {
    const int first = invoice(3, "A1", "1", "1001");
    const int second = invoice(3, "A1", "2", "1000");
    const int euro = invoice(3, "A1", "1", "40.01", "400");
    const QList<QSqlRecord> rows = sqlRows(QStringLiteral("CALL sp_hatralek(?)"), {first});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(1).toString(), number(second));
    EXPECT_EQ(Decimal::fromVariant(rows[0].value(2)), dec("2540"));
    EXPECT_EQ(rows[1].value(1).toString(), QStringLiteral("Összesen"));
    EXPECT_EQ(Decimal::fromVariant(rows[1].value(2)), dec("3811"));
    // The euro invoice's own arrears: no other euro invoice is open.
    EXPECT_TRUE(sqlRows(QStringLiteral("CALL sp_hatralek(?)"), {euro}).isEmpty());
}

// A database an older version booked: its cash invoices hold their unrounded gross as paid.
// The upgrade step records the rounded amount; other documents keep theirs.
TEST_F(CashAndCourierAmounts, UpgradeStepRecordsWhatWasPaidForOlderCashInvoices) {
    const int down = invoice(2, "A1", "1", "241");
    const int up = invoice(2, "B2", "1", "585");
    const int open = invoice(3, "A1", "1", "1001");
    testdb::adminExec(QStringLiteral("UPDATE szla SET penzfizetve = brutto WHERE szla IN (?, ?)"),
                      {down, up});
    EXPECT_EQ(head(down), QStringLiteral("241.00|65.00|306.00|-1.00|306.00|I"));
    QFile step(
        QStringLiteral(PENNAR_SOURCE_DIR "/schema/upgrade/3250_keszpenz_fizetett_kerekitve.sql"));
    ASSERT_TRUE(step.open(QIODevice::ReadOnly));
    testdb::runSqlScript(params.database, QString::fromUtf8(step.readAll()));
    EXPECT_EQ(head(down), QStringLiteral("241.00|65.00|306.00|-1.00|305.00|I"));
    EXPECT_EQ(head(up), QStringLiteral("585.00|29.00|614.00|1.00|615.00|I"));
    EXPECT_EQ(head(open), QStringLiteral("1001.00|270.00|1271.00|0.00|0.00|N"));
}
