// The column table of szlamegj.
#include "master_data/data/Szlamegj.h"

namespace masterdata {

// Built once on the first call. szlamegj is the key, and szlamegj_nev is a nullable text matching
// its std::optional field.
const Table<Szlamegj>& szlamegjTable() {
    static const Table<Szlamegj> table(
        QStringLiteral("szlamegj"),
        {intColumn<Szlamegj>("szlamegj", &Szlamegj::szlamegj, KeyKind::Auto),
         textColumn<Szlamegj>("rovid", &Szlamegj::rovid),
         nullTextColumn<Szlamegj>("szlamegj_nev", &Szlamegj::szlamegj_nev)});
    return table;
}

} // namespace masterdata
