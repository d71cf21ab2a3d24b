// Booking under several workstations on the program's own account, two kinds, forint and euro
// customers, gross-priced, exempt and reverse-charge lines: unique gapless numbers per kind, the
// line amounts and the totals worked out by hand, header = sum of lines and gross = net + VAT;
// the routines that skip the rights check are not the program's to call.

#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/TestDb.h"

#include <QSqlQuery>

using docdata::DocumentLine;
using docdata::DocumentStore;
using numbering::bookingLine;
using numbering::mixedLines;
using numbering::newDocument;

static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

int count(const QString& sql) {
    return sqlInt(sql, -1);
}

// Customers and items of numbering::alapadatok and mixedCustomersAndItems;
// every document has the lines of numbering::mixedLines.
class ConcurrentBooking : public NumberingDbTest {
protected:
    void SetUp() override {
        NumberingDbTest::SetUp();
        numbering::mixedCustomersAndItems();
    }
};

// Six workstations, each making eight documents: invoices ("S") and
// advance invoices ("E") in turn, forint and euro customers in turn, each
// made as a draft and booked as the editor does it.
TEST_F(ConcurrentBooking, TwoKindsTwoCurrenciesGaplessWithTotalsOfTheirLines) {
    constexpr int kStations = 6;
    constexpr int kEach = 8;
    const QStringList errors =
        numbering::parhuzamosan(params, kStations, [](int i, QSqlDatabase& db, QStringList& hibak) {
            DocumentStore store(db);
            for (int n = 0; n < kEach; ++n) {
                try {
                    const DocKind kind = n % 2 == 0 ? DocKind::Invoice : DocKind::Advance;
                    const int customer = (n / 2 + i) % 2 == 0 ? 1 : 2;
                    const int key = store.create(newDocument(kind, customer), mixedLines());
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
    const int year = numbering::yearNow();
    QStringList expected = numbering::szovegek(QStringLiteral("SA-E-%1/").arg(year), 1, kPerKind) +
                           numbering::szovegek(QStringLiteral("SA-S-%1/").arg(year), 1, kPerKind);
    expected.sort();
    EXPECT_EQ(numbering::szamok(), expected);
    EXPECT_EQ(numbering::nemNovekvoSorozatok(), QStringList());

    // Half the documents in each currency, every one with the totals
    // worked out above.
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(vat, ' ', c, ' ', netto, '/', afa, "
                                    "'/', brutto) ORDER BY vat SEPARATOR '; ') FROM (SELECT vat, "
                                    "netto, afa, brutto, COUNT(*) c FROM szla GROUP BY vat, netto, "
                                    "afa, brutto) t;"),
                     QString()),
              QStringLiteral("EUR 24 3587.39/482.60/4069.99; HUF 24 3587.00/483.00/4070.00"));
    // Header = sum of its lines and gross = net + VAT on every document;
    // every line booked, none left as a draft.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM szla s LEFT JOIN vw_szlaosszeg v ON "
                                   "(v.szla = s.szla) WHERE NOT (s.netto <=> v.netto AND s.afa "
                                   "<=> v.afa AND s.brutto <=> v.brutto AND s.afaft <=> v.afaft "
                                   "AND s.brutto = s.netto + s.afa);")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM szla_sor;")), kTotal * 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM szla_sor1;")), 0);
    // The per-unit amounts of each line, the same on every document.
    EXPECT_EQ(sqlStr(QStringLiteral(
                         "SELECT GROUP_CONCAT(DISTINCT CONCAT(sor, ' ', afakod, ' ', egysar, ' ', "
                         "netto, ' ', afa, ' ', brutto, ' ', bruttoalap) ORDER BY sor SEPARATOR "
                         "'; ') FROM szla_sor;"),
                     QString()),
              QStringLiteral("1 1 333.330000 333.330000 89.999100 423.329100 N; "
                             "2 1 787.401575 787.401575 212.598425 1000.000000 I; "
                             "3 6 500.000000 500.000000 0.000000 500.000000 N; "
                             "4 21 800.000000 800.000000 0.000000 800.000000 N"));
}

// The header, the lines and the booking of a new document ask the user's
// right once, through the routines the program calls; their parts that do
// not ask it are refused to the program's account.
TEST_F(ConcurrentBooking, TheUncheckedPartsAreNotTheProgramsToCall) {
    const QString lines = QStringLiteral("[[\"A1\", \"\", \"\", \"1\", \"100\", 0, \"\", null, "
                                         "\"\", \"\", \"N\"]]");
    const QList<QPair<QString, QVariantList>> calls = {
        {QStringLiteral("CALL szla_fej_beir(1, 'S', 'N', 'N', 'teszt', 1, @uj)"), {}},
        {QStringLiteral("CALL szla_sorok_ir(1, 1, ?, 'N')"), {lines}},
        {QStringLiteral("CALL szla_konyvel_jog(1, 'N', @kesz)"), {}},
    };
    for (const auto& [sql, values] : calls)
        EXPECT_EQ(testdb::errorOf(mainDb(), sql, values), 1370) << sql.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM szla;")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM szla_sor1;")), 0);
}

} // namespace
