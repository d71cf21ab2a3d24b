#pragma once
// Grid columns that keep their shares of the grid's width when it resizes.

#include <QList>

class QTableView;

// Keeps the grid's shown columns, in order, at the shares of the grid's
// width less 44 pixels (truncated), now, at every resize and whenever the
// model is read again; columns past the shares keep their width.
void gridColumnShares(QTableView* grid, const QList<double>& shares);
