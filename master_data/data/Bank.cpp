// The column table of bank.
#include "master_data/data/Bank.h"

namespace masterdata {

// The same once-built static description, for table bank. Its key is KeyKind::Auto, which
// BulkStore::insertManyIn leaves out of the inserted columns and does not read back.
const Table<Bank>& bankTable() {
    static const Table<Bank> table(
        QStringLiteral("bank"),
        {intColumn<Bank>("bank", &Bank::bank, KeyKind::Auto),
         textColumn<Bank>("bank_nev", &Bank::bank_nev), textColumn<Bank>("vat", &Bank::vat),
         textColumn<Bank>("bankszamlaszam", &Bank::bankszamlaszam),
         textColumn<Bank>("swift", &Bank::swift), textColumn<Bank>("iban", &Bank::iban)});
    return table;
}

} // namespace masterdata
