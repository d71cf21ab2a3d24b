#pragma once
// The data unit of the settings form: the program-wide settings row of
// `beallit`, the document store's row of `vx_beallit`, their two FTP
// passwords (secret columns read and written only through the routines
// that check the user's right) and the names the form shows beside codes.
// It alone writes `beallit` and `vx_beallit`, except the download day of
// the online invoices (`beallit.szlabetoltve`), which the online store owns.

#include "foundation/settings/OneRowTable.h"

#include <QString>

namespace beallit {

// The columns of `beallit` the settings form edits.
const onerow::Table& beallitTabla();
// The columns of `vx_beallit` the form edits (without the FTP password).
const onerow::Table& vxBeallitTabla();

// What the form opens with.
struct Adatok {
    onerow::Row beallit;
    onerow::Row vx;
    QString optiJelszo;    // FTP password of the optician order import
    QString vestoraJelszo; // FTP password of the document store
};

// Reads both rows and both passwords. Throws SqlError.
Adatok olvas();

// What the form saves: the new values of both rows and both passwords.
struct Mentendo {
    onerow::Record beallit;
    onerow::Record vx;
    QString optiJelszo;
    QString vestoraJelszo;
};

// Saves everything in one transaction: either all of it is stored or
// nothing. Throws SqlError (a refused right, a server error).
void ment(const Adatok& regi, const Mentendo& uj);

// Single settings that take effect at once, each written alone in a unit of
// its own: the default payment type (alapfiztip), the program version whose
// offer is not to be shown again (verzioelfogadva), and the newest news item
// not to be shown again (hirelfogadva, never lowered). Each goes through its
// server routine: every other change of the settings row is the
// administrator's.
void alapFiztipMent(int fiztip);
void verzioElfogad(const QString& verzio);
void hirElfogad(int id);

// Names shown beside the codes; the empty text when there is none.
QString fiztipNev(int fiztip);
QString afakodNev(int afakod);
QString cikkNev(const QString& cikkszam);

} // namespace beallit
