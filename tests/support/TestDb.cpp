// Databases for tests, made from schema/ on the test server: fresh, or copies
// of a template built once a run.
#include "tests/support/TestDb.h"
#include "tests/support/TestDbCopy.h"

#include "PennarPaths.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace testdb {

static QString socketPath() {
    return qEnvironmentVariable("PENNAR_DB_SOCKET");
}

static QStringList clientArgs() {
    return {QStringLiteral("--no-defaults"), QStringLiteral("-uroot"),
            QStringLiteral("--socket=") + socketPath()};
}

ConnParams serverConnParams() {
    ConnParams p;
    p.host = socketPath();
    p.user = QStringLiteral("root");
    return p;
}

static void runClient(const QStringList& extra, const QByteArray& input) {
    QProcess proc;
    proc.start(QStringLiteral("mariadb"), clientArgs() + extra);
    if (!proc.waitForStarted(10000)) {
        ADD_FAILURE() << "mariadb client did not start";
        return;
    }
    proc.write(input);
    proc.closeWriteChannel();
    proc.waitForFinished(300000);
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0)
        ADD_FAILURE() << "mariadb client failed: " << proc.readAllStandardError().toStdString();
}

void runSqlScript(const QString& database, const QString& sql) {
    runClient({QStringLiteral("--database=") + database}, sql.toUtf8());
}

