// Payments through the server's routine: the paid total, flag, date and reference of a document
// after a payment or a withdrawal, amounts above the balance, a debt repayment over several
// invoices, and the same balance paid from four workstations at once.
#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlError.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/TestDb.h"

#include <QSqlError>
#include <QSqlQuery>

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

class Kifizetes : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        sqlExec("INSERT INTO ugyfel (ugyfel, ugyfel_nev) VALUES (1, 'Alfa Kft'), (2, 'Béta Bt')");
    }
    // A document as a fixture row: gross (net + 27 % VAT as given), what was
    // paid of it, kind, booked and cancelled flags. Written by the
    // administrator: booked rows are the booking's to write.
    static int doc(int ugyfel, const QString& net, const QString& vat, const QString& paid = "0",
                   const QString& kind = "S", bool booked = true, bool cancelled = false) {
        testdb::adminExec(
            QStringLiteral("INSERT INTO szla (szlatip, konyvelve, storno, ugyfel, dat_kiadva, "
                           "dat_fizhat, netto, afa, brutto, penzfizetve, fizetve) VALUES "
                           "(?, ?, ?, ?, CURDATE(), CURDATE(), ?, ?, ? + ?, ?, "
                           "IF(? >= ? + ?, 'I', 'N'))"),
            {kind, booked ? "I" : "N", cancelled ? "I" : "N", ugyfel, net, vat, net, vat, paid,
             paid, net, vat});
        return sqlInt("SELECT MAX(szla) FROM szla", 0);
    }
    // "paid/flag/date set/reference" of a document.
    static QString state(int szla) {
        return sqlStr(QStringLiteral("SELECT CONCAT(penzfizetve, '/', fizetve, '/', "
                                     "IF(dat_fizetve IS NULL, '-', 'd'), '/', fizbiz) FROM szla "
                                     "WHERE szla = ?"),
                      {szla}, "?");
    }
    static Decimal logged(int szla) {
        return Decimal::fromVariant(testdb::valueOf(
            mainDb(), "SELECT CAST(COALESCE(SUM(osszeg), 0) AS CHAR) FROM kifizetes WHERE szla = ?",
            {szla}));
    }
    // A statement on the connection as it is, outside the transaction guard.
    // Values are bound to its "?" marks.
    static void raw(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery q(mainDb());
        try {
            execBound(q, sql, values);
        } catch (const SqlError& e) {
            ADD_FAILURE() << e.what();
        }
        while (q.nextResult()) {
        }
    }
    static Decimal d(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }
};

struct PaymentCase {
    const char* name;
    const char* net;
    const char* vat;
    const char* paidBefore;
    const char* amount;
    const char* recorded; // by the routine
    const char* rest;     // of the amount, not due on the document
    const char* after;    // paid/flag/date/reference
};

