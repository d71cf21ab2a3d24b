#pragma once
// A packaging kind: one row of table csomagolas, with its column table and store.
// The store alone writes csomagolas.

#include "foundation/db/Table.h"

#include <QString>
#include <optional>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

struct Csomagolas {
    int csomagolas = 0;
    QString csomagolas_nev;
    bool torolve = false;
};

const Table<Csomagolas>& csomagolasTable();

class CsomagolasStore : public Store<Csomagolas> {
public:
    explicit CsomagolasStore(QSqlDatabase db = mainDb())
        : Store(csomagolasTable(), QStringLiteral("a csomagolás"), std::move(db)) {}
};

} // namespace masterdata
