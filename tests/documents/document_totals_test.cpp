// The server's totals of a draft from its lines (szla_osszesit): the stored
// net, VAT, gross and forint VAT worked out by hand for lines entered net and
// gross, in forints and in euros; and amounts that do not fit the amount
// columns refused, whether one line, the sum of lines or the forint amount
// at the exchange rate is too large, while lines that cancel out each other
// near the limit are summed exactly.

#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "tests/support/TestDb.h"

#include <vector>

using testdb::errorOf;
using testdb::textOf;

namespace {

// One line: quantity, net unit price, gross unit price, rate and whether the
// price was entered gross.
struct Line {
    const char* qty;
    const char* net;
    const char* gross;
    const char* rate;
    bool enteredGross;
};

struct Case {
    const char* name;
    const char* currency;
    const char* exchangeRate;
    std::vector<Line> lines;
    int error;          // 0, or 1264 when the amounts do not fit
    const char* totals; // netto afa brutto afaft as stored
};

class DocumentTotals : public DemoDbTest {};

} // namespace

TEST_F(DocumentTotals, TotalsFromTheLinesAndAmountsThatDoNotFit) {
    const Case cases[] = {
        // 3 x 1000 gross at 27 %: VAT 3000 x 27 / 127 = 637.79 -> 638, net 2362.
        {"gross in forints",
         "HUF",
         "1",
         {{"3", "787.401575", "1000", "27", true}},
         0,
         "2362.00 638.00 3000.00 638.00"},
        // 2.5 x 10.01 = 25.025 -> 25.03; VAT 6.7581 -> 6.76; 6.76 x 400 = 2704.
        {"net in euros",
         "EUR",
         "400",
         {{"2.5", "10.01", "12.7127", "27", false}},
         0,
         "25.03 6.76 31.79 2704.00"},
        // 2 x 100 net at 27 % and 1 x 127 gross at 27 %: 200 + 54, 100 + 27.
        {"net and gross in one document",
         "HUF",
         "1",
         {{"2", "100", "127", "27", false}, {"1", "100", "127", "27", true}},
         0,
         "300.00 81.00 381.00 81.00"},
        // Each line 5 000 000 000 000 000 net, 6 350 000 000 000 000 gross:
        // each fits, and so does their sum of 0.
        {"lines near the limit that cancel out",
         "HUF",
         "1",
         {{"10000", "500000000000", "635000000000", "27", false},
          {"-10000", "500000000000", "635000000000", "27", false}},
         0,
         "0.00 0.00 0.00 0.00"},
        // 100 000 x 500 000 000 000 = 5 x 10^16 net: one line too large.
        {"one line too large",
         "HUF",
         "1",
         {{"100000", "500000000000", "0", "27", false}},
         1264,
         "0.00 0.00 0.00 0.00"},
        // Two lines of 6 350 000 000 000 000 gross: the sum too large.
        {"the sum too large",
         "HUF",
         "1",
         {{"10000", "500000000000", "635000000000", "27", false},
          {"10000", "500000000000", "635000000000", "27", false}},
         1264,
         "0.00 0.00 0.00 0.00"},
        // The same cancelling lines in euros at 2: each line's forint gross is
        // 12 700 000 000 000 000.
        {"a forint amount too large",
         "EUR",
         "2",
         {{"10000", "500000000000", "635000000000", "27", false},
          {"-10000", "500000000000", "635000000000", "27", false}},
         1264,
         "0.00 0.00 0.00 0.00"},
    };
    for (const Case& c : cases) {
        testdb::adminExec(
            QStringLiteral("INSERT INTO szla (szlatip, ugyfel, vat, vatszorzo, konyvelve, "
                           "fiztip) VALUES ('S', 1, ?, ?, 'N', 2)"),
            {QString::fromLatin1(c.currency), QString::fromLatin1(c.exchangeRate)});
        const int doc = sqlInt(QStringLiteral("SELECT MAX(szla) FROM szla"), 0);
        int sor = 0;
        for (const Line& l : c.lines)
            testdb::adminExec(
                QStringLiteral("INSERT INTO szla_sor1 (szla, sor, cikkszam, cikkszam_nev, db, "
                               "egysar, netto, brutto, afakod, afakulcs, bruttoalap) VALUES "
                               "(?, ?, 'A4-80', 'Papír', ?, ?, ?, ?, 1, ?, ?)"),
                {doc, ++sor, QString::fromLatin1(l.qty), QString::fromLatin1(l.net),
                 QString::fromLatin1(l.net), QString::fromLatin1(l.gross),
                 QString::fromLatin1(l.rate),
                 l.enteredGross ? QStringLiteral("I") : QStringLiteral("N")});
        EXPECT_EQ(errorOf(mainDb(), QStringLiteral("CALL szla_osszesit(?)"), {doc}), c.error)
            << c.name;
        EXPECT_EQ(
            sqlStr(QStringLiteral("SELECT CONCAT_WS(' ', netto, afa, brutto, afaft) FROM szla "
                                  "WHERE szla = ?"),
                   {doc}, QStringLiteral("<hiba>")),
            QString::fromLatin1(c.totals))
            << c.name;
        // The totals view of a document summed says the same.
        if (c.error == 0) {
            EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT_WS(' ', netto, afa, brutto, afaft) FROM "
                                            "vw_szlaosszeg1 WHERE szla = ?"),
                             {doc}, QStringLiteral("<hiba>")),
                      QString::fromLatin1(c.totals))
                << c.name;
        }
    }
}
