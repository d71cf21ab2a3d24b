// A new series' counter row is made only once the number pieces of its
// series are written, and comes with its flag set: while a workstation is
// still writing the pieces no booking can take the counter row (whose
// header trigger would then wait for the same pieces, holding the row and
// every workstation queued behind it).
#include "foundation/db/KozosDB.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/TestDb.h"

#include <QStringList>

#include <atomic>

#include <thread>

namespace {

class NewSeriesCounter : public NumberingDbTest {};

TEST_F(NewSeriesCounter, TheCounterRowComesOnlyWithItsNumberPiecesWritten) {
    sqlExec(QStringLiteral("UPDATE beallit SET szlabetu = 'NS', folytsorszam = 'N'"));
    const QString year = QString::number(numbering::yearNow());
    const QString row = QStringLiteral("SELECT COUNT(*) FROM szlasorszam WHERE szlatip = 'S' AND "
                                       "szlabetu = 'NS'");
    ASSERT_EQ(sqlInt(row, -1), 0);

    // Another session holds one of the pieces every series' numbers hold
    // ("999"), so the workstation making the counter row waits while it
    // writes the pieces.
    QSqlDatabase admin = testdb::adminDb();
    ASSERT_EQ(testdb::errorOf(admin, QStringLiteral("START TRANSACTION")), 0);
    ASSERT_EQ(testdb::errorOf(admin, QStringLiteral("SELECT harmas FROM kereso_harmas WHERE lista "
                                                    "= 'S' AND harmas = '999' FOR UPDATE")),
              0);
    // The workstation makes the counter row as a booking's routine does,
    // its call made again after a lock wait as the program's guard makes it.
    QStringList workstationErrors;
    std::atomic<qint64> session{0};
    std::thread workstation([this, &workstationErrors, &session] {
        const QString name = QStringLiteral("uj_sorozat_munkaallomas");
        {
            QSqlDatabase db = openNamedConnection(name, params);
            session = testdb::textOf(db, QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
            numbering::hivasUjra(db, QStringLiteral("CALL szamlalo_keszit_tip('S')"), {},
                                 workstationErrors);
        }
        QSqlDatabase::removeDatabase(name);
    });
    // The workstation's session is writing the pieces (it cannot get past
    // the held one).
    const bool waiting = QTest::qWaitFor(
        [&admin, &session] {
            return session.load() > 0 &&
                   testdb::textOf(
                       admin,
                       QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                      "WHERE ID = ? AND INFO LIKE 'INSERT IGNORE INTO "
                                      "kereso%'"),
                       {session.load()}) == QLatin1String("1");
        },
        60000);
    const QString where =
        waiting
            ? QString()
            : testdb::textOf(admin,
                             QStringLiteral("SELECT CONCAT_WS(' | ', COMMAND, STATE, INFO) FROM "
                                            "information_schema.PROCESSLIST WHERE ID = ?"),
                             {session.load()});
    // While the pieces are being written the series has no counter row a
    // booking could take.
    const int rowsMeanwhile = sqlInt(row, -1);
    EXPECT_EQ(testdb::errorOf(admin, QStringLiteral("COMMIT")), 0);
    workstation.join();
    EXPECT_TRUE(waiting) << "the workstation never wrote the pieces: " << where.toStdString();
    EXPECT_EQ(rowsMeanwhile, 0);
    EXPECT_TRUE(workstationErrors.isEmpty()) << workstationErrors.join('\n').toStdString();

    // Then the row is there, at its start and with its pieces recorded, and
    // the series numbers from it.
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(ev, ':', utolso, ':', darabok) FROM "
                                    "szlasorszam WHERE szlatip = 'S' AND szlabetu = 'NS'"),
                     QString()),
              year + QStringLiteral(":0:I"));
    const int draft = numbering::piszkozat(QStringLiteral("S"));
    ASSERT_EQ(sqlInt(QStringLiteral("CALL sp_konyveles(?)"), {draft}, 0), 1);
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT szlastr FROM szla WHERE szla = ?"), {draft}, QString()),
              QStringLiteral("NS-S-%1/000001").arg(year));
}

// Writing a series' number pieces is the counter routines' own work: a
// plain client on the program's account can call neither routine that
// writes them, and neither the pieces nor the counter rows change.
TEST_F(NewSeriesCounter, APlainClientCannotWriteASeriesPieces) {
    const QString pieces =
        QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM kereso_harmas), '/', "
                       "(SELECT COUNT(*) FROM kereso_belso), '/', "
                       "(SELECT COUNT(*) FROM szlasorszam))");
    const QString before = testdb::adminStr(pieces, QString());
    ASSERT_FALSE(before.isEmpty());
    const QStringList calls = {
        QStringLiteral("CALL szamlalo_darabok_ir('S', 'PC', 2031)"),
        QStringLiteral("CALL szamlalo_kereso_darabok('S', 'PC', 2031)"),
    };
    for (const QString& c : calls) {
        SCOPED_TRACE(c.toStdString());
        // 1370: the account may not run the routine at all.
        EXPECT_EQ(testdb::errorOf(mainDb(), c), 1370);
    }
    EXPECT_EQ(testdb::adminStr(pieces, QString()).toStdString(), before.toStdString());
}

} // namespace
