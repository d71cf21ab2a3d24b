// The schema upgrade runs its steps and routine files through one client:
// each step still runs on a session of its own, a failed step stops the
// upgrade unrecorded with the later steps waiting and is named in the
// message, the next run goes on from it, and a failed routine file is named.
#include "PennarPaths.h"
#include "tests/support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct UpgradeRun {
    int code = -1;
    QString out;
    QString err;
};

class SchemaUpgradeSteps : public AdminDbTest {
protected:
    void SetUp() override {
        AdminDbTest::SetUp();
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(tree.isValid());
        // A tree of its own: the test adds steps and files to its schema/.
        QProcess cp;
        cp.start(QStringLiteral("cp"),
                 {QStringLiteral("-r"), QStringLiteral(PENNAR_SOURCE_DIR "/scripts"),
                  QStringLiteral(PENNAR_SOURCE_DIR "/schema"), tree.path()});
        ASSERT_TRUE(cp.waitForFinished(60000));
        ASSERT_EQ(cp.exitCode(), 0) << cp.readAllStandardError().toStdString();
        // The tree's steps are recorded, as an install records them.
        for (const QString& step : QDir(tree.filePath(QStringLiteral("schema/upgrade")))
                                       .entryList({QStringLiteral("*.sql")}, QDir::Files))
            testdb::adminExec(QStringLiteral("INSERT IGNORE INTO schema_lepes (lepes, alkalmazva) "
                                             "VALUES (?, NOW())"),
                              {step});
    }

    void write(const QString& relative, const QByteArray& text) {
        QFile f(tree.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(text), text.size());
    }

    UpgradeRun upgrade() {
        QProcess p;
        p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        p.start(tree.filePath(QStringLiteral("scripts/upgrade-schema")), {adminParams.database});
        UpgradeRun r;
        if (!p.waitForFinished(120000))
            return r;
        r.code = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    QString recordedTrialSteps() {
        return testdb::adminStr(QStringLiteral("SELECT GROUP_CONCAT(lepes ORDER BY lepes) FROM "
                                               "schema_lepes WHERE lepes LIKE '99%'"),
                                QString());
    }

    QTemporaryDir tree;
};

// Three new steps, the second failing half-way: the first is recorded, the
// second and the third are not and the third did not run; the second did
// not see what the first set on its session. Mended, the next run applies
// the second and the third once, and leaves the first alone.
TEST_F(SchemaUpgradeSteps, AFailedStepWaitsUnrecordedAndTheNextRunGoesOnFromIt) {
    write("schema/upgrade/9901_proba_a.sql",
          "CREATE TABLE lepes_proba (lepes VARCHAR(10) NOT NULL, latott VARCHAR(10) NOT NULL);\n"
          "SET @lepes_proba = 'a';\n"
          "INSERT INTO lepes_proba VALUES ('a', IFNULL(@lepes_proba, 'semmi'));\n");
    write("schema/upgrade/9902_proba_b.sql",
          "INSERT INTO lepes_proba VALUES ('b', IFNULL(@lepes_proba, 'semmi'));\n"
          "SELECT nincs_ilyen_oszlop FROM lepes_proba;\n");
    write("schema/upgrade/9903_proba_c.sql", "INSERT INTO lepes_proba VALUES ('c', 'c');\n");

    const UpgradeRun failed = upgrade();
    EXPECT_EQ(failed.code, 1);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("A séma lépés nem sikerült: 9902_proba_b.sql")))
        << failed.err.toStdString();
    EXPECT_TRUE(failed.out.contains(QStringLiteral("Séma lépés: 9901_proba_a.sql")));
    EXPECT_FALSE(failed.out.contains(QStringLiteral("9903_proba_c.sql")));
    EXPECT_EQ(recordedTrialSteps(), QStringLiteral("9901_proba_a.sql"));
    const QString rows = QStringLiteral(
        "SELECT GROUP_CONCAT(CONCAT(lepes, ':', latott) ORDER BY lepes) FROM lepes_proba");
    EXPECT_EQ(testdb::adminStr(rows, QString()), QStringLiteral("a:a,b:semmi"));

    write("schema/upgrade/9902_proba_b.sql",
          "INSERT INTO lepes_proba VALUES ('b2', IFNULL(@lepes_proba, 'semmi'));\n");
    const UpgradeRun mended = upgrade();
    EXPECT_EQ(mended.code, 0) << mended.err.toStdString();
    EXPECT_FALSE(mended.out.contains(QStringLiteral("9901_proba_a.sql")));
    EXPECT_TRUE(mended.out.contains(QStringLiteral("Séma lépés: 9902_proba_b.sql")));
    EXPECT_TRUE(mended.out.contains(QStringLiteral("Séma lépés: 9903_proba_c.sql")));
    EXPECT_EQ(recordedTrialSteps(),
              QStringLiteral("9901_proba_a.sql,9902_proba_b.sql,9903_proba_c.sql"));
    EXPECT_EQ(testdb::adminStr(rows, QString()), QStringLiteral("a:a,b:semmi,b2:semmi,c:c"));
}

// A routine file the server refuses is named, and the upgrade fails; the
// routine files before it were made again (a view of the tree that was
// dropped is back).
TEST_F(SchemaUpgradeSteps, AFailedRoutineFileIsNamed) {
    write("schema/9990_proba_nezet.sql",
          "CREATE OR REPLACE VIEW v_proba_nezet AS SELECT nincs_ilyen_oszlop FROM szla;\n");
    ASSERT_EQ(testdb::adminStr(QStringLiteral("SELECT COUNT(*) FROM information_schema.VIEWS "
                                              "WHERE TABLE_SCHEMA = DATABASE() AND "
                                              "TABLE_NAME = 'vw_unas'"),
                               QString()),
              QStringLiteral("1"));
    testdb::adminExec(QStringLiteral("DROP VIEW vw_unas"));

    const UpgradeRun r = upgrade();
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("A rutinok betöltése nem sikerült: "
                                              "9990_proba_nezet.sql")))
        << r.err.toStdString();
    EXPECT_EQ(testdb::adminStr(QStringLiteral("SELECT COUNT(*) FROM information_schema.VIEWS "
                                              "WHERE TABLE_SCHEMA = DATABASE() AND "
                                              "TABLE_NAME = 'vw_unas'"),
                               QString()),
              QStringLiteral("1"));
}

} // namespace
