#pragma once
// The text a list grid shows, found by the field behind its column.

#include "foundation/text/SegedUtil.h"

#include <QAbstractItemModel>
#include <QString>
#include <QTableView>

// The text Grid shows in Row under the column of Field; "<no column Field>"
// when the grid has no such column.
inline QString gridFieldText(QTableView* grid, int row, const QString& field) {
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal, kFieldNameRole).toString() == field)
            return grid->model()->index(row, c).data(Qt::DisplayRole).toString();
    return QStringLiteral("<no column ") + field + QLatin1Char('>');
}
