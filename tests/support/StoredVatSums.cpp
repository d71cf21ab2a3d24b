// Reads the per-document VAT sums kept at booking for the tests that check them.
#include "tests/support/StoredVatSums.h"

#include "tests/support/TestDb.h"

#include "foundation/db/Connection.h"

#include "PennarPaths.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

namespace storedsums {

namespace {

// The booked lines of every document whose header is there, summed per VAT
// code by the money view (not by the kept sums' own triggers).
const char* kLineSums = "(SELECT v.szla, v.afakod, SUM(v.sornetto) AS n, SUM(v.sorafa) AS a, "
                        "SUM(v.sornettoft) AS nf, SUM(v.sorafaft) AS af, COUNT(*) AS c "
                        "FROM vw_sorosszeg_teljes v GROUP BY v.szla, v.afakod)";

} // namespace

QString disagreements() {
    // The same per-document line-sum subquery goes into both %1 places through a single arg.
    const QString lines = QString::fromLatin1(kLineSums);
    const QString days = dayDisagreements();
    const QString categories = categoryDisagreements();
    // A label and its items appear only when that part is non-empty; the per-document part comes
    // last, unlabelled.
    return (days.isEmpty() ? QString() : QStringLiteral("nap ") + days + QLatin1Char(' ')) +
           (categories.isEmpty() ? QString()
                                 : QStringLiteral("kategoria ") + categories + QLatin1Char(' ')) +
           testdb::textOf(
               mainDb(),
               QStringLiteral(
                   "SELECT COALESCE(GROUP_CONCAT(CONCAT(szla, '/', afakod) ORDER BY szla, "
                   "afakod SEPARATOR ' '), '') FROM ("
                   "SELECT o.szla, o.afakod FROM szla_afa_osszeg o LEFT JOIN %1 l "
                   "ON (l.szla = o.szla AND l.afakod = o.afakod) WHERE NOT (o.netto <=> l.n "
                   "AND o.afa <=> l.a AND o.nettoft <=> l.nf AND o.afaft <=> l.af "
                   "AND o.sorok <=> l.c) "
                   "UNION ALL SELECT l.szla, l.afakod FROM %1 l LEFT JOIN szla_afa_osszeg o "
                   "ON (o.szla = l.szla AND o.afakod = l.afakod) WHERE o.szla IS NULL) x")
                   .arg(lines));
}

QString dayDisagreements() {
    // The kept sums of the booked, dated documents per issue day and kind, against the
    // slots' rows of that day and kind added together.
    const char* documents = "(SELECT h.dat_kiadva AS nap, h.szlatip, COUNT(*) AS d, "
                            "SUM(COALESCE(o.nf, 0)) AS nf, SUM(COALESCE(o.af, 0)) AS af "
                            "FROM szla h LEFT JOIN (SELECT szla, SUM(nettoft) AS nf, "
                            "SUM(afaft) AS af FROM szla_afa_osszeg GROUP BY szla) o "
                            "ON (o.szla = h.szla) WHERE h.konyvelve = 'I' "
                            "AND h.dat_kiadva IS NOT NULL GROUP BY h.dat_kiadva, h.szlatip)";
    // The per-day slots are added up per day and kind; a group whose count and sums are all zero
    // is dropped, so a day cancelled back to nothing matches a day with no documents.
    const char* kept = "(SELECT nap, szlatip, SUM(bizonylatok) AS d, SUM(nettoft) AS nf, "
                       "SUM(afaft) AS af FROM szla_nap_osszeg GROUP BY nap, szlatip "
                       "HAVING NOT (d = 0 AND nf = 0 AND af = 0))";
    // Here %1 is the documents subquery and %2 the kept one; the two halves list kept days that
    // differ and document days with no kept row.
    return testdb::textOf(
        mainDb(),
        QStringLiteral("SELECT COALESCE(GROUP_CONCAT(CONCAT(nap, '/', szlatip) ORDER BY nap, "
                       "szlatip SEPARATOR ' '), '') FROM ("
                       "SELECT k.nap, k.szlatip FROM %2 k LEFT JOIN %1 t "
                       "ON (t.nap = k.nap AND t.szlatip = k.szlatip) WHERE NOT (k.d <=> t.d "
                       "AND k.nf <=> t.nf AND k.af <=> t.af) "
                       "UNION ALL SELECT t.nap, t.szlatip FROM %1 t LEFT JOIN %2 k "
                       "ON (k.nap = t.nap AND k.szlatip = t.szlatip) WHERE k.nap IS NULL) x")
            .arg(QString::fromLatin1(documents), QString::fromLatin1(kept)));
}

QString categoryDisagreements() {
    // The booked lines of the booked, dated documents not cancelled per issue day, kind and
    // their item's category now, against the slots' rows of that day, kind and category
    // added together.
    const char* lines = "(SELECT h.dat_kiadva AS nap, h.szlatip, COALESCE(c.kategoria, '') AS "
                        "kategoria, COUNT(*) AS s, SUM(COALESCE(l.sornettoft, 0)) AS nf "
                        "FROM szla h JOIN szla_sor l ON (l.szla = h.szla) LEFT JOIN cikkszam c "
                        "ON (c.cikkszam = l.cikkszam) WHERE h.konyvelve = 'I' AND h.storno = 'N' "
                        "AND h.dat_kiadva IS NOT NULL GROUP BY 1, 2, 3)";
    // As for the days, a day, kind and category whose slots add up to a zero count and zero net
    // counts as no row.
    const char* kept = "(SELECT nap, szlatip, kategoria, SUM(sorok) AS s, SUM(nettoft) AS nf "
                       "FROM szla_kategoria_nap GROUP BY nap, szlatip, kategoria "
                       "HAVING NOT (s = 0 AND nf = 0))";
    // Two-sided like the others, here on the line count and the forint net only.
    return testdb::textOf(
        mainDb(),
        QStringLiteral("SELECT COALESCE(GROUP_CONCAT(CONCAT(nap, '/', szlatip, '/', kategoria) "
                       "ORDER BY nap, szlatip, kategoria SEPARATOR ' '), '') FROM ("
                       "SELECT k.nap, k.szlatip, k.kategoria FROM %2 k LEFT JOIN %1 t "
                       "ON (t.nap = k.nap AND t.szlatip = k.szlatip AND t.kategoria = "
                       "k.kategoria) WHERE NOT (k.s <=> t.s AND k.nf <=> t.nf) "
                       "UNION ALL SELECT t.nap, t.szlatip, t.kategoria FROM %1 t LEFT JOIN %2 k "
                       "ON (k.nap = t.nap AND k.szlatip = t.szlatip AND k.kategoria = "
                       "t.kategoria) WHERE k.nap IS NULL) x")
            .arg(QString::fromLatin1(lines), QString::fromLatin1(kept)));
}

void olderInvoice(const QDate& day) {
    // The lines go in before the header, so when they arrive there is no booked header for them to
    // be summed under.
    testdb::adminExec(QStringLiteral("INSERT INTO szla_sor (szla, sor, cikkszam, cikkszam_nev, "
                                     "db, egysar, netto, afa, brutto, afakod, afakulcs, "
                                     "sornettoft, sorafaft) VALUES (900001, 1, 'A4-80', "
                                     "'Papír A4', 10, 100, 100, 27, 127, 1, 27, 1000, 270)"));
    // The four placeholders take the day for the issue, delivery and payment dates, and the day at
    // 10:00 as the booking time.
    testdb::adminExec(QStringLiteral("INSERT INTO szla (szla, szlatip, szlaszam, szlabetu, "
                                     "szlastr, ugyfel, konyvelve, vat, vatszorzo, dat_kiadva, "
                                     "dat_szallhat, dat_fizhat, dat_konyvelve, telephely, netto, "
                                     "afa, brutto, afaft) VALUES (900001, 'S', 900001, 'SA', "
                                     "'SA-S-REGI/900001', 1, 'I', 'HUF', 1, ?, ?, ?, ?, 1, 1000, "
                                     "270, 1270, 270)"),
                      {day, day, day, QDateTime(day, QTime(10, 0))});
}

void runUpgradeStep(const QString& database, const char* file) {
    // The path is built from the source folder fixed at build time, so the step is read from the
    // source tree.
    QFile step(QStringLiteral(PENNAR_SOURCE_DIR "/schema/upgrade/") + QString::fromLatin1(file));
    // A file that cannot be opened fails the test and returns from this step only.
    ASSERT_TRUE(step.open(QIODevice::ReadOnly)) << file;
    testdb::runSqlScript(database, QString::fromUtf8(step.readAll()));
}

void upgradeKeptSums(const QString& database) {
    // Runs the steps in the listed order; a step that fails its assertion does not stop the loop.
    for (const char* file :
         {"3500_szla_afa_osszeg.sql", "4200_szla_nap_osszeg.sql", "4500_szla_kategoria_nap.sql"})
        runUpgradeStep(database, file);
}

QStringList acceptedWrites(const QStringList& writes) {
    QStringList accepted;
    for (const QString& sql : writes)
        if (testdb::errorOf(mainDb(), sql) == 0)
            accepted << sql;
    return accepted;
}

QString rowsOf(int szla) {
    // The document number is bound as a parameter; with no kept rows, COALESCE makes the result an
    // empty string.
    return testdb::textOf(mainDb(),
                          QStringLiteral("SELECT COALESCE(GROUP_CONCAT(CONCAT(afakod, ':', netto, "
                                         "'/', afa, '/', nettoft, '/', afaft, '/', sorok) ORDER BY "
                                         "afakod SEPARATOR ' '), '') FROM szla_afa_osszeg "
                                         "WHERE szla = ?"),
                          {szla});
}

} // namespace storedsums
