// The column table of fiztip.
#include "master_data/data/Fiztip.h"

namespace masterdata {

const Table<Fiztip>& FiztipTable() {
    static const Table<Fiztip> table(
        QStringLiteral("fiztip"),
        {intColumn<Fiztip>("fiztip", &Fiztip::fiztip, KeyKind::Auto),
         // The editor takes at most 15 characters of a name (the column holds 25).
         textColumn<Fiztip>("fiztip_nev", &Fiztip::fiztip_nev).withLength(15),
         intColumn<Fiztip>("fizhat", &Fiztip::fizhat),
         FlagColumn<Fiztip>("fizetve", &Fiztip::fizetve),
         FlagColumn<Fiztip>("kellkerek", &Fiztip::kellkerek),
         FlagColumn<Fiztip>("csekkes", &Fiztip::csekkes),
         FlagColumn<Fiztip>("ezutanvet", &Fiztip::ezutanvet),
         FlagColumn<Fiztip>("vanatvet", &Fiztip::vanatvet),
         FlagColumn<Fiztip>("ptgszlah", &Fiztip::ptgszlah),
         FlagColumn<Fiztip>("csakmaganszemely", &Fiztip::csakmaganszemely),
         FlagColumn<Fiztip>("torolve", &Fiztip::torolve),
         textColumn<Fiztip>("pirel", &Fiztip::pirel),
         nullTextColumn<Fiztip>("megjegyzes", &Fiztip::megjegyzes),
         intColumn<Fiztip>("kasszak", &Fiztip::kasszak),
         FlagColumn<Fiztip>("cassaba", &Fiztip::cassaba),
         FlagColumn<Fiztip>("vangomb", &Fiztip::vangomb)});
    return table;
}

} // namespace masterdata
