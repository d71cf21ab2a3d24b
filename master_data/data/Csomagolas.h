#pragma once
// A packaging kind: one row of table csomagolas, with its column table and store.

#include "master_data/data/Table.h"

#include <QString>
#include <optional>

namespace masterdata {

struct Csomagolas {
    int csomagolas = 0;
    QString csomagolas_nev;
    bool torolve = false;
};

const Table<Csomagolas>& CsomagolasTable();

class CsomagolasStore : public Store<Csomagolas> {
public:
    explicit CsomagolasStore(QSqlDatabase db = MainDb())
        : Store(CsomagolasTable(), QStringLiteral("a csomagolás"), std::move(db)) {}
};

} // namespace masterdata
