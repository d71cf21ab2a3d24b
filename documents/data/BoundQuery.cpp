// Bound single-value reads for the document routines.
#include "documents/data/BoundQuery.h"

#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace docdata {

std::optional<QVariant> queryFirstValue(const QString& sql, const QVariantList& values,
                                        QSqlDatabase db) {
    QSqlQuery q(db);
    // HighPrecision keeps a DECIMAL as its exact text rather than a double. Forward-only is enough
    // because only the first row is ever read.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.setForwardOnly(true);
    execBound(q, sql, values);
    if (!q.next())
        return std::nullopt;
    return q.value(0);
}

int firstInt(const QString& sql, const QVariantList& values, int def, QSqlDatabase db) {
    const std::optional<QVariant> v = queryFirstValue(sql, values, db);
    if (!v || v->isNull())
        return def;
    bool ok = false;
    // The value goes through trimmed text so a DECIMAL or padded column still parses. Text like
    // "3.5" fails toInt and gives 0, not Default, so 0 cannot tell a non-integer from a real zero.
    const int n = v->toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

QList<int> callRoutineForInts(const QSqlDatabase& db, const QString& routine,
                              const QList<int>& keys, const QVariantList& values) {
    // Keys come first and then Values, with one "?" per argument. For example, keys {7, 3} and
    // values {"x"} become "CALL routine(?, ?, ?)" bound to 7, 3, "x".
    QVariantList all;
    QStringList marks;
    for (int k : keys)
        all << k;
    all << values;
    for (qsizetype i = 0; i < all.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery q(db);
    // The count execRows returns is kept for clearRowValues, which runs only after every result of
    // the CALL is drained.
    const qsizetype variables = execRows(
        db, q,
        QStringLiteral("CALL %1(%2)").arg(sqlIdentifier(routine), marks.join(QStringLiteral(", "))),
        all, QString());
    QList<int> row;
    // Only the first row is read. Each of its columns goes through toInt, so a column that is no
    // integer becomes 0.
    if (q.next())
        for (int c = 0; c < q.record().count(); ++c)
            row << q.value(c).toInt();
    // The CALL's status result is read too, so the connection is free.
    while (q.nextResult()) {
    }
    // The query is cleared before the bound variables are reset, so nothing still reads from the
    // CALL.
    q.clear();
    clearRowValues(db, variables);
    return row;
}

int callForInt(const QSqlDatabase& db, const QString& routine, const QList<int>& keys,
               const QVariantList& values) {
    const QList<int> row = callRoutineForInts(db, routine, keys, values);
    return row.isEmpty() ? 0 : row.first();
}

} // namespace docdata
