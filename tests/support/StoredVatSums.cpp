// Reads the per-document VAT sums kept at booking for the tests that check them.
#include "tests/support/StoredVatSums.h"

#include "tests/support/TestDb.h"

#include "foundation/db/Connection.h"

namespace storedsums {

namespace {

// The booked lines of every document whose header is there, summed per VAT
// code by the money view (not by the kept sums' own triggers).
const char* kLineSums = "(SELECT v.szla, v.afakod, SUM(v.sornetto) AS n, SUM(v.sorafa) AS a, "
                        "SUM(v.sornettoft) AS nf, SUM(v.sorafaft) AS af, COUNT(*) AS c "
                        "FROM vw_sorosszeg_teljes v GROUP BY v.szla, v.afakod)";

} // namespace

QString disagreements() {
    const QString lines = QString::fromLatin1(kLineSums);
    return testdb::textOf(
        mainDb(),
        QStringLiteral("SELECT COALESCE(GROUP_CONCAT(CONCAT(szla, '/', afakod) ORDER BY szla, "
                       "afakod SEPARATOR ' '), '') FROM ("
                       "SELECT o.szla, o.afakod FROM szla_afa_osszeg o LEFT JOIN %1 l "
                       "ON (l.szla = o.szla AND l.afakod = o.afakod) WHERE NOT (o.netto <=> l.n "
                       "AND o.afa <=> l.a AND o.nettoft <=> l.nf AND o.afaft <=> l.af "
                       "AND o.sorok <=> l.c) "
                       "UNION ALL SELECT l.szla, l.afakod FROM %1 l LEFT JOIN szla_afa_osszeg o "
                       "ON (o.szla = l.szla AND o.afakod = l.afakod) WHERE o.szla IS NULL) x")
            .arg(lines));
}

QString rowsOf(int szla) {
    return testdb::textOf(mainDb(),
                          QStringLiteral("SELECT COALESCE(GROUP_CONCAT(CONCAT(afakod, ':', netto, "
                                         "'/', afa, '/', nettoft, '/', afaft, '/', sorok) ORDER BY "
                                         "afakod SEPARATOR ' '), '') FROM szla_afa_osszeg "
                                         "WHERE szla = ?"),
                          {szla});
}

} // namespace storedsums
