#pragma once
// A site: one row of table telephely with its column table and store.

#include "master_data/data/Table.h"

#include <QDate>
#include <QString>
#include <optional>

namespace masterdata {

struct Telephely {
    int telephely = 0;
    QString telephely_nev;
    QString telephely_cim;
    bool torolve = false;
};

const Table<Telephely>& TelephelyTable();

class TelephelyStore : public Store<Telephely> {
public:
    explicit TelephelyStore(QSqlDatabase db = MainDb())
        : Store(TelephelyTable(), QStringLiteral("a telephely"), std::move(db)) {}
};

} // namespace masterdata
