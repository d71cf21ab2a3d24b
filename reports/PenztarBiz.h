#pragma once
// The cash receipt voucher ("Bevételi pénztárbizonylat") of a paid
// document: its number from the locked counter on the first print, two
// copies on one A4 sheet, the amount rounded to five forints (as the
// server rounds cash) in figures and in words.

#include "foundation/money/Decimal.h"
#include "foundation/result/Result.h"
#include "foundation/text/MsgBox.h"
#include "reports/engine/Report.h"

#include <memory>

// The voucher of document Szla as it stands (numbered or not).
std::unique_ptr<rpt::Report> buildPenztarbizReport(int szla);
// Gives the document its voucher number when it has none (also before a
// preview), then prints the voucher (Print) or previews it, on the printer
// of lists and other reports. Questions on the way are asked through
// Kerdez; the failure says why the voucher did not reach its place (empty
// when the asked window told it).
Result<void> penztarbizNyomtat(int szla, bool print, const MsgAsker& kerdez);
