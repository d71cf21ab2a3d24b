// Reads the clause columns of a document header with bound values.
#include "documents/data/ClauseStore.h"
#include "documents/data/DocumentColumns.h"

#include "foundation/codes/YesNo.h"
#include "foundation/db/OszlopHossz.h"
#include "foundation/db/SqlBuilder.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace docdata {

namespace {

// Runs Sql once with its values bound by the executor's rule; amounts
// arrive as text, so none passes through a double.
QSqlQuery bound(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.setForwardOnly(true);
    // A statement that cannot be prepared is named in the error.
    prepareBound(q, sql, sql);
    execPrepared(q, values, QString());
    return q;
}

// The clause columns: those the document's column table marks as clauses.
const QStringList& columns() {
    static const QStringList list = documentTable().columnsIn(DocumentColumns::Clauses);
    return list;
}

} // namespace

ClauseStore::ClauseStore(QSqlDatabase db) : db_(std::move(db)) {}

std::optional<Clauses> ClauseStore::read(int key) const {
    QSqlQuery q = bound(db_,
                        QStringLiteral("SELECT %1, fa, konyvelve FROM szla WHERE szla = ?")
                            .arg(columns().join(QStringLiteral(", "))),
                        {key});
    if (!q.next())
        return std::nullopt;
    const QSqlRecord r = q.record();
    Document d;
    for (const QString& col : columns())
        documentTable().setValue(d, col, r.value(col));
    Clauses c;
    c.values = d.clauses;
    c.reverseCharge = isYes(r.value(QStringLiteral("fa")));
    c.draft = isDraft(r.value(QStringLiteral("konyvelve")));
    return c;
}

QHash<QString, int> ClauseStore::textWidths() const {
    QHash<QString, int> widths;
    for (const db::ColumnFact& f : db::tableColumns(QStringLiteral("szla"), db_).columns)
        if (f.length >= 0 && f.length < 65536 && columns().contains(f.name))
            widths.insert(f.name, int(f.length));
    return widths;
}

} // namespace docdata
