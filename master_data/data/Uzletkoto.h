#pragma once
// A salesman with his commission rate: one row of table uzletkoto, with its column table and store.

#include "master_data/data/Table.h"

#include <QString>
#include <optional>

namespace masterdata {

struct Uzletkoto {
    int uzletkoto = 0;
    QString uzletkoto_nev;
    Decimal jutalek;
};

const Table<Uzletkoto>& UzletkotoTable();

class UzletkotoStore : public Store<Uzletkoto> {
public:
    explicit UzletkotoStore(QSqlDatabase db = MainDb())
        : Store(UzletkotoTable(), QStringLiteral("az üzletkötő"), std::move(db)) {}
};

} // namespace masterdata
