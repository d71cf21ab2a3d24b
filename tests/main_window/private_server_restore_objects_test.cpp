// A restore of the private server over its own data makes the backup's
// views, routines, triggers and events where its tables end up, owned by
// whoever restores it, and brings every row back as it was written, also a
// text that reads like an owner's name in a routine's heading; a file whose
// views or triggers stand among a table's rows comes back whole as well.
#include "foundation/db/Connection.h"
#include "tests/support/PrivateServerUser.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PrivateServerRestoreObjects : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(user.ok()) << user.error().toStdString();
        ASSERT_TRUE(tmp.isValid());
        home = tmp.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        ASSERT_TRUE(user.prepareFolder(tmp.path()));
        src = tmp.filePath(QStringLiteral("src"));
        dir = home + QStringLiteral("/.local/share/pennar/db");
    }
    void TearDown() override {
        for (const QString& name : opened)
            QSqlDatabase::removeDatabase(name);
        privateDb({QStringLiteral("stop"), dir});
    }

    Futas privateDb(const QStringList& args) {
        return user.as(
            home, QStringList{QStringLiteral("bash"), src + QStringLiteral("/scripts/private-db")} +
                      args);
    }
    // The server's administrator, through the socket.
    QSqlDatabase admin() {
        ConnParams p;
        p.database = QStringLiteral("pennar");
        p.host = dir + QStringLiteral("/run/mysqld.sock");
        p.user = ownUserName();
        const QString name = QStringLiteral("visszatolt%1").arg(opened.size());
        opened << name;
        return openNamedConnection(name, p);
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
    static QString one(QSqlDatabase db, const QString& sql) { return column(db, sql).join('|'); }

    // The server started with an item whose name is Name, stopped (its stop
    // writes the backup) and started again; the backup's text, empty when
    // any step failed.
    QByteArray backupWithItem(const QString& name) {
        if (privateDb({QStringLiteral("start")}).code != 0)
            return {};
        {
            QSqlDatabase a = admin();
            QSqlQuery q(a);
            if (!q.prepare(QStringLiteral(
                    "INSERT INTO cikkszam (cikkszam, cikkszam_nev) VALUES ('PROBA1', ?)")))
                return {};
            q.addBindValue(name);
            const bool inserted = q.exec();
            a.close();
            if (!inserted)
                return {};
        }
        if (privateDb({QStringLiteral("stop")}).code != 0)
            return {};
        const QStringList files =
            QDir(dir + QStringLiteral("/mentes"))
                .entryList({QStringLiteral("pennar-*.sql")}, QDir::Files, QDir::Name);
        QFile f(dir + QStringLiteral("/mentes/") + files.value(files.size() - 1));
        if (files.isEmpty() || !f.open(QIODevice::ReadOnly))
            return {};
        if (privateDb({QStringLiteral("start")}).code != 0)
            return {};
        return f.readAll();
    }
    // Writes Text as a file the server's owner may read; its path.
    QString writeCopy(const QByteArray& text) {
        const QString path = tmp.filePath(QStringLiteral("masolat.sql"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            return {};
        out.close();
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadOther);
        return path;
    }
    // The views, routines, triggers and events of the database, each with
    // its owner, sorted.
    static QStringList objects(QSqlDatabase db) {
        QStringList out = column(
            db,
            QStringLiteral(
                "SELECT CONCAT_WS(':', k, n, d) FROM (SELECT 'rutin' k, ROUTINE_NAME n, DEFINER d "
                "FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = 'pennar' UNION ALL SELECT "
                "'nezet', TABLE_NAME, DEFINER FROM information_schema.VIEWS WHERE TABLE_SCHEMA = "
                "'pennar' UNION ALL SELECT 'trigger', TRIGGER_NAME, DEFINER FROM "
                "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = 'pennar' UNION ALL SELECT "
                "'esemeny', EVENT_NAME, DEFINER FROM information_schema.EVENTS WHERE "
                "EVENT_SCHEMA = 'pennar') x"));
        out.sort();
        return out;
    }

    DesktopUser user;
    QTemporaryDir tmp;
    QString home, src, dir;
    QStringList opened;
};

} // namespace

TEST_F(PrivateServerRestoreObjects, RowsComeBackAsWrittenAndObjectsBelongToWhoRestores) {
    // A name that reads like the owner clause of a routine's heading.
    const QString name = QStringLiteral("Csavar DEFINER=`x`@`y` M8");
    const QByteArray dump = backupWithItem(name);
    ASSERT_FALSE(dump.isEmpty());
    ASSERT_TRUE(dump.contains("DEFINER=`x`@`y`"));
    QSqlDatabase a = admin();
    const QStringList before = objects(a);
    a.close();
    // Every object belongs to the server's owner, who restores too.
    ASSERT_GT(before.size(), 100);
    const QString owner = before.first().section(QLatin1Char(':'), 2);
    ASSERT_TRUE(owner.endsWith(QStringLiteral("@localhost"))) << owner.toStdString();
    for (const QString& o : before)
        ASSERT_EQ(o.section(QLatin1Char(':'), 2).toStdString(), owner.toStdString());

    // The backup comes from another machine, whose server's owner had
    // another name; meanwhile the item was renamed here.
    const QByteArray ownerClause = "DEFINER=`" + owner.section('@', 0, 0).toUtf8() + "`@`";
    QByteArray copy;
    for (const QByteArray& line : dump.split('\n'))
        copy += (line.startsWith("INSERT INTO ")
                     ? line
                     : QByteArray(line).replace(ownerClause, "DEFINER=`masik_gazda`@`")) +
                '\n';
    copy.chop(1);
    ASSERT_TRUE(copy.contains("DEFINER=`masik_gazda`@`"));
    a = admin();
    ASSERT_TRUE(QSqlQuery(a).exec(QStringLiteral(
        "UPDATE cikkszam SET cikkszam_nev = 'atnevezve' WHERE cikkszam = 'PROBA1'")));
    a.close();

    const QString file = writeCopy(copy);
    ASSERT_FALSE(file.isEmpty());
    const Futas r = privateDb({QStringLiteral("restore"), file});
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    a = admin();
    EXPECT_EQ(one(a, QStringLiteral("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam = 'PROBA1'"))
                  .toStdString(),
              name.toStdString());
    EXPECT_EQ(objects(a).join('\n').toStdString(), before.join('\n').toStdString());
    EXPECT_EQ(one(a, QStringLiteral("SHOW DATABASES LIKE 'pennar\\_%'")).toStdString(), "");
    a.close();
}

