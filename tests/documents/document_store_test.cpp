// The document store: a document and its lines written and read back unchanged
// (hostile text, NULLs, exact decimals), header totals equal to the sums of
// the lines with gross = net + VAT, saves over a stale state refused.

#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/TestDb.h"

#include <QSqlQuery>

using docdata::Document;
using docdata::DocumentLine;
using docdata::DocumentStore;
using numbering::newDocument;

static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// What the store answers for a header another workstation saved or booked
// since it was read.
const QString kChangedElsewhere =
    QStringLiteral("A bizonylatot időközben más módosította, a módosítás nem került mentésre.");

Decimal decimalFrom(const char* text) {
    return *Decimal::parse(QString::fromUtf8(text));
}

DocumentLine line(const char* item, const char* qty, const char* price, int vatCode = 0) {
    DocumentLine l;
    l.item = QString::fromUtf8(item);
    l.quantity = decimalFrom(qty);
    l.unitPrice = decimalFrom(price);
    l.vatCode = vatCode;
    return l;
}

class DocumentStoreTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        numbering::alapadatok();
        sqlExec(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, "
                               "netto, vtsz) VALUES ('B5', 'Könyv', 3, 5, 10, '4901');"));
    }
};

const QString kHostile =
    QStringLiteral("O'Brien \\ \"idéző\" '); DROP TABLE szla; -- őű€ \t\r\n%_");

TEST_F(DocumentStoreTest, RoundTripKeepsTextNullsAndExactDecimals) {
    DocumentStore store;
    DocumentLine a = line("A1", "1.234", "1234.567891");
    a.name = kHostile.left(50);
    a.remark = kHostile;
    a.eraseCode = QStringLiteral("ABC'123");
    DocumentLine b = line("B5", "-2", "0.000001");
    b.job = QStringLiteral("MSZ-1'");
    DocumentLine c = line("A1", "1000000.5", "99999.99", 3); // the given code over the item's
    const int key = store.create(newDocument(), {a, b, c});
    ASSERT_GT(key, 0);

    // Per unit: netto = egysar, afa = egysar * rate / 100 and brutto =
    // egysar * (1 + rate / 100), stored with six decimals (worked by hand).
    struct Expected {
        int line;
        QString item, name, remark, eraseCode;
        std::optional<QString> job;
        const char *qty, *price, *rate, *vat, *gross;
        int vatCode;
        QString tariff;
    };
    const Expected expected[] = {
        {1, "A1", kHostile.left(50), kHostile, "ABC'123", std::nullopt, "1.234", "1234.567891",
         "27", "333.333331", "1567.901222", 1, ""},
        {2, "B5", "Könyv", "", "", QStringLiteral("MSZ-1'"), "-2", "0.000001", "5", "0.000000",
         "0.000001", 3, "4901"},
        {3, "A1", "Alma", "", "", std::nullopt, "1000000.5", "99999.99", "5", "4999.999500",
         "104999.989500", 3, ""},
    };
    const QList<DocumentLine> got = store.lines(key, false);
    ASSERT_EQ(got.size(), 3);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.line);
        const DocumentLine& l = got[e.line - 1];
        EXPECT_EQ(l.document, key);
        EXPECT_EQ(l.line, e.line);
        EXPECT_EQ(l.item, e.item);
        EXPECT_EQ(l.name, e.name);
        EXPECT_EQ(l.remark, e.remark);
        EXPECT_EQ(l.eraseCode, e.eraseCode);
        EXPECT_EQ(l.job, e.job);
        EXPECT_EQ(l.quantity, decimalFrom(e.qty));
        EXPECT_EQ(l.unitPrice, decimalFrom(e.price));
        EXPECT_EQ(l.net, decimalFrom(e.price));
        EXPECT_EQ(l.vatRate, decimalFrom(e.rate));
        EXPECT_EQ(l.vat, decimalFrom(e.vat));
        EXPECT_EQ(l.gross, decimalFrom(e.gross));
        EXPECT_EQ(l.vatCode, e.vatCode);
        EXPECT_EQ(l.tariff, e.tariff);
    }

    // Header texts: hostile text and NULL in a nullable column.
    std::optional<Document> before = headerreads::readHeader(store, key);
    ASSERT_TRUE(before);
    before->remark = kHostile;
    before->reference = std::nullopt;
    before->customerName = kHostile.left(100);
    before->paidOn = QDate();
    before->rate = decimalFrom("1.000000");
    EXPECT_TRUE(store.saveHeader(*before).ok());
    const std::optional<Document> after = headerreads::readHeader(store, key);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->remark, std::optional<QString>(kHostile));
    EXPECT_EQ(after->reference, std::nullopt);
    EXPECT_EQ(after->customerName, kHostile.left(100));
    EXPECT_FALSE(after->paidOn.isValid());
    EXPECT_EQ(after->version, before->version + 1);
    EXPECT_EQ(after->kind, DocKind::Invoice);
    EXPECT_EQ(after->customer, 1);
    EXPECT_EQ(after->draftLines, 3);
    EXPECT_FALSE(after->booked);
    // The other tables are untouched by the hostile text.
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla;"), 0), 1);
}

