// scripts/gen-data: generated volume whose rows hang together.

#include "PennarPaths.h"
#include "foundation/db/Connection.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlError.h"
#include "tests/support/TestDb.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Runs SQL on the main connection and returns the first column of the first row. When there is no
// row it returns an invalid QVariant. A thrown SqlError is recorded as a test failure and also
// returns an invalid value, which toInt() reads as 0.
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
    // This step runs only when execRows succeeded. The count that execRows returned is handed to
    // clearRowValues after the query's result has been cleared.
    clearRowValues(mainDb(), variables);
    return v;
}

// The outcome of one gen-data run. exitCode stays -1 when the process did not start, did not
// finish in time or did not exit normally, so an expected nonzero exit also holds in those cases.
struct ScriptRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the script with the test server's connection settings.
ScriptRun genData(const QStringList& args) {
    QProcess proc;
    proc.start(QStringLiteral(PENNAR_SOURCE_DIR "/scripts/gen-data"), args);
    ScriptRun r;
    // The script gets 10 seconds to start and 240 seconds to finish. Its output is read only after
    // it has ended, and either timeout returns the -1 run.
    if (!proc.waitForStarted(10000) || !proc.waitForFinished(240000)) {
        ADD_FAILURE() << "gen-data did not run";
        return r;
    }
    r.exitCode = proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1;
    r.out = QString::fromUtf8(proc.readAllStandardOutput());
    r.err = QString::fromUtf8(proc.readAllStandardError());
    return r;
}

} // namespace

using SchemaGenDataTest = DemoDbTest;

