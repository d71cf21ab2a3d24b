#pragma once
// The CMR consignment note: the bilingual A4 form of the numbered boxes 1
// to 25 with the note's goods lines (a note of more than 17 lines prints
// them summed by statistical number and packing). Preview unless print.

#include "foundation/result/Result.h"
#include "foundation/text/MsgBox.h"
#include "reports/engine/Report.h"

#include <memory>

// Questions on the way are asked through Kerdez; the failure says why the
// note did not reach its place (empty when the asked window told it).
Result<void> cmrNyomtat(int cmr, bool print, const MsgAsker& kerdez);

std::unique_ptr<rpt::Report> buildCmrReport(int cmr);
