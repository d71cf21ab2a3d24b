// The private server's own full backups: one at the first start of a day
// (in the background) and one at every stop, the newest of the last seven
// days kept, readable by the owner only; and a backup restored into a new
// server brings the office back: every table's rows as they were, a user
// logs in, and an invoice is reported to the online service with the keys
// the backup brought.
#include "documents/Konyvel.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/TulajdonosTar.h"
#include "foundation/users/Login.h"
#include "main_window/Szolgaltatasok.h"
#include "tests/support/NavDouble.h"
#include "tests/support/OnlineInvoiceFixture.h"
#include "tests/support/PrivateServerUser.h"
#include "tests/support/ResultValue.h"
#include "tests/support/TestMsgSink.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

std::string toStdText(const QString& s) {
    return s.toStdString();
}
std::string toStdText(const QStringList& l) {
    return l.join(QStringLiteral(" | ")).toStdString();
}

class PrivateServerBackup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(user.ok()) << user.error().toStdString();
        ASSERT_TRUE(tmp.isValid());
        home = tmp.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        ASSERT_TRUE(user.prepareFolder(tmp.path()));
        src = tmp.filePath(QStringLiteral("src"));
        original = home + QStringLiteral("/.local/share/pennar/db");
        restored = home + QStringLiteral("/uj");
        saved = Beall;
    }
    void TearDown() override {
        closeMainConnection();
        for (const QString& name : opened)
            QSqlDatabase::removeDatabase(name);
        for (const QString& dir : {original, restored})
            privateDb({QStringLiteral("stop"), dir});
        Beall = saved;
    }

    Futas privateDb(const QStringList& args) {
        return user.as(
            home, QStringList{QStringLiteral("bash"), src + QStringLiteral("/scripts/private-db")} +
                      args);
    }
    static QString password(const QString& dir) {
        QFile f(dir + QStringLiteral("/program-jelszo"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
    }
    // The test's own user reaches each server as its administrator
    // through the socket (root as root, an ordinary user as the owner).
    QSqlDatabase admin(const QString& dir) {
        ConnParams p;
        p.database = QStringLiteral("pennar");
        p.host = dir + QStringLiteral("/run/mysqld.sock");
        p.user = ownUserName();
        const QString name = QStringLiteral("mentes%1").arg(opened.size());
        opened << name;
        return openNamedConnection(name, p);
    }
    static void exec(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(sql)) << toStdText(q.lastError().text());
        for (const QVariant& v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << toStdText(sql + QStringLiteral(": ") + q.lastError().text());
    }
    static QStringList column(QSqlDatabase db, const QString& sql) {
        QSqlQuery q(db);
        QStringList out;
        if (!q.exec(sql))
            return {QStringLiteral("<hiba: ") + q.lastError().text() + QLatin1Char('>')};
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Every row of a table, every column (the invisible ones too), sorted.
    static QStringList rows(QSqlDatabase db, const QString& table) {
        const QStringList cols =
            column(db, QStringLiteral(
                           "SELECT CONCAT('`', COLUMN_NAME, '`') FROM information_schema.COLUMNS "
                           "WHERE TABLE_SCHEMA = 'pennar' AND TABLE_NAME = '%1' ORDER BY "
                           "ORDINAL_POSITION")
                           .arg(table));
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT %1 FROM `%2`").arg(cols.join(QLatin1Char(',')), table)))
            return {QStringLiteral("<hiba: ") + q.lastError().text() + QLatin1Char('>')};
        QStringList out;
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < q.record().count(); ++i)
                f << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            out << f.join(QLatin1Char('|'));
        }
        out.sort();
        return out;
    }
    // The backups of a server's folder, by name.
    static QStringList backups(const QString& dir) {
        return QDir(dir + QStringLiteral("/mentes"))
            .entryList({QStringLiteral("pennar-*")}, QDir::Files, QDir::Name);
    }
    static QString today() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }

    DesktopUser user;
    QTemporaryDir tmp;
    QString home, src, original, restored;
    QStringList opened;
    TBeall saved;
    TestMsgSink sink;
};

} // namespace

