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

void ProgramDocumentOutput::SzlaNyomtat(int szla, bool printDirectly, bool pdf) {
    ::SzlaNyomtat(szla, printDirectly, pdf);
}

bool ProgramDocumentOutput::SzlaPdfMent(int szla) {
    return SzlaPdfMasolatTarol(szla);
}

void ProgramDocumentOutput::SzlaModositNyomtat(int szla, bool print, bool pdf) {
    ::SzlaModositNyomtat(szla, print, pdf);
}

void ProgramDocumentOutput::RacsNyomtat(const QTableView* grid, bool print, const QString& title,
                                        int fontSize) {
    TGridNyomtat opt;
    opt.title = title;
    opt.fontSize = fontSize;
    GridNyomtat(grid, print, opt);
}

void ProgramDocumentOutput::CmrNyomtat(int cmr, bool print) {
    ::CmrNyomtat(cmr, print);
}

void ProgramDocumentOutput::GarijegyNyomtat(int szla, bool print) {
    ::GarijegyNyomtat(szla, print);
}

bool ProgramDocumentOutput::PirelKell(int szla) {
    return PirelKellSzerver(szla);
}

Feltoltes ProgramDocumentOutput::PirelSzlaFeltolt(int szla, QString& uzenet) {
    bool masik = false;
    if (::PirelSzlaFeltolt(PirelBeallitasAkt(), szla, uzenet, nullptr, false, &masik))
        return Feltoltes::Kesz;
    return masik ? Feltoltes::MasikJelenti : Feltoltes::Hiba;
}

int ProgramDocumentOutput::PirelEllenoriz(int szla, QString& uzenet) {
    return PirelEllenorizSzerver(szla, uzenet);
}

void installProgramDocumentOutput() {
    static ProgramDocumentOutput output;
    setDocumentOutput(&output);
}

void ProgramDocumentOutput::SzallevNyomtat(int szla, bool print) {
    ::SzallevNyomtat(szla, print);
}
