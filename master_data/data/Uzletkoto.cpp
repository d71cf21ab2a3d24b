// The column table of uzletkoto.
#include "master_data/data/Uzletkoto.h"

namespace masterdata {

// Built once on the first call and shared by UzletkotoStore; uzletkoto is the key. jutalek goes
// through a number column into a Decimal.
const Table<Uzletkoto>& uzletkotoTable() {
    static const Table<Uzletkoto> table(
        QStringLiteral("uzletkoto"),
        {intColumn<Uzletkoto>("uzletkoto", &Uzletkoto::uzletkoto, KeyKind::Auto),
         textColumn<Uzletkoto>("uzletkoto_nev", &Uzletkoto::uzletkoto_nev),
         numberColumn<Uzletkoto>("jutalek", &Uzletkoto::jutalek)});
    return table;
}

} // namespace masterdata
