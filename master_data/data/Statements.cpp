// Statement texts with named placeholders and their bound execution.
#include "master_data/data/Statements.h"

#include "foundation/db/Connection.h"

#include <QRegularExpression>
#include <QSqlError>
#include <stdexcept>

namespace masterdata {

namespace {

// Every table and column name passes through here before it is pasted into statement text. A name
// that fails IsPlainIdentifier throws std::logic_error, and the text is never built.
const QString& checked(const QString& name) {
    if (!IsPlainIdentifier(name))
        throw std::logic_error("not a plain SQL identifier: " + name.toStdString());
    return name;
}

// For example, "ugyfel" becomes ":ugyfel", the form RunBound binds each value under.
QString placeholder(const QString& name) {
    return QLatin1Char(':') + checked(name);
}

} // namespace

// The name must start with a letter or underscore, then only letters, digits and underscores. For
// example, "szla_orsz" passes, while "1a", "a-b" and the empty string fail.
bool IsPlainIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// For example, table "t", columns {"a", "b"} and key "k" give "SELECT a, b FROM t WHERE k = :k".
QString SelectByKeySql(const QString& table, const QStringList& columns, const QString& key) {
    QStringList names;
    for (const QString& c : columns)
        names << checked(c);
    return QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
           checked(table) + QStringLiteral(" WHERE ") + checked(key) + QStringLiteral(" = ") +
           placeholder(key);
}

QString InsertSql(const QString& table, const QStringList& columns) {
    QStringList names;
    QStringList holders;
    for (const QString& c : columns) {
        names << checked(c);
        holders << placeholder(c);
    }
    return QStringLiteral("INSERT INTO ") + checked(table) + QStringLiteral(" (") +
           names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           holders.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The WHERE side binds under kOldKey, not the key's own name, so the key can also be among the
// columns set: the new value goes in SET and the old one finds the row.
QString UpdateSql(const QString& table, const QStringList& columns, const QString& key) {
    QStringList sets;
    for (const QString& c : columns)
        sets << checked(c) + QStringLiteral(" = ") + placeholder(c);
    return QStringLiteral("UPDATE ") + checked(table) + QStringLiteral(" SET ") +
           sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + checked(key) +
           QStringLiteral(" = ") + placeholder(QString::fromLatin1(kOldKey));
}

QString DeleteSql(const QString& table, const QString& key) {
    return QStringLiteral("DELETE FROM ") + checked(table) + QStringLiteral(" WHERE ") +
           checked(key) + QStringLiteral(" = ") + placeholder(key);
}

// Forward-only lets the result be read once, front to back with next(). A failed prepare or exec
// throws SqlError carrying the statement text.
QSqlQuery RunBound(QSqlDatabase db, const QString& sql, const BoundValues& values) {
    QSqlQuery q(db);
    // DECIMAL columns arrive as text, so no value passes through a double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw SqlError::fromQt(q.lastError(), sql);
    for (const auto& [name, value] : values) {
        // The driver sends a null QString as NULL; an empty text held in a
        // non-null value is the empty text of a NOT NULL column.
        const bool emptyText =
            value.typeId() == QMetaType::QString && !value.isNull() && value.toString().isNull();
        q.bindValue(placeholder(name), emptyText ? QVariant(QStringLiteral("")) : value);
    }
    if (!q.exec())
        throw SqlError::fromQt(q.lastError(), sql);
    return q;
}

} // namespace masterdata
