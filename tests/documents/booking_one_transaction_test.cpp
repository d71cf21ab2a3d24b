// Making a document and booking it: its totals and number, unique and gapless numbers under
// eight workstations, a failed booking that leaves the draft as it was, and a booking inside a
// running unit that goes with it.

#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/Tranzakcio.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/TestDb.h"

#include <QSqlQuery>

using docdata::DocumentLine;
using docdata::DocumentStore;
using docdata::NewDocument;
using numbering::bookedDocument;
using numbering::bookingLine;
using numbering::newDocument;

static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

int count(const QString& sql, const QVariantList& values = {}) {
    return sqlInt(sql, values, -1);
}

using BookingOneTransaction = NumberingDbTest;

// Two lines of a 27 % item in forints: 2 x 1 000 = 2 000 net, 540 VAT; 3 x
// 250 = 750 net, 202.5 VAT rounded half away from zero to 203. The document:
// net 2 750, VAT 743, gross 3 493, numbered first in its series, its lines in
// the booked table only.
TEST_F(BookingOneTransaction, CreatesAndBooksWithLinesTotalsAndNumber) {
    DocumentStore store;
    const int key = bookedDocument(
        store, newDocument(DocKind::Invoice),
        {bookingLine(QStringLiteral("A1"), 2, 1000), bookingLine(QStringLiteral("A1"), 3, 250)});
    ASSERT_GT(key, 0);
    const std::optional<docdata::Document> d = headerreads::readHeader(store, key);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->booked);
    EXPECT_EQ(d->number, 1);
    EXPECT_EQ(d->numberText, QStringLiteral("SA-S-%1/000001").arg(numbering::yearNow()));
    EXPECT_EQ(d->issued, d->serverToday);
    EXPECT_EQ(d->net.toString(), "2750.00");
    EXPECT_EQ(d->vat.toString(), "743.00");
    EXPECT_EQ(d->gross.toString(), "3493.00");
    EXPECT_EQ(d->version, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM szla_sor WHERE szla = ?"), {key}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM szla_sor1 WHERE szla = ?"), {key}), 0);
    // The booked document is final: a line cannot be added afterwards.
    EXPECT_THROW(store.appendLines(key, {bookingLine(QStringLiteral("A1"), 1, 1)}), SqlError);
}

// Eight workstations create and book documents of two kinds at once. With
// each kind numbered on its own, every kind's numbers are 1..n; in the
// continuous series the two kinds share one run 1..n. Either way every
// number text is unique, nothing fails, and every header equals its lines.
struct SeriesCase {
    const char* name;
    bool continuous;
};

void PrintTo(const SeriesCase& c, std::ostream* os) {
    *os << c.name;
}

class BookingOneTransactionSeries : public BookingOneTransaction,
                                    public ::testing::WithParamInterface<SeriesCase> {};

TEST_P(BookingOneTransactionSeries, EightWorkstationsGetUniqueGaplessNumbers) {
    constexpr int kStations = 8;
    constexpr int kEach = 10; // half "S" invoices, half "E" advance invoices
    if (GetParam().continuous)
        sqlExec(QStringLiteral("UPDATE beallit SET folytsorszam = 'I', ujsorszam = 'N';"));
    const QStringList errors =
        numbering::parhuzamosan(params, kStations, [](int i, QSqlDatabase& db, QStringList& hibak) {
            DocumentStore store(db);
            for (int n = 0; n < kEach; ++n) {
                try {
                    QList<DocumentLine> lines;
                    for (int l = 1; l <= 10; ++l)
                        lines << bookingLine(QStringLiteral("A1"), l, 100 + i);
                    const DocKind kind = n % 2 == 0 ? DocKind::Invoice : DocKind::Advance;
                    const int key = store.create(newDocument(kind), lines);
                    if (!store.book(key))
                        hibak << QStringLiteral("not booked: %1").arg(key);
                } catch (const SqlError& e) {
                    hibak << e.message();
                }
            }
        });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    constexpr int kTotal = kStations * kEach;
    constexpr int kPerKind = kTotal / 2;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM szla WHERE konyvelve = 'I';")), kTotal);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT szlastr) FROM szla;")), kTotal);
    const int year = numbering::yearNow();
    QStringList expected;
    if (GetParam().continuous) {
        expected = numbering::szovegek(QStringLiteral("SA-%1/").arg(year), 1, kTotal);
    } else {
        expected = numbering::szovegek(QStringLiteral("SA-E-%1/").arg(year), 1, kPerKind) +
                   numbering::szovegek(QStringLiteral("SA-S-%1/").arg(year), 1, kPerKind);
    }
    expected.sort();
    EXPECT_EQ(numbering::szamok(), expected);
    EXPECT_EQ(numbering::nemNovekvoSorozatok(), QStringList());
    // Header = sum of lines and gross = net + VAT on every document; each
    // has its 10 lines booked and none left as a draft.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM szla s LEFT JOIN vw_szlaosszeg v ON "
                                   "(v.szla = s.szla) WHERE NOT (s.netto <=> v.netto AND s.afa "
                                   "<=> v.afa AND s.brutto <=> v.brutto AND s.brutto = s.netto "
                                   "+ s.afa);")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM szla_sor;")), kTotal * 10);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM szla_sor1;")), 0);
}

