// scripts/gen-data on several connections: the generated documents hold
// what a booking by the program stores (amounts, numbers, payments, search
// index), and the program books on after them.

#include "PennarPaths.h"
#include "foundation/db/Connection.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlError.h"
#include "tests/support/TestDb.h"

#include <QDate>
#include <QProcess>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The same helper as in the other gen-data test. It returns the first column of the first row on
// the main connection, or an invalid value when there is no row or the query throws; a throw is
// recorded as a failure.
QVariant scalar(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(mainDb());
    qsizetype variables = 0;
    try {
        variables = execRows(mainDb(), q, sql, values, QString());
    } catch (const SqlError& e) {
        ADD_FAILURE() << sql.toStdString() << ": " << e.what();
        return {};
    }
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.clear();
    clearRowValues(mainDb(), variables);
    return v;
}

// A failing query reads as 0 here. scalar has already recorded that failure, so the many checks
// that expect 0 cannot pass because of a query error.
int count(const QString& sql, const QVariantList& values = {}) {
    return scalar(sql, values).toInt();
}

// An exitCode of -1 marks a run that did not start, timed out or did not exit normally.
struct ScriptRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts scripts/gen-data from the source tree with Args. It allows 10 s to start and 240 s to
// finish, and either timeout is reported as a failure and returns the -1 run.
ScriptRun genData(const QStringList& args) {
    QProcess proc;
    proc.start(QStringLiteral(PENNAR_SOURCE_DIR "/scripts/gen-data"), args);
    ScriptRun r;
    if (!proc.waitForStarted(10000) || !proc.waitForFinished(240000)) {
        ADD_FAILURE() << "gen-data did not run";
        return r;
    }
    r.exitCode = proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1;
    r.out = QString::fromUtf8(proc.readAllStandardOutput());
    r.err = QString::fromUtf8(proc.readAllStandardError());
    return r;
}

// Every index (with its columns) and trigger (with its body) of the
// database: the run sets some aside while it loads.
QString shape() {
    // Read on the administrator's connection. For each index column it gives the table, index
    // name, uniqueness, position, column, prefix length and order. For each trigger it gives the
    // table, name, timing, event and an MD5 of the body. Each list is sorted, and the two are
    // joined by ' | '. Tables whose names start with gen_ (the underscore escaped so it matches
    // literally) are left out of the index list.
    return testdb::adminStr(
        "SELECT CONCAT_WS(' | ', (SELECT GROUP_CONCAT(CONCAT_WS(':', TABLE_NAME, INDEX_NAME, "
        "NON_UNIQUE, SEQ_IN_INDEX, COLUMN_NAME, COALESCE(SUB_PART, ''), COLLATION) ORDER BY "
        "TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX SEPARATOR ',') FROM "
        "information_schema.STATISTICS "
        "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME NOT LIKE 'gen\\_%'), "
        "(SELECT GROUP_CONCAT(CONCAT_WS(':', EVENT_OBJECT_TABLE, TRIGGER_NAME, ACTION_TIMING, "
        "EVENT_MANIPULATION, MD5(ACTION_STATEMENT)) ORDER BY TRIGGER_NAME SEPARATOR ',') FROM "
        "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE()))",
        QString());
}

// 1,200 documents of 4 lines in batches of 250 on three connections: the
// batches finish out of order, and the last batch is a short one.
class GeneratedDecadeTest : public DbTest {
protected:
    // The shape is taken before the run so each test can compare against it. 1200 documents in
    // batches of 250 make four full batches and a last one of 200, and with 4 lines each the run
    // must report 4800 lines.
    void SetUp() override {
        DbTest::SetUp();
        shapeBefore = shape();
        const ScriptRun r =
            genData({params.database, "--documents", "1200", "--lines", "4", "--customers", "100",
                     "--items", "150", "--years", "3", "--batch", "250", "--jobs", "3"});
        // A fatal failure here stops the test before its body runs, so no test ever checks the
        // data of a failed run.
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        ASSERT_TRUE(r.out.contains(QStringLiteral("1200 bizonylat, 4800 sor")))
            << r.out.toStdString();
    }

    QString shapeBefore;
};

// This fixture does no run in SetUp: its test plants a trigger first and then runs gen-data
// itself.
class GeneratedDecadeStop : public DbTest {};

} // namespace

