#pragma once
// An origin code: one row of table szarmazas, with its column table and store.
// The store alone writes szarmazas.

#include "foundation/db/Table.h"

#include <QString>
#include <optional>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

struct Szarmazas {
    QString szarmazas;
    QString szarmazas_nev;
    bool torolve = false;
};

const Table<Szarmazas>& szarmazasTable();

class SzarmazasStore : public Store<Szarmazas> {
public:
    explicit SzarmazasStore(QSqlDatabase db = mainDb())
        : Store(szarmazasTable(), QStringLiteral("a származás"), std::move(db)) {}
};

} // namespace masterdata
