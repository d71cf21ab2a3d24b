// The per-workstation marks of the combined invoice.
#include "documents/data/OsszJelolStore.h"

#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/Tranzakcio.h"

#include <QSqlQuery>

namespace docdata {

OsszJelolStore::OsszJelolStore(QString gep, int ugyfel, DocKind kind)
    : gep_(std::move(gep)), ugyfel_(ugyfel), kind_(kind) {}

SqlCond OsszJelolStore::baseCond() const {
    return SqlBuilder()
        .add(QStringLiteral("(ugyfel = ?)"), ugyfel_)
        .add(QStringLiteral(" AND (szlatip = ?)"), toSql(kind_))
        .cond();
}

void OsszJelolStore::dropStale() {
    db::runStatement(
        QStringLiteral("az összevont számla elavult jelöléseinek törlése"),
        [this] {
            sqlExec(QStringLiteral("DELETE FROM szla_osszjelol WHERE gep = ? AND szla NOT IN "
                                   "(SELECT szla FROM vw_osszevontszla);"),
                    {gep_});
        },
        mainDb());
}

void OsszJelolStore::toggle(int szla) {
    db::runTransaction(QStringLiteral("a bizonylat jelölése összevont számlához"), [this, szla] {
        QSqlQuery q(mainDb());
        execBound(q, QStringLiteral("DELETE FROM szla_osszjelol WHERE gep = ? AND szla = ?;"),
                  {gep_, szla});
        if (q.numRowsAffected() == 0)
            sqlExec(QStringLiteral("INSERT INTO szla_osszjelol (gep, szla) SELECT ?, szla FROM "
                                   "vw_osszevontszla WHERE szla = ?;"),
                    {gep_, szla});
    });
}

void OsszJelolStore::markAll(const SqlCond& cond, bool mark) {
    const SqlCond where = SqlBuilder::allOf({baseCond(), cond});
    QVariantList values{gep_};
    values += where.values;
    db::runStatement(
        mark ? QStringLiteral("a bizonylatok jelölése összevont számlához")
             : QStringLiteral("a bizonylatok jelölésének törlése"),
        [&] {
            QSqlQuery q(mainDb());
            execBound(q,
                      mark ? QStringLiteral("INSERT IGNORE INTO szla_osszjelol (gep, szla) "
                                            "SELECT ?, szla FROM vw_osszevontszla WHERE ") +
                                 where.text + QLatin1Char(';')
                           : QStringLiteral("DELETE FROM szla_osszjelol WHERE gep = ? AND szla "
                                            "IN (SELECT szla FROM vw_osszevontszla WHERE ") +
                                 where.text + QStringLiteral(");"),
                      values);
        },
        mainDb());
}

bool OsszJelolStore::isMarked(int szla) const {
    return sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_osszjelol WHERE gep = ? AND szla = ?;"),
                  {gep_, szla}, 0) > 0;
}

int OsszJelolStore::markedCount() const {
    const SqlCond base = baseCond();
    QVariantList values{gep_};
    values += base.values;
    return sqlInt(QStringLiteral("SELECT COUNT(*) FROM vw_osszevontszla v JOIN szla_osszjelol j "
                                 "ON (j.szla = v.szla AND j.gep = ?) WHERE ") +
                      base.text + QLatin1Char(';'),
                  values, 0);
}

} // namespace docdata
