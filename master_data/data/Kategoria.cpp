// The column table of kategoria.
#include "master_data/data/Kategoria.h"

namespace masterdata {

// Built once, on the first call, as a function-local static, so every later call and
// KategoriaStore share this one description; the kategoria column is the one marked as the key.
const Table<Kategoria>& kategoriaTable() {
    static const Table<Kategoria> table(
        QStringLiteral("kategoria"),
        {textColumn<Kategoria>("kategoria", &Kategoria::kategoria, KeyKind::Typed),
         textColumn<Kategoria>("kategoria_nev", &Kategoria::kategoria_nev),
         flagColumnOf<Kategoria>("torolve", &Kategoria::torolve)});
    return table;
}

void KategoriaStore::addUsedByItems() const {
    db::runTransaction(
        QStringLiteral("a kategóriák mentése"),
        [&] {
            // DISTINCT gives each used code once, and INSERT IGNORE passes over codes the table
            // already holds, so a second run adds nothing. Items with an empty category add no
            // row.
            runBound(db(),
                     QStringLiteral("INSERT IGNORE INTO kategoria (kategoria, kategoria_nev) "
                                    "SELECT DISTINCT kategoria, kategoria FROM cikkszam WHERE "
                                    "kategoria <> ''"),
                     {});
        },
        db());
}

} // namespace masterdata