// The saved shape must be non-empty and must hold a known index and trigger before the comparison.
// Otherwise two equal shapes could just be two failed reads.
TEST_F(GeneratedDecadeTest, IndexesAndTriggersAreThoseItFound) {
    ASSERT_FALSE(shapeBefore.isEmpty());
    EXPECT_TRUE(shapeBefore.contains(QStringLiteral("szla_sor:szla_sor_cikkszam:1:1:cikkszam")));
    EXPECT_TRUE(shapeBefore.contains(QStringLiteral("szla:szla_jog_uj:BEFORE:INSERT")));
    EXPECT_EQ(shape().toStdString(), shapeBefore.toStdString());
}

// Each case below counts the rows that break a money rule and must give 0. The checks before the
// cases make sure the data holds the kinds of rows those cases are about.
TEST_F(GeneratedDecadeTest, AmountsAreThoseOfTheMoneyRules) {
    // Both currencies and both a cash-rounded and a transfer payment are
    // there, so every check below covers them.
    EXPECT_GT(count("SELECT COUNT(*) FROM szla WHERE vat = 'EUR' AND konyvelve = 'I'"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM szla WHERE vat = 'HUF' AND konyvelve = 'I'"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM szla WHERE kerek <> 0"), 0);
    // At least one booked EUR line has a forint VAT that differs from afa times db, so the forint
    // amounts are not simply that product.
    EXPECT_GT(count("SELECT COUNT(*) FROM szla s JOIN szla_sor l ON l.szla = s.szla "
                    "WHERE s.vat = 'EUR' AND l.sorafaft <> l.afa * l.db"),
              0);
    // Drafts must exist too, so the draft-line and draft-header cases are not empty checks.
    EXPECT_GT(count("SELECT COUNT(*) FROM szla WHERE konyvelve = 'N'"), 0);

    struct Case {
        const char* what;
        const char* sql;
    };
    // The comparisons use <=>, so a NULL on one side, including a kept sum the LEFT JOIN did not
    // find, counts as a mismatch instead of dropping out of the count. Cash rounding, for example:
    // a cash HUF gross of 1233 needs kerek +2 to reach 1235, a gross of 1237 needs -2, and every
    // other document must have kerek 0.
    const Case cases[] = {
        {"booked lines keep the forint amounts of the line rule",
         "SELECT COUNT(*) FROM szla_sor l JOIN vw_sorosszeg_teljes v "
         "ON v.szla = l.szla AND v.sor = l.sor "
         "WHERE NOT (l.sornettoft <=> v.sornettoft AND l.sorafaft <=> v.sorafaft)"},
        {"draft lines keep none", "SELECT COUNT(*) FROM szla_sor1 "
                                  "WHERE sornettoft IS NOT NULL OR sorafaft IS NOT NULL"},
        {"a booked header is the sum of its lines",
         "SELECT COUNT(*) FROM szla s JOIN (SELECT szla, SUM(sornetto) n, SUM(sorafa) a, "
         "SUM(sorafaft) ft FROM vw_sorosszeg_teljes GROUP BY szla) t ON t.szla = s.szla "
         "WHERE NOT (s.konyvelve = 'I' AND s.netto = t.n AND s.afa = t.a AND s.afaft = t.ft)"},
        {"a draft header is the sum of its lines",
         "SELECT COUNT(*) FROM szla s JOIN (SELECT szla, SUM(sornetto) n, SUM(sorafa) a, "
         "SUM(sorafaft) ft FROM vw_sorosszeg1_teljes GROUP BY szla) t ON t.szla = s.szla "
         "WHERE NOT (s.konyvelve = 'N' AND s.netto = t.n AND s.afa = t.a AND s.afaft = t.ft)"},
        {"gross = net + VAT", "SELECT COUNT(*) FROM szla WHERE brutto <> netto + afa"},
        {"every header has lines",
         "SELECT COUNT(*) FROM szla s WHERE NOT EXISTS (SELECT 1 FROM szla_sor l WHERE l.szla = "
         "s.szla) AND NOT EXISTS (SELECT 1 FROM szla_sor1 l WHERE l.szla = s.szla)"},
        // Cash in forints is rounded to 5 forints, by at most 2; nothing
        // else is rounded.
        {"cash rounding", "SELECT COUNT(*) FROM szla s JOIN fiztip f ON f.fiztip = s.fiztip WHERE "
                          "IF(f.kellkerek = 'I' AND s.vat = 'HUF', MOD(s.brutto + s.kerek, 5) <> 0 "
                          "OR ABS(s.kerek) > 2, s.kerek <> 0)"},
        {"paid at once: gross with its rounding",
         "SELECT COUNT(*) FROM szla s JOIN fiztip f ON f.fiztip = s.fiztip WHERE f.fizetve = "
         "'I' AND NOT (s.fizetve = 'I' AND s.penzfizetve = s.brutto + s.kerek)"},
        {"paid later: one logged payment of the whole gross on the due date",
         "SELECT COUNT(*) FROM szla s JOIN fiztip f ON f.fiztip = s.fiztip "
         "LEFT JOIN (SELECT szla, COUNT(*) db, SUM(osszeg) o, MIN(datum) d FROM kifizetes "
         "GROUP BY szla) k ON k.szla = s.szla WHERE f.fizetve = 'N' AND IF(s.fizetve = 'I', "
         "NOT (k.db = 1 AND k.o = s.brutto AND s.penzfizetve = s.brutto AND k.d = s.dat_fizhat "
         "AND s.dat_fizetve = s.dat_fizhat), s.penzfizetve <> 0 OR k.db IS NOT NULL)"},
        {"invoices older than two months are paid",
         "SELECT COUNT(*) FROM szla WHERE szlatip = 'S' AND konyvelve = 'I' AND fizetve = 'N' "
         "AND dat_kiadva < CURDATE() - INTERVAL 60 DAY"},
        {"every reported invoice has its upload and status query logged",
         "SELECT COUNT(*) FROM szla s WHERE s.konyvelve = 'I' AND s.kellpirel = 'I' AND "
         "(SELECT COUNT(DISTINCT tipus) FROM szla_pirel p WHERE p.szla = s.szla "
         "AND p.tipus IN (2, 3)) <> 2"},
        // The forint sums per VAT code kept at booking, against the lines.
        {"kept sums per VAT code are the sums of the booked lines",
         "SELECT COUNT(*) FROM (SELECT szla, afakod, SUM(sornettoft) n, SUM(sorafaft) a, "
         "COUNT(*) c FROM szla_sor GROUP BY szla, afakod) t "
         "LEFT JOIN szla_afa_osszeg o ON o.szla = t.szla AND o.afakod = t.afakod "
         "WHERE NOT (o.nettoft <=> t.n AND o.afaft <=> t.a AND o.sorok <=> t.c)"},
        {"no kept sums without booked lines",
         "SELECT COUNT(*) FROM szla_afa_osszeg o WHERE NOT EXISTS (SELECT 1 FROM szla_sor l "
         "WHERE l.szla = o.szla AND l.afakod = o.afakod)"},
        {"a booked header's forint VAT is the sum of its kept sums",
         "SELECT COUNT(*) FROM szla s JOIN (SELECT szla, SUM(afaft) a FROM szla_afa_osszeg "
         "GROUP BY szla) o ON o.szla = s.szla WHERE s.afaft <> o.a"},
        // The sums per issue month, kind, site and item that the sales
        // browser reads, against the booked lines of booked documents.
        {"kept sums per month and item are the sums of the booked lines",
         "SELECT COUNT(*) FROM (SELECT h.dat_kiadva - INTERVAL (DAYOFMONTH(h.dat_kiadva) - 1) "
         "DAY AS honap, h.szlatip, h.telephely, l.cikkszam, l.cikkszam_nev, SUM(l.db) d, "
         "SUM(l.sornettoft) n, SUM(l.sorafaft) a, COUNT(*) c FROM szla_sor l JOIN szla h "
         "ON h.szla = l.szla WHERE h.konyvelve = 'I' GROUP BY 1, 2, 3, 4, 5) t "
         "LEFT JOIN szla_cikk_honap o ON o.honap = t.honap AND o.szlatip = t.szlatip AND "
         "o.telephely = t.telephely AND o.cikkszam = t.cikkszam AND "
         "o.cikkszam_nev = t.cikkszam_nev "
         "WHERE NOT (o.db <=> t.d AND o.nettoft <=> t.n AND o.afaft <=> t.a AND o.sorok <=> t.c)"},
        {"no kept month sums without booked lines",
         "SELECT COUNT(*) FROM szla_cikk_honap o WHERE NOT EXISTS (SELECT 1 FROM szla_sor l "
         "JOIN szla h ON h.szla = l.szla WHERE h.konyvelve = 'I' AND l.cikkszam = o.cikkszam "
         "AND l.cikkszam_nev = o.cikkszam_nev AND h.szlatip = o.szlatip AND "
         "h.telephely = o.telephely AND h.dat_kiadva >= o.honap AND "
         "h.dat_kiadva < o.honap + INTERVAL 1 MONTH)"},
        // The kept sums per document added up per issue day and kind, which the
        // revenue charts read, against the booked, dated headers (all slots together).
        {"kept sums per day are the sums of the booked documents' kept sums",
         "SELECT COUNT(*) FROM (SELECT h.dat_kiadva AS nap, h.szlatip, COUNT(*) d, "
         "SUM(COALESCE(o.n, 0)) n, SUM(COALESCE(o.a, 0)) a FROM szla h LEFT JOIN (SELECT szla, "
         "SUM(nettoft) n, SUM(afaft) a FROM szla_afa_osszeg GROUP BY szla) o ON o.szla = h.szla "
         "WHERE h.konyvelve = 'I' AND h.dat_kiadva IS NOT NULL GROUP BY 1, 2) t "
         "LEFT JOIN (SELECT nap, szlatip, SUM(bizonylatok) d, SUM(nettoft) n, SUM(afaft) a "
         "FROM szla_nap_osszeg GROUP BY nap, szlatip) k ON k.nap = t.nap AND "
         "k.szlatip = t.szlatip WHERE NOT (k.d <=> t.d AND k.n <=> t.n AND k.a <=> t.a)"},
        {"no kept day sums without booked documents",
         "SELECT COUNT(*) FROM szla_nap_osszeg k WHERE NOT EXISTS (SELECT 1 FROM szla h "
         "WHERE h.konyvelve = 'I' AND h.dat_kiadva = k.nap AND h.szlatip = k.szlatip)"},
        // The booked lines' forint net per issue day, kind and item category,
        // which the category chart reads, against the lines of the booked,
        // dated documents not cancelled (all slots together).
        {"kept sums per day and category are the sums of the booked lines",
         "SELECT COUNT(*) FROM (SELECT h.dat_kiadva AS nap, h.szlatip, COALESCE(c.kategoria, '') "
         "AS kategoria, COUNT(*) s, SUM(COALESCE(l.sornettoft, 0)) n FROM szla h JOIN szla_sor l "
         "ON l.szla = h.szla LEFT JOIN cikkszam c ON c.cikkszam = l.cikkszam "
         "WHERE h.konyvelve = 'I' AND h.storno = 'N' AND h.dat_kiadva IS NOT NULL "
         "GROUP BY 1, 2, 3) t LEFT JOIN (SELECT nap, szlatip, kategoria, SUM(sorok) s, "
         "SUM(nettoft) n FROM szla_kategoria_nap GROUP BY nap, szlatip, kategoria) k "
         "ON k.nap = t.nap AND k.szlatip = t.szlatip AND k.kategoria = t.kategoria "
         "WHERE NOT (k.s <=> t.s AND k.n <=> t.n)"},
        {"no kept category sums without booked lines",
         "SELECT COUNT(*) FROM (SELECT nap, szlatip, kategoria FROM szla_kategoria_nap "
         "GROUP BY nap, szlatip, kategoria HAVING SUM(sorok) <> 0 OR SUM(nettoft) <> 0) k "
         "WHERE NOT EXISTS (SELECT 1 FROM szla h JOIN szla_sor l ON l.szla = h.szla "
         "LEFT JOIN cikkszam c ON c.cikkszam = l.cikkszam WHERE h.konyvelve = 'I' "
         "AND h.storno = 'N' AND h.dat_kiadva = k.nap AND h.szlatip = k.szlatip "
         "AND COALESCE(c.kategoria, '') = k.kategoria)"},
        {"only booked invoices are reported",
         "SELECT COUNT(*) FROM szla_pirel p JOIN szla s ON s.szla = p.szla "
         "WHERE s.konyvelve = 'N' OR s.kellpirel = 'N'"},
    };
    // Each case's description is printed with its failure, so a broken rule names itself.
    for (const Case& c : cases)
        EXPECT_EQ(count(QString::fromUtf8(c.sql)), 0) << c.what;
}

