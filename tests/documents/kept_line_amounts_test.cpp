// Each booked line's kept forint net and VAT, worked by hand: forint and euro lines (at a rate
// of six decimals and at 1), net and gross prices, taxed, exempt and reverse charge, negative
// quantities, written by the one-call booking and by a draft's booking; the per-document sums
// stay those of the lines.
#include "foundation/db/KozosDB.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/StoredVatSums.h"
#include "tests/support/TestDb.h"

#include <QStringList>

using namespace numbering;

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

class KeptLineAmounts : public NumberingDbTest {
protected:
    void SetUp() override {
        NumberingDbTest::SetUp();
        mixedCustomersAndItems();
    }
    // A new document of kind "S" for the customer with All, booked in the same call when
    // Book; its key.
    static int made(int customer, const QString& all, bool book) {
        sqlExec(QStringLiteral("CALL szla_uj_zar(?, 'S', 'N', 'N', 'teszt', 1, ?, ?, @uj)"),
                {customer, all, book ? QStringLiteral("I") : QStringLiteral("N")});
        return sqlInt(QStringLiteral("SELECT @uj"), 0);
    }
    // A euro draft of All at Rate, then booked; its key.
    static int bookedAtRate(const char* rate, const QString& all) {
        const int k = made(2, all, false);
        sqlExec(QStringLiteral("CALL sp_setvat(?, 'EUR', ?)"), {k, QString::fromLatin1(rate)});
        EXPECT_EQ(sqlInt(QStringLiteral("CALL sp_konyveles(?)"), {k}, 0), 1);
        return k;
    }
    // The document's booked lines, "net/VAT" in forints each, in line order.
    static QString keptOf(int szla) {
        return sqlStr(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(sornettoft, '/', sorafaft) "
                                     "ORDER BY sor SEPARATOR ' ') FROM szla_sor WHERE szla = ?"),
                      {szla}, QString());
    }
};

// By hand (A1 27 %, M1 exempt, F1 reverse charge). A forint line's amount is rounded to whole
// forints, a euro line's to cents, then a euro line's net and VAT are each taken at the rate
// and rounded to fillér.
//  - forint: A1 3 x 333.33 = 999.99 -> 1 000, VAT 270; A1 1 x 1 001 gross: VAT 1 001 x 27 /
//    127 = 212.81 -> 213, net 788; the same at -1: -788 / -213; M1 2 x 499.5 = 999.
//  - euro at 389.123456: A1 3 x 12.345 = 37.035 -> 37.04, VAT 10.0008 -> 10.00; in forints
//    37.04 x 389.123456 = 14 413.1328... -> 14 413.13 and 3 891.23456 -> 3 891.23; A1 1 x 10
//    gross: VAT 270 / 127 = 2.1259... -> 2.13, net 7.87; 3 062.4015... -> 3 062.40 and
//    828.8329... -> 828.83; F1 2 x 0.125 = 0.25: 97.280864 -> 97.28; A1 -1 x 10 gross:
//    -3 062.40 / -828.83.
//  - euro at 1: A1 3 x 333.333 = 999.999 -> 1 000.00, VAT 270.00, the forint figures the same.
TEST_F(KeptLineAmounts, EachLineKeepsTheForintAmountsWorkedByHand) {
    const struct Case {
        const char* what;
        int (*make)();
        const char* kept;
    } cases[] = {
        {"forint, made and booked in one call",
         [] {
             return made(1,
                         routineLines({routineLine("A1", "3", "333.33"),
                                       routineLine("A1", "1", "1001", "I"),
                                       routineLine("A1", "-1", "1001", "I"),
                                       routineLine("M1", "2", "499.5")}),
                         true);
         },
         "1000.00/270.00 788.00/213.00 -788.00/-213.00 999.00/0.00"},
        {"euro at 389.123456, a draft then booked",
         [] {
             return bookedAtRate("389.123456", routineLines({routineLine("A1", "3", "12.345"),
                                                             routineLine("A1", "1", "10", "I"),
                                                             routineLine("F1", "2", "0.125"),
                                                             routineLine("A1", "-1", "10", "I")}));
         },
         "14413.13/3891.23 3062.40/828.83 97.28/0.00 -3062.40/-828.83"},
        {"euro at 1, a draft then booked",
         [] { return bookedAtRate("1", routineLines({routineLine("A1", "3", "333.333")})); },
         "1000.00/270.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int szla = c.make();
        ASSERT_GT(szla, 0);
        EXPECT_EQ(keptOf(szla), QString::fromLatin1(c.kept));
        // The header's forint VAT is the lines' kept VAT, and gross = net + VAT.
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(h.afaft = SUM(l.sorafaft), "
                                        "h.brutto = h.netto + h.afa) FROM szla h "
                                        "JOIN szla_sor l ON (l.szla = h.szla) WHERE h.szla = ? "
                                        "GROUP BY h.szla"),
                         {szla}, QString()),
                  QStringLiteral("11"));
    }
    EXPECT_EQ(storedsums::disagreements(), QString());
}

} // namespace
