#pragma once
// Small document prints from their descriptions: the invoice annex (the
// lines summed by customs code and unit), the envelope of a customer and
// the registered-mail recipient coupon.

#include "reports/engine/DataSource.h"
#include "reports/engine/Report.h"

#include <memory>

// The annex of document Szla in language Lang (0 Hungarian); its rows are
// the document's lines summed by customs code and unit.
std::unique_ptr<rpt::Report> BuildSzlaMellekletReport(int szla, int lang,
                                                      std::shared_ptr<rpt::Table>& rows);
// Runs the annex with the print-type dialog (preview, print, export).
void SzlaMellekletNyomtat(int szla, int lang);

// The envelope of customer Ugyfel; Szamla adds "A küldemény számlát
// tartalmaz". With the setting boritekkozepre "I" every text sits 24 mm
// further right.
std::unique_ptr<rpt::Report> BuildBoritekReport(int ugyfel, bool szamla);
void BoritekNyomtat(int ugyfel, bool print, bool szamla);

std::unique_ptr<rpt::Report> BuildAjanlottReport(int ugyfel);
void AjanlottNyomtat(int ugyfel, bool print);
