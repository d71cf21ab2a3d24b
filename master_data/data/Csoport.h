#pragma once
// A customer group: one row of table csoport, with its column table and store.
// The store alone writes csoport.

#include "foundation/db/Table.h"

#include <QString>
#include <optional>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

struct Csoport {
    int csoport = 0;
    QString csoport_nev;
    bool torolve = false;
};

const Table<Csoport>& csoportTable();

class CsoportStore : public Store<Csoport> {
public:
    explicit CsoportStore(QSqlDatabase db = mainDb())
        : Store(csoportTable(), QStringLiteral("az ügyfélcsoport"), std::move(db)) {}
};

} // namespace masterdata
