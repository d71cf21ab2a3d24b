// The sums per document and VAT code that the booking routines add in one statement for the
// lines they write: a document made and booked in one call, a draft that already holds booked
// lines when it is booked, a cancelled proforma, in forints and euros (at a rate and at 1,
// net and gross prices), each worked by hand;
// the routine that adds them is closed to a plain client on the program's account.
#include "foundation/db/KozosDB.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/StoredVatSums.h"
#include "tests/support/TestDb.h"

#include <QStringList>
#include <functional>

using namespace numbering;

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

class BookingPathsStoredSums : public NumberingDbTest {
protected:
    void SetUp() override {
        NumberingDbTest::SetUp();
        mixedCustomersAndItems();
    }
    // A new document of the kind for the customer with Lines, booked in the same call when
    // Book; its key.
    static int madeInOneCall(const char* kind, int customer, const QString& all, bool book) {
        sqlExec(QStringLiteral("CALL szla_uj_zar(?, ?, 'N', 'N', 'teszt', 1, ?, ?, @uj)"),
                {customer, QString::fromLatin1(kind), all,
                 book ? QStringLiteral("I") : QStringLiteral("N")});
        return sqlInt(QStringLiteral("SELECT @uj"), 0);
    }
};

// A document's expected kept rows, "afakod:netto/afa/nettoft/afaft/lines".
struct Path {
    const char* what;
    std::function<int()> make;
    const char* rows;
};

