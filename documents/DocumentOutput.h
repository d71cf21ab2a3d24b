#pragma once
// What the document windows and booking ask of the layers above them, which
// they do not link: the prints and the PDF copy of a document (reports), the
// CMR note of the main window, and online reporting (interfaces). The program
// installs its one implementation at start-up; until then, and in programs
// that install none, documentOutput() answers with this base class, whose
// members do what the document layer does on its own: nothing is printed or
// stored, no document must be reported and an upload has nothing to send.

#include "foundation/result/Result.h"

#include <QString>

// How an upload of a document ended that did not fail (a failure is the
// result's error, with the reason).
struct Feltoltes {
    enum Allapot {
        // The service took the document (or held it already).
        Kesz,
        // Another workstation is reporting it, or has just reported it:
        // nothing was sent from here, and Uzenet says so.
        MasikJelenti,
    };
    Allapot allapot = Kesz;
    QString uzenet;
};

class QTableView;

class DocumentOutput {
public:
    virtual ~DocumentOutput() = default;

    // Prints a document through its invoice layout: preview, paper
    // (printDirectly) or its PDF copy (printDirectly and pdf).
    virtual void szlaNyomtat(int szla, bool printDirectly, bool pdf);
    // Writes and stores the PDF copy of a booked document; false when none
    // was stored.
    virtual bool SzlaPdfMent(int szla);
    // The data-modifying document's print (preview unless print is set).
    virtual void szlaModositNyomtat(int szla, bool print, bool pdf);
    // The warranty card of a document (preview unless print is set).
    virtual void garijegyNyomtat(int szla, bool print);
    // The delivery note of a document (preview unless print is set).
    virtual void szallevNyomtat(int szla, bool print);
    // The CMR consignment note: printed (print set) or previewed.
    virtual void cmrNyomtat(int cmr, bool print);
    // The grid print of a window's grid, portrait, in the font size given.
    virtual void RacsNyomtat(const QTableView* grid, bool print, const QString& title,
                             int fontSize);
    // Makes a CMR consignment note from a document the editor was closed on.
    virtual void SzlaCmrKeszit(int szla);

    // Whether the document must be reported online.
    virtual bool PirelKell(int szla);
    // Uploads a document: what came of it, or the reason it failed.
    virtual Result<Feltoltes> pirelSzlaFeltolt(int szla);
    // The pre-send check: succeeds when the document may be booked, else
    // the text of the error (table pirelhiba). Here: the advance-invoice
    // links are asked (elolegSzlaValaszt); a cancel gives the link error of
    // table pirelhiba.
    virtual Result<void> PirelEllenoriz(int szla);
};

DocumentOutput& documentOutput();
// Installs the implementation the document layer calls (nullptr: back to the
// base one). The caller keeps ownership and uninstalls before it goes away.
void setDocumentOutput(DocumentOutput* output);