// The administrator's connection for the fixture's own work on the server
// (copies, accounts, drops): opened for one piece of work and closed after
// it, so no test meets a connection it did not open. A client started for
// each piece would cost more than the piece on a busy machine.
class RootConnection {
public:
    RootConnection() : name_(QStringLiteral("pennar_gyoker_%1").arg(++count())) {
        try {
            db_ = openNamedConnection(name_, serverConnParams());
        } catch (const SqlError& e) {
            ADD_FAILURE() << "cannot reach the test server: " << e.what();
        }
    }
    ~RootConnection() {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    RootConnection(const RootConnection&) = delete;
    RootConnection& operator=(const RootConnection&) = delete;

    bool isOpen() const { return db_.isOpen(); }
    QSqlDatabase db() const { return db_; }

    // Runs the statements in turn; the first that fails ends the run and
    // is added to the test, unless Tolerated says it may fail. False when
    // one failed.
    bool run(const QStringList& statements,
             const std::function<bool(const QSqlError&)>& tolerated = {}) {
        if (!isOpen())
            return false;
        QSqlQuery q(db_);
        for (const QString& sql : statements) {
            if (q.exec(sql))
                continue;
            if (!tolerated || !tolerated(q.lastError()))
                ADD_FAILURE() << "the test server refused " << sql.left(200).toStdString() << ": "
                              << q.lastError().text().toStdString();
            return false;
        }
        return true;
    }

private:
    static int& count() {
        static int n = 0;
        return n;
    }
    QString name_;
    QSqlDatabase db_;
};

static QHash<QString, QByteArray>& grantedDatabases();

static QString quotedName(const QString& name);

void dropDatabase(const QString& name) {
    grantedDatabases().remove(name);
    // The server keeps what was granted on a database after the database is
    // gone: the role's grants on the test databases of a whole run would
    // pile up, and every later grant, account and drop would take longer.
    RootConnection root;
    if (!root.isOpen())
        return;
    {
        QSqlQuery q(root.db());
        for (const char* table : {"procs_priv", "tables_priv", "columns_priv", "db"})
            try {
                execBound(
                    q,
                    QStringLiteral("DELETE FROM mysql.%1 WHERE Db = ?").arg(QLatin1String(table)),
                    {name});
            } catch (const SqlError& e) {
                ADD_FAILURE() << "cannot take the grants on " << name.toStdString()
                              << " back: " << e.what();
                return;
            }
    }
    // Under many parallel DDL statements the server now and then leaves a
    // trigger file's backup (".TRG-") behind, and DROP DATABASE refuses the
    // folder; the tables are gone, the throw-away server goes with its
    // folder.
    root.run({QStringLiteral("FLUSH PRIVILEGES"),
              QStringLiteral("DROP DATABASE IF EXISTS ") + quotedName(name)},
             [](const QSqlError& e) { return e.text().contains(QLatin1String("errno: 39")); });
}

static QByteArray schemaText(bool demo) {
    QString dir = qEnvironmentVariable("PENNAR_SCHEMA_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(PENNAR_SOURCE_DIR "/schema");
    QByteArray all;
    auto addDir = [&all](const QString& path) {
        QDir d(path);
        const auto files = d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        for (const QString& f : files) {
            QFile file(d.filePath(f));
            if (file.open(QIODevice::ReadOnly))
                all += file.readAll() + "\n";
        }
    };
    addDir(dir);
    if (demo)
        addDir(dir + QStringLiteral("/demo"));
    return all;
}

ConnParams createFresh(const QString& name, bool demo) {
    if (socketPath().isEmpty()) {
        ADD_FAILURE() << "PENNAR_DB_SOCKET is not set: run the tests through scripts/test";
        return serverConnParams();
    }
    grantedDatabases().remove(name);
    QByteArray sql = "DROP DATABASE IF EXISTS `" + name.toUtf8() + "`;\nCREATE DATABASE `" +
                     name.toUtf8() +
                     "` CHARACTER SET utf8mb4 COLLATE utf8mb4_hungarian_ci;\nUSE `" +
                     name.toUtf8() + "`;\n" + schemaText(demo);
    runClient({}, sql);
    ConnParams p = serverConnParams();
    p.database = name;
    return p;
}

static const char* const kAdminConnection = "pennar_admin";
static const char* const kTemplateConnection = "pennar_sablon";

// What the role's grants on DATABASE depend on and what they are: its
// routines (a routine made again loses its grants; an upgrade makes them
// all again) and tables, and the role's grants there. Read on the
// administrator's connection when it is open, else on one of its own;
// empty when the server cannot be asked.
static QByteArray grantState(const QString& database) {
    static const QString sql = QStringLiteral(
        "SELECT CONCAT_WS('/',"
        " (SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = ?),"
        " (SELECT MAX(LAST_ALTERED) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = ?),"
        " (SELECT COUNT(TABLE_NAME) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?),"
        " (SELECT COUNT(*) FROM mysql.procs_priv WHERE Db = ? AND User = 'pennar_felhasznalo'),"
        " (SELECT COUNT(*) FROM mysql.tables_priv WHERE Db = ? AND User = 'pennar_felhasznalo'),"
        " (SELECT COUNT(*) FROM mysql.columns_priv WHERE Db = ? AND User = 'pennar_felhasznalo'))");
    const QVariantList values(6, database);
    auto read = [&values](QSqlDatabase db) -> QByteArray {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return {};
        return q.value(0).toString().toUtf8();
    };
    QSqlDatabase admin = QSqlDatabase::database(QString::fromLatin1(kAdminConnection), false);
    if (admin.isValid() && admin.isOpen())
        return read(admin);
    RootConnection root;
    return root.isOpen() ? read(root.db()) : QByteArray();
}

// The databases whose role grants scripts/program-account made in this
// process, with their grant state just after.
static QHash<QString, QByteArray>& grantedDatabases() {
    static QHash<QString, QByteArray> granted;
    return granted;
}

ConnParams programAccount(const ConnParams& database, const QString& prefix) {
    ConnParams p = database;
    p.user = prefix + QString::fromLatin1(QCryptographicHash::hash(database.database.toUtf8(),
                                                                   QCryptographicHash::Md5)
                                              .toHex()
                                              .left(20));
    p.password = QStringLiteral("program-jelszo");
    // The role's grants on a database are made once, by the install's
    // script; a further account of the same database, while its routines,
    // tables and the role's grants there are as the script left them, gets
    // what the script gives an account: the role and nothing else.
    const auto granted = grantedDatabases().constFind(database.database);
    if (granted != grantedDatabases().constEnd() && !granted->isEmpty() &&
        *granted == grantState(database.database)) {
        const QString user = "'" + p.user + "'@'localhost'";
        const QString pw = "'" + p.password + "'";
        RootConnection root;
        root.run({"CREATE USER IF NOT EXISTS " + user + " IDENTIFIED BY " + pw,
                  "ALTER USER " + user + " IDENTIFIED BY " + pw,
                  "REVOKE ALL PRIVILEGES, GRANT OPTION FROM " + user,
                  "GRANT pennar_felhasznalo TO " + user,
                  "SET DEFAULT ROLE pennar_felhasznalo FOR " + user});
        return p;
    }
    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PENNAR_PROGRAM_PASSWORD"), p.password);
    script.setProcessEnvironment(env);
    script.start(QStringLiteral(PENNAR_SOURCE_DIR "/scripts/program-account"),
                 {database.database, p.user});
    if (!script.waitForFinished(120000) || script.exitCode() != 0)
        ADD_FAILURE() << "program-account failed: " << script.readAllStandardError().toStdString();
    else
        grantedDatabases().insert(database.database, grantState(database.database));
    return p;
}

void dropAccount(const ConnParams& account) {
    RootConnection root;
    root.run({"DROP USER IF EXISTS '" + account.user + "'@'localhost'"});
}

// ---- the template databases ----
//
// Building a database from the whole schema/ and granting the role its
// rights takes seconds; copying a finished one takes a fraction of that. So
// the first test of a run that needs a kind of database (with or without the
// demo data) builds it once from what schema/ holds now, as an install does
// (the schema, then scripts/program-account), and every test gets a copy:
// its tables with their rows, its routines, views, triggers and events, and
// the role's grants on it. The template is named by a digest of the schema's
// text, so a changed schema/ makes a new one. The copy's statements are
// written beside the server's socket; a file lock there keeps a second test
// from building the same template at the same time. A copy runs them on a
// connection of this process: one client program less for every test.

// The first value of every row of SQL on DB (values bound to its "?" marks).
static QStringList column0(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(db);
    execBound(q, sql, values);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

static QString quotedName(const QString& name) {
    return QLatin1Char('`') + QString(name).replace(QLatin1Char('`'), QStringLiteral("``")) +
           QLatin1Char('`');
}

// An SQL expression, run on the template, that writes the value of column
// COLUMN of a row as a literal: blobs and texts as hexadecimal strings (their
// bytes as they are), the rest quoted; NULL as NULL.
static QString literalOf(const QString& column, const QString& type) {
    const QString c = quotedName(column);
    const bool bytes = type.contains(QLatin1String("blob")) || type.contains(QLatin1String("text"));
    const QString value =
        bytes ? QStringLiteral("IF(%1 = '', '''''', CONCAT('X''', HEX(%1), ''''))").arg(c)
              : QStringLiteral("QUOTE(%1)").arg(c);
    return QStringLiteral("IF(%1 IS NULL, 'NULL', %2)").arg(c, value);
}

// A REPLACE statement that makes, for the current database, the rows of the
// system table mysql.TABLE that belong to database FROM (by its column
// DBCOLUMN): routines, grants. The database column takes DATABASE().
static QString systemRowsCopy(QSqlDatabase db, const QString& table, const QString& dbColumn,
                              const QString& from) {
    QSqlQuery cols(db);
    execBound(cols,
              QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE FROM information_schema.COLUMNS "
                             "WHERE TABLE_SCHEMA = 'mysql' AND TABLE_NAME = ? "
                             "ORDER BY ORDINAL_POSITION"),
              {table});
    QStringList parts;
    QStringList names;
    while (cols.next()) {
        const QString name = cols.value(0).toString();
        names << quotedName(name);
        parts << (name.compare(dbColumn, Qt::CaseInsensitive) == 0
                      ? QStringLiteral("'DATABASE()'")
                      : literalOf(name, cols.value(1).toString()));
    }
    const QStringList rows = column0(
        db,
        QStringLiteral("SELECT CONCAT('(', CONCAT_WS(',', %1), ')') FROM mysql.%2 WHERE %3 = ?")
            .arg(parts.join(QStringLiteral(", ")), quotedName(table), quotedName(dbColumn)),
        {from});
    if (rows.isEmpty())
        return {};
    // REPLACE: rows a failed test left for a database of the same name give
    // way.
    return QStringLiteral("REPLACE INTO mysql.%1 (%2) VALUES\n")
               .arg(quotedName(table), names.join(QLatin1Char(','))) +
           rows.join(QStringLiteral(",\n"));
}

// The one row SHOW CREATE WHAT NAME shows.
static QStringList shownCreate(QSqlDatabase db, const QString& what, const QString& name) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SHOW CREATE %1 %2").arg(what, quotedName(name))) || !q.next())
        throw SqlError(q.lastError().text(), q.lastError().nativeErrorCode().toInt());
    QStringList row;
    for (int i = 0; i < q.record().count(); ++i)
        row << q.value(i).toString();
    return row;
}

// The client character set and collation a view, trigger or event keeps
// from the session that made it, set for the next statement.
static QString namesOf(const QString& charset, const QString& collation) {
    return QStringLiteral("SET NAMES %1 COLLATE %2").arg(charset, collation);
}

// The views of the template in an order in which each comes after the views
// it reads, with their statements (the template's name taken out of them),
// each after the SET NAMES it was made under.
static QStringList viewsCopy(QSqlDatabase db, const QString& from) {
    const QStringList views = column0(
        db,
        QStringLiteral("SELECT TABLE_NAME FROM information_schema.VIEWS WHERE TABLE_SCHEMA = ? "
                       "ORDER BY TABLE_NAME"),
        {from});
    const QString prefix = quotedName(from) + QLatin1Char('.');
    QHash<QString, QString> text;
    QHash<QString, QString> names;
    for (const QString& v : views) {
        const QStringList shown = shownCreate(db, QStringLiteral("VIEW"), v);
        names.insert(v, namesOf(shown.value(2), shown.value(3)));
        text.insert(v, QString(shown.value(1)).replace(prefix, QString()));
    }
    QStringList out;
    QStringList left = views;
    while (!left.isEmpty()) {
        bool progress = false;
        for (auto it = left.begin(); it != left.end();) {
            bool ready = true;
            for (const QString& other : std::as_const(left))
                if (other != *it && text.value(*it).contains(quotedName(other)))
                    ready = false;
            if (ready) {
                out << names.value(*it) << text.value(*it);
                it = left.erase(it);
                progress = true;
            } else {
                ++it;
            }
        }
        if (!progress)
            throw SqlError(QStringLiteral("the views of %1 read each other in a circle").arg(from),
                           0);
    }
    return out;
}

// The columns of table TABLE of FROM that take values (not the computed
// ones), quoted and joined.
static QString storedColumns(QSqlDatabase db, const QString& from, const QString& table) {
    QStringList cols =
        column0(db,
                QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS "
                               "WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? "
                               "AND EXTRA NOT LIKE '%GENERATED%' ORDER BY ORDINAL_POSITION"),
                {from, table});
    for (QString& c : cols)
        c = quotedName(c);
    return cols.join(QLatin1Char(','));
}