TEST_F(PrivateServerBackup, AFullBackupRestoredIntoANewServerBringsTheOfficeBack) {
    NavDouble nav;
    nav.addUser(navseged::navUser());
    const NavDouble::User keys = navseged::navUser();

    // The first start of the day backs up in the background.
    const Futas start = privateDb({QStringLiteral("start")});
    ASSERT_EQ(start.code, 0) << toStdText(start.out) << toStdText(start.err);
    EXPECT_TRUE(
        start.out.contains(QStringLiteral("Mentések: ") + original + QStringLiteral("/mentes")))
        << toStdText(start.out);
    QTRY_VERIFY_WITH_TIMEOUT(backups(original).filter(QStringLiteral(".sql")).size() == 1 &&
                                 backups(original).filter(QStringLiteral(".new")).isEmpty(),
                             240000);
    EXPECT_TRUE(backups(original).first().startsWith(QStringLiteral("pennar-") + today()));

    // The office's own: an administrator who logs in, the online service's
    // keys and its address.
    {
        QSqlDatabase db = admin(original);
        exec(db, QStringLiteral("UPDATE beallit SET belepjelszo = 'I', curlindit = ?"),
             {nav.urlTemplate()});
        exec(db,
             QStringLiteral("INSERT INTO felhasznalo (felhasznalo, jelszomd5, telephely, "
                            "rendszergazda) VALUES ('fonok', ?, 1, 'I')"),
             {jelszoHash(QStringLiteral("f1")).value()});
        exec(db,
             QStringLiteral("UPDATE tulajdonos SET pirel_login = ?, pirel_pwd = ?, pirel_xmlsign = "
                            "?, pirel_exchange = ?"),
             {keys.login, keys.password, keys.signKey, keys.exchangeKey});
        db.close();
    }

    // Backups of eight earlier days: a stop keeps seven days.
    ASSERT_EQ(user.as(home, {QStringLiteral("bash"), QStringLiteral("-c"),
                             QStringLiteral("for d in 1 2 3 4 5 6 7 8; do echo regi > "
                                            "\"$0/mentes/pennar-2020010$d-120000.sql\"; done"),
                             original})
                  .code,
              0);
    ASSERT_EQ(privateDb({QStringLiteral("stop")}).code, 0);
    const QStringList kept = backups(original);
    ASSERT_EQ(kept.size(), 7) << toStdText(kept);
    EXPECT_EQ(toStdText(kept.mid(0, 6)),
              "pennar-20200103-120000.sql | pennar-20200104-120000.sql | "
              "pennar-20200105-120000.sql | pennar-20200106-120000.sql | "
              "pennar-20200107-120000.sql | pennar-20200108-120000.sql");
    const QString file = original + QStringLiteral("/mentes/") + kept.last();
    EXPECT_TRUE(kept.last().startsWith(QStringLiteral("pennar-") + today()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(int(st.st_mode & 0777), 0600);
    EXPECT_EQ(st.st_uid, user.uid());
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray dump = f.readAll();
        // The secrets and the users are in, and the routines and triggers.
        for (const QByteArray& part :
             {keys.signKey.toUtf8(), QByteArray("INSERT INTO `felhasznalo`"),
              QByteArray("PROCEDURE `sp_belepes`"), QByteArray("TRIGGER")})
            EXPECT_TRUE(dump.contains(part)) << part.toStdString();
    }

    // The original runs again, as it was; the start makes no new backup.
    ASSERT_EQ(privateDb({QStringLiteral("start")}).code, 0);
    EXPECT_EQ(backups(original), kept);

    // A file that reaches another database is not loaded.
    const QString foreign = tmp.filePath(QStringLiteral("idegen.sql"));
    {
        QFile f(foreign);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("USE mysql;\nDELETE FROM global_priv;\n");
    }
    QFile::setPermissions(foreign, QFileDevice::ReadOwner | QFileDevice::ReadOther);
    const Futas refusedForeign = privateDb({QStringLiteral("restore"), foreign, restored});
    EXPECT_NE(refusedForeign.code, 0);
    EXPECT_TRUE(refusedForeign.err.contains("nem a privát adatbázis mentése"))
        << toStdText(refusedForeign.err);

    // While a program uses the server, a restore is refused.
    {
        QFile use(original + QStringLiteral("/run/hasznalat"));
        ASSERT_TRUE(use.open(QIODevice::Append));
        ASSERT_EQ(::flock(use.handle(), LOCK_SH), 0);
        const Futas busy = privateDb({QStringLiteral("restore"), file});
        EXPECT_NE(busy.code, 0);
        EXPECT_TRUE(busy.err.contains("program használja")) << toStdText(busy.err);
    }

    // Into a new server, which then runs until it is stopped.
    const Futas restore = privateDb({QStringLiteral("restore"), file, restored});
    ASSERT_EQ(restore.code, 0) << toStdText(restore.out) << toStdText(restore.err);
    EXPECT_TRUE(restore.out.contains(QStringLiteral("A mentés visszatöltve: ") + file))
        << toStdText(restore.out);

    // Every table's rows, and the routines, views, triggers and events.
    QSqlDatabase a = admin(original);
    QSqlDatabase b = admin(restored);
    const QStringList tables =
        column(a, QStringLiteral("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'"));
    ASSERT_GT(tables.size(), 40);
    EXPECT_EQ(column(b, QStringLiteral("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'")),
              tables);
    for (const QString& t : tables)
        EXPECT_EQ(toStdText(rows(b, t)), toStdText(rows(a, t))) << toStdText(t);
    EXPECT_FALSE(rows(a, QStringLiteral("felhasznalo")).filter(QStringLiteral("fonok|")).isEmpty());
    const QString objects = QStringLiteral(
        "SELECT CONCAT(k, ':', n) FROM (SELECT 'rutin' AS k, COUNT(*) AS n FROM "
        "information_schema.ROUTINES WHERE ROUTINE_SCHEMA = 'pennar' UNION ALL SELECT 'nezet', "
        "COUNT(*) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = 'pennar' UNION ALL SELECT "
        "'trigger', COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = 'pennar' "
        "UNION ALL SELECT 'esemeny', COUNT(*) FROM information_schema.EVENTS WHERE EVENT_SCHEMA = "
        "'pennar') x");
    EXPECT_EQ(toStdText(column(b, objects)), toStdText(column(a, objects)));
    EXPECT_FALSE(column(a, objects).contains(QStringLiteral("rutin:0")));

    // A broken backup changes nothing: the restored data stays, and no
    // loading database is left behind.
    const QString broken = tmp.filePath(QStringLiteral("torott.sql"));
    {
        QFile out(broken);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("CREATE TABLE proba (a INT);\nINSERT INTO proba VALUES (1);\nDELETE FROM "
                  "szla;\nEZ NEM SQL;\n");
    }
    QFile::setPermissions(broken, QFileDevice::ReadOwner | QFileDevice::ReadOther);
    const QStringList before = rows(b, QStringLiteral("szla"));
    // A connection to the server (a workstation on the network holds no
    // lock of the run command) makes a restore wait until it ends.
    const Futas connected = privateDb({QStringLiteral("restore"), broken, restored});
    EXPECT_NE(connected.code, 0);
    EXPECT_TRUE(connected.err.contains("kapcsolat csatlakozik")) << toStdText(connected.err);
    b.close();
    const Futas refusedBroken = privateDb({QStringLiteral("restore"), broken, restored});
    EXPECT_NE(refusedBroken.code, 0);
    EXPECT_TRUE(refusedBroken.err.contains("az adatbázis változatlan maradt"))
        << toStdText(refusedBroken.err);
    b = admin(restored);
    EXPECT_EQ(rows(b, QStringLiteral("szla")), before);
    EXPECT_FALSE(before.isEmpty());
    EXPECT_FALSE(column(b, QStringLiteral("SHOW TABLES")).contains(QStringLiteral("proba")));
    EXPECT_EQ(toStdText(rows(b, QStringLiteral("felhasznalo"))),
              toStdText(rows(a, QStringLiteral("felhasznalo"))));
    EXPECT_EQ(toStdText(column(b, QStringLiteral("SHOW DATABASES LIKE 'pennar_%'"))), "");

    // The office works on the new server through the program's account: the
    // administrator logs in, the service's keys come from the database, and
    // an invoice is reported with them.
    ConnParams program;
    program.database = QStringLiteral("pennar");
    program.host = restored + QStringLiteral("/run/mysqld.sock");
    program.user = QStringLiteral("pennar_program");
    program.password = password(restored);
    openMainConnection(program);
    szolgaltatasokRegisztral();
    navseged::demoIssuerSettings();
    Beall.Felhasznalo.clear();
    Beall.Pirel_login.clear();
    Beall.Pirel_pwd.clear();
    Beall.Pirel_xmlsign.clear();
    Beall.Pirel_exchange.clear();
    ASSERT_EQ(loginBelep(QStringLiteral("fonok"), QStringLiteral("f1")), LoginEredmeny::Sikeres)
        << toStdText(sink.texts());
    pirelTitkokBetolt(Beall);
    EXPECT_EQ(toStdText(Beall.Pirel_login), toStdText(keys.login));
    EXPECT_EQ(toStdText(Beall.Pirel_xmlsign), toStdText(keys.signKey));
    EXPECT_EQ(toStdText(Beall.Pirel_exchange), toStdText(keys.exchangeKey));
    nav.setOutcome(NavDouble::Outcome::Done, 1);
    const int k =
        navseged::piszkozat(QStringLiteral("S"), 1, {{QStringLiteral("A4-80"), 2, 1890, 0}});
    ASSERT_TRUE(szlaKonyvel(k, false)) << toStdText(sink.texts());
    ASSERT_EQ(nav.transactions().size(), 1) << toStdText(sink.texts());
    EXPECT_EQ(nav.transactions().first().invoiceNumber,
              navseged::invoiceColumn(k, QStringLiteral("szlastr")));
    EXPECT_EQ(toStdText(navseged::invoiceColumn(k, QStringLiteral("nav1"))), "OK");
    a.close();
    b.close();
}

TEST_F(PrivateServerBackup, ARestoreOverDataOfItsOwnPutsTheBackupsTablesInTheirPlace) {
    ASSERT_EQ(privateDb({QStringLiteral("start")}).code, 0);
    QSqlDatabase a = admin(original);
    exec(a,
         QStringLiteral("INSERT INTO felhasznalo (felhasznalo, jelszomd5, telephely, "
                        "rendszergazda) VALUES ('fonok', ?, 1, 'I')"),
         {jelszoHash(QStringLiteral("f1")).value()});
    a.close();
    // The stop's backup holds the office as it is now.
    ASSERT_EQ(privateDb({QStringLiteral("stop")}).code, 0);
    const QString file = original + QStringLiteral("/mentes/") + backups(original).last();
    ASSERT_EQ(privateDb({QStringLiteral("start")}).code, 0);
    a = admin(original);
    const QStringList tables =
        column(a, QStringLiteral("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'"));
    ASSERT_GT(tables.size(), 40);
    QStringList backedUp;
    for (const QString& t : tables)
        backedUp << rows(a, t).join(QLatin1Char('\n'));
    const QString objects = QStringLiteral(
        "SELECT CONCAT(k, ':', n) FROM (SELECT 'rutin' AS k, COUNT(*) AS n FROM "
        "information_schema.ROUTINES WHERE ROUTINE_SCHEMA = 'pennar' UNION ALL SELECT 'nezet', "
        "COUNT(*) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = 'pennar' UNION ALL SELECT "
        "'trigger', COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = 'pennar' "
        "UNION ALL SELECT 'esemeny', COUNT(*) FROM information_schema.EVENTS WHERE EVENT_SCHEMA = "
        "'pennar') x");
    const QStringList backedUpObjects = column(a, objects);
    EXPECT_FALSE(backedUpObjects.contains(QStringLiteral("rutin:0")));
    EXPECT_FALSE(backedUpObjects.contains(QStringLiteral("trigger:0")));

    // Work after the backup: a user deleted, a table made.
    exec(a, QStringLiteral("DELETE FROM felhasznalo WHERE felhasznalo = 'fonok'"));
    exec(a, QStringLiteral("CREATE TABLE proba_uj (a INT)"));
    a.close();

    // The backup's tables take the place of the current ones, with every
    // routine, view, trigger and event; neither the loaded copy nor the
    // tables it replaced are left behind.
    const Futas over = privateDb({QStringLiteral("restore"), file});
    ASSERT_EQ(over.code, 0) << toStdText(over.out) << toStdText(over.err);
    EXPECT_TRUE(over.out.contains(QStringLiteral("A mentés visszatöltve: ") + file))
        << toStdText(over.out);
    a = admin(original);
    EXPECT_EQ(column(a, QStringLiteral("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'")),
              tables);
    for (qsizetype i = 0; i < tables.size(); ++i)
        EXPECT_EQ(toStdText(rows(a, tables[i]).join(QLatin1Char('\n'))), toStdText(backedUp[i]))
            << toStdText(tables[i]);
    EXPECT_FALSE(rows(a, QStringLiteral("felhasznalo")).filter(QStringLiteral("fonok|")).isEmpty());
    EXPECT_EQ(toStdText(column(a, objects)), toStdText(backedUpObjects));
    EXPECT_EQ(toStdText(column(a, QStringLiteral("SHOW DATABASES LIKE 'pennar_%'"))), "");

    // The program logs in through its account, set up again.
    ConnParams program;
    program.database = QStringLiteral("pennar");
    program.host = original + QStringLiteral("/run/mysqld.sock");
    program.user = QStringLiteral("pennar_program");
    program.password = password(original);
    openMainConnection(program);
    szolgaltatasokRegisztral();
    Beall.Felhasznalo.clear();
    EXPECT_EQ(loginBelep(QStringLiteral("fonok"), QStringLiteral("f1")), LoginEredmeny::Sikeres)
        << toStdText(sink.texts());
    a.close();
}

// The backup's last line names the schema its database was brought to (the
// stamp of the start). Restored under the same schema files, the backup's
// own routines stay as they came; one made by an older version (no such
// line) gets the current routines from the upgrade. A copy of the backup
// that drops a routine before its last line shows which of the two ran:
// the routine's count after the restore.
class PrivateServerRestoreStamp : public PrivateServerBackup {
protected:
    QString routinesAfterRestore(bool sameSchema) {
        if (privateDb({QStringLiteral("start")}).code != 0 ||
            privateDb({QStringLiteral("stop")}).code != 0)
            return QStringLiteral("<no backup>");
        const QString file = original + QStringLiteral("/mentes/") + backups(original).last();
        QFile stampFile(original + QStringLiteral("/sema-pecset"));
        QFile in(file);
        if (!stampFile.open(QIODevice::ReadOnly) || !in.open(QIODevice::ReadOnly))
            return QStringLiteral("<no stamp or backup file>");
        const QList<QByteArray> stamp = stampFile.readAll().split('\n');
        const QByteArray stampLine = "-- pennar-sema: " + stamp.value(1) + "\n";
        const QByteArray dump = in.readAll();
        if (stamp.value(1).isEmpty() || !dump.endsWith(stampLine))
            return QStringLiteral("<backup without the stamp: ") +
                   QString::fromUtf8(dump.right(80));
        const QString copy = tmp.filePath(QStringLiteral("masolat.sql"));
        {
            QFile out(copy);
            if (!out.open(QIODevice::WriteOnly))
                return QStringLiteral("<no copy>");
            out.write(dump.left(dump.size() - stampLine.size()) +
                      "DROP PROCEDURE IF EXISTS sp_triggerek_ujratolt;\n" +
                      (sameSchema ? stampLine : QByteArray()));
        }
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::ReadOther);
        const Futas r = privateDb({QStringLiteral("restore"), copy});
        if (r.code != 0)
            return QStringLiteral("<restore failed: ") + r.err + QLatin1Char('>');
        QSqlDatabase a = admin(original);
        // The data came back either way.
        const QString items =
            column(a, QStringLiteral("SELECT COUNT(*) > 0 FROM cikkszam")).join(' ');
        const QString routines =
            column(a, QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES "
                                     "WHERE ROUTINE_SCHEMA = 'pennar' AND ROUTINE_NAME = "
                                     "'sp_triggerek_ujratolt'"))
                .join(' ');
        a.close();
        return QStringLiteral("items:%1 routine:%2").arg(items, routines);
    }
};

TEST_F(PrivateServerRestoreStamp, ABackupOfTheSameSchemaKeepsItsOwnRoutines) {
    EXPECT_EQ(toStdText(routinesAfterRestore(true)), "items:1 routine:0");
}

TEST_F(PrivateServerRestoreStamp, ABackupOfAnOlderVersionGetsTheCurrentRoutines) {
    EXPECT_EQ(toStdText(routinesAfterRestore(false)), "items:1 routine:1");
}
