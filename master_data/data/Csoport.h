#pragma once
// A customer group: one row of table csoport, with its column table and store.

#include "master_data/data/Table.h"

#include <QString>
#include <optional>

namespace masterdata {

struct Csoport {
    int csoport = 0;
    QString csoport_nev;
    bool torolve = false;
};

const Table<Csoport>& CsoportTable();

class CsoportStore : public Store<Csoport> {
public:
    explicit CsoportStore(QSqlDatabase db = MainDb())
        : Store(CsoportTable(), QStringLiteral("az ügyfélcsoport"), std::move(db)) {}
};

} // namespace masterdata
