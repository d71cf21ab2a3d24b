#pragma once
// One of the issuer's bank accounts: one row of table bank, with its column table and store.
// The store alone writes bank.

#include "foundation/db/Table.h"

#include <QString>
#include <optional>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

struct Bank {
    int bank = 0;
    QString bank_nev;
    QString vat;
    QString bankszamlaszam;
    QString swift;
    QString iban;
};

const Table<Bank>& bankTable();

class BankStore : public Store<Bank> {
public:
    explicit BankStore(QSqlDatabase db = mainDb())
        : Store(bankTable(), QStringLiteral("a bankszámla"), std::move(db)) {}
};

} // namespace masterdata
