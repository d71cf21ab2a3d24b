// The program's database connection and the exception that carries a server error.
#include "foundation/db/Connection.h"
#include "foundation/db/ConnectionOpens.h"

#include "foundation/db/Tranzakcio.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <mysql.h>

SqlError::SqlError(const QString& message, int number)
    : std::runtime_error(message.toStdString()), number_(number) {
    db::NoteError(number);
}

SqlError SqlError::fromQt(const QSqlError& err, const QString& context) {
    bool ok = false;
    int number = err.nativeErrorCode().toInt(&ok);
    if (!ok)
        number = 0;
    QString text = err.databaseText().isEmpty() ? err.text() : err.databaseText();
    if (text.isEmpty())
        text = err.driverText();
    if (number != 0)
        text += QStringLiteral(" (%1)").arg(number);
    if (!context.isEmpty())
        text = context + QStringLiteral(": ") + text;
    return SqlError(text, number);
}

QString SetNamesStatement() {
    return QStringLiteral("SET NAMES 'utf8mb4' COLLATE 'utf8mb4_hungarian_ci'");
}

void DisableMultiStatements(QSqlDatabase& db) {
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
    if (!db.open())
        throw SqlError::fromQt(db.lastError());
    DisableMultiStatements(db);
    QSqlQuery q(db);
    if (!q.exec(SetNamesStatement()))
        throw SqlError::fromQt(q.lastError());
}

QSqlDatabase OpenNamedConnection(const QString& name, const ConnParams& params) {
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

void OpenMainConnection(const ConnParams& params) {
    OpenNamedConnection(QString::fromLatin1(kMainConnection), params);
    ++mainOpens;
}

quint64 MainConnectionOpens() {
    return mainOpens;
}

void CloseMainConnection() {
    if (QSqlDatabase::contains(QString::fromLatin1(kMainConnection)))
        QSqlDatabase::database(QString::fromLatin1(kMainConnection), false).close();
}

bool MainConnectionOpen() {
    return QSqlDatabase::contains(QString::fromLatin1(kMainConnection)) &&
           QSqlDatabase::database(QString::fromLatin1(kMainConnection), false).isOpen();
}

QSqlDatabase MainDb() {
    return QSqlDatabase::database(QString::fromLatin1(kMainConnection), false);
}
