// Fresh databases for tests, made from schema/ on the test server.
#include "tests/support/TestDb.h"

#include "PennarPaths.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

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

static void runClient(const QStringList& extra, const QByteArray& input,
                      bool keepLeftover = false) {
    QProcess proc;
    proc.start(QStringLiteral("mariadb"), clientArgs() + extra);
    if (!proc.waitForStarted(10000)) {
        ADD_FAILURE() << "mariadb client did not start";
        return;
    }
    proc.write(input);
    proc.closeWriteChannel();
    proc.waitForFinished(300000);
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0) {
        const QByteArray err = proc.readAllStandardError();
        // Under many parallel DDL statements the server now and then leaves a
        // trigger file's backup (".TRG-") behind, and DROP DATABASE refuses
        // the folder; the tables are gone, the throw-away server goes with
        // its folder.
        if (keepLeftover && err.contains("errno: 39"))
            return;
        ADD_FAILURE() << "mariadb client failed: " << err.toStdString();
    }
}

void runSqlScript(const QString& database, const QString& sql) {
    runClient({QStringLiteral("--database=") + database}, sql.toUtf8());
}

static QHash<QString, QByteArray>& grantedDatabases();

void dropDatabase(const QString& name) {
    grantedDatabases().remove(name);
    // The server keeps what was granted on a database after the database is
    // gone: the role's grants on the test databases of a whole run would
    // pile up, and every later grant, account and drop would take longer.
    const QByteArray literal = "'" + name.toUtf8() + "'";
    runClient({},
              "DELETE FROM mysql.procs_priv WHERE Db = " + literal +
                  ";\nDELETE FROM mysql.tables_priv WHERE Db = " + literal +
                  ";\nDELETE FROM mysql.columns_priv WHERE Db = " + literal +
                  ";\nDELETE FROM mysql.db WHERE Db = " + literal +
                  ";\nFLUSH PRIVILEGES;\nDROP DATABASE IF EXISTS `" + name.toUtf8() + "`;",
              true);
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

// What the role's grants on DATABASE depend on and what they are: its
// routines (a routine made again loses its grants; an upgrade makes them
// all again) and tables, and the role's grants there. Read on the
// administrator's connection when it is open, else through the client;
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
    QSqlDatabase admin = QSqlDatabase::database(QString::fromLatin1(kAdminConnection), false);
    if (admin.isValid() && admin.isOpen()) {
        QSqlQuery q(admin);
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return {};
        return q.value(0).toString().toUtf8();
    }
    QByteArray text = sql.toUtf8() + ";";
    for (const QVariant& v : values)
        text.replace(text.indexOf('?'), 1, "'" + v.toString().toUtf8() + "'");
    QProcess proc;
    proc.start(QStringLiteral("mariadb"),
               clientArgs() + QStringList{QStringLiteral("--batch"), QStringLiteral("-N")});
    if (!proc.waitForStarted(10000))
        return {};
    proc.write(text);
    proc.closeWriteChannel();
    if (!proc.waitForFinished(60000) || proc.exitCode() != 0)
        return {};
    return proc.readAllStandardOutput().trimmed();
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
        const QByteArray user = "'" + p.user.toUtf8() + "'@'localhost'";
        const QByteArray pw = "'" + p.password.toUtf8() + "'";
        runClient({}, "CREATE USER IF NOT EXISTS " + user + " IDENTIFIED BY " + pw +
                          ";\nALTER USER " + user + " IDENTIFIED BY " + pw +
                          ";\nREVOKE ALL PRIVILEGES, GRANT OPTION FROM " + user +
                          ";\nGRANT pennar_felhasznalo TO " + user +
                          ";\nSET DEFAULT ROLE pennar_felhasznalo FOR " + user + ";");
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
    runClient({}, "DROP USER IF EXISTS '" + account.user.toUtf8() + "'@'localhost';");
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
    adminParams = testdb::createFresh(testdb::nameForCurrentTest(), withDemo());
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
