// The one installation point through which the document layer reaches the prints and online
// reporting.
#include "documents/DocumentOutput.h"

#include "documents/ElolegKeres.h"
#include "documents/data/BoundQuery.h"

namespace {

// The fallback used whenever nothing is installed; its members print nothing, store nothing and
// report nothing.
DocumentOutput base;
// Never null: setDocumentOutput falls back to base, so documentOutput() can always dereference it.
DocumentOutput* current = &base;

} // namespace

void DocumentOutput::szlaNyomtat(int, bool, bool) {}

bool DocumentOutput::SzlaPdfMent(int) {
    return false;
}

void DocumentOutput::szlaModositNyomtat(int, bool, bool) {}

void DocumentOutput::garijegyNyomtat(int, bool) {}
void DocumentOutput::cmrNyomtat(int, bool) {}
void DocumentOutput::RacsNyomtat(const QTableView*, bool, const QString&, int) {}

void DocumentOutput::szallevNyomtat(int, bool) {}

void DocumentOutput::SzlaCmrKeszit(int) {}

bool DocumentOutput::PirelKell(int) {
    return false;
}

Result<Feltoltes> DocumentOutput::pirelSzlaFeltolt(int) {
    // Reporting switched off: nothing to upload.
    return Feltoltes{};
}

// Succeeds once every advance-deduction line is linked. If the user cancels, it fails with the
// name of the pirelhiba row under that fixed key, or with empty text when the row is missing.
Result<void> DocumentOutput::PirelEllenoriz(int szla) {
    if (elolegSzlaValaszt(szla))
        return {};
    const std::optional<QVariant> nev = docdata::queryFirstValue(
        QStringLiteral("SELECT pirelhiba_nev FROM pirelhiba WHERE pirelhiba = ?"), {26});
    return Failure(nev ? nev->toString() : QString());
}

DocumentOutput& documentOutput() {
    return *current;
}

// Passing nullptr restores the base behaviour.
void setDocumentOutput(DocumentOutput* output) {
    current = output != nullptr ? output : &base;
}
