#pragma once
// Keyset positions in an ordered list: the conditions and the order of the
// pages that continue after (or before) a row by its sort value and key.

#include "foundation/db/SqlBuilder.h"

#include <QString>
#include <QVariant>

// A keyset position in an ordered list: the sort column (empty when the list
// is ordered by its key alone), whether it runs descending, the key column.
struct TKeyOrder {
    QString sortCol;
    bool descending = false;
    QString keyCol;
};
// Reads "a,key" / "key DESC" / "a" (the key added as the tie breaker).
TKeyOrder parseOrder(const QString& orderCols, const QString& keyCol);
// The condition of the rows after (or, with Before, before) the row whose
// sort value and key are given, in the order's direction; both values are
// bound, never written into the text.
// Number: the sort column is a DECIMAL read as its exact text; the value is
// then bound as that text and compared as a DECIMAL (a text beside a
// DECIMAL would be compared through a double), so the boundary is exact.
SqlCond keysetCondition(const TKeyOrder& o, const QVariant& sortValue, const QVariant& key,
                        bool before, bool number = false);
// The ORDER BY column list that keyset pages use (reversed for Before).
QString keysetOrderBy(const TKeyOrder& o, bool reversed);
// Column names of a joined list qualified with the main table ("szla."), so
// a keyset condition never names an ambiguous column; expressions as given.
QString qualifyColumn(const QString& table, const QString& col);
