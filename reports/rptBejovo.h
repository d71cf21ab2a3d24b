#pragma once
// Prints of the two document kinds the invoice layouts do not print: the
// received invoice (kind "B") and the data-only modifying document ("X").
// Preview unless print is set; pdf with print writes the PDF copy.

#include "reports/engine/Report.h"

#include <memory>

void bejovoNyomtat(int szla, bool print, bool pdf);
void szlaModositNyomtat(int szla, bool print, bool pdf);

// The modifying document's report in language Lang (reads the database).
std::unique_ptr<rpt::Report> buildSzlaModositReport(int szla, int lang);
