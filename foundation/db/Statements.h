#pragma once
// Statement texts built from a table's name and column names, with one named
// placeholder per column, and the one routine that prepares such a text,
// binds the values by name and runs it. Names come from the column tables in
// code, never from input: a name that is not a plain identifier is a
// programming error and throws before anything is sent.

#include "foundation/db/SqlText.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {

// The placeholder that carries the key a row had when it was read: an
// UPDATE may change a typed key, and its WHERE names the stored one.
inline constexpr const char* kOldKey = "regi__kulcs";

using BoundValues = QList<QPair<QString, QVariant>>;

// "SELECT a, b FROM t WHERE k = :k"
QString selectByKeySql(const QString& table, const QStringList& columns, const QString& key);
// "INSERT INTO t (a, b) VALUES (:a, :b)"
QString insertStatement(const QString& table, const QStringList& columns);
// "UPDATE t SET a = :a, b = :b WHERE k = :regi__kulcs"; Also, when given,
// follows the column assignments ("n = n + :m": expressions over the row, in
// the order the server runs them) and Condition narrows the WHERE ("k = ...
// AND (Condition)"). Both are fixed texts of the calling store, their values
// under named placeholders of their own.
QString updateStatement(const QString& table, const QStringList& columns, const QString& key,
                        const QString& also = {}, const QString& condition = {});
// "DELETE FROM t WHERE k = :k"
QString deleteStatement(const QString& table, const QString& key);

// Prepares Sql on Db (exact decimals, forward only), binds each value to the
// placeholder of its name and runs it through execBound. Throws SqlError with
// the statement, the server's message and number. The driver gives no rows
// of a prepared CALL: a routine's answer is read through sqlRows/sqlStr
// (KozosDB.h), which bind through the session's variables.
QSqlQuery runBound(QSqlDatabase db, const QString& sql, const BoundValues& values);

using ::isPlainIdentifier;

} // namespace db
