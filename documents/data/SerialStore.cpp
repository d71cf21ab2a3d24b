// Serial numbers of document lines through the server's routines.
#include "documents/data/SerialStore.h"

#include "foundation/db/Statements.h"
#include "foundation/db/Tranzakcio.h"

#include <QSqlQuery>

namespace docdata {

namespace {

// Sql names its values :p0, :p1, ... in the order given.
QSqlQuery runBoundQuery(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    // Each value is bound under the name p0, p1, ... by its position, so the placeholders in Sql
    // must follow the order of Values. For example, {szla, sor, n} binds szla to :p0, sor to :p1
    // and n to :p2.
    db::BoundValues bound;
    for (qsizetype i = 0; i < values.size(); ++i)
        bound.append({QStringLiteral("p%1").arg(i), values.at(i)});
    return db::runBound(db, sql, bound);
}

} // namespace

void SerialStore::add(int szla, int sor, const QStringList& numbers) const {
    // An empty list returns before any transaction is opened, so the server gets no call at all.
    if (numbers.isEmpty())
        return;
    db::runTransaction(
        QStringLiteral("a gyártási számok rögzítése"),
        [&] {
            // Every number is added inside the one transaction callback, so a call that fails for
            // one number leaves none of the list written.
            for (const QString& n : numbers)
                runBoundQuery(db_, QStringLiteral("CALL sp_gyszam_add(:p0, :p1, :p2)"),
                              {szla, sor, n});
        },
        db_);
}

void SerialStore::remove(int szla, int sor, const QString& number) const {
    db::runTransaction(
        QStringLiteral("a gyártási szám törlése"),
        [&] {
            runBoundQuery(db_, QStringLiteral("CALL sp_gyszam_del(:p0, :p1, :p2)"),
                          {szla, sor, number});
        },
        db_);
}

QStringList SerialStore::numbers(int szla, int sor) const {
    QSqlQuery q = runBoundQuery(
        db_,
        QStringLiteral("SELECT gyszam FROM szla_sor_gyszam WHERE szla = :p0 AND sor = :p1 "
                       "ORDER BY gyszam, szla_sor_gyszam"),
        {szla, sor});
    // The rows come sorted by number and then by the szla_sor_gyszam column, so equal numbers
    // still keep a fixed order.
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace docdata
