// The program's database connection and the exception that carries a server error.
#include "foundation/db/Connection.h"
#include "foundation/db/ConnectionOpens.h"
#include "foundation/db/ServerCertificate.h"
#include "foundation/db/ServerList.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <mysql.h>
#include <optional>

// The program's character set and collation, room in memory for the work
// tables of the reports' groupings, and the lock waits (kLockWaitSeconds).
QString setNamesStatement() {
    // A grouping of a year's lines per item (the sales browser: 50,000
    // items, a name each) outgrows the server's default 16 MB for a work
    // table in memory; the server then moves the table to disk half-way
    // and the same statement takes two to three times as long. The limit
    // is the session's own, and memory is taken only as a statement needs it.
    return QStringLiteral("SET NAMES 'utf8mb4' COLLATE 'utf8mb4_hungarian_ci', "
                          "SESSION tmp_table_size = 67108864, "
                          "SESSION max_heap_table_size = 67108864, "
                          "SESSION innodb_lock_wait_timeout = %1, "
                          "SESSION lock_wait_timeout = %1")
        .arg(kLockWaitSeconds);
}

void disableMultiStatements(QSqlDatabase& db) {
    QVariant v = db.driver()->handle();
    // The driver hands out its MYSQL* (type name "MYSQL*" or "st_mysql*").
    const QByteArray type = v.isValid() ? QByteArray(v.typeName()) : QByteArray();
    if (!type.endsWith('*') || !type.toUpper().contains("MYSQL"))
        throw SqlError(QStringLiteral("Nem MySQL kapcsolat: ") + QString::fromLatin1(type), 0);
    MYSQL* handle = *static_cast<MYSQL**>(v.data());
    if (handle == nullptr)
        throw SqlError(QStringLiteral("A kapcsolat nincs megnyitva"), 0);
    if (mysql_set_server_option(handle, MYSQL_OPTION_MULTI_STATEMENTS_OFF) != 0)
        throw SqlError(QString::fromUtf8(mysql_error(handle)), int(mysql_errno(handle)));
}

namespace {

std::mutex opensLock;
QHash<QString, quint64>& opensByName() {
    static QHash<QString, quint64> counts;
    return counts;
}

void countOpening(const QString& name) {
    const std::lock_guard<std::mutex> g(opensLock);
    ++opensByName()[name];
}

std::mutex restorerLock;
SessionRestorer& restorerStore() {
    static SessionRestorer r;
    return r;
}

SessionEnder& enderStore() {
    static SessionEnder e;
    return e;
}

// What every opening sets on the new session: multi-statement mode off and
// the character set and collation of the program.
void sessionSettings(QSqlDatabase& db) {
    disableMultiStatements(db);
    QSqlQuery q(db);
    if (!q.exec(setNamesStatement()))
        throw SqlError::fromQt(q.lastError());
}

} // namespace

quint64 connectionOpenCount(const QString& name) {
    const std::lock_guard<std::mutex> g(opensLock);
    return opensByName().value(name, 0);
}

void setSessionRestorer(SessionRestorer restorer) {
    const std::lock_guard<std::mutex> g(restorerLock);
    restorerStore() = std::move(restorer);
}

void setSessionEnder(SessionEnder ender) {
    const std::lock_guard<std::mutex> g(restorerLock);
    enderStore() = std::move(ender);
}

namespace {

// One entry of the host field: a socket path, "[address]:port",
// "host:port", or a host (a bare IPv6 address keeps its colons). A port that
// is not a number from 1 to 65535 leaves the entry a host name as written.
ServerAddress serverOf(const QString& entry, int defaultPort) {
    if (entry.startsWith(QLatin1Char('/')))
        return ServerAddress{{}, 0, entry};
    QString host = entry;
    QString port;
    const qsizetype close = entry.indexOf(QLatin1Char(']'));
    if (entry.startsWith(QLatin1Char('[')) && close > 0) {
        host = entry.mid(1, close - 1);
        const QString rest = entry.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(QLatin1Char(':')))
            return ServerAddress{entry, defaultPort, {}};
        port = rest.mid(1);
    } else if (entry.count(QLatin1Char(':')) == 1) {
        host = entry.section(QLatin1Char(':'), 0, 0);
        port = entry.section(QLatin1Char(':'), 1);
    }
    if (port.isEmpty())
        return ServerAddress{host, defaultPort, {}};
    bool ok = false;
    const int number = port.toInt(&ok);
    if (!ok || number < 1 || number > 65535)
        return ServerAddress{entry, defaultPort, {}};
    return ServerAddress{host, number, {}};
}

