// The combined invoice's reading of the per-workstation document marks.
#include "documents/data/OsszJelolStore.h"
#include "documents/data/SzlaJelolStore.h"

#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"

namespace docdata {

OsszJelolStore::OsszJelolStore(QString gep, int ugyfel, DocKind kind)
    : gep_(std::move(gep)), ugyfel_(ugyfel), kind_(kind) {}

// The columns are unqualified, so the condition fits queries where ugyfel and szlatip resolve
// without an alias, such as the bare vw_osszevontszla in markAll and markedCount.
SqlCond OsszJelolStore::baseCond() const {
    return SqlBuilder()
        .add(QStringLiteral("(ugyfel = ?)"), ugyfel_)
        .add(QStringLiteral(" AND (szlatip = ?)"), toSql(kind_))
        .cond();
}

void OsszJelolStore::dropStale() {
    // Marks on kinds with osszevonhato = 'I' whose document is no longer in vw_osszevontszla are
    // removed; marks on any other kind are untouched.
    SzlaJelolStore(gep_).unmarkAll(
        SqlBuilder()
            .add(QStringLiteral("szla.szlatip IN (SELECT t.szlatip FROM szlatip t WHERE "
                                "t.osszevonhato = 'I') AND szla.szla NOT IN (SELECT v.szla FROM "
                                "vw_osszevontszla v)"))
            .cond());
}

void OsszJelolStore::toggle(int szla) {
    // Only a document that can still be combined takes a mark here.
    if (!isMarked(szla) &&
        sqlInt(QStringLiteral("SELECT COUNT(*) FROM vw_osszevontszla WHERE szla = ?;"), {szla},
               0) == 0)
        return;
    SzlaJelolStore(gep_).toggle(szla);
}

void OsszJelolStore::markAll(const SqlCond& cond, bool mark) {
    const SqlCond where = SqlBuilder::allOf({baseCond(), cond});
    // The customer, kind and search condition are applied inside the subquery on the view, so only
    // this customer's combinable documents of this kind change.
    const SqlCond combinable =
        SqlBuilder(QStringLiteral("szla.szla IN (SELECT szla FROM vw_osszevontszla WHERE "))
            .add(where)
            .add(QStringLiteral(")"))
            .cond();
    if (mark)
        SzlaJelolStore(gep_).markAll(combinable);
    else
        SzlaJelolStore(gep_).unmarkAll(combinable);
}

bool OsszJelolStore::isMarked(int szla) const {
    return sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_jelol WHERE gep = ? AND szla = ?;"),
                  {gep_, szla}, 0) > 0;
}

int OsszJelolStore::markedCount() const {
    const SqlCond base = baseCond();
    // gep_ is bound first because its placeholder in the JOIN comes before baseCond's in the text,
    // and binding is positional.
    QVariantList values{gep_};
    values += base.values;
    return sqlInt(QStringLiteral("SELECT COUNT(*) FROM vw_osszevontszla v JOIN szla_jelol j "
                                 "ON (j.szla = v.szla AND j.gep = ?) WHERE ") +
                      base.text + QLatin1Char(';'),
                  values, 0);
}

} // namespace docdata
