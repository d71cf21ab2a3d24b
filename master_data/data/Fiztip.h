#pragma once
// A payment type: one row of table fiztip with its column table and store.
// The store alone writes fiztip.

#include "foundation/db/Table.h"

#include <QDate>
#include <QString>
#include <optional>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

struct Fiztip {
    int fiztip = 0;
    QString fiztip_nev;
    int fizhat = 0;
    bool fizetve = false;
    bool kellkerek = false;
    bool csekkes = false;
    bool ezutanvet = false;
    bool vanatvet = false;
    bool ptgszlah = false;
    bool csakmaganszemely = false;
    bool torolve = false;
    QString pirel;
    std::optional<QString> megjegyzes;
    int kasszak = 0;
    bool cassaba = false;
    bool vangomb = false;
};

const Table<Fiztip>& fiztipTable();

class FiztipStore : public Store<Fiztip> {
public:
    explicit FiztipStore(QSqlDatabase db = mainDb())
        : Store(fiztipTable(), QStringLiteral("a fizetési mód"), std::move(db)) {}
};

} // namespace masterdata
