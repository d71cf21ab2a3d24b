#pragma once
// An item category: one row of table kategoria, with its column table and store.
// The store alone writes kategoria.

#include "foundation/db/Table.h"

#include <QString>
#include <optional>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

struct Kategoria {
    QString kategoria;
    QString kategoria_nev;
    bool torolve = false;
};

const Table<Kategoria>& kategoriaTable();

class KategoriaStore : public Store<Kategoria> {
public:
    explicit KategoriaStore(QSqlDatabase db = mainDb())
        : Store(kategoriaTable(), QStringLiteral("a kategória"), std::move(db)) {}

    // Every category that an item uses and the table lacks becomes a row
    // named after its code. Part of the caller's unit when one runs.
    void addUsedByItems() const;
};

} // namespace masterdata
