#pragma once
// The CMR consignment note: the bilingual A4 form of the numbered boxes 1
// to 25 with the note's goods lines (a note of more than 17 lines prints
// them summed by statistical number and packing). Preview unless print.

#include "reports/engine/Report.h"

#include <memory>

void cmrNyomtat(int cmr, bool print);

std::unique_ptr<rpt::Report> buildCmrReport(int cmr);
