#pragma once
// Small document prints from their descriptions: the invoice annex (the
// lines summed by customs code and unit), the envelope of a customer and
// the registered-mail recipient coupon.

#include "foundation/result/Result.h"
#include "foundation/text/MsgBox.h"
#include "reports/engine/DataSource.h"
#include "reports/engine/Report.h"

#include <QList>

#include <memory>

// The annex of document Szla in language Lang (0 Hungarian); its rows are
// the document's lines summed by customs code and unit.
Result<std::unique_ptr<rpt::Report>> buildSzlaMellekletReport(int szla, int lang,
                                                              std::shared_ptr<rpt::Table>& rows);
// Runs the annex in the language of the document's customer with the
// print-type dialog (preview, print, export).
Result<void> szlaMellekletNyomtat(int szla);

// The envelope of customer Ugyfel; Szamla adds "A küldemény számlát
// tartalmaz". With the setting boritekkozepre "I" every text sits 24 mm
// further right. Questions on the way are asked through Kerdez; the failure
// says why the print did not reach its place (empty when the asked window
// told it), as for the prints below.
Result<void> boritekNyomtat(int ugyfel, bool print, bool szamla, const MsgAsker& kerdez);

// The envelopes of several customers, in the order given (a customer given
// twice gets two), one a page: what boritekokNyomtat sends as one job.
std::unique_ptr<rpt::Report> buildBoritekokReport(const QList<int>& ugyfelek, bool szamla);
// The same over rows already read (the issuer's and the customer's address
// columns of boritekSorok); Kozepre: the centring shift.
std::unique_ptr<rpt::Report> buildBoritekokReport(std::shared_ptr<const rpt::Table> rows,
                                                  bool szamla, bool kozepre);
// One row per customer: the issuer's tulajdonos, tirszvaros ("postcode
// city") and tcim (the street part), and the customer's mailing address
// (vw_boritek): ugyfel_nev, kapcsolat2, cim_varos, cimstr, cim_irsz.
std::shared_ptr<rpt::Table> boritekSorok(const QList<int>& ugyfelek);
// Prints (Print) or previews the envelopes on the printer of the other
// prints; nothing when the list is empty.
Result<void> boritekokNyomtat(const QList<int>& ugyfelek, bool print, bool szamla,
                              const MsgAsker& kerdez);

std::unique_ptr<rpt::Report> buildAjanlottReport(int ugyfel);
Result<void> ajanlottNyomtat(int ugyfel, bool print, const MsgAsker& kerdez);
