#pragma once
// A unit of measure: one row of table mert, with its column table and store.
// The store alone writes mert.

#include "foundation/db/Table.h"

#include <QString>
#include <optional>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

struct Mert {
    QString mert;
    bool csakegesz = false;
    QString navmert;
};

const Table<Mert>& mertTable();

class MertStore : public Store<Mert> {
public:
    explicit MertStore(QSqlDatabase db = mainDb())
        : Store(mertTable(), QStringLiteral("a mennyiségi egység"), std::move(db)) {}
};

} // namespace masterdata
