// Statement texts with named placeholders and their bound execution.
#include "foundation/db/Statements.h"

#include "foundation/db/SqlBuilder.h"

#include <stdexcept>

namespace db {

namespace {

QString placeholder(const QString& name) {
    // The name is checked before it is used, so "kod" becomes ":kod" and a bad name throws.
    return QLatin1Char(':') + sqlIdentifier(name);
}

} // namespace

QString selectByKeySql(const QString& table, const QStringList& columns, const QString& key) {
    QStringList names;
    for (const QString& c : columns)
        names << sqlIdentifier(c);
    // The key is bound under its own name. selectByKeySql("t", {"a","b"}, "k") gives "SELECT a, b
    // FROM t WHERE k = :k".
    return QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
           sqlIdentifier(table) + QStringLiteral(" WHERE ") + sqlIdentifier(key) +
           QStringLiteral(" = ") + placeholder(key);
}

QString insertStatement(const QString& table, const QStringList& columns) {
    QStringList names;
    QStringList holders;
    // Names and placeholders are built in one loop, so the nth column always pairs with the nth
    // placeholder.
    for (const QString& c : columns) {
        names << sqlIdentifier(c);
        holders << placeholder(c);
    }
    return QStringLiteral("INSERT INTO ") + sqlIdentifier(table) + QStringLiteral(" (") +
           names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           holders.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString updateStatement(const QString& table, const QStringList& columns, const QString& key,
                        const QString& also, const QString& condition) {
    QStringList sets;
    // A typed key can appear among the columns. "SET k = :k" then carries the new key, while the
    // WHERE reads the stored one under kOldKey.
    for (const QString& c : columns)
        sets << sqlIdentifier(c) + QStringLiteral(" = ") + placeholder(c);
    if (!also.isEmpty())
        sets << also;
    // This throws only when neither the columns nor Also give an assignment.
    if (sets.isEmpty())
        throw std::logic_error("an update of no column: " + table.toStdString());
    QString sql = QStringLiteral("UPDATE ") + sqlIdentifier(table) + QStringLiteral(" SET ") +
                  sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + sqlIdentifier(key) +
                  QStringLiteral(" = ") + placeholder(QString::fromLatin1(kOldKey));
    if (!condition.isEmpty())
        sql += QStringLiteral(" AND (") + condition + QLatin1Char(')');
    return sql;
}

QString deleteStatement(const QString& table, const QString& key) {
    return QStringLiteral("DELETE FROM ") + sqlIdentifier(table) + QStringLiteral(" WHERE ") +
           sqlIdentifier(key) + QStringLiteral(" = ") + placeholder(key);
}

QSqlQuery runBound(QSqlDatabase db, const QString& sql, const BoundValues& values) {
    QSqlQuery q(db);
    // DECIMAL columns arrive as text, so no value passes through a double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.setForwardOnly(true);
    NamedValues named;
    // Each binding name is checked here, so a bad name throws before the statement is prepared or
    // sent.
    for (const auto& [name, value] : values)
        named.append({sqlIdentifier(name), value});
    // The statement text itself is the context given to execBound.
    execBound(q, sql, named, sql);
    return q;
}

} // namespace db