// The statements that make a copy of template FROM in the current database,
// in their order.
static QStringList copyStatements(QSqlDatabase db, const QString& from) {
    // Rows go over as they are: a key 0 stays 0, not the next number.
    QStringList out{QStringLiteral("SET FOREIGN_KEY_CHECKS = 0, @sablon_mod = @@SESSION.sql_mode, "
                                   "SESSION sql_mode = CONCAT(@@SESSION.sql_mode, "
                                   "',NO_AUTO_VALUE_ON_ZERO')")};
    const QStringList tables = column0(
        db,
        QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? "
                       "AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME"),
        {from});
    for (const QString& t : tables) {
        out << shownCreate(db, QStringLiteral("TABLE"), t).value(1);
        if (column0(db, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(quotedName(t))).isEmpty())
            continue;
        out << QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3.%1")
                   .arg(quotedName(t), storedColumns(db, from, t), quotedName(from));
    }
    out << QStringLiteral("SET FOREIGN_KEY_CHECKS = 1, SESSION sql_mode = @sablon_mod");
    out << systemRowsCopy(db, QStringLiteral("proc"), QStringLiteral("db"), from);
    out << viewsCopy(db, from);
    // Triggers and events with the mode each was made in; triggers table by
    // table in their order of action.
    out << QStringLiteral("SET @sablon_zona = @@SESSION.time_zone");
    const QStringList triggers =
        column0(db,
                QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS "
                               "WHERE TRIGGER_SCHEMA = ? ORDER BY EVENT_OBJECT_TABLE, "
                               "ACTION_TIMING, EVENT_MANIPULATION, ACTION_ORDER"),
                {from});
    for (const QString& name : triggers) {
        // Trigger, sql_mode, statement, client character set, collation.
        const QStringList shown = shownCreate(db, QStringLiteral("TRIGGER"), name);
        out << QStringLiteral("SET SESSION sql_mode = '%1'").arg(shown.value(1))
            << namesOf(shown.value(3), shown.value(4)) << shown.value(2);
    }
    const QStringList events = column0(db,
                                       QStringLiteral("SELECT EVENT_NAME FROM information_schema."
                                                      "EVENTS WHERE EVENT_SCHEMA = ? "
                                                      "ORDER BY EVENT_NAME"),
                                       {from});
    for (const QString& e : events) {
        // Event, sql_mode, time zone, statement, client character set,
        // collation.
        const QStringList shown = shownCreate(db, QStringLiteral("EVENT"), e);
        out << QStringLiteral("SET SESSION sql_mode = '%1'").arg(shown.value(1))
            << QStringLiteral("SET SESSION time_zone = '%1'").arg(shown.value(2))
            << namesOf(shown.value(4), shown.value(5)) << shown.value(3);
    }
    out << QStringLiteral("SET SESSION sql_mode = @sablon_mod, time_zone = @sablon_zona")
        << namesOf(QStringLiteral("utf8mb4"), QStringLiteral("utf8mb4_hungarian_ci"));
    // The role's grants as scripts/program-account left them on the template
    // (whose own account is gone by then).
    for (const char* table : {"db", "tables_priv", "columns_priv", "procs_priv"})
        out << systemRowsCopy(db, QString::fromLatin1(table), QStringLiteral("Db"), from);
    out << QStringLiteral("FLUSH PRIVILEGES");
    // A system table with no rows of the template gives no statement.
    out.removeAll(QString());
    return out;
}

