#pragma once
// A unit of measure: one row of table mert, with its column table and store.

#include "master_data/data/Table.h"

#include <QString>
#include <optional>

namespace masterdata {

struct Mert {
    QString mert;
    bool csakegesz = false;
    QString navmert;
};

const Table<Mert>& MertTable();

class MertStore : public Store<Mert> {
public:
    explicit MertStore(QSqlDatabase db = MainDb())
        : Store(MertTable(), QStringLiteral("a mennyiségi egység"), std::move(db)) {}
};

} // namespace masterdata
