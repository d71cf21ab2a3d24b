// The column table of uzletkoto.
#include "master_data/data/Uzletkoto.h"

namespace masterdata {

const Table<Uzletkoto>& UzletkotoTable() {
    static const Table<Uzletkoto> table(
        QStringLiteral("uzletkoto"),
        {IntColumn<Uzletkoto>("uzletkoto", &Uzletkoto::uzletkoto, KeyKind::Auto),
         TextColumn<Uzletkoto>("uzletkoto_nev", &Uzletkoto::uzletkoto_nev),
         NumberColumn<Uzletkoto>("jutalek", &Uzletkoto::jutalek)});
    return table;
}

} // namespace masterdata
