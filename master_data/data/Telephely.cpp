// The column table of telephely.
#include "master_data/data/Telephely.h"

namespace masterdata {

const Table<Telephely>& TelephelyTable() {
    static const Table<Telephely> table(
        QStringLiteral("telephely"),
        {IntColumn<Telephely>("telephely", &Telephely::telephely, KeyKind::Auto),
         TextColumn<Telephely>("telephely_nev", &Telephely::telephely_nev),
         TextColumn<Telephely>("telephely_cim", &Telephely::telephely_cim),
         FlagColumn<Telephely>("torolve", &Telephely::torolve)});
    return table;
}

} // namespace masterdata
