#pragma once
// A revenue chart window read as its user sees it: the chart it draws (the
// chart module's own reading of what it plotted) and the rows its
// "Adatexport" button writes to a file.

#include <QList>
#include <QString>
#include <QStringList>

namespace charts {
class ChartPanel;
}
class QWidget;

namespace testsupport {

// The chart drawn on Window ("Chart1"); null when the window shows, instead
// of a chart, why the chart module could not be opened.
charts::ChartPanel* drawnChart(QWidget* window);

// The rows (header first) that the window's "Adatexport" button writes to a
// file chosen in the export window, separated by "|", read back from
// Windows-1250; empty, with a test failure, when no file was written.
QList<QStringList> exportedRows(QWidget* window);

// A value the chart draws written as the exact decimal of its shortest
// digits ("18358", never rounded to a number of decimals: 18357.999 stays).
QString plottedDecimal(double value);
QStringList plottedDecimals(const QList<double>& values);

} // namespace testsupport
