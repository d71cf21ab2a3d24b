// The program's database connection and the exception that carries a server error.
#include "foundation/db/Connection.h"
#include "foundation/db/ConnectionOpens.h"

#include "foundation/db/Tranzakcio.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QVariant>
#include <atomic>
#include <mutex>
#include <mysql.h>

SqlError::SqlError(const QString& message, int number)
    : std::runtime_error(message.toStdString()), number_(number) {
    db::noteError(number);
}

namespace {

// The driver reads the messages of prepared statements as Latin-1 although
// the server sends them in the connection's UTF-8 ("jogosultsÃ¡g"): such a
// text is read again as UTF-8. A text that is not valid UTF-8 that way
// stays as it came.
QString serverText(const QString& s) {
    bool high = false;
    for (const QChar c : s) {
        if (c.unicode() > 0xFF)
            return s;
        high = high || c.unicode() > 0x7F;
    }
    if (!high)
        return s;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString again = utf8.decode(s.toLatin1());
    return utf8.hasError() ? s : again;
}

} // namespace

SqlError SqlError::fromQt(const QSqlError& err, const QString& context) {
    bool ok = false;
    int number = err.nativeErrorCode().toInt(&ok);
    if (!ok)
        number = 0;
    QString text = err.databaseText().isEmpty() ? err.text() : err.databaseText();
    if (text.isEmpty())
        text = err.driverText();
    text = serverText(text);
    if (number != 0)
        text += QStringLiteral(" (%1)").arg(number);
    if (!context.isEmpty())
        text = context + QStringLiteral(": ") + text;
    return SqlError(text, number);
}

QString setNamesStatement() {
    return QStringLiteral("SET NAMES 'utf8mb4' COLLATE 'utf8mb4_hungarian_ci'");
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

void reopenConnection(QSqlDatabase& db) {
    db.close();
    countOpening(db.connectionName());
    if (!db.open())
        throw SqlError::fromQt(db.lastError());
    sessionSettings(db);
    SessionRestorer restore;
    {
        const std::lock_guard<std::mutex> g(restorerLock);
        restore = restorerStore();
    }
    if (restore)
        restore(db);
}

static void openInto(QSqlDatabase& db, const ConnParams& p) {
    db.setDatabaseName(p.database);
    db.setUserName(p.user);
    db.setPassword(p.password);
    QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(p.timeoutSeconds);
    if (p.host.startsWith(QLatin1Char('/'))) {
        db.setHostName(QStringLiteral("localhost"));
        options += QStringLiteral(";UNIX_SOCKET=") + p.host;
    } else {
        db.setHostName(p.host);
        db.setPort(p.port);
    }
    db.setConnectOptions(options);
    countOpening(db.connectionName());
    if (!db.open())
        throw SqlError::fromQt(db.lastError());
    sessionSettings(db);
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
    if (QSqlDatabase::contains(QString::fromLatin1(kMainConnection)))
        QSqlDatabase::database(QString::fromLatin1(kMainConnection), false).close();
}

bool mainConnectionOpen() {
    return QSqlDatabase::contains(QString::fromLatin1(kMainConnection)) &&
           QSqlDatabase::database(QString::fromLatin1(kMainConnection), false).isOpen();
}

QSqlDatabase mainDb() {
    return QSqlDatabase::database(QString::fromLatin1(kMainConnection), false);
}
