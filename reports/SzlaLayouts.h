#pragma once
// The further invoice layouts (A4 layouts 1, 3, 4 and 7, the roll, the
// three-language, the window-envelope and the postal-cheque layout): each is
// a description in reports/layouts/ built over the values that every layout
// shares (the document's rows, its VAT rows, totals, payable amount and
// words, computed once for all of them), run through the invoice layouts'
// shared steps.

#include "reports/engine/Description.h"
#include "reports/engine/Report.h"
#include "reports/rptSzla.h"

#include <QString>
#include <memory>

// The text of a description of reports/layouts ("szla2"); empty when none.
QString layoutDescription(const QString& name);

// Builds description Name over Bindings; a description that does not build
// is a programming error, thrown as std::runtime_error with its message.
std::unique_ptr<rpt::Report> describedReport(const QString& name, const rpt::Bindings& bindings);

// Formats the descriptions name with fmt=: ft (money), ar (unit price), db
// (quantity), int ("### ### ##0"), pct ("##0.##"), 00 and 00000 (padded).
rpt::FormatFn layoutFormat(const QString& name);

// Postal cheque reference check digit (Luhn) over the digits of Text:
// every second digit from the right one doubled (less 9 above 9), and the
// digit that brings the sum to a multiple of ten. Non-digits are skipped.
int luhnDigit(const QString& text);
// The reference the cheque prints: issue year followed by the serial
// number padded to at least six digits (never cut).
QString chequeReferenceOf(int year, qint64 serial);

// The layout of Szlaforma value Layout ("1".."7", "csekk") builds Id's
// document. Lang: the customer's language; Run carries the shared steps'
// decisions (copies, draft, first print). Null for an unknown layout.
std::unique_ptr<rpt::Report> buildSzlaLayout(const QString& layout, const SzlaPrintData& data,
                                             const SzlaLayoutRun& run);

// True for a further layout that has a description (for any other the
// caller prints the default layout).
bool szlaLayoutVan(const QString& layout);
// Runs a further layout that has a description through the shared steps;
// the failure as szlaLayoutFuttat answers it.
Result<void> szlaLayoutNyomtat(const QString& layout, int id, const QString& storno,
                               bool printDirectly, bool pdf, int lang, const MsgAsker& kerdez);

// ---- delivery notes ------------------------------------------------------------

// The delivery note of document Szla: the A4 note, or the roll note when
// the invoice layout is the roll (Beall.Szlaforma 2); prices only with
// Beall.Szallevnyomar. Built over the document's data read now.
Result<std::unique_ptr<rpt::Report>> buildSzallevReport(int szla, bool roll);
// The same over data already read: the document's print data and the
// issuer's row of vw_tulajdonos.
std::unique_ptr<rpt::Report>
buildSzallevReport(const SzlaPrintData& data, std::shared_ptr<const rpt::Table> issuer, bool roll);
// Prints (Print) or previews it on the delivery-note printer
// (Beall.PrnSzallLev). A document without a delivery-note number gets the
// next one of the locked counter first. Questions on the way are asked
// through Kerdez; the failure says why the note did not reach its place
// (empty when the asked window told it).
Result<void> szallevNyomtat(int szla, bool print, const MsgAsker& kerdez);
