#pragma once
// The keys of a stored table in their order, for the drop-down lists of
// the editors that offer a code table's codes.

#include "foundation/db/Table.h"

#include <QStringList>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

template <class R> QStringList keyList(const Table<R>& table, QSqlDatabase db = mainDb()) {
    const QString key = table.key().name;
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT ") + key + QStringLiteral(" FROM ") +
                               table.name() + QStringLiteral(" ORDER BY ") + key,
                           {});
    QStringList keys;
    while (q.next())
        keys << q.value(0).toString();
    return keys;
}

} // namespace masterdata