// Holds an exclusive lock on a file while it lives.
class FileLock {
public:
    explicit FileLock(const QString& path) {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FileLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

QString templateName(bool demo) {
    // The demo data is dated from the day of the install: a new day makes a
    // new template, as a fresh install would date it.
    const QByteArray made =
        schemaText(demo) + QDate::currentDate().toString(Qt::ISODate).toLatin1();
    return QStringLiteral("sablon_") + (demo ? QStringLiteral("demo_") : QString()) +
           QString::fromLatin1(
               QCryptographicHash::hash(made, QCryptographicHash::Md5).toHex().left(16));
}

// The failures of the running test so far: a step failed when their
// number grew.
static int failuresSoFar() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info)
        return 0;
    int failed = 0;
    for (int i = 0; i < info->result()->total_part_count(); ++i)
        if (info->result()->GetTestPartResult(i).failed())
            ++failed;
    return failed;
}

// Whether the server holds database NAME.
static bool templateExists(const QString& name) {
    bool exists = false;
    try {
        QSqlDatabase db =
            openNamedConnection(QString::fromLatin1(kTemplateConnection), serverConnParams());
        exists = valueOf(db,
                         QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA "
                                        "WHERE SCHEMA_NAME = ?"),
                         {name})
                     .toInt() == 1;
        db.close();
    } catch (const SqlError&) {
        exists = false;
    }
    QSqlDatabase::removeDatabase(QString::fromLatin1(kTemplateConnection));
    return exists;
}

