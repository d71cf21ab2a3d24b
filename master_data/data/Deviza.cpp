// The column table of vat.
#include "master_data/data/Deviza.h"

namespace masterdata {

// The table is named vat although the record is Deviza. Its key is the typed currency code, and
// vatszorzo is the one numeric column, read into a Decimal.
const Table<Deviza>& devizaTable() {
    static const Table<Deviza> table(
        QStringLiteral("vat"),
        {textColumn<Deviza>("vat", &Deviza::vat, KeyKind::Typed),
         textColumn<Deviza>("vat_nev", &Deviza::vat_nev),
         textColumn<Deviza>("bankszamlaszam", &Deviza::bankszamlaszam),
         textColumn<Deviza>("swift", &Deviza::swift), textColumn<Deviza>("iban", &Deviza::iban),
         numberColumn<Deviza>("vatszorzo", &Deviza::vatszorzo),
         textColumn<Deviza>("jel", &Deviza::jel), intColumn<Deviza>("ecovat", &Deviza::ecovat),
         intColumn<Deviza>("tizedesjegy", &Deviza::tizedesjegy)});
    return table;
}

} // namespace masterdata
