#pragma once
// The program's one database connection; a server error reaches the caller
// as SqlError (foundation/db/SqlError.h).

#include "foundation/db/ConnParams.h"
#include "foundation/db/SqlError.h"

#include <QSqlDatabase>
#include <QString>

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

// The session settings of every connection, one statement (also re-sent
// after a reconnect): the program's character set and collation, and room
// in memory for the work tables of the reports' groupings.
QString setNamesStatement();

// Switches multi-statement mode off on an open connection's native handle.
void disableMultiStatements(QSqlDatabase& db);
