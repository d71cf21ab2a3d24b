// The document store's reads for the windows, lists and outputs, on the program's account: the
// documents of a list's rows by state, the keys and numbers of documents, the documents that go
// to the document store, the expired offers, the bank statements' currency of a forint and a euro
// invoice, the warning, the sellers' banks and the payment type names, each against documents
// whose state the fixture decides.
#include "documents/data/DocumentStore.h"
#include "foundation/codes/DocKind.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/Tranzakcio.h"
#include "tests/support/ExchangeFileFixture.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/TestDb.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

using docdata::DocumentRef;
using docdata::DocumentStore;

QList<int> keysOf(const QList<DocumentRef>& refs) {
    QList<int> out;
    for (const DocumentRef& r : refs)
        out << r.key;
    return out;
}

// The demo database with a customer of its own whose documents go to the
// document store, and of it, made in this order: a booked forint invoice
// (2 x 1 000 at 27 %), a booked euro invoice at 400 (3 x 100 at 27 %), a
// draft forint invoice (1 x 50, exempt), a draft offer issued on 10 January
// 2026 and a draft proforma.
class DocumentStoreReads : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        if (HasFailure())
            return;
        customer = exports::makeCustomer(QStringLiteral("Olvasó Kft."), QStringLiteral("1011"),
                                         QStringLiteral("Budapest"), QStringLiteral("Fő"));
        ASSERT_GT(customer, 0);
        testdb::adminExec(
            QStringLiteral("UPDATE ugyfel SET kellvestora = 'I' WHERE ugyfel = %1").arg(customer));
        const auto line = [](const char* qty, const char* price, int vat) {
            return exports::documentLine(QStringLiteral("A4-80"), QStringLiteral("Papír"), qty,
                                         price, vat);
        };
        forint = exports::makeBookedDocument(DocKind::Invoice, customer, {line("2", "1000", 1)});
        euro = exports::makeBookedDocument(DocKind::Invoice, customer, {line("3", "100", 1)},
                                           QStringLiteral("EUR"), "400");
        draft = make(DocKind::Invoice, {line("1", "50", 5)});
        offer = make(DocKind::Offer, {line("1", "10", 1)});
        store().setIssued(offer, QDate(2026, 1, 10));
        proforma = make(DocKind::Proforma, {line("1", "20", 1)});
        ASSERT_GT(proforma, 0);
        forintNumber = headerreads::readHeader(store(), forint)->number;
        euroNumber = headerreads::readHeader(store(), euro)->number;
        ASSERT_GT(forintNumber, 0);
        ASSERT_GT(euroNumber, forintNumber);
        today = headerreads::readHeader(store(), forint)->issued;
        shown = SqlCond{QStringLiteral("(szla.ugyfel = ?)"), {customer}};
    }

    // The store on the main connection as the test opened it.
    static DocumentStore store() { return DocumentStore(); }

    int make(DocKind kind, const QList<docdata::DocumentLine>& lines) {
        docdata::NewDocument head;
        head.kind = kind;
        head.customer = customer;
        head.user = QStringLiteral("teszt");
        return store().create(head, lines);
    }

    int customer = 0;
    int forint = 0, euro = 0, draft = 0, offer = 0, proforma = 0;
    int forintNumber = 0, euroNumber = 0;
    QDate today;
    SqlCond shown;
};

TEST_F(DocumentStoreReads, TheRowsOfAListByState) {
    // Drafts newest first, of every kind the rows hold.
    EXPECT_EQ(store().draftsIn(shown), (QList<int>{proforma, offer, draft}));
    // Booked invoices never printed, in key order; a printed one drops out.
    EXPECT_EQ(store().unprintedInvoicesIn(shown, std::nullopt), (QList<int>{forint, euro}));
    store().addPrints(forint, 1, QStringLiteral("nyomtatás"));
    EXPECT_EQ(store().unprintedInvoicesIn(shown, std::nullopt), (QList<int>{euro}));
    // The customer's payment type (transfer) prints no cheque.
    EXPECT_EQ(store().unprintedInvoicesIn(shown, false), (QList<int>{euro}));
    EXPECT_EQ(store().unprintedInvoicesIn(shown, true), QList<int>{});
    // The customers of the invoices numbered in a range, in number order.
    EXPECT_EQ(store().customersOfInvoicesIn(shown, forintNumber, euroNumber),
              (QList<int>{customer, customer}));
    EXPECT_EQ(store().customersOfInvoicesIn(shown, euroNumber, euroNumber), (QList<int>{customer}));
    EXPECT_EQ(store().customersOfInvoicesIn(shown, euroNumber + 1, euroNumber + 5), QList<int>{});
    // Another list's rows hold none of them.
    const SqlCond other{QStringLiteral("(szla.ugyfel = ?)"), {customer + 1000}};
    EXPECT_EQ(store().draftsIn(other), QList<int>{});
    EXPECT_EQ(store().storeUploadsIn(other).size(), 0);
}

