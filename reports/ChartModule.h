#pragma once
// Opening the chart module (charts/ChartPanel.h) on the first chart: it is
// looked for beside the program, so no start loads Qt Charts.

#include "charts/ChartPanel.h"

#include <QString>

// The module's entry, opened once; null with the message in Error when the
// module is missing or cannot be loaded.
charts::NewChartPanel chartModule(QString* error);
// Opens the module in Folder (chartModule() gives the program's folder).
charts::NewChartPanel openChartModule(const QString& folder, QString* error);
