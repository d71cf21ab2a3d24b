// Connects the document layer's prints and online reporting to the reports library and the online
// client.
#include "interfaces/ProgramDocumentOutput.h"

#include "interfaces/Pirel.h"
#include "interfaces/PirelFeltolt.h"
#include "reports/GridNyomtat.h"
#include "reports/SzlaLayouts.h"
#include "reports/SzlaNyomtat.h"
#include "reports/rptBejovo.h"
#include "reports/rptCmr.h"
#include "reports/rptGari.h"

void ProgramDocumentOutput::szlaNyomtat(int szla, bool printDirectly, bool pdf) {
    ::szlaNyomtat(szla, printDirectly, pdf);
}

bool ProgramDocumentOutput::SzlaPdfMent(int szla) {
    return szlaPdfMasolatTarol(szla);
}

void ProgramDocumentOutput::szlaModositNyomtat(int szla, bool print, bool pdf) {
    ::szlaModositNyomtat(szla, print, pdf);
}

void ProgramDocumentOutput::RacsNyomtat(const QTableView* grid, bool print, const QString& title,
                                        int fontSize) {
    TGridNyomtat opt;
    opt.title = title;
    opt.fontSize = fontSize;
    gridNyomtat(grid, print, opt);
}

void ProgramDocumentOutput::cmrNyomtat(int cmr, bool print) {
    ::cmrNyomtat(cmr, print);
}

void ProgramDocumentOutput::garijegyNyomtat(int szla, bool print) {
    ::garijegyNyomtat(szla, print);
}

bool ProgramDocumentOutput::PirelKell(int szla) {
    return pirelKellSzerver(szla);
}

// Three outcomes. When the upload succeeds, a default Feltoltes is returned. When it fails but
// sets masik, the result is still a success: a Feltoltes of kind MasikJelenti that carries the
// message. Any other failure becomes a Failure with the message the upload filled.
Result<Feltoltes> ProgramDocumentOutput::pirelSzlaFeltolt(int szla) {
    bool masik = false;
    QString uzenet;
    if (::pirelSzlaFeltolt(pirelBeallitasAkt(), szla, uzenet, nullptr, false, &masik))
        return Feltoltes{};
    if (masik)
        return Feltoltes{Feltoltes::MasikJelenti, uzenet};
    return Failure(uzenet);
}

Result<void> ProgramDocumentOutput::PirelEllenoriz(int szla) {
    QString uzenet;
    // Only a negative return counts as passed. Zero or above gives a Failure with the message
    // pirelEllenorizSzerver filled.
    if (pirelEllenorizSzerver(szla, uzenet) < 0)
        return {};
    return Failure(uzenet);
}

void installProgramDocumentOutput() {
    // A function-local static lives until program exit, so the pointer handed to setDocumentOutput
    // stays valid; repeated calls register the same object.
    static ProgramDocumentOutput output;
    setDocumentOutput(&output);
}

void ProgramDocumentOutput::szallevNyomtat(int szla, bool print) {
    ::szallevNyomtat(szla, print);
}
