// The column table of afakod.
#include "master_data/data/Afakod.h"

namespace masterdata {

// Built once, on first call, as a function-local static, so every AfakodStore gets the same
// description. The key afakod is KeyKind::Typed, unlike the Auto key of bank, so
// BulkStore::insertManyIn sends it with each row. The flags tm, valaszthato and torolve go through
// flagColumnOf, the helper Cikk also uses for its flag columns.
const Table<Afakod>& afakodTable() {
    static const Table<Afakod> table(QStringLiteral("afakod"),
                                     {intColumn<Afakod>("afakod", &Afakod::afakod, KeyKind::Typed),
                                      textColumn<Afakod>("afakod_nev", &Afakod::afakod_nev),
                                      numberColumn<Afakod>("afakulcs", &Afakod::afakulcs),
                                      flagColumnOf<Afakod>("tm", &Afakod::tm),
                                      flagColumnOf<Afakod>("valaszthato", &Afakod::valaszthato),
                                      intColumn<Afakod>("rlb", &Afakod::rlb),
                                      textColumn<Afakod>("pirel", &Afakod::pirel),
                                      textColumn<Afakod>("pirel_nev", &Afakod::pirel_nev),
                                      intColumn<Afakod>("pgepafa", &Afakod::pgepafa),
                                      textColumn<Afakod>("molsoft", &Afakod::molsoft),
                                      flagColumnOf<Afakod>("torolve", &Afakod::torolve),
                                      textColumn<Afakod>("ntak", &Afakod::ntak)});
    return table;
}

} // namespace masterdata
