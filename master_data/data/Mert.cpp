// The column table of mert.
#include "master_data/data/Mert.h"

namespace masterdata {

// Built once on the first call and shared by MertStore; mert is the key and csakegesz is stored
// through a flag column.
const Table<Mert>& mertTable() {
    static const Table<Mert> table(QStringLiteral("mert"),
                                   {textColumn<Mert>("mert", &Mert::mert, KeyKind::Typed),
                                    flagColumnOf<Mert>("csakegesz", &Mert::csakegesz),
                                    textColumn<Mert>("navmert", &Mert::navmert)});
    return table;
}

} // namespace masterdata
