#pragma once
// A site: one row of table telephely with its column table and store.
// The store alone writes telephely.

#include "foundation/db/Table.h"

#include <QDate>
#include <QString>
#include <optional>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

struct Telephely {
    int telephely = 0;
    QString telephely_nev;
    QString telephely_cim;
    bool torolve = false;
};

const Table<Telephely>& telephelyTable();

class TelephelyStore : public Store<Telephely> {
public:
    explicit TelephelyStore(QSqlDatabase db = mainDb())
        : Store(telephelyTable(), QStringLiteral("a telephely"), std::move(db)) {}
};

} // namespace masterdata