// By hand. A1 is 27 % (VAT code 1), M1 exempt (6), F1 reverse charge (21); customer 1 pays
// in forints, customer 2 in euros at 400.
//  - forint, one call: A1 2 x 1 000 = 2 000, VAT 540; M1 2 x 500 = 1 000; F1 800.
//  - euro, one call: A1 3 x 333.33 = 999.99, VAT 269.997 -> 270.00; in forints 399 996.00 and
//    108 000.00; M1 1 x 0.5 = 0.50 (200.00); F1 800.00 (320 000.00).
//  - booked lines there first (A1 1 x 100, VAT 27; M1 1 x 50), then draft lines booked after
//    them (A1 3 x 200 = 600, VAT 162; A1 1 x 127 gross: VAT 127 x 27 / 127 = 27, net 100):
//    A1 800 / 216 over three lines, M1 50.
//  - a proforma cancelled before booking keeps its lines as booked: A1 1 x 250, VAT 67.5 ->
//    68 (forint); F1 2 x 400 = 800.
//  - euro at 400, gross prices, a draft then booked: A1 1 x 127 gross: VAT 127 x 27 / 127 =
//    27.00, net 100.00; A1 1 x 10 gross: VAT 270 / 127 = 2.1259... -> 2.13, net 7.87; so
//    107.87 / 29.13, in forints 40 000 + 3 148 = 43 148.00 and 10 800 + 852 = 11 652.00;
//    M1 3 x 0.25 = 0.75 (300.00).
//  - euro at a rate of 1 (set on the draft), then booked: A1 3 x 333.33 = 999.99, VAT
//    269.9973 -> 270.00, the forint figures the same; M1 1 x 0.5 = 0.50.
TEST_F(BookingPathsStoredSums, EachBookingPathKeepsTheSumsOfItsLines) {
    const Path paths[] = {
        {"forint document made and booked in one call",
         [] {
             return madeInOneCall(
                 "S", 1,
                 routineLines({routineLine("A1", "2", "1000"), routineLine("M1", "2", "500"),
                               routineLine("F1", "1", "800")}),
                 true);
         },
         "1:2000.00/540.00/2000.00/540.00/1 6:1000.00/0.00/1000.00/0.00/1 "
         "21:800.00/0.00/800.00/0.00/1"},
        {"euro document made and booked in one call",
         [] {
             return madeInOneCall(
                 "S", 2,
                 routineLines({routineLine("A1", "3", "333.33"), routineLine("M1", "1", "0.5"),
                               routineLine("F1", "1", "800")}),
                 true);
         },
         "1:999.99/270.00/399996.00/108000.00/1 6:0.50/0.00/200.00/0.00/1 "
         "21:800.00/0.00/320000.00/0.00/1"},
        {"draft holding booked lines, then booked",
         [] {
             const int k = madeInOneCall("S", 1, routineLines({}), false);
             sqlExec(
                 QStringLiteral("CALL szla_sorok_beir(?, 1, ?, 'I')"),
                 {k, routineLines({routineLine("A1", "1", "100"), routineLine("M1", "1", "50")})});
             sqlExec(QStringLiteral("CALL szla_sorok_beir(?, 3, ?, 'N')"),
                     {k, routineLines(
                             {routineLine("A1", "3", "200"), routineLine("A1", "1", "127", "I")})});
             // Before the booking only the booked lines count.
             EXPECT_EQ(storedsums::rowsOf(k), QStringLiteral("1:100.00/27.00/100.00/27.00/1 "
                                                             "6:50.00/0.00/50.00/0.00/1"));
             EXPECT_EQ(sqlInt(QStringLiteral("CALL sp_konyveles(?)"), {k}, 0), 1);
             return k;
         },
         "1:800.00/216.00/800.00/216.00/3 6:50.00/0.00/50.00/0.00/1"},
        {"proforma cancelled as a draft",
         [] {
             const int k = madeInOneCall(
                 "P", 1,
                 routineLines({routineLine("A1", "1", "250"), routineLine("F1", "2", "400")}),
                 false);
             EXPECT_EQ(storedsums::rowsOf(k), QString());
             sqlExec(QStringLiteral("CALL sp_bizsztorno(?)"), {k});
             return k;
         },
         "1:250.00/68.00/250.00/68.00/1 21:800.00/0.00/800.00/0.00/1"},
        {"euro draft of gross prices, then booked",
         [] {
             const int k = madeInOneCall(
                 "S", 2,
                 routineLines({routineLine("A1", "1", "127", "I"),
                               routineLine("A1", "1", "10", "I"), routineLine("M1", "3", "0.25")}),
                 false);
             EXPECT_EQ(sqlInt(QStringLiteral("CALL sp_konyveles(?)"), {k}, 0), 1);
             return k;
         },
         "1:107.87/29.13/43148.00/11652.00/2 6:0.75/0.00/300.00/0.00/1"},
        {"euro draft at a rate of 1, then booked",
         [] {
             const int k = madeInOneCall(
                 "S", 2,
                 routineLines({routineLine("A1", "3", "333.33"), routineLine("M1", "1", "0.5")}),
                 false);
             sqlExec(QStringLiteral("CALL sp_setvat(?, 'EUR', 1)"), {k});
             EXPECT_EQ(sqlInt(QStringLiteral("CALL sp_konyveles(?)"), {k}, 0), 1);
             return k;
         },
         "1:999.99/270.00/999.99/270.00/1 6:0.50/0.00/0.50/0.00/1"},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.what);
        const int szla = p.make();
        ASSERT_GT(szla, 0);
        EXPECT_EQ(
            sqlStr(QStringLiteral("SELECT konyvelve FROM szla WHERE szla = ?"), {szla}, QString()),
            QStringLiteral("I"));
        EXPECT_EQ(storedsums::rowsOf(szla), QString::fromLatin1(p.rows));
        // The header's totals are the kept rows' sums, and gross = net + VAT.
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(h.netto = SUM(o.netto), h.afa = SUM(o.afa), "
                                        "h.brutto = SUM(o.netto + o.afa), h.afaft = SUM(o.afaft)) "
                                        "FROM szla h JOIN szla_afa_osszeg o ON (o.szla = h.szla) "
                                        "WHERE h.szla = ? GROUP BY h.szla"),
                         {szla}, QString()),
                  QStringLiteral("1111"));
    }
    EXPECT_EQ(storedsums::disagreements(), QString());
    // No routine left its mark behind, so a line the administrator adds later is summed by
    // the line trigger again.
    EXPECT_EQ(testdb::textOf(testdb::adminDb(), "SELECT COUNT(*) FROM eljaras_jel"),
              QStringLiteral("0"));
}

// The routine that adds a document's sums is the booking's own, and the one that adds a single
// line the line trigger's: a plain client on the program's account that calls either to add a
// booked document's lines a second time may not run it, and the sums stay.
TEST_F(BookingPathsStoredSums, APlainClientCannotAddTheSumsAgain) {
    const int k = madeInOneCall("S", 1, routineLines({routineLine("A1", "2", "1000")}), true);
    ASSERT_GT(k, 0);
    EXPECT_NE(
        testdb::errorOf(mainDb(), QStringLiteral("CALL szla_afa_osszeg_hozzaad(%1, 0)").arg(k)), 0);
    EXPECT_EQ(testdb::errorOf(mainDb(),
                              QStringLiteral("CALL szla_afa_osszeg_sor(%1, 1, 2, 1000, 1270, 'N', "
                                             "27, 2000, 540)")
                                  .arg(k)),
              1370);
    EXPECT_EQ(storedsums::rowsOf(k), QStringLiteral("1:2000.00/540.00/2000.00/540.00/1"));
}

} // namespace
