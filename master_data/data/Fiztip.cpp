// The column table of fiztip.
#include "master_data/data/Fiztip.h"

namespace masterdata {

// Built once on the first call, with the columns in the order of the struct's fields. The key is
// given by the database, fizhat and kasszak are integers, and megjegyzes is the only text that may
// be null. Every other setting, torolve among them, is a flag column except the pirel text.
const Table<Fiztip>& fiztipTable() {
    static const Table<Fiztip> table(
        QStringLiteral("fiztip"),
        {intColumn<Fiztip>("fiztip", &Fiztip::fiztip, KeyKind::Auto),
         // The editor takes at most 15 characters of a name (the column holds 25).
         textColumn<Fiztip>("fiztip_nev", &Fiztip::fiztip_nev).withLength(15),
         intColumn<Fiztip>("fizhat", &Fiztip::fizhat),
         flagColumnOf<Fiztip>("fizetve", &Fiztip::fizetve),
         flagColumnOf<Fiztip>("kellkerek", &Fiztip::kellkerek),
         flagColumnOf<Fiztip>("csekkes", &Fiztip::csekkes),
         flagColumnOf<Fiztip>("ezutanvet", &Fiztip::ezutanvet),
         flagColumnOf<Fiztip>("vanatvet", &Fiztip::vanatvet),
         flagColumnOf<Fiztip>("ptgszlah", &Fiztip::ptgszlah),
         flagColumnOf<Fiztip>("csakmaganszemely", &Fiztip::csakmaganszemely),
         flagColumnOf<Fiztip>("torolve", &Fiztip::torolve),
         textColumn<Fiztip>("pirel", &Fiztip::pirel),
         nullTextColumn<Fiztip>("megjegyzes", &Fiztip::megjegyzes),
         intColumn<Fiztip>("kasszak", &Fiztip::kasszak),
         flagColumnOf<Fiztip>("cassaba", &Fiztip::cassaba),
         flagColumnOf<Fiztip>("vangomb", &Fiztip::vangomb)});
    return table;
}

} // namespace masterdata