// The statements of a copy are kept in a file between NUL bytes, which no
// statement holds.
static const char kStatementEnd = '\0';

// The copy statements of the template of this kind, building the template
// first when this run has none yet. Empty (the test failed) on error.
static QStringList templateStatements(bool demo) {
    static QHash<QString, QStringList> known;
    const QString name = templateName(demo);
    if (known.contains(name))
        return known.value(name);
    const QString dir = QFileInfo(socketPath()).absolutePath() + QStringLiteral("/sablon");
    QDir().mkpath(dir);
    FileLock lock(dir + QLatin1Char('/') + name + QStringLiteral(".lock"));
    if (!lock.held()) {
        ADD_FAILURE() << "cannot lock the template " << name.toStdString() << " in "
                      << dir.toStdString();
        return {};
    }
    QFile file(dir + QLatin1Char('/') + name + QStringLiteral(".utasitasok"));
    // Statements whose template is gone (a test dropped it) are made again.
    if (templateExists(name) && file.open(QIODevice::ReadOnly)) {
        const QStringList statements =
            QString::fromUtf8(file.readAll()).split(QLatin1Char(kStatementEnd), Qt::SkipEmptyParts);
        known.insert(name, statements);
        return statements;
    }
    // Built as an install builds a database: the schema, then the role's
    // grants through scripts/program-account (whose account goes again).
    const int failures = failuresSoFar();
    const ConnParams p = createFresh(name, demo);
    if (failuresSoFar() > failures)
        return {};
    const ConnParams account = programAccount(p, QStringLiteral("s_"));
    if (failuresSoFar() > failures)
        return {};
    dropAccount(account);
    QStringList statements;
    try {
        QSqlDatabase db = openNamedConnection(QString::fromLatin1(kTemplateConnection), p);
        statements = copyStatements(db, name);
        db.close();
    } catch (const SqlError& e) {
        ADD_FAILURE() << "cannot read the template " << name.toStdString() << ": " << e.what();
    }
    QSqlDatabase::removeDatabase(QString::fromLatin1(kTemplateConnection));
    if (statements.isEmpty())
        return {};
    QFile out(file.fileName() + QStringLiteral(".uj"));
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(statements.join(QLatin1Char(kStatementEnd)).toUtf8()) < 0 || !out.flush()) {
        ADD_FAILURE() << "cannot write " << out.fileName().toStdString();
        return {};
    }
    out.close();
    if (::rename(QFile::encodeName(out.fileName()).constData(),
                 QFile::encodeName(file.fileName()).constData()) != 0) {
        ADD_FAILURE() << "cannot write " << file.fileName().toStdString();
        return {};
    }
    known.insert(name, statements);
    return statements;
}

