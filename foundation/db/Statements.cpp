// Statement texts with named placeholders and their bound execution.
#include "foundation/db/Statements.h"

#include "foundation/db/SqlBuilder.h"

namespace db {

namespace {

QString placeholder(const QString& name) {
    return QLatin1Char(':') + SqlIdentifier(name);
}

} // namespace

QString SelectByKeySql(const QString& table, const QStringList& columns, const QString& key) {
    QStringList names;
    for (const QString& c : columns)
        names << SqlIdentifier(c);
    return QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
           SqlIdentifier(table) + QStringLiteral(" WHERE ") + SqlIdentifier(key) +
           QStringLiteral(" = ") + placeholder(key);
}

QString InsertSql(const QString& table, const QStringList& columns) {
    QStringList names;
    QStringList holders;
    for (const QString& c : columns) {
        names << SqlIdentifier(c);
        holders << placeholder(c);
    }
    return QStringLiteral("INSERT INTO ") + SqlIdentifier(table) + QStringLiteral(" (") +
           names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           holders.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString UpdateSql(const QString& table, const QStringList& columns, const QString& key) {
    QStringList sets;
    for (const QString& c : columns)
        sets << SqlIdentifier(c) + QStringLiteral(" = ") + placeholder(c);
    return QStringLiteral("UPDATE ") + SqlIdentifier(table) + QStringLiteral(" SET ") +
           sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + SqlIdentifier(key) +
           QStringLiteral(" = ") + placeholder(QString::fromLatin1(kOldKey));
}

QString DeleteSql(const QString& table, const QString& key) {
    return QStringLiteral("DELETE FROM ") + SqlIdentifier(table) + QStringLiteral(" WHERE ") +
           SqlIdentifier(key) + QStringLiteral(" = ") + placeholder(key);
}

QSqlQuery RunBound(QSqlDatabase db, const QString& sql, const BoundValues& values) {
    QSqlQuery q(db);
    // DECIMAL columns arrive as text, so no value passes through a double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.setForwardOnly(true);
    NamedValues named;
    for (const auto& [name, value] : values)
        named.append({SqlIdentifier(name), value});
    ExecBound(q, sql, named, sql);
    return q;
}

} // namespace db
