#pragma once
// An invoice remark: one row of table szlamegj, with its column table and store.
// The store alone writes szlamegj.

#include "foundation/db/Table.h"

#include <QString>
#include <optional>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

struct Szlamegj {
    int szlamegj = 0;
    QString rovid;
    std::optional<QString> szlamegj_nev;
};

const Table<Szlamegj>& szlamegjTable();

class SzlamegjStore : public Store<Szlamegj> {
public:
    explicit SzlamegjStore(QSqlDatabase db = mainDb())
        : Store(szlamegjTable(), QStringLiteral("a számla megjegyzés"), std::move(db)) {}
};

} // namespace masterdata