// Each case counts violations and must give 0. In a series numbered 1, 2, 4, the third row's LAG
// is 2 and 4 <> 3, so that row counts. The first row's LAG is NULL and becomes 0, so every series
// must start at 1. The delivery-note case adds two counts: notes whose szallev differs from their
// rank by key, plus 1 unless exactly one '#' counter stands at the number of notes. In the search
// cases, seq_1_to_50 supplies start positions, so a text of n characters is checked for its n-2
// three-character pieces, lowercased, up to position 50.
TEST_F(GeneratedDecadeTest, NumbersFollowTheDatesWithoutGaps) {
    struct Case {
        const char* what;
        const char* sql;
    };
    const Case cases[] = {
        // Within each series and year the numbers run 1, 2, 3 ... in key
        // order, and the dates never go back.
        {"gapless, in key and date order",
         "SELECT COUNT(*) FROM (SELECT szlaszam, dat_kiadva, "
         "COALESCE(LAG(szlaszam) OVER w, 0) AS elozo, LAG(dat_kiadva) OVER w AS elozo_nap "
         "FROM szla WHERE szlaszam > 0 "
         "WINDOW w AS (PARTITION BY szlatip, szlabetu, YEAR(dat_kiadva) ORDER BY szla)) x "
         "WHERE szlaszam <> elozo + 1 OR dat_kiadva < elozo_nap"},
        {"an invoice is numbered when booked, the other kinds when made",
         "SELECT COUNT(*) FROM szla WHERE (szlaszam > 0) <> (konyvelve = 'I' OR szlatip <> 'S')"},
        {"the text is the series' own",
         "SELECT COUNT(*) FROM szla WHERE szlaszam > 0 AND BINARY szlastr <> BINARY "
         "CONCAT('SA-', szlatip, '-', YEAR(dat_kiadva), '/', LPAD(szlaszam, 6, '0'))"},
        {"each counter stands at its series' last number",
         "SELECT COUNT(*) FROM (SELECT szlatip, szlabetu, YEAR(dat_kiadva) ev, "
         "MAX(szlaszam) m FROM szla WHERE szlaszam > 0 GROUP BY 1, 2, 3) s "
         "LEFT JOIN szlasorszam c ON c.szlatip = s.szlatip AND c.szlabetu = s.szlabetu "
         "AND c.ev = s.ev WHERE NOT c.utolso <=> s.m"},
        {"delivery notes numbered 1, 2, 3 ... and the counter after them",
         "SELECT (SELECT COUNT(*) FROM (SELECT szallev, ROW_NUMBER() OVER (ORDER BY szla) n "
         "FROM szla WHERE szlatip = 'N') x WHERE szallev <> n) + "
         "(SELECT COUNT(*) <> 1 FROM szlasorszam WHERE szlatip = '#' AND utolso = "
         "(SELECT COUNT(*) FROM szla WHERE szlatip = 'N'))"},
        // The search index holds every piece of every number, and each
        // number's head bounds its key (the list's number search reads
        // them).
        {"search pieces of the numbers",
         "SELECT COUNT(*) FROM szla s JOIN seq_1_to_50 q ON q.seq <= CHAR_LENGTH(s.szlastr) - 2 "
         "WHERE NOT EXISTS (SELECT 1 FROM kereso_harmas k WHERE k.lista = 'S' "
         "AND k.harmas = LOWER(SUBSTRING(s.szlastr, q.seq, 3)))"},
        {"heads of the numbers",
         "SELECT COUNT(*) FROM szla s WHERE s.szlaszam > 0 AND NOT EXISTS (SELECT 1 FROM "
         "szla_szamfej f WHERE f.fej_pontos = CAST(fn_szamfej(s.szlastr) AS BINARY) "
         "AND f.szla_max >= s.szla)"},
        {"search pieces of the customers' names",
         "SELECT COUNT(*) FROM ugyfel u JOIN seq_1_to_50 q ON q.seq <= CHAR_LENGTH(u.ugyfel_nev) "
         "- 2 WHERE NOT EXISTS (SELECT 1 FROM kereso_harmas k WHERE k.lista = 'U' "
         "AND k.harmas = LOWER(SUBSTRING(u.ugyfel_nev, q.seq, 3)))"},
        {"search pieces of the items' names",
         "SELECT COUNT(*) FROM cikkszam c JOIN seq_1_to_50 q ON q.seq <= "
         "CHAR_LENGTH(c.cikkszam_nev) - 2 WHERE NOT EXISTS (SELECT 1 FROM kereso_harmas k "
         "WHERE k.lista = 'C' AND k.harmas = LOWER(SUBSTRING(c.cikkszam_nev, q.seq, 3)))"},
    };
    // The search index and the number routines are the server's own, not
    // the program account's to read: the administrator reads them.
    for (const Case& c : cases)
        EXPECT_EQ(testdb::adminInt(QString::fromUtf8(c.sql), -1), 0) << c.what;

    // The first invoice of each year the data spans is number 1 of it.
    const int firstYear = QDate::currentDate().year() - 3;
    // firstYear is three years back, so four years are checked, the current one included. Each
    // year needs exactly one invoice numbered 000001 with that year in its text.
    for (int year = firstYear; year <= QDate::currentDate().year(); ++year)
        EXPECT_EQ(count("SELECT COUNT(*) FROM szla WHERE szlastr = ?",
                        {QStringLiteral("SA-S-%1/000001").arg(year)}),
                  1)
            << year;
}

