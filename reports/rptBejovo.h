#pragma once
// Prints of the two document kinds the invoice layouts do not print: the
// received invoice (kind "B") and the data-only modifying document ("X").
// Preview unless print is set; pdf with print writes the PDF copy.
// Questions on the way are asked through Kerdez. The failure says why
// nothing was printed: the PDF copy's path, the output's reason, or an
// empty text when the asked window has told the user.

#include "foundation/result/Result.h"
#include "foundation/text/MsgBox.h"
#include "reports/engine/Report.h"

#include <memory>

Result<void> bejovoNyomtat(int szla, bool print, bool pdf, const MsgAsker& kerdez);
Result<void> szlaModositNyomtat(int szla, bool print, bool pdf, const MsgAsker& kerdez);

// The modifying document's report in language Lang (reads the database).
std::unique_ptr<rpt::Report> buildSzlaModositReport(int szla, int lang);
