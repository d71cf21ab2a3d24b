#pragma once
// The program's implementation of what the document layer asks of the layers
// above it: the prints and PDF copy of the reports library and the online
// reporting client. Installed once at start-up.

#include "documents/DocumentOutput.h"

class ProgramDocumentOutput : public DocumentOutput {
public:
    void szlaNyomtat(int szla, bool printDirectly, bool pdf) override;
    bool SzlaPdfMent(int szla) override;
    void szlaModositNyomtat(int szla, bool print, bool pdf) override;
    void garijegyNyomtat(int szla, bool print) override;
    void szallevNyomtat(int szla, bool print) override;
    void cmrNyomtat(int cmr, bool print) override;
    void RacsNyomtat(const QTableView* grid, bool print, const QString& title,
                     int fontSize) override;
    bool PirelKell(int szla) override;
    Result<Feltoltes> pirelSzlaFeltolt(int szla) override;
    Result<void> PirelEllenoriz(int szla) override;
};
