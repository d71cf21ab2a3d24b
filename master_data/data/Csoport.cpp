// The column table of csoport.
#include "master_data/data/Csoport.h"

namespace masterdata {

const Table<Csoport>& CsoportTable() {
    static const Table<Csoport> table(
        QStringLiteral("csoport"), {IntColumn<Csoport>("csoport", &Csoport::csoport, KeyKind::Auto),
                                    TextColumn<Csoport>("csoport_nev", &Csoport::csoport_nev),
                                    FlagColumn<Csoport>("torolve", &Csoport::torolve)});
    return table;
}

} // namespace masterdata