TEST_F(Kifizetes, PaymentsAndWithdrawalsKeepThePaidTotalBetweenZeroAndTheGross) {
    // Gross 12 700 (10 000 + 2 700) throughout.
    const PaymentCase cases[] = {
        {"full", "10000", "2700", "0", "12700", "12700.00", "0.00", "12700.00/I/d/B-1"},
        {"part", "10000", "2700", "0", "2700", "2700.00", "0.00", "2700.00/N/d/B-1"},
        {"rest of a part", "10000", "2700", "2700", "10000", "10000.00", "0.00",
         "12700.00/I/d/B-1"},
        {"more than due", "10000", "2700", "2700", "15000", "10000.00", "5000.00",
         "12700.00/I/d/B-1"},
        {"zero on an open one", "10000", "2700", "0", "0", "0.00", "0.00", "0.00/N/-/B-1"},
        {"overpaid pays nothing", "10000", "2700", "13000", "0", "0.00", "0.00",
         "13000.00/I/d/B-1"},
        {"withdrawn", "10000", "2700", "12700", "-12700", "-12700.00", "0.00", "0.00/N/-/"},
        {"withdrawal above what was paid", "10000", "2700", "2700", "-12700", "-2700.00", "0.00",
         "0.00/N/-/"},
        {"fillér", "100.10", "27.03", "0", "127.12", "127.12", "0.00", "127.12/N/d/B-1"},
    };
    docdata::DocumentStore store;
    for (const PaymentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int key = doc(1, c.net, c.vat, c.paidBefore);
        if (QString::fromLatin1(c.paidBefore) != "0")
            testdb::adminExec(
                "UPDATE szla SET dat_fizetve = CURDATE(), fizbiz = 'B-0' WHERE szla = ?", {key});
        const docdata::PaymentResult r =
            store.pay(key, d(c.amount), QDate::currentDate(), "B-1", "teszt");
        EXPECT_EQ(r.recorded.toString(), c.recorded);
        EXPECT_EQ(r.rest.toString(), c.rest);
        const QString after = state(key);
        // The reference of a withdrawal that left the document open is cleared;
        // an earlier one stays until a new payment names its own.
        EXPECT_EQ(after.section('/', 0, 2), QString::fromLatin1(c.after).section('/', 0, 2));
        const QString reference = d(c.amount).isNegative()
                                      ? QString::fromLatin1(c.after).section('/', 3)
                                      : QStringLiteral("B-1");
        EXPECT_EQ(after.section('/', 3), reference);
        // The log holds what was recorded, never the amount asked for.
        EXPECT_EQ(logged(key), d(c.recorded));
    }
    // The fillér case did not settle 127.13 (100.10 + 27.03): one fillér is open.
    const int key = doc(1, "100.10", "27.03");
    store.pay(key, d("127.12"), QDate::currentDate(), "", "teszt");
    EXPECT_EQ(store.paymentState(key)->open().toString(), "0.01");
}

TEST_F(Kifizetes, TheRoutineRunsOnItsOwnAndInsideACallersTransaction) {
    const int key = doc(1, "1000", "270");
    // A plain call (as an importer sends it) commits by itself.
    raw(QStringLiteral("CALL sp_kifizet(?, 500, CURDATE(), 'OTP file', 'teszt')"), {key});
    raw("ROLLBACK");
    EXPECT_EQ(state(key), "500.00/N/d/OTP file");
    // Inside a caller's transaction it is rolled back with it.
    raw("START TRANSACTION");
    raw(QStringLiteral("CALL sp_kifizet(?, 770, CURDATE(), 'X', 'teszt')"), {key});
    raw("ROLLBACK");
    EXPECT_EQ(state(key), "500.00/N/d/OTP file");
    EXPECT_EQ(logged(key), d("500"));
    // A document that does not exist and a missing amount are errors.
    EXPECT_NE(testdb::errorOf(mainDb(), "CALL sp_kifizet(999999, 1, CURDATE(), '', '')"), 0);
    EXPECT_NE(testdb::errorOf(mainDb(),
                              QStringLiteral("CALL sp_kifizet(?, NULL, CURDATE(), '', '')"), {key}),
              0);
    EXPECT_EQ(state(key), "500.00/N/d/OTP file");
}

