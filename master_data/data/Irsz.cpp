// Reads and writes the postcode table.
#include "master_data/data/Irsz.h"

#include "foundation/db/Tranzakcio.h"
#include "master_data/data/Statements.h"

#include <QSqlQuery>

namespace masterdata {

QStringList IrszStore::varosok(const QString& irsz) const {
    QSqlQuery q =
        RunBound(db_, QStringLiteral("SELECT varos FROM irsz WHERE irsz = :irsz ORDER BY varos"),
                 {{QStringLiteral("irsz"), irsz}});
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

std::optional<QString> IrszStore::varos(const QString& irsz) const {
    const QStringList all = varosok(irsz);
    if (all.isEmpty())
        return std::nullopt;
    return all.first();
}

bool IrszStore::insert(const Irsz& r) const {
    bool added = false;
    db::RunTransaction(
        QStringLiteral("az irányítószám mentése"),
        [&] {
            QSqlQuery q = RunBound(
                db_, QStringLiteral("INSERT IGNORE INTO irsz (irsz, varos) VALUES (:irsz, :varos)"),
                {{QStringLiteral("irsz"), r.irsz}, {QStringLiteral("varos"), r.varos}});
            added = q.numRowsAffected() > 0;
        },
        db_);
    return added;
}

bool IrszStore::remove(const Irsz& r) const {
    bool found = false;
    db::RunTransaction(
        QStringLiteral("az irányítószám törlése"),
        [&] {
            QSqlQuery q = RunBound(
                db_, QStringLiteral("DELETE FROM irsz WHERE irsz = :irsz AND varos = :varos"),
                {{QStringLiteral("irsz"), r.irsz}, {QStringLiteral("varos"), r.varos}});
            found = q.numRowsAffected() > 0;
        },
        db_);
    return found;
}

} // namespace masterdata
