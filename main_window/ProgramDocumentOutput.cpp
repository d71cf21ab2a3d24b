// Connects the document layer's prints and online reporting to the reports library and the online
// client.
#include "main_window/ProgramDocumentOutput.h"

#include "foundation/text/Seged.h"
#include "interfaces/Pirel.h"
#include "interfaces/PirelFeltolt.h"
#include "reports/GridNyomtat.h"
#include "reports/SzlaLayouts.h"
#include "reports/SzlaNyomtat.h"
#include "reports/rptBejovo.h"
#include "reports/rptCmr.h"
#include "reports/rptGari.h"

namespace {

// The document windows' prints ask over no window of their own, as the
// windows that run them are modal.
MsgAsker documentAsker() {
    return msgAskerOver(nullptr);
}

// Why a print was not made, when the asked window has not told it already.
void printFailureShow(const Result<void>& printed) {
    if (!printed.ok() && !printed.error().isEmpty())
        msgError(printed.error());
}

} // namespace

void ProgramDocumentOutput::szlaNyomtat(int szla, bool printDirectly, bool pdf) {
    printFailureShow(::szlaNyomtat(szla, printDirectly, pdf, documentAsker()));
}

bool ProgramDocumentOutput::SzlaPdfMent(int szla) {
    const Result<bool> stored = szlaPdfMasolatTarol(szla, documentAsker());
    if (!stored.ok()) {
        if (!stored.error().isEmpty())
            msgError(stored.error());
        return true;
    }
    return stored.value();
}

void ProgramDocumentOutput::szlaModositNyomtat(int szla, bool print, bool pdf) {
    printFailureShow(::szlaModositNyomtat(szla, print, pdf, documentAsker()));
}

void ProgramDocumentOutput::RacsNyomtat(const QTableView* grid, bool print, const QString& title,
                                        int fontSize) {
    TGridNyomtat opt;
    opt.title = title;
    opt.fontSize = fontSize;
    printFailureShow(gridNyomtat(grid, print, opt, documentAsker()));
}

void ProgramDocumentOutput::cmrNyomtat(int cmr, bool print) {
    printFailureShow(::cmrNyomtat(cmr, print, documentAsker()));
}

void ProgramDocumentOutput::garijegyNyomtat(int szla, bool print) {
    printFailureShow(::garijegyNyomtat(szla, print, documentAsker()));
}

bool ProgramDocumentOutput::PirelKell(int szla) {
    return pirelKellSzerver(szla);
}

Result<Feltoltes> ProgramDocumentOutput::pirelSzlaFeltolt(int szla) {
    // Booking shows each failed field check of the invoice data in a box of
    // its own before its own message.
    return ::pirelSzlaFeltolt(pirelBeallitasAkt(), szla,
                              [](const QString& m) { msgError(m, nullptr); });
}

Result<void> ProgramDocumentOutput::PirelEllenoriz(int szla) {
    return pirelEllenorizSzerver(szla);
}

void ProgramDocumentOutput::szallevNyomtat(int szla, bool print) {
    printFailureShow(::szallevNyomtat(szla, print, documentAsker()));
}