static bool& fromSchemaNext() {
    static bool next = false;
    return next;
}

void buildNextFromSchema() {
    fromSchemaNext() = true;
}

// Whether this DbTest's database is built from schema/ (once: the next is
// copied again).
static bool takeBuildFromSchema() {
    return std::exchange(fromSchemaNext(), false);
}

ConnParams createCopy(const QString& name, bool demo) {
    ConnParams p = serverConnParams();
    p.database = name;
    if (socketPath().isEmpty()) {
        ADD_FAILURE() << "PENNAR_DB_SOCKET is not set: run the tests through scripts/test";
        return p;
    }
    const QStringList statements = templateStatements(demo);
    if (statements.isEmpty())
        return p;
    grantedDatabases().remove(name);
    // On a session of its own: what the statements set (modes, character
    // sets, time zone) ends with it.
    RootConnection root;
    if (!root.run(QStringList{QStringLiteral("DROP DATABASE IF EXISTS ") + quotedName(name),
                              QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE "
                                             "utf8mb4_hungarian_ci")
                                  .arg(quotedName(name)),
                              QStringLiteral("USE ") + quotedName(name)} +
                  statements))
        return p;
    // The role holds on the copy what the install's script gave it on the
    // template: a program account of the copy needs only the role.
    grantedDatabases().insert(name, grantState(name));
    return p;
}

QSqlDatabase adminDb() {
    return QSqlDatabase::database(QString::fromLatin1(kAdminConnection), false);
}

void adminExec(const QString& sql, const QVariantList& values) {
    QSqlQuery q(adminDb());
    execBound(q, sql, values);
}

QString adminStr(const QString& sql, const QString& def) {
    return adminStr(sql, {}, def);
}

QString adminStr(const QString& sql, const QVariantList& values, const QString& def) {
    QSqlQuery q(adminDb());
    execBound(q, sql, values);
    if (!q.next())
        return def;
    return q.value(0).isNull() ? QString() : q.value(0).toString();
}

