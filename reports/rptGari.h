#pragma once
// The warranty card of a document: its lines with each item's warranty
// period and the serial numbers recorded for the line, in the customer's
// language. Preview unless print is set.

#include "reports/engine/Report.h"

#include <memory>

void garijegyNyomtat(int szla, bool print);

std::unique_ptr<rpt::Report> buildGariReport(int szla, int lang);