INSTANTIATE_TEST_SUITE_P(Series, BookingOneTransactionSeries,
                         ::testing::Values(SeriesCase{"EachKindOnItsOwn", false},
                                           SeriesCase{"Continuous", true}),
                         [](const ::testing::TestParamInfo<SeriesCase>& info) {
                             return std::string(info.param.name);
                         });

// A booking that fails in its middle leaves the draft as it was: not
// booked, its lines still draft lines, the counter untouched; the next
// document gets the first number, so no number is lost.
struct FailureCase {
    const char* name;
    // Prepares the failure; the lines of the failing document.
    const char* setup;
    const char* items[3];
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class BookingOneTransactionFailure : public BookingOneTransaction,
                                     public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BookingOneTransactionFailure, LeavesTheDraftAsItWas) {
    const FailureCase& c = GetParam();
    if (*c.setup)
        testdb::adminExec(QString::fromUtf8(c.setup));
    sqlExec(QStringLiteral("CALL szamlalo_keszit_tip('S');"));
    QList<DocumentLine> lines;
    for (const char* item : c.items)
        lines << bookingLine(QString::fromUtf8(item), 1, 100);
    DocumentStore store;
    const int draft = store.create(newDocument(DocKind::Invoice), lines);
    ASSERT_GT(draft, 0);
    EXPECT_THROW(store.book(draft), SqlError);
    const std::optional<docdata::Document> left = headerreads::readHeader(store, draft);
    ASSERT_TRUE(left);
    EXPECT_FALSE(left->booked);
    EXPECT_EQ(left->numberText, QString());
    EXPECT_EQ(left->draftLines, 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM szla_sor;")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM szla_sor1;")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COALESCE(SUM(utolso), 0) FROM szlasorszam;")), 0);

    testdb::adminExec(QStringLiteral("DROP TRIGGER IF EXISTS teszt_szamlalo_hiba;"));
    const int key = bookedDocument(store, newDocument(DocKind::Invoice),
                                   {bookingLine(QStringLiteral("A1"), 1, 100)});
    const std::optional<docdata::Document> d = headerreads::readHeader(store, key);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->booked);
    EXPECT_EQ(d->number, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, BookingOneTransactionFailure,
    ::testing::Values(
        // The second line is refused while the lines are moved to the
        // booked table.
        FailureCase{"LineRefused", "", {"A1", "HIBA", "A1"}},
        // The counter is refused at the very end.
        FailureCase{"CounterRefused",
                    "CREATE TRIGGER teszt_szamlalo_hiba BEFORE UPDATE ON szlasorszam FOR EACH ROW "
                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'teszt hiba'",
                    {"A1", "A1", "A1"}}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// Booking inside a running unit is part of that unit: when the unit fails
// after it, the draft stays a draft with its lines, and the counter is
// untouched (the server's own booking routine would have committed it).
TEST_F(BookingOneTransaction, BookingInsideAUnitGoesWithTheUnit) {
    DocumentStore store;
    const int key =
        store.create(newDocument(DocKind::Invoice), {bookingLine(QStringLiteral("A1"), 2, 1000)});
    sqlExec(QStringLiteral("CALL szamlalo_keszit_tip('S');"));
    EXPECT_THROW(db::runTransaction(QStringLiteral("teszt"),
                                    [&] {
                                        EXPECT_TRUE(store.book(key));
                                        throw SqlError(QStringLiteral("teszt hiba"), 0);
                                    }),
                 SqlError);
    const std::optional<docdata::Document> d = headerreads::readHeader(store, key);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->booked);
    EXPECT_EQ(d->numberText, QString());
    EXPECT_EQ(d->draftLines, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COALESCE(SUM(utolso), 0) FROM szlasorszam;")), 0);

    // The same booking in a unit that succeeds books it with the first number.
    db::runTransaction(QStringLiteral("teszt"), [&] { EXPECT_TRUE(store.book(key)); });
    const std::optional<docdata::Document> b = headerreads::readHeader(store, key);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->booked);
    EXPECT_EQ(b->number, 1);
    EXPECT_EQ(b->net.toString(), "2000.00");
    EXPECT_EQ(b->vat.toString(), "540.00");
    EXPECT_EQ(b->gross.toString(), "2540.00");
}

// A database that has lost its settings row makes no header: the creation
// is refused with a message, and no key of an earlier document is handed
// back as if it were the new one.
TEST_F(BookingOneTransaction, NoSettingsRowRefusesTheNewDocument) {
    DocumentStore store;
    const int elozo = bookedDocument(store, newDocument(DocKind::Invoice),
                                     {bookingLine(QStringLiteral("A1"), 1, 100)});
    ASSERT_GT(elozo, 0);
    testdb::adminExec(QStringLiteral("DELETE FROM beallit;"));
    try {
        const int key = store.create(newDocument(DocKind::Invoice),
                                     {bookingLine(QStringLiteral("A1"), 1, 100)});
        ADD_FAILURE() << "a key was handed back: " << key;
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("A beállítások hiányoznak")))
            << e.message().toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM szla;")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM szla_sor;")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM szla_sor1;")), 0);
}

} // namespace