TEST_F(DocumentStoreReads, TheDocumentsThatGoToTheDocumentStore) {
    // Of the list's rows: every document of a customer whose documents go
    // there, whatever its kind and state, in key order.
    const QList<DocumentRef> shownRefs = store().storeUploadsIn(shown);
    EXPECT_EQ(keysOf(shownRefs), (QList<int>{forint, euro, draft, offer, proforma}));
    ASSERT_EQ(shownRefs.size(), 5);
    EXPECT_EQ(shownRefs.at(0).customer, customer);
    EXPECT_EQ(shownRefs.at(0).numberText, headerreads::readHeader(store(), forint)->numberText);
    EXPECT_EQ(shownRefs.at(0).kindName, QStringLiteral("Számla"));
    EXPECT_EQ(shownRefs.at(4).kindName, QStringLiteral("Díjbekérő"));
    // Of the day: booked invoices and proformas in any state; the draft
    // invoice and the offer stay.
    QList<int> ofDay;
    for (const DocumentRef& r : store().storeUploadsOn(today))
        if (r.customer == customer)
            ofDay << r.key;
    EXPECT_EQ(ofDay, (QList<int>{forint, euro, proforma}));
    // A customer whose documents do not go there has none.
    testdb::adminExec(
        QStringLiteral("UPDATE ugyfel SET kellvestora = 'N' WHERE ugyfel = %1").arg(customer));
    EXPECT_EQ(store().storeUploadsIn(shown).size(), 0);
}

TEST_F(DocumentStoreReads, KeysAndNumbers) {
    // The newest invoice, drafts among them, and the customer's newest document.
    EXPECT_EQ(store().newestInvoice(), draft);
    EXPECT_EQ(store().newestOfCustomer(customer), proforma);
    EXPECT_EQ(store().newestOfCustomer(customer + 1000), 0);
    // By number: the documents of the kind carrying it, newest first.
    const QList<int> numbered = store().keysOfNumber(QStringLiteral("S"), euroNumber);
    ASSERT_FALSE(numbered.isEmpty());
    EXPECT_EQ(numbered.first(), euro);
    EXPECT_EQ(store().keysOfNumber(QStringLiteral("A"), euroNumber).contains(euro), false);
    // By key, in key order, an unknown key left out.
    const QList<DocumentRef> byKey = store().ofNumbers({euro, 99999999, forint}, true);
    EXPECT_EQ(keysOf(byKey), (QList<int>{forint, euro}));
    ASSERT_EQ(byKey.size(), 2);
    EXPECT_EQ(byKey.at(1).numberText, headerreads::readHeader(store(), euro)->numberText);
    EXPECT_FALSE(byKey.at(1).numberText.isEmpty());
    EXPECT_EQ(store().ofNumbers({}, true).size(), 0);
    // The running numbers in use reach over both invoices.
    const docdata::KeyRange numbers = store().numbersUsed();
    EXPECT_LE(numbers.first, forintNumber);
    EXPECT_GE(numbers.last, euroNumber);
    // Issued today: the proforma is the last one made (the offer was issued
    // in January).
    const docdata::KeyRange issuedToday = store().keysIssued(today, today, false);
    EXPECT_LE(issuedToday.first, forint);
    EXPECT_EQ(issuedToday.last, proforma);
    const docdata::KeyRange january =
        store().keysIssued(QDate(2026, 1, 10), QDate(2026, 1, 10), false);
    EXPECT_LE(january.first, offer);
    EXPECT_GE(january.last, offer);
    EXPECT_EQ(store().keysIssued(QDate(1990, 1, 1), QDate(1990, 1, 2), true).last, 0);
    // Numbered from the forint invoice's number to the euro's: the offer and
    // the proforma number a series of their own and do not stretch it.
    const docdata::KeyRange byNumber = store().keysNumbered(forintNumber, euroNumber).valueOr({});
    EXPECT_LE(byNumber.first, forint);
    EXPECT_EQ(byNumber.last, euro);
    EXPECT_GE(store().lastIssued(), today);
}