// The parameters each connection was opened with, by name: a reopening
// goes through the servers of the profile again.
std::mutex paramsLock;
QHash<QString, ConnParams>& paramsByName() {
    static QHash<QString, ConnParams> params;
    return params;
}

void rememberParams(const QString& name, const ConnParams& params) {
    const std::lock_guard<std::mutex> g(paramsLock);
    paramsByName()[name] = params;
}

std::optional<ConnParams> rememberedParams(const QString& name) {
    const std::lock_guard<std::mutex> g(paramsLock);
    const auto it = paramsByName().constFind(name);
    if (it == paramsByName().constEnd())
        return std::nullopt;
    return *it;
}

// Opens Db on one server. Connected tells whether the server took the
// connection before an error.
void openOn(QSqlDatabase& db, const ConnParams& p, const ServerAddress& server, bool& connected) {
    db.setDatabaseName(p.database);
    db.setUserName(p.user);
    db.setPassword(p.password);
    QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(p.timeoutSeconds);
    if (!server.socket.isEmpty()) {
        db.setHostName(QStringLiteral("localhost"));
        db.setPort(-1);
        options += QStringLiteral(";UNIX_SOCKET=") + server.socket;
    } else {
        db.setHostName(server.host);
        db.setPort(server.port);
        // The kept certificate is the only one trusted: the TLS handshake
        // fails on any other before the account logs in.
        const QString pem = pinnedCertificateFor(server.host, server.port);
        if (!pem.isEmpty()) {
            const QString file = pinnedCertificateFile(pem);
            if (file.isEmpty())
                throw SqlError(QStringLiteral("A kiszolgáló tanúsítványa nem írható ki ideiglenes "
                                              "fájlba."),
                               0);
            options += QStringLiteral(";SSL_CA=") + file;
        }
    }
    db.setConnectOptions(options);
    countOpening(db.connectionName());
    connected = false;
    if (!db.open()) {
        const SqlError e = SqlError::fromQt(db.lastError());
        // 2026: the TLS handshake failed, here on the kept certificate.
        if (server.socket.isEmpty() && e.number() == 2026 &&
            !pinnedCertificateFor(server.host, server.port).isEmpty())
            throw SqlError(certificateMismatchText() + QStringLiteral("\n(") + e.message() +
                               QLatin1Char(')'),
                           2026);
        // 1045: a server that takes only TLS on the network refuses a plain
        // connection as it refuses a wrong password. When it offers TLS and
        // this profile keeps no certificate, the user learns what is missing.
        if (server.socket.isEmpty() && e.number() == 1045 &&
            pinnedCertificateFor(server.host, server.port).isEmpty() &&
            fetchServerCertificate(server.host, server.port, std::min(p.timeoutSeconds, 5)).ok())
            throw SqlError(encryptionRequiredText() + QStringLiteral("\n(") + e.message() +
                               QLatin1Char(')'),
                           1045);
        throw e;
    }
    connected = true;
    sessionSettings(db);
}

// On a cluster node, one read that waits until the node has applied all
// that the cluster committed before it: a workstation that comes over from
// a lost node sees there what it committed on that one. A node that is not
// whole fails here.
void awaitClusterState(QSqlDatabase& db) {
    const ClusterNodeState node = clusterNodeState(db);
    if (node == ClusterNodeState::SingleServer)
        return;
    if (node == ClusterNodeState::NotWhole)
        throw SqlError(QStringLiteral("A fürt csomópontja most nem fogad munkát (WSREP) (1047)"),
                       1047);
    QSqlQuery q(db);
    for (const QString& sql :
         {QStringLiteral("SET SESSION wsrep_sync_wait = 1"), QStringLiteral("SELECT 1"),
          QStringLiteral("SET SESSION wsrep_sync_wait = DEFAULT")})
        if (!q.exec(sql))
            throw SqlError::fromQt(q.lastError());
}

} // namespace