// Needs both an invoice draft and an invoice already numbered this year. For example, if the last
// number is 57, the booked draft must read SA-S-<year>/000058, padded to six digits with zeros.
TEST_F(GeneratedDecadeTest, TheProgramBooksOnAfterTheGeneratedNumbers) {
    // The newest invoice draft, booked on the program's account, takes the
    // next number of this year's invoices.
    const int draft = count("SELECT MAX(szla) FROM szla WHERE szlatip = 'S' AND konyvelve = 'N'");
    ASSERT_GT(draft, 0);
    const int year = QDate::currentDate().year();
    const int last = count("SELECT COALESCE(MAX(szlaszam), 0) FROM szla WHERE szlatip = 'S' "
                           "AND YEAR(dat_kiadva) = ?",
                           {year});
    ASSERT_GT(last, 0);
    // sp_konyveles is called with the draft's key. The first column of its first result row must
    // be 1.
    ASSERT_EQ(count("CALL sp_konyveles(?)", {draft}), 1);
    EXPECT_EQ(scalar("SELECT szlastr FROM szla WHERE szla = ?", {draft}).toString(),
              QStringLiteral("SA-S-%1/%2").arg(year).arg(last + 1, 6, 10, QLatin1Char('0')));
    // After booking, the draft's lines must show up in vw_sorosszeg_teljes, and its gross must
    // equal their summed net plus VAT.
    EXPECT_EQ(count("SELECT COUNT(*) FROM szla s JOIN (SELECT szla, SUM(sornetto) n, "
                    "SUM(sorafa) a FROM vw_sorosszeg_teljes GROUP BY szla) t ON t.szla = s.szla "
                    "WHERE s.szla = ? AND s.brutto = t.n + t.a",
                    {draft}),
              1);
}

