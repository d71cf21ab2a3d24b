// The column table of deviza.
#include "master_data/data/DevizaKod.h"

namespace masterdata {

// Two text columns, with the typed code as the key; the store over this description exposes only
// read.
const Table<DevizaKod>& devizaKodTable() {
    static const Table<DevizaKod> table(
        QStringLiteral("deviza"),
        {textColumn<DevizaKod>("deviza", &DevizaKod::deviza, KeyKind::Typed),
         textColumn<DevizaKod>("deviza_nev", &DevizaKod::deviza_nev)});
    return table;
}

} // namespace masterdata
