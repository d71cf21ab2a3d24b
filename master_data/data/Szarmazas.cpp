// The column table of szarmazas.
#include "master_data/data/Szarmazas.h"

namespace masterdata {

// Built once on the first call and shared by SzarmazasStore; szarmazas is the key and torolve is
// stored through a flag column.
const Table<Szarmazas>& szarmazasTable() {
    static const Table<Szarmazas> table(
        QStringLiteral("szarmazas"),
        {textColumn<Szarmazas>("szarmazas", &Szarmazas::szarmazas, KeyKind::Typed),
         textColumn<Szarmazas>("szarmazas_nev", &Szarmazas::szarmazas_nev),
         flagColumnOf<Szarmazas>("torolve", &Szarmazas::torolve)});
    return table;
}

} // namespace masterdata