// This test runs on the demo database, so document counts are measured against the demo's own
// count, which is read first.
TEST_F(SchemaGenDataTest, SmallRunGivesConsistentRowsAndCanBeRepeated) {
    const int demoDocs = scalar("SELECT COUNT(*) FROM szla").toInt();
    // Asks for 300 documents of 3 lines, over 40 customers, 60 items and two years, loaded in
    // batches of 70: four full batches and a last one of 20.
    const QStringList args = {
        params.database, "--documents", "300",     "--lines", "3",       "--customers", "40",
        "--items",       "60",          "--years", "2",       "--batch", "70"};
    ScriptRun r = genData(args);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("300 bizonylat")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(" mp.")) << "it says how long it took: " << r.out.toStdString();

    EXPECT_EQ(scalar("SELECT COUNT(*) FROM szla").toInt(), demoDocs + 300);
    EXPECT_GE(scalar("SELECT COUNT(*) FROM ugyfel").toInt(), 40);
    EXPECT_GE(scalar("SELECT COUNT(*) FROM cikkszam WHERE cikkszam LIKE 'G%'").toInt(), 60);
    // Every line has its document, every document its customer, every line
    // its item; booked documents keep their lines in szla_sor, drafts in
    // szla_sor1, three each.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM (SELECT szla FROM szla_sor UNION ALL SELECT szla FROM "
                     "szla_sor1) l LEFT JOIN szla s ON s.szla = l.szla WHERE s.szla IS NULL")
                  .toInt(),
              0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM szla s LEFT JOIN ugyfel u ON u.ugyfel = s.ugyfel "
                     "WHERE u.ugyfel IS NULL")
                  .toInt(),
              0);
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM (SELECT cikkszam FROM szla_sor UNION ALL SELECT cikkszam "
               "FROM szla_sor1) l LEFT JOIN cikkszam c ON c.cikkszam = l.cikkszam "
               "WHERE c.cikkszam IS NULL")
            .toInt(),
        0);
    // Generated documents are picked by an SA- number text and a key above the demo's document
    // count, which serves here as the boundary between demo and generated keys. Each must have
    // exactly the 3 lines asked for, counted over both line tables.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM szla s WHERE s.szlastr LIKE 'SA-%' AND s.szla > ? AND "
                     "(SELECT COUNT(*) FROM "
                     "(SELECT szla FROM szla_sor UNION ALL SELECT szla FROM szla_sor1) l "
                     "WHERE l.szla = s.szla) <> 3",
                     {demoDocs})
                  .toInt(),
              0);
    // A booked document (konyvelve 'I') with a draft line, or a draft ('N') with a booked line,
    // counts as a violation.
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM szla s WHERE (s.konyvelve = 'I' AND EXISTS (SELECT 1 FROM "
               "szla_sor1 l WHERE l.szla = s.szla)) OR (s.konyvelve = 'N' AND EXISTS "
               "(SELECT 1 FROM szla_sor l WHERE l.szla = s.szla))")
            .toInt(),
        0);
    // At least one draft must exist, so the check above covers both states and not just one.
    EXPECT_GT(scalar("SELECT COUNT(*) FROM szla WHERE konyvelve = 'N'").toInt(), 0);
    // Totals are the sums of the lines; dates lie within the two years.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM szla s JOIN (SELECT szla, brutto b FROM vw_szlaosszeg "
                     "UNION ALL SELECT szla, brutto FROM vw_szlaosszeg1) t "
                     "ON t.szla = s.szla WHERE s.brutto <> t.b")
                  .toInt(),
              0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM szla WHERE dat_kiadva < CURDATE() - INTERVAL 2 YEAR "
                     "OR dat_kiadva > CURDATE() OR dat_kiadva IS NULL")
                  .toInt(),
              0);
    // The dates must also spread out: more than 600 days must lie between the oldest and newest
    // document, out of about 730 possible in two years.
    EXPECT_GT(scalar("SELECT DATEDIFF(MAX(dat_kiadva), MIN(dat_kiadva)) FROM szla").toInt(), 600);
    // Every generated document that is booked, or of a kind numbered when
    // made, got a number that its counter covers; an invoice draft gets its
    // number when booked, as the demo's do.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM szla WHERE (szlaszam = 0 OR szlastr = '') AND szla > ? "
                     "AND (konyvelve = 'I' OR szlatip <> 'S')",
                     {demoDocs})
                  .toInt(),
              0);
    // A generated invoice draft (kind 'S', not booked) carries no number text yet.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM szla WHERE szlastr <> '' AND szla > ? "
                     "AND konyvelve = 'N' AND szlatip = 'S'",
                     {demoDocs})
                  .toInt(),
              0);
    // Each numbered document needs a counter row for its kind, letter and issue year, and that
    // counter's last number must be at least the document's number.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM szla s LEFT JOIN szlasorszam c ON c.szlatip = s.szlatip "
                     "AND c.szlabetu = s.szlabetu AND c.ev = YEAR(s.dat_kiadva) "
                     "WHERE s.szlaszam > 0 AND (c.utolso IS NULL OR c.utolso < s.szlaszam)")
                  .toInt(),
              0);

    // A second run adds to the data and numbers on.
    r = genData(args);
    // The same arguments run a second time give 600 new documents in all. Every invoice number
    // text must stay unique across both runs, so the second run numbered on from where the first
    // stopped.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM szla").toInt(), demoDocs + 600);
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM szla WHERE szlatip = 'S' AND szlastr <> ''").toInt(),
        scalar("SELECT COUNT(DISTINCT szlastr) FROM szla WHERE szlatip = 'S' AND szlastr <> ''")
            .toInt());
}

// Each case must exit nonzero and print its message on standard error. The cases are: a name with
// a character the script rejects, a count that is not a number, a zero count, an option with no
// value, and an unknown option.
TEST_F(SchemaGenDataTest, RefusesBadArgumentsWithAMessage) {
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{"rossz-nev;"}, "Érvénytelen adatbázisnév"},
        {{params.database, "--documents", "abc"}, "Érvénytelen szám"},
        {{params.database, "--documents", "0"}, "Érvénytelen szám"},
        {{params.database, "--lines"}, "Hiányzó érték"},
        {{params.database, "--nincs"}, "Ismeretlen kapcsoló"},
    };
    const int before = scalar("SELECT COUNT(*) FROM szla").toInt();
    for (const Case& c : cases) {
        ScriptRun r = genData(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
    // None of the refused runs added a document.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM szla").toInt(), before);
}
