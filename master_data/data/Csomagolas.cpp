// The column table of csomagolas.
#include "master_data/data/Csomagolas.h"

namespace masterdata {

// The key is given by the database, followed by the name and the torolve flag. These are the
// columns namedCodeTable would build for a soft-deleted table, but namedCodeStore hands out
// CsomagolasStore over this description instead.
const Table<Csomagolas>& csomagolasTable() {
    static const Table<Csomagolas> table(
        QStringLiteral("csomagolas"),
        {intColumn<Csomagolas>("csomagolas", &Csomagolas::csomagolas, KeyKind::Auto),
         textColumn<Csomagolas>("csomagolas_nev", &Csomagolas::csomagolas_nev),
         flagColumnOf<Csomagolas>("torolve", &Csomagolas::torolve)});
    return table;
}

} // namespace masterdata
