#pragma once
// A VAT code: one row of table afakod with its column table and store.
// The store alone writes afakod.

#include "foundation/db/Table.h"

#include <QDate>
#include <QString>
#include <optional>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

struct Afakod {
    int afakod = 0;
    QString afakod_nev;
    Decimal afakulcs;
    bool tm = false;
    bool valaszthato = false;
    int rlb = 0;
    QString pirel;
    QString pirel_nev;
    int pgepafa = 0;
    QString molsoft;
    bool torolve = false;
    QString ntak;
};

const Table<Afakod>& afakodTable();

class AfakodStore : public Store<Afakod> {
public:
    explicit AfakodStore(QSqlDatabase db = mainDb())
        : Store(afakodTable(), QStringLiteral("az áfakód"), std::move(db)) {}
};

} // namespace masterdata
