// The column table of afakod.
#include "master_data/data/Afakod.h"

namespace masterdata {

const Table<Afakod>& AfakodTable() {
    static const Table<Afakod> table(
        QStringLiteral("afakod"),
        {IntColumn<Afakod>("afakod", &Afakod::afakod, KeyKind::Typed),
         TextColumn<Afakod>("afakod_nev", &Afakod::afakod_nev),
         NumberColumn<Afakod>("afakulcs", &Afakod::afakulcs), FlagColumn<Afakod>("tm", &Afakod::tm),
         FlagColumn<Afakod>("valaszthato", &Afakod::valaszthato),
         IntColumn<Afakod>("rlb", &Afakod::rlb), TextColumn<Afakod>("pirel", &Afakod::pirel),
         TextColumn<Afakod>("pirel_nev", &Afakod::pirel_nev),
         IntColumn<Afakod>("pgepafa", &Afakod::pgepafa),
         TextColumn<Afakod>("molsoft", &Afakod::molsoft),
         FlagColumn<Afakod>("torolve", &Afakod::torolve),
         TextColumn<Afakod>("ntak", &Afakod::ntak)});
    return table;
}

} // namespace masterdata
