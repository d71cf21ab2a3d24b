// Values the document store binds reach the header and line columns exactly:
// a Decimal with six decimals as its exact text, a typed NULL and an invalid date as NULL, a null
// text as the empty text; read back unchanged.

#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/TestDb.h"

using docdata::DocumentLine;
using docdata::DocumentStore;

static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

Decimal decimalFrom(const char* text) {
    return *Decimal::parse(QString::fromUtf8(text));
}

class StoreBinding : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        numbering::alapadatok();
    }
};

TEST_F(StoreBinding, SixDecimalsAndNullsReadBackExactly) {
    DocumentStore store;
    DocumentLine l;
    l.item = QStringLiteral("A1");
    l.quantity = decimalFrom("1");
    l.unitPrice = decimalFrom("10");
    const int key = store.create(numbering::newDocument(), {l});
    ASSERT_GT(key, 0);

    store.setLinePrice(key, 1, decimalFrom("12345.678901"), false);
    store.setCurrency(key, QStringLiteral("EUR"), decimalFrom("391.123457"));
    const QList<DocumentLine> lines = store.lines(key, false);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].unitPrice.toString(6), "12345.678901");
    // Per unit at 27 %: 12345.678901 * 0.27 = 3333.33330327 -> 3333.333303.
    EXPECT_EQ(lines[0].vat.toString(6), "3333.333303");
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CAST(egysar AS CHAR) FROM szla_sor1 WHERE szla = ?"),
                     {key}, {}),
              "12345.678901");

    std::optional<docdata::Document> d = headerreads::readHeader(store, key);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->rate.toString(6), "391.123457");

    // A date first, then the same column emptied with an invalid date; a
    // typed NULL text and a null text in a value.
    d->paidOn = QDate(2024, 5, 2);
    d->remark = QStringLiteral("első");
    ASSERT_TRUE(store.saveHeader(*d).ok());
    d = headerreads::readHeader(store, key);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->paidOn, QDate(2024, 5, 2));
    d->paidOn = QDate();
    d->remark = std::nullopt;
    d->internalRemark = QString();
    ASSERT_TRUE(store.saveHeader(*d).ok());
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(dat_fizetve IS NULL, megjegyzes IS NULL, hmegj "
                                    "IS NULL, '[', hmegj, ']') FROM szla WHERE szla = ?"),
                     {key}, {}),
              "110[]");
    d = headerreads::readHeader(store, key);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->paidOn.isValid());
    EXPECT_FALSE(d->remark.has_value());
    EXPECT_EQ(d->internalRemark, std::optional<QString>(QString()));
}

} // namespace
