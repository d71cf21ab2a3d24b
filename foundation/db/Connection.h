#pragma once
// The program's one database connection and the exception that carries a
// server error (message and number) to the caller.

#include <QSqlDatabase>
#include <QString>
#include <stdexcept>

class QSqlError;

class SqlError : public std::runtime_error {
public:
    SqlError(const QString& message, int number);
    // The server's (or client library's) error number; 0 when unknown.
    int number() const { return number_; }
    QString message() const { return QString::fromUtf8(what()); }

    // "message (number)", the shape the error handler's advice rules look for.
    static SqlError fromQt(const QSqlError& err, const QString& context = {});

private:
    int number_;
};

struct ConnParams {
    QString database;
    QString host = QStringLiteral("localhost"); // a path starting with "/" is a Unix socket
    int port = 3306;
    QString user;
    QString password;
    int timeoutSeconds = 30;
};

// Name of the connection in QSqlDatabase's registry.
inline constexpr const char* kMainConnection = "pennar";

// Opens (or reopens) the one connection with utf8mb4 and the Hungarian
// collation, then switches the session's multi-statement mode off.
// Throws SqlError on failure.
void openMainConnection(const ConnParams& params);
void closeMainConnection();
bool mainConnectionOpen();
QSqlDatabase mainDb();

// Opens an extra, independent connection (tests, benchmarks, several
// workstations simulated in one process). Same session settings as the main one.
QSqlDatabase openNamedConnection(const QString& name, const ConnParams& params);

// The statement re-sent after a reconnect.
QString setNamesStatement();

// Switches multi-statement mode off on an open connection's native handle.
void disableMultiStatements(QSqlDatabase& db);
