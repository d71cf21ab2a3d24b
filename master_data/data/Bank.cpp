// The column table of bank.
#include "master_data/data/Bank.h"

namespace masterdata {

const Table<Bank>& BankTable() {
    static const Table<Bank> table(
        QStringLiteral("bank"),
        {IntColumn<Bank>("bank", &Bank::bank, KeyKind::Auto),
         TextColumn<Bank>("bank_nev", &Bank::bank_nev), TextColumn<Bank>("vat", &Bank::vat),
         TextColumn<Bank>("bankszamlaszam", &Bank::bankszamlaszam),
         TextColumn<Bank>("swift", &Bank::swift), TextColumn<Bank>("iban", &Bank::iban)});
    return table;
}

} // namespace masterdata
