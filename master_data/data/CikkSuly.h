#pragma once
// The weighted categories of an item: the packaging materials of an item
// (table cikkcsom: kilograms of each material in one unit) and its EPR fee
// categories (table cikkszam_epr_dijkat: kilograms of each category). A row
// is keyed by the item and the category; adding a pair the item already
// has keeps the stored weight.
// The store alone writes cikkcsom and cikkszam_epr_dijkat.

#include "foundation/db/Connection.h"
#include "foundation/money/Decimal.h"

#include <QString>
#include <QVariant>

namespace masterdata {

struct CikkSulyTabla {
    QString table;          // cikkcsom or cikkszam_epr_dijkat
    QString categoryColumn; // csomanyag or epr_dijkat
    QString weightColumn;   // mennyiseg or kg
    QString what;           // "a csomagolóanyag", "az EPR díjtétel"
};

const CikkSulyTabla& cikkCsomTabla();
const CikkSulyTabla& cikkEprTabla();

class CikkSulyStore {
public:
    explicit CikkSulyStore(const CikkSulyTabla& tabla, QSqlDatabase db = mainDb())
        : tabla_(tabla), db_(std::move(db)) {}

    // Adds the category with its weight per unit of the item; false when the
    // item already had it (its weight stays). A negative weight is refused
    // (std::invalid_argument) before anything is sent.
    bool add(const QString& item, const QVariant& category, const Decimal& weight) const;
    // Removes the pair; false when there was none.
    bool remove(const QString& item, const QVariant& category) const;
    // Removes every row of the item (an item removed for good).
    void removeItem(const QString& item) const;

private:
    const CikkSulyTabla& tabla_;
    QSqlDatabase db_;
};

} // namespace masterdata
