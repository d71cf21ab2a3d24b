// Bound single-value reads for the document routines.
#include "documents/data/BoundQuery.h"

#include "foundation/db/SqlBuilder.h"

#include <QSqlQuery>

namespace docdata {

std::optional<QVariant> FirstValue(const QString& sql, const QVariantList& values,
                                   QSqlDatabase db) {
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.setForwardOnly(true);
    ExecBound(q, sql, values);
    if (!q.next())
        return std::nullopt;
    return q.value(0);
}

int FirstInt(const QString& sql, const QVariantList& values, int def, QSqlDatabase db) {
    const std::optional<QVariant> v = FirstValue(sql, values, db);
    if (!v || v->isNull())
        return def;
    bool ok = false;
    const int n = v->toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace docdata
