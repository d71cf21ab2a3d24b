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
    const int n = v->toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

QList<int> callRoutineForInts(const QSqlDatabase& db, const QString& routine,
                              const QList<int>& keys, const QVariantList& values) {
    QStringList args;
    for (int k : keys)
        args << QString::number(k);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString var = QStringLiteral("@pennar_arg%1").arg(i);
        QSqlQuery set(db);
        execBound(set, QStringLiteral("SET %1 = ?").arg(var), QVariantList{values[i]}, QString());
        args << var;
    }
    QSqlQuery q(db);
    execBound(
        q,
        QStringLiteral("CALL %1(%2)").arg(sqlIdentifier(routine), args.join(QStringLiteral(", "))),
        QVariantList{}, QString());
    QList<int> row;
    if (q.next())
        for (int c = 0; c < q.record().count(); ++c)
            row << q.value(c).toInt();
    // The CALL's status result is read too, so the connection is free.
    while (q.nextResult()) {
    }
    return row;
}

int callForInt(const QSqlDatabase& db, const QString& routine, const QList<int>& keys,
               const QVariantList& values) {
    const QList<int> row = callRoutineForInts(db, routine, keys, values);
    return row.isEmpty() ? 0 : row.first();
}

} // namespace docdata
