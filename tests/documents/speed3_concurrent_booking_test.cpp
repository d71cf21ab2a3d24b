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
using numbering::newDocument;

static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

int count(const QString& sql) {
    return sqlInt(sql, -1);
}

// Customer 1 pays in forints (numbering::alapadatok), customer 2 in euros
// (the seed's rate, 400). Items: "A1" 27 % (alapadatok), "M1" exempt
// (VAT code 6, AAM), "F1" domestic reverse charge (VAT code 21).
class ConcurrentBooking : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        numbering::alapadatok();
        sqlExec(QStringLiteral(
            "INSERT INTO ugyfel (ugyfel, ugyfel_nev, szla_orsz, szla_irsz, szla_varos, szla_cim, "
            "adoszam, maganszemely, fiztip, vat) VALUES (2, 'Béta GmbH', 'AT', '1010', 'Wien', "
            "'Ring 1', '', 'N', 2, 'EUR');"));
        sqlExec(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, "
                               "netto) VALUES ('M1', 'Mentes', 6, 0, 500), "
                               "('F1', 'Fordított', 21, 0, 800);"));
    }
};

// One document's lines:
//   A1 3 x 333.33 net, 27 %: base 999.99 (forint: 1 000), VAT 270 (270.00);
//   A1 1 x 1 000 gross, 27 %: VAT 1 000 x 27 / 127 = 212.598... -> 213
//      (212.60), net 787 (787.40); stored per unit: net 787.401575,
//      VAT 212.598425, gross 1 000;
//   M1 2 x 500 exempt: 1 000 net, no VAT;
//   F1 1 x 800 reverse charge: 800 net, no VAT.
// Forint document: net 1 000 + 787 + 1 000 + 800 = 3 587, VAT 483, gross
// 4 070. Euro document: net 999.99 + 787.40 + 1 000 + 800 = 3 587.39,
// VAT 482.60, gross 4 069.99.
QList<DocumentLine> mixedLines() {
    DocumentLine net = bookingLine(QStringLiteral("A1"), 3, 0);
    net.unitPrice = Decimal::fromUnits(33333, 2);
    DocumentLine gross = bookingLine(QStringLiteral("A1"), 1, 1000);
    gross.grossPrice = true;
    return {net, gross, bookingLine(QStringLiteral("M1"), 2, 500),
            bookingLine(QStringLiteral("F1"), 1, 800)};
}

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
    const QStringList calls = {
        QStringLiteral("CALL szla_fej_beir(1, 'S', 'N', 'N', 'teszt', 1, @uj)"),
        QStringLiteral("CALL szla_sorok_ir(1, 1, '%1', 'N')").arg(lines),
        QStringLiteral("CALL szla_konyvel_jog(1, 'N', @kesz)"),
    };
    for (const QString& sql : calls)
        EXPECT_EQ(testdb::errorOf(mainDb(), sql), 1370) << sql.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM szla;")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM szla_sor1;")), 0);
}

} // namespace