int adminInt(const QString& sql, int def) {
    return adminInt(sql, {}, def);
}

int adminInt(const QString& sql, const QVariantList& values, int def) {
    QSqlQuery q(adminDb());
    execBound(q, sql, values);
    if (!q.next() || q.value(0).isNull())
        return def;
    bool ok = false;
    const int n = q.value(0).toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

QList<QSqlRecord> adminRows(const QString& sql, const QVariantList& values) {
    QSqlQuery q(adminDb());
    execBound(q, sql, values);
    QList<QSqlRecord> rows;
    while (q.next())
        rows << q.record();
    return rows;
}

int errorOf(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (q.exec(sql))
        return 0;
    const int n = q.lastError().nativeErrorCode().toInt();
    return n == 0 ? -1 : n;
}

int errorOf(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    QSqlQuery q(db);
    try {
        execBound(q, sql, values);
        return 0;
    } catch (const SqlError& e) {
        return e.number() == 0 ? -1 : e.number();
    }
}

QVariant valueOf(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    QSqlQuery q(db);
    execBound(q, sql, values);
    return q.next() ? q.value(0) : QVariant();
}

QString textOf(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("<hiba>");
    return q.value(0).toString();
}

QString textOf(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    QSqlQuery q(db);
    qsizetype variables = 0;
    try {
        variables = execRows(db, q, sql, values, QString());
    } catch (const SqlError&) {
        return QStringLiteral("<hiba>");
    }
    const QString text = q.next() ? q.value(0).toString() : QStringLiteral("<hiba>");
    q.clear();
    clearRowValues(db, variables);
    return text;
}

std::optional<Decimal> queryDecimal(const QString& sql, const QVariantList& values) {
    const QList<QSqlRecord> rows = sqlRows(sql, values);
    if (rows.isEmpty() || rows.first().value(0).isNull())
        return std::nullopt;
    return Decimal::parse(rows.first().value(0).toString().trimmed());
}

QDate queryDate(const QString& sql, const QVariantList& values) {
    const QList<QSqlRecord> rows = sqlRows(sql, values);
    return rows.isEmpty() ? QDate() : rows.first().value(0).toDate();
}

QString joinedOf(const QString& sql, const QString& sep) {
    QStringList values;
    sqlFillList(values, sql);
    return values.join(sep);
}

QString nameForCurrentTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString raw = info ? QString::fromUtf8(info->test_suite_name()) + QLatin1Char('_') +
                             QString::fromUtf8(info->name())
                       : QStringLiteral("adhoc");
    // Names can exceed MariaDB's 64 characters and carry '/' from param tests.
    QString hash = QString::fromLatin1(
        QCryptographicHash::hash(raw.toUtf8(), QCryptographicHash::Md5).toHex().left(10));
    raw.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    return QStringLiteral("t_") + raw.left(40) + QLatin1Char('_') + hash;
}

} // namespace testdb

void DbTest::SetUp() {
    adminParams = testdb::takeBuildFromSchema()
                      ? testdb::createFresh(testdb::nameForCurrentTest(), withDemo())
                      : testdb::createCopy(testdb::nameForCurrentTest(), withDemo());
    if (HasFailure())
        return;
    try {
        openNamedConnection(QString::fromLatin1(testdb::kAdminConnection), adminParams);
    } catch (const SqlError& e) {
        FAIL() << "cannot open test database: " << e.what();
    }
    params = onProgramAccount() ? testdb::programAccount(adminParams, QStringLiteral("p_"))
                                : adminParams;
    if (HasFailure())
        return;
    try {
        openMainConnection(params);
    } catch (const SqlError& e) {
        FAIL() << "cannot open test database: " << e.what();
    }
}

void DbTest::TearDown() {
    closeMainConnection();
    {
        QSqlDatabase admin = testdb::adminDb();
        if (admin.isValid())
            admin.close();
    }
    QSqlDatabase::removeDatabase(QString::fromLatin1(testdb::kAdminConnection));
    if (!HasFailure()) {
        if (params.user != adminParams.user)
            testdb::dropAccount(params);
        testdb::dropDatabase(adminParams.database);
    }
}