TEST_F(Kifizetes, DebtRepaymentPaysOpenInvoicesInKeyOrderAndReturnsWhatNoneTook) {
    struct Case {
        const char* amount;
        const char* first;  // 1000 open
        const char* second; // 800 open
        const char* rest;
        int documents;
    };
    const Case cases[] = {
        {"1500", "1000.00/I", "500.00/N", "0.00", 2},
        {"1000", "1000.00/I", "0.00/N", "0.00", 1},
        {"2000", "1000.00/I", "800.00/I", "200.00", 2},
        {"300", "300.00/N", "0.00/N", "0.00", 1},
    };
    docdata::DocumentStore store;
    int u = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // Each case with a customer of its own; the one after it has an
        // invoice too.
        u += 2;
        const int first = doc(u, "1000", "0");
        // Not paid by a repayment: a draft, a cancelled invoice, a proforma,
        // another customer's invoice, an invoice in another currency.
        const int draft = doc(u, "50", "0", "0", "S", false);
        const int cancelled = doc(u, "60", "0", "0", "S", true, true);
        const int proforma = doc(u, "70", "0", "0", "P");
        const int other = doc(u + 1, "80", "0");
        const int euro = doc(u, "90", "0", "0", "S", false);
        testdb::adminExec("UPDATE szla SET vat = 'EUR', konyvelve = 'I' WHERE szla = ?", {euro});
        const int second = doc(u, "800", "0");
        EXPECT_EQ(store.openDebt(u, "HUF").toString(), "1800.00");
        const docdata::RepaymentResult r =
            store.repayDebt(u, "HUF", d(c.amount), QDate::currentDate(), "BEF-1", "teszt");
        EXPECT_EQ(state(first).section('/', 0, 1), c.first);
        EXPECT_EQ(state(second).section('/', 0, 1), c.second);
        EXPECT_EQ(r.rest.toString(), c.rest);
        EXPECT_EQ(r.documents.size(), c.documents);
        for (int untouched : {draft, cancelled, proforma, other, euro})
            EXPECT_EQ(state(untouched).section('/', 0, 0), "0.00") << untouched;
        // Nothing lost or doubled: recorded + rest is the amount, and the log
        // holds what was recorded.
        EXPECT_EQ(r.recorded + r.rest, d(c.amount));
        EXPECT_EQ(logged(first) + logged(second), r.recorded);
    }
}

TEST_F(Kifizetes, FourWorkstationsPayingTheSameBalancePayItOnce) {
    const int key = doc(1, "10000", "2700");
    QList<int> second;
    for (int i = 0; i < 3; ++i)
        second << doc(1, "100", "0");
    std::atomic<int> errors{0};
    // Each workstation pays the whole balance of the invoice, and repays the
    // customer's debt of 300 at the same time.
    const QStringList hibak =
        numbering::parhuzamosan(params, 4, [&](int, QSqlDatabase& db, QStringList& out) {
            numbering::hivas(db, QStringLiteral("CALL sp_kifizet(?, 12700, CURDATE(), '', 'x')"),
                             {key}, out);
            docdata::DocumentStore store(db);
            try {
                store.repayDebt(1, "HUF", 300, QDate::currentDate(), "P", "x");
            } catch (const std::exception&) {
                ++errors;
            }
        });
    EXPECT_TRUE(hibak.isEmpty()) << hibak.join('\n').toStdString();
    EXPECT_EQ(errors.load(), 0);
    EXPECT_EQ(state(key).section('/', 0, 1), "12700.00/I");
    EXPECT_EQ(logged(key), d("12700"));
    for (int k : second) {
        EXPECT_EQ(state(k).section('/', 0, 1), "100.00/I");
        EXPECT_EQ(logged(k), d("100"));
    }
}

TEST_F(Kifizetes, PaymentBehaviourListsBookedInvoicesWithTheDaysToPayment) {
    const int early = doc(1, "1000", "0", "0", "S", false);
    const int late = doc(1, "2000", "0", "0", "S", false);
    const int open = doc(1, "3000", "0", "0", "S", false);
    doc(1, "4000", "0", "0", "S", false); // a draft is not listed
    doc(1, "5000", "0", "0", "A");        // nor an offer
    testdb::adminExec(
        "UPDATE szla SET dat_fizhat = '2026-03-10', konyvelve = 'I' WHERE szla IN (?, ?, ?)",
        {early, late, open});
    docdata::DocumentStore store;
    store.pay(early, 1000, QDate(2026, 3, 7), "", "t");
    store.pay(late, 2000, QDate(2026, 3, 25), "", "t");
    QSqlQuery q(mainDb());
    ASSERT_TRUE(
        q.exec("SELECT szla, napok, brutto FROM vw_fizhajl WHERE ugyfel = 1 ORDER BY szla"));
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1:%2:%3")
                    .arg(q.value(0).toInt())
                    .arg(q.value(1).isNull() ? "-" : q.value(1).toString(),
                         Decimal::fromVariant(q.value(2)).toString(2));
    EXPECT_EQ(rows, QStringList({QStringLiteral("%1:-3:1000.00").arg(early),
                                 QStringLiteral("%1:15:2000.00").arg(late),
                                 QStringLiteral("%1:-:3000.00").arg(open)}));
}

} // namespace
