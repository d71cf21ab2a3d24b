#pragma once
// Grid columns that keep their shares of the grid's width when it resizes,
// and never narrower than their headings.

#include <QList>

class QTableView;

// Keeps the grid's shown columns, in order, at the shares of the grid's
// width less 44 pixels (truncated), now, at every resize and whenever the
// model is read again; columns past the shares keep their width. Each
// column stays at least as wide as its heading (gridHeadingsWhole).
void gridColumnShares(QTableView* grid, const QList<double>& shares);

// Every column of Grid at least as wide as its heading (the heading's text
// in the header's font with the header's margins and sort mark): now, when
// the grid shows, and whenever a width, the headings or the header's font
// change, a column set narrower grows back to its heading. A cell whose
// text does not fit its column shows the whole text on hover, unless the
// model has a hover text of its own. Called again on the same grid it does
// nothing more.
void gridHeadingsWhole(QTableView* grid);

// From now on every grid of the program keeps its headings whole
// (gridHeadingsWhole), each as it is first shown.
void gridHeadingsEverywhere();
