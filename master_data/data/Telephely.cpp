// The column table of telephely.
#include "master_data/data/Telephely.h"

namespace masterdata {

// Built once on the first call and shared by TelephelyStore; telephely is the key. The shown code
// reads torolve through a flag column.
const Table<Telephely>& telephelyTable() {
    static const Table<Telephely> table(
        QStringLiteral("telephely"),
        {intColumn<Telephely>("telephely", &Telephely::telephely, KeyKind::Auto),
         textColumn<Telephely>("telephely_nev", &Telephely::telephely_nev),
         textColumn<Telephely>("telephely_cim", &Telephely::telephely_cim),
         flagColumnOf<Telephely>("torolve", &Telephely::torolve)});
    return table;
}

} // namespace masterdata
