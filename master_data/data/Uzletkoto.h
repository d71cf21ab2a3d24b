#pragma once
// A salesman with his commission rate: one row of table uzletkoto, with its column table and store.
// The store alone writes uzletkoto.

#include "foundation/db/Table.h"

#include <QString>
#include <optional>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

struct Uzletkoto {
    int uzletkoto = 0;
    QString uzletkoto_nev;
    Decimal jutalek;
};

const Table<Uzletkoto>& uzletkotoTable();

class UzletkotoStore : public Store<Uzletkoto> {
public:
    explicit UzletkotoStore(QSqlDatabase db = mainDb())
        : Store(uzletkotoTable(), QStringLiteral("az üzletkötő"), std::move(db)) {}
};

} // namespace masterdata
