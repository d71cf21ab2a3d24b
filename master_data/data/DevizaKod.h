#pragma once
// A currency code of the ISO list: one row of table deviza (the currencies the issuer keeps
// accounts in are table vat, see Deviza.h), with its column table and store.
// The list comes with the database (schema/0900_seed.sql); the program only
// looks codes up in it, so the store only reads.

#include "foundation/db/Table.h"

#include <QString>
#include <optional>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

struct DevizaKod {
    QString deviza;
    QString deviza_nev;
};

const Table<DevizaKod>& devizaKodTable();

class DevizaKodStore : private Store<DevizaKod> {
public:
    explicit DevizaKodStore(QSqlDatabase db = mainDb())
        : Store(devizaKodTable(), QStringLiteral("a devizakód"), std::move(db)) {}

    using Store::read;
};

} // namespace masterdata
