#pragma once
// Opening the chart module (charts/ChartPanel.h) on the first chart: it is
// looked for beside the program, so no start loads Qt Charts.

#include "charts/ChartPanel.h"
#include "foundation/result/Result.h"

#include <QString>

// The module's entry, opened once; or the message when the module is
// missing or cannot be loaded.
Result<charts::NewChartPanel> chartModule();
// Opens the module in Folder (chartModule() gives the program's folder).
Result<charts::NewChartPanel> openChartModule(const QString& folder);
