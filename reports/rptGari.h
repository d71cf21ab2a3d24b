#pragma once
// The warranty card of a document: its lines with each item's warranty
// period and the serial numbers recorded for the line, in the customer's
// language. Preview unless print is set.

#include "foundation/result/Result.h"
#include "foundation/text/MsgBox.h"
#include "reports/engine/Report.h"

#include <memory>

// Questions on the way are asked through Kerdez; the failure says why the
// card did not reach its place (empty when the asked window told it).
Result<void> garijegyNyomtat(int szla, bool print, const MsgAsker& kerdez);

Result<std::unique_ptr<rpt::Report>> buildGariReport(int szla, int lang);