ClusterNodeState clusterNodeState(QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SHOW VARIABLES LIKE 'wsrep_on'")))
        throw SqlError::fromQt(q.lastError());
    if (!q.next() || q.value(1).toString() != QLatin1String("ON"))
        return ClusterNodeState::SingleServer;
    if (!q.exec(QStringLiteral("SHOW STATUS WHERE Variable_name IN "
                               "('wsrep_local_state_comment', 'wsrep_ready')")))
        throw SqlError::fromQt(q.lastError());
    QString state;
    QString ready;
    while (q.next())
        (q.value(0).toString() == QLatin1String("wsrep_ready") ? ready : state) =
            q.value(1).toString();
    return ready == QLatin1String("ON") && state == QLatin1String("Synced")
               ? ClusterNodeState::Whole
               : ClusterNodeState::NotWhole;
}

namespace {

// Opens Db on the first server of the parameters that takes it.
void openOnServers(QSqlDatabase& db, const ConnParams& p) {
    const QList<ServerAddress> servers = serverList(p);
    bool connected = false;
    if (servers.size() == 1) {
        openOn(db, p, servers.first(), connected);
        return;
    }
    std::optional<SqlError> answered;
    std::optional<SqlError> unreached;
    for (const ServerAddress& server : servers) {
        try {
            openOn(db, p, server, connected);
            awaitClusterState(db);
            return;
        } catch (const SqlError& e) {
            db.close();
            (connected ? answered : unreached).emplace(e);
        }
    }
    throw answered ? *answered : *unreached;
}

} // namespace

QList<ServerAddress> serverList(const ConnParams& params) {
    QList<ServerAddress> servers;
    for (const QString& part : params.host.split(QLatin1Char(','))) {
        const QString entry = part.trimmed();
        if (!entry.isEmpty())
            servers.append(serverOf(entry, params.port));
    }
    if (servers.isEmpty())
        servers.append(ServerAddress{params.host, params.port, {}});
    return servers;
}

void reopenConnection(QSqlDatabase& db) {
    db.close();
    const std::optional<ConnParams> params = rememberedParams(db.connectionName());
    if (params && serverList(*params).size() > 1) {
        openOnServers(db, *params);
    } else {
        countOpening(db.connectionName());
        if (!db.open())
            throw SqlError::fromQt(db.lastError());
        sessionSettings(db);
    }
    SessionRestorer restore;
    {
        const std::lock_guard<std::mutex> g(restorerLock);
        restore = restorerStore();
    }
    if (restore)
        restore(db);
}

static void openInto(QSqlDatabase& db, const ConnParams& p) {
    rememberParams(db.connectionName(), p);
    openOnServers(db, p);
}

QSqlDatabase openNamedConnection(const QString& name, const ConnParams& params) {
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase old = QSqlDatabase::database(name, false);
        old.close();
    }
    QSqlDatabase db = QSqlDatabase::contains(name)
                          ? QSqlDatabase::database(name, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    openInto(db, params);
    return db;
}

namespace {
std::atomic<quint64> mainOpens{0};
}

void openMainConnection(const ConnParams& params) {
    openNamedConnection(QString::fromLatin1(kMainConnection), params);
    ++mainOpens;
}

quint64 mainConnectionOpens() {
    return mainOpens;
}

void closeMainConnection() {
    if (!QSqlDatabase::contains(QString::fromLatin1(kMainConnection)))
        return;
    QSqlDatabase db = QSqlDatabase::database(QString::fromLatin1(kMainConnection), false);
    SessionEnder end;
    {
        const std::lock_guard<std::mutex> g(restorerLock);
        end = enderStore();
    }
    if (end && db.isOpen()) {
        try {
            end(db);
        } catch (const std::exception&) {
            // A connection already lost ends nothing more here; its login
            // ends with the grace on the server.
        }
    }
    db.close();
}

bool mainConnectionOpen() {
    return QSqlDatabase::contains(QString::fromLatin1(kMainConnection)) &&
           QSqlDatabase::database(QString::fromLatin1(kMainConnection), false).isOpen();
}

QSqlDatabase mainDb() {
    return QSqlDatabase::database(QString::fromLatin1(kMainConnection), false);
}