// Header totals are the sums of the lines by the money rule (line net
// rounded to the currency's decimals, line VAT from it, gross = net + VAT),
// worked by hand per case; they hold for the draft and again once booked.
TEST_F(DocumentStoreTest, HeaderIsTheSumOfItsLinesAndGrossIsNetPlusVat) {
    struct Case {
        const char* name;
        const char* currency; // empty: the home currency
        QList<DocumentLine> lines;
        const char *net, *vat, *gross;
    };
    const Case cases[] = {
        // 3 x 100.50 = 301.5 -> 302, VAT 81.54 -> 82; 1.5 x 999 = 1498.5 -> 1499,
        // VAT 74.95 -> 75.
        {"forint, halves away from zero",
         "",
         {line("A1", "3", "100.50"), line("B5", "1.5", "999")},
         "1801",
         "157",
         "1958"},
        // 2 x 0.25 = 0.5 -> 1, VAT 0.27 -> 0; -1 x 1000 = -1000, VAT -270.
        {"forint, credit line",
         "",
         {line("A1", "2", "0.25"), line("A1", "-1", "1000")},
         "-999",
         "-270",
         "-1269"},
        // 2.5 x 10.333 = 25.8325 -> 25.83, VAT 6.9741 -> 6.97; -1 x 5.555 at 5 % ->
        // -5.56 (-5.555 away from zero), VAT -0.278 -> -0.28.
        {"euro, two decimals",
         "EUR",
         {line("A1", "2.5", "10.333"), line("B5", "-1", "5.555")},
         "20.27",
         "6.69",
         "26.96"},
    };
    DocumentStore store;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int key = store.create(newDocument(), c.lines);
        if (*c.currency) {
            Document d = *headerreads::readHeader(store, key);
            d.currency = QString::fromLatin1(c.currency);
            d.rate = decimalFrom("400");
            ASSERT_TRUE(store.saveHeader(d).ok());
        }
        for (bool booked : {false, true}) {
            if (booked) {
                ASSERT_TRUE(store.book(key));
            }
            const Document d = *headerreads::readHeader(store, key);
            EXPECT_EQ(d.booked, booked);
            EXPECT_EQ(d.net, decimalFrom(c.net));
            EXPECT_EQ(d.vat, decimalFrom(c.vat));
            EXPECT_EQ(d.gross, decimalFrom(c.gross));
            EXPECT_EQ(d.gross, d.net + d.vat);
            // Every line of the money view: gross = net + VAT; their sums
            // are the header's.
            QSqlQuery q(mainDb());
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            ASSERT_NO_THROW(execBound(q,
                                      QStringLiteral("SELECT sornetto, sorafa, sorbrutto FROM %1 "
                                                     "WHERE szla = ?")
                                          .arg(booked ? "vw_sorosszeg" : "vw_sorosszeg1"),
                                      {key}));
            Decimal net, vat, gross;
            int n = 0;
            while (q.next()) {
                ++n;
                const Decimal ln = Decimal::fromVariant(q.value(0));
                const Decimal lv = Decimal::fromVariant(q.value(1));
                const Decimal lg = Decimal::fromVariant(q.value(2));
                EXPECT_EQ(lg, ln + lv);
                net += ln;
                vat += lv;
                gross += lg;
            }
            EXPECT_EQ(n, c.lines.size());
            EXPECT_EQ(net, d.net);
            EXPECT_EQ(vat, d.vat);
            EXPECT_EQ(gross, d.gross);
        }
    }
}

// Lines appended later are numbered after the last one and the totals
// follow; a save over a state read before another save is refused, and a
// booked document takes no more lines; nothing is written in either case.
TEST_F(DocumentStoreTest, AppendStaleSaveAndBookedDocument) {
    DocumentStore store;
    const int key = store.create(newDocument(), {line("A1", "1", "100")});
    EXPECT_EQ(store.appendLines(key, {line("A1", "2", "100"), line("B5", "1", "10")}), 3);
    Document d = *headerreads::readHeader(store, key);
    EXPECT_EQ(d.draftLines, 3);
    // 100 + 200 + 10 net; 27 + 54 + 0.5 -> 1 VAT.
    EXPECT_EQ(d.net, decimalFrom("310"));
    EXPECT_EQ(d.vat, decimalFrom("82"));

    Document first = d;
    first.remark = QStringLiteral("első");
    ASSERT_TRUE(store.saveHeader(first).ok());
    Document stale = d;
    stale.remark = QStringLiteral("régi");
    EXPECT_EQ(store.saveHeader(stale).error(), kChangedElsewhere);
    EXPECT_EQ(headerreads::readHeader(store, key)->remark,
              std::optional<QString>(QStringLiteral("első")));

    ASSERT_TRUE(store.book(key));
    EXPECT_FALSE(store.book(key));
    EXPECT_THROW(store.appendLines(key, {line("A1", "1", "1")}), SqlError);
    EXPECT_EQ(store.lines(key, true).size(), 3);
    EXPECT_TRUE(store.lines(key, false).isEmpty());
}

} // namespace
