#pragma once
// A currency code of the ISO list: one row of table deviza (the currencies the issuer keeps
// accounts in are table vat, see Deviza.h), with its column table and store.
// The store alone writes deviza.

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

class DevizaKodStore : public Store<DevizaKod> {
public:
    explicit DevizaKodStore(QSqlDatabase db = mainDb())
        : Store(devizaKodTable(), QStringLiteral("a devizakód"), std::move(db)) {}
};

} // namespace masterdata
