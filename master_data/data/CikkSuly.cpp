// The weighted categories of an item: packaging materials and EPR fee categories.
#include "master_data/data/CikkSuly.h"

#include "foundation/db/Statements.h"
#include "foundation/db/Tranzakcio.h"

#include <stdexcept>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

// Built once as a static. Table and column names are joined into the SQL text unquoted, so they
// must stand as plain identifiers, while What names the unit in transaction labels.
const CikkSulyTabla& cikkCsomTabla() {
    static const CikkSulyTabla t{QStringLiteral("cikkcsom"), QStringLiteral("csomanyag"),
                                 QStringLiteral("mennyiseg"), QStringLiteral("a csomagolóanyag")};
    return t;
}

// The EPR fee categories, weighed in column kg.
const CikkSulyTabla& cikkEprTabla() {
    static const CikkSulyTabla t{QStringLiteral("cikkszam_epr_dijkat"),
                                 QStringLiteral("epr_dijkat"), QStringLiteral("kg"),
                                 QStringLiteral("az EPR díjtétel")};
    return t;
}

// The insert selects from DUAL only when no row of the pair exists, so the check and the insert
// are one statement.
bool CikkSulyStore::add(const QString& item, const QVariant& category,
                        const Decimal& weight) const {
    // A negative weight is refused before any SQL; zero is accepted.
    if (weight.isNegative())
        throw std::invalid_argument("negative weight");
    // INSERT IGNORE would also hide a value the column cannot hold; the pair
    // is looked for instead, so only a repeated pair is passed over.
    const QString sql = QStringLiteral("INSERT INTO ") + tabla_.table +
                        QStringLiteral(" (cikkszam, ") + tabla_.categoryColumn +
                        QStringLiteral(", ") + tabla_.weightColumn +
                        QStringLiteral(") SELECT :cikkszam, :kategoria, :suly FROM DUAL WHERE NOT "
                                       "EXISTS (SELECT 1 FROM ") +
                        tabla_.table + QStringLiteral(" WHERE cikkszam = :cikkszam2 AND ") +
                        tabla_.categoryColumn + QStringLiteral(" = :kategoria2)");
    bool added = false;
    db::runTransaction(
        tabla_.what + QStringLiteral(" hozzáadása"),
        [&] {
            // Item and category are bound twice under separate names, once for the inserted values
            // and once for the NOT EXISTS test.
            QSqlQuery q = runBound(db_, sql,
                                   {{QStringLiteral("cikkszam"), item},
                                    {QStringLiteral("kategoria"), category},
                                    {QStringLiteral("suly"), weight.toString()},
                                    {QStringLiteral("cikkszam2"), item},
                                    {QStringLiteral("kategoria2"), category}});
            // False when the pair already stood; its weight is left as it was and nothing is
            // updated.
            added = q.numRowsAffected() > 0;
        },
        db_);
    return added;
}

// True when the pair's row was deleted, false when the pair had no row.
bool CikkSulyStore::remove(const QString& item, const QVariant& category) const {
    const QString sql = QStringLiteral("DELETE FROM ") + tabla_.table +
                        QStringLiteral(" WHERE cikkszam = :cikkszam AND ") + tabla_.categoryColumn +
                        QStringLiteral(" = :kategoria");
    bool found = false;
    db::runTransaction(
        tabla_.what + QStringLiteral(" törlése"),
        [&] {
            QSqlQuery q = runBound(
                db_, sql,
                {{QStringLiteral("cikkszam"), item}, {QStringLiteral("kategoria"), category}});
            found = q.numRowsAffected() > 0;
        },
        db_);
    return found;
}

// Deletes every category row of the item and reports no count. CikkStore::purgeDeleted calls it on
// both tables before removing the item.
void CikkSulyStore::removeItem(const QString& item) const {
    const QString sql = QStringLiteral("DELETE FROM ") + tabla_.table +
                        QStringLiteral(" WHERE cikkszam = :cikkszam");
    db::runTransaction(
        tabla_.what + QStringLiteral(" törlése"),
        [&] {
            runBound(db_, sql, {{QStringLiteral("cikkszam"), item}});
        },
        db_);
}

} // namespace masterdata