TEST_F(DocumentStoreReads, ExpiredOffersAndTodaysDrafts) {
    EXPECT_TRUE(store().expiredOffers(QDate(2026, 1, 11)).valueOr({}).contains(offer));
    EXPECT_FALSE(store().expiredOffers(QDate(2026, 1, 10)).valueOr({}).contains(offer));
    // Proformas expire as offers do; an invoice never does.
    const QList<int> tomorrow = store().expiredOffers(today.addDays(1)).valueOr({});
    EXPECT_TRUE(tomorrow.contains(proforma));
    EXPECT_FALSE(tomorrow.contains(draft));
    // A draft invoice of today counts among those to book the same day; an
    // offer does not.
    const int before = store().recentSameDayDrafts().valueOr(-1);
    make(DocKind::Invoice,
         {exports::documentLine(QStringLiteral("A4-80"), QStringLiteral("Papír"), "1", "1", 1)});
    EXPECT_EQ(store().recentSameDayDrafts().valueOr(-1), before + 1);
    make(DocKind::Offer,
         {exports::documentLine(QStringLiteral("A4-80"), QStringLiteral("Papír"), "1", "1", 1)});
    EXPECT_EQ(store().recentSameDayDrafts().valueOr(-1), before + 1);
}

TEST_F(DocumentStoreReads, SingleFactsOfADocument) {
    struct Case {
        const char* name;
        int key;
        std::optional<QString> currency;
    };
    const Case cases[] = {
        {"forint invoice", forint, QStringLiteral("HUF")},
        {"euro invoice", euro, QStringLiteral("EUR")},
        {"no such document", proforma + 1000, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(store().bankCurrency(c.key), c.currency);
    }
    // The warning as set, none for a document without one or none at all.
    store().setWarning(euro, QStringLiteral("Csak előre utalással!"));
    EXPECT_EQ(store().warningText(euro), QStringLiteral("Csak előre utalással!"));
    EXPECT_EQ(store().warningText(forint), QString());
    EXPECT_EQ(store().warningText(proforma + 1000), QString());
    // Booked or not, read under a shared lock inside a unit of work.
    db::runTransaction(QStringLiteral("olvasás"), [&] {
        EXPECT_TRUE(store().bookedLocked(forint));
        EXPECT_FALSE(store().bookedLocked(draft));
        EXPECT_FALSE(store().bookedLocked(proforma + 1000));
    });
}

TEST_F(DocumentStoreReads, BanksAndPaymentTypeNamesEachOnceInOrder) {
    std::optional<docdata::Document> d = headerreads::readHeader(store(), draft);
    ASSERT_TRUE(d);
    d->sellerBank = QStringLiteral("Zöld Bank");
    d->paymentTypeName = QStringLiteral("Zz régi fizetés");
    ASSERT_TRUE(store().saveHeader(*d).ok());
    d = headerreads::readHeader(store(), offer);
    d->sellerBank = QStringLiteral("Zöld Bank");
    ASSERT_TRUE(store().saveHeader(*d).ok());
    for (const QStringList& names : {store().sellerBanks(), store().paymentTypeNames()}) {
        QStringList sorted = names;
        sorted.removeDuplicates();
        EXPECT_EQ(sorted, names) << "each once";
    }
    EXPECT_EQ(store().sellerBanks().count(QStringLiteral("Zöld Bank")), 1);
    const QStringList payments = store().paymentTypeNames();
    // The payment types in use and the name a document carries.
    EXPECT_TRUE(payments.contains(QStringLiteral("Átutalás")));
    EXPECT_TRUE(payments.contains(QStringLiteral("Készpénz")));
    EXPECT_EQ(payments.last(), QStringLiteral("Zz régi fizetés"));
}

} // namespace