TEST_F(PrivateServerRestoreObjects, ViewsAndTriggersAmongATablesRowsComeBackWithTheRest) {
    const QByteArray dump = backupWithItem(QStringLiteral("Csavar M8"));
    ASSERT_FALSE(dump.isEmpty());
    QSqlDatabase a = admin();
    const QStringList before = objects(a);
    ASSERT_FALSE(before.isEmpty());
    const QString owner = before.first().section(QLatin1Char(':'), 2);
    const QString items = one(a, QStringLiteral("SELECT COUNT(*) FROM cikkszam"));
    a.close();

    // A file edited by hand: a view and a trigger made just before the item
    // table's rows load, where the backup holds no such thing.
    const QByteArray mark = "LOCK TABLES `cikkszam` WRITE;\n";
    ASSERT_EQ(dump.count(mark), 1);
    QByteArray copy = dump;
    copy.replace(mark, "CREATE VIEW vw_proba_kezzel AS SELECT COUNT(*) AS db FROM cikkszam;\n"
                       "CREATE TRIGGER proba_kezzel AFTER INSERT ON cikkszam FOR EACH ROW "
                       "SET @proba_kezzel = NEW.cikkszam;\n" +
                           mark);
    a = admin();
    ASSERT_TRUE(
        QSqlQuery(a).exec(QStringLiteral("DELETE FROM cikkszam WHERE cikkszam = 'PROBA1'")));
    a.close();

    const QString file = writeCopy(copy);
    ASSERT_FALSE(file.isEmpty());
    const Futas r = privateDb({QStringLiteral("restore"), file});
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    a = admin();
    QStringList expected = before;
    expected << QStringLiteral("nezet:vw_proba_kezzel:") + owner
             << QStringLiteral("trigger:proba_kezzel:") + owner;
    expected.sort();
    EXPECT_EQ(objects(a).join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_EQ(one(a, QStringLiteral("SELECT db FROM vw_proba_kezzel")).toStdString(),
              items.toStdString());
    EXPECT_EQ(one(a, QStringLiteral("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam = "
                                    "'PROBA1'"))
                  .toStdString(),
              "Csavar M8");
    EXPECT_EQ(one(a, QStringLiteral("SHOW DATABASES LIKE 'pennar\\_%'")).toStdString(), "");
    a.close();
}

// A backup is data and statements: a command for the machine's shell put
// into the file, among a table's rows or among the routines, is refused
// with the whole file, and the database stays as it was.
TEST_F(PrivateServerRestoreObjects, AShellCommandInTheFileRunsNothingAndChangesNothing) {
    const QByteArray dump = backupWithItem(QStringLiteral("Csavar M8"));
    ASSERT_FALSE(dump.isEmpty());
    QSqlDatabase a = admin();
    ASSERT_TRUE(QSqlQuery(a).exec(QStringLiteral(
        "UPDATE cikkszam SET cikkszam_nev = 'atnevezve' WHERE cikkszam = 'PROBA1'")));
    const QStringList before = objects(a);
    a.close();

    const QByteArray rowsMark = "LOCK TABLES `cikkszam` WRITE;\n";
    ASSERT_EQ(dump.count(rowsMark), 1);
    const struct {
        const char* where;
        bool amongRows;
    } cases[] = {{"among the rows", true}, {"among the routines, at the end", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const QString marker = home + QStringLiteral("/parancs-lefutott");
        const QByteArray command = "\\! touch " + marker.toUtf8() + "\n";
        // The file's own first line, which would put the client into its
        // sandbox, is taken out, as a forged file would.
        QByteArray copy;
        for (const QByteArray& line : dump.split('\n'))
            if (!line.contains("sandbox"))
                copy += line + '\n';
        if (c.amongRows)
            copy.replace(rowsMark, command + rowsMark);
        else
            copy += command;
        ASSERT_TRUE(copy.contains(command));
        const QString file = writeCopy(copy);
        ASSERT_FALSE(file.isEmpty());
        const Futas r = privateDb({QStringLiteral("restore"), file});
        EXPECT_NE(r.code, 0) << r.out.toStdString() << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(marker));
        a = admin();
        EXPECT_EQ(one(a, QStringLiteral("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam = "
                                        "'PROBA1'"))
                      .toStdString(),
                  "atnevezve");
        EXPECT_EQ(objects(a).join('\n').toStdString(), before.join('\n').toStdString());
        EXPECT_EQ(one(a, QStringLiteral("SHOW DATABASES LIKE 'pennar\\_%'")).toStdString(), "");
        a.close();
    }
}