// A plain test with no database fixture: the database argument is any word. Values past the limits
// (33 jobs, 1001 lines, 101 years) and a job count that is not a number must all be refused with
// their message.
TEST(GeneratedDecadeArgs, RefusesTooLargeValuesWithAMessage) {
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{"valami", "--jobs", "33"}, "Túl nagy érték"},
        {{"valami", "--lines", "1001"}, "Túl nagy érték"},
        {{"valami", "--years", "101"}, "Túl nagy érték"},
        {{"valami", "--jobs", "x"}, "Érvénytelen szám"},
    };
    for (const Case& c : cases) {
        const ScriptRun r = genData(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
}

// A run that stops while it adds up the sums per month and item (the
// other tables' indexes are being built again meanwhile) still puts every
// index and trigger back as it found them, and says that it failed.
TEST_F(GeneratedDecadeStop, LeavesIndexesAndTriggersAsItFoundThem) {
    // This trigger fails every insert into the month-and-item sums, so the run stops at that step.
    // It is created before the shape is read, so it is part of what must still be there
    // afterwards.
    testdb::adminExec("CREATE TRIGGER gen_proba_megallit BEFORE INSERT ON szla_cikk_honap "
                      "FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'próba megállás'");
    const QString before = shape();
    // The shape must hold a known index and trigger, so the final comparison is not between two
    // empty reads.
    ASSERT_TRUE(before.contains(QStringLiteral("szla_sor:szla_sor_cikkszam:1:1:cikkszam")));
    ASSERT_TRUE(before.contains(QStringLiteral("szla_sor:szla_sor_uj:BEFORE:INSERT")));

    const ScriptRun r =
        genData({params.database, "--documents", "600", "--lines", "3", "--customers", "50",
                 "--items", "80", "--years", "2", "--batch", "150", "--jobs", "2"});
    // The run must exit nonzero and print its failure message together with the trigger's own
    // message. It must never print its completion line.
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Az adatok előállítása nem sikerült.")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("próba megállás"))) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("Kész:"))) << r.out.toStdString();
    // The documents came in before the stop; the sums per month did not.
    EXPECT_EQ(count("SELECT COUNT(*) FROM szla"), 600);
    EXPECT_EQ(count("SELECT COUNT(*) FROM szla_cikk_honap"), 0);
    // Every index and trigger, the planted one included, is back exactly as before the run.
    EXPECT_EQ(shape().toStdString(), before.toStdString());
}
