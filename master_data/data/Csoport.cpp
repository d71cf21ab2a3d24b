// The column table of csoport.
#include "master_data/data/Csoport.h"

namespace masterdata {

// Same three columns as the csomagolas description. For table csoport, namedCodeStore returns
// CsoportStore, which uses this description, rather than a generic one.
const Table<Csoport>& csoportTable() {
    static const Table<Csoport> table(
        QStringLiteral("csoport"), {intColumn<Csoport>("csoport", &Csoport::csoport, KeyKind::Auto),
                                    textColumn<Csoport>("csoport_nev", &Csoport::csoport_nev),
                                    flagColumnOf<Csoport>("torolve", &Csoport::torolve)});
    return table;
}

} // namespace masterdata
