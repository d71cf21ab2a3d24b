#pragma once
// One of the issuer's bank accounts: one row of table bank, with its column table and store.

#include "master_data/data/Table.h"

#include <QString>
#include <optional>

namespace masterdata {

struct Bank {
    int bank = 0;
    QString bank_nev;
    QString vat;
    QString bankszamlaszam;
    QString swift;
    QString iban;
};

const Table<Bank>& BankTable();

class BankStore : public Store<Bank> {
public:
    explicit BankStore(QSqlDatabase db = MainDb())
        : Store(BankTable(), QStringLiteral("a bankszámla"), std::move(db)) {}
};

} // namespace masterdata
