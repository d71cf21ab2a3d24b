#pragma once
// A country: one row of table orszag, with its column table and store.
// The store alone writes orszag.

#include "foundation/db/Table.h"

#include <QString>
#include <optional>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

struct Orszag {
    QString orszag;
    QString orszag_nev;
    bool unios = false;
};

const Table<Orszag>& orszagTable();

class OrszagStore : public Store<Orszag> {
public:
    explicit OrszagStore(QSqlDatabase db = mainDb())
        : Store(orszagTable(), QStringLiteral("az ország"), std::move(db)) {}
};

} // namespace masterdata
