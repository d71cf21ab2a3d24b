#pragma once
// The data unit of the settings form: the program-wide settings row of
// `beallit`, the document store's row of `vx_beallit`, their two FTP
// passwords (secret columns read and written only through the routines
// that check the user's right) and the names the form shows beside codes.

#include "foundation/settings/EgySorTabla.h"

#include <QString>

namespace beallit {

// The columns of `beallit` the settings form edits.
const egysor::Tabla& BeallitTabla();
// The columns of `vx_beallit` the form edits (without the FTP password).
const egysor::Tabla& VxBeallitTabla();

// What the form opens with.
struct Adatok {
    egysor::Sor beallit;
    egysor::Sor vx;
    QString optiJelszo;    // FTP password of the optician order import
    QString vestoraJelszo; // FTP password of the document store
};

// Reads both rows and both passwords. Throws SqlError.
Adatok Olvas();

// What the form saves: the new values of both rows and both passwords.
struct Mentendo {
    egysor::Rekord beallit;
    egysor::Rekord vx;
    QString optiJelszo;
    QString vestoraJelszo;
};

// Saves everything in one transaction: either all of it is stored or
// nothing. Throws SqlError (a refused right, a server error).
void Ment(const Adatok& regi, const Mentendo& uj);

// Names shown beside the codes; the empty text when there is none.
QString FiztipNev(int fiztip);
QString AfakodNev(int afakod);
QString CikkNev(const QString& cikkszam);

} // namespace beallit
