// The column table of orszag.
#include "master_data/data/Orszag.h"

namespace masterdata {

// Built once on the first call and shared by OrszagStore. Its orszag codes are the ones
// UgyfelStore::repairCodes checks szla_orsz against.
const Table<Orszag>& orszagTable() {
    static const Table<Orszag> table(QStringLiteral("orszag"),
                                     {textColumn<Orszag>("orszag", &Orszag::orszag, KeyKind::Typed),
                                      textColumn<Orszag>("orszag_nev", &Orszag::orszag_nev),
                                      flagColumnOf<Orszag>("unios", &Orszag::unios)});
    return table;
}

} // namespace masterdata
