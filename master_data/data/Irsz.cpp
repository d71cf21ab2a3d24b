// Reads and writes the postcode table.
#include "master_data/data/Irsz.h"

#include "foundation/db/Statements.h"
#include "foundation/db/Tranzakcio.h"

#include <QSqlQuery>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

QStringList IrszStore::varosok(const QString& irsz) const {
    QSqlQuery q =
        runBound(db_, QStringLiteral("SELECT varos FROM irsz WHERE irsz = :irsz ORDER BY varos"),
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

namespace {

// Sql run on the pair as one unit of the guard; true when it changed a row.
bool writePair(QSqlDatabase db, const QString& what, const QString& sql, const Irsz& r) {
    bool changed = false;
    db::runTransaction(
        what,
        [&] {
            QSqlQuery q = runBound(
                db, sql, {{QStringLiteral("irsz"), r.irsz}, {QStringLiteral("varos"), r.varos}});
            changed = q.numRowsAffected() > 0;
        },
        db);
    return changed;
}

} // namespace

bool IrszStore::insert(const Irsz& r) const {
    return writePair(db_, QStringLiteral("az irányítószám mentése"),
                     QStringLiteral("INSERT IGNORE INTO irsz (irsz, varos) VALUES (:irsz, :varos)"),
                     r);
}

bool IrszStore::remove(const Irsz& r) const {
    return writePair(db_, QStringLiteral("az irányítószám törlése"),
                     QStringLiteral("DELETE FROM irsz WHERE irsz = :irsz AND varos = :varos"), r);
}

} // namespace masterdata
