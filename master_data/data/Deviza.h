#pragma once
// A currency: one row of table vat (code, name, the issuer's account in it,
// the exchange multiplier to the forint) with its column table and store.
// The store alone writes vat.

#include "foundation/db/Table.h"

#include <QDate>
#include <QString>
#include <optional>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

struct Deviza {
    QString vat;
    QString vat_nev;
    QString bankszamlaszam;
    QString swift;
    QString iban;
    Decimal vatszorzo = 1;
    QString jel;
    int ecovat = 0;
    int tizedesjegy = 0;
};

const Table<Deviza>& devizaTable();

class DevizaStore : public Store<Deviza> {
public:
    explicit DevizaStore(QSqlDatabase db = mainDb())
        : Store(devizaTable(), QStringLiteral("a devizanem"), std::move(db)) {}
};

} // namespace masterdata
