#pragma once
// A country: one row of table orszag, with its column table and store.

#include "master_data/data/Table.h"

#include <QString>
#include <optional>

namespace masterdata {

struct Orszag {
    QString orszag;
    QString orszag_nev;
    bool unios = false;
};

const Table<Orszag>& OrszagTable();

class OrszagStore : public Store<Orszag> {
public:
    explicit OrszagStore(QSqlDatabase db = MainDb())
        : Store(OrszagTable(), QStringLiteral("az ország"), std::move(db)) {}
};

} // namespace masterdata
