// The column table of vat.
#include "master_data/data/Deviza.h"

namespace masterdata {

const Table<Deviza>& DevizaTable() {
    static const Table<Deviza> table(
        QStringLiteral("vat"),
        {TextColumn<Deviza>("vat", &Deviza::vat, KeyKind::Typed),
         TextColumn<Deviza>("vat_nev", &Deviza::vat_nev),
         TextColumn<Deviza>("bankszamlaszam", &Deviza::bankszamlaszam),
         TextColumn<Deviza>("swift", &Deviza::swift), TextColumn<Deviza>("iban", &Deviza::iban),
         NumberColumn<Deviza>("vatszorzo", &Deviza::vatszorzo),
         TextColumn<Deviza>("jel", &Deviza::jel), IntColumn<Deviza>("ecovat", &Deviza::ecovat),
         IntColumn<Deviza>("tizedesjegy", &Deviza::tizedesjegy)});
    return table;
}

} // namespace masterdata
