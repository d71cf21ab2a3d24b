#pragma once
// The one-row tables of the settings (`beallit`, `vx_beallit`, `tulajdonos`)
// described once: each column with its kind and limits. From the
// description come the column list that reads the row (named one by one:
// the program's account may not read the secret columns, so a star would be
// refused), the UPDATE of the changed columns with bound values, and the
// check that turns a typed text into the column's value.

#include "foundation/db/Connection.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <limits>

namespace egysor {

enum class Tipus {
    Jelzo,  // "I" / "N", held as bool
    Szoveg, // text, held as QString (NULL reads as empty)
    Egesz,  // whole number, held as int
    Tizedes // exact decimal, held as its plain text with Hossz decimals ("27.00")
};

struct Oszlop {
    const char* nev;
    Tipus tipus;
    // Szoveg: most characters (0: no limit); Tizedes: decimals kept.
    int hossz = 0;
    int min = 0;
    int max = std::numeric_limits<int>::max();
    // A column the program's account may only read: written by this routine
    // ("sp_belepjelszo_allit"), called with the new value when it changed.
    const char* eljaras = nullptr;
};

struct Tabla {
    const char* nev;
    const char* kulcs; // the key column (read with the row, never written)
    QList<Oszlop> oszlopok;

    const Oszlop* oszlop(const QString& name) const;
};

// Values by column name.
using Rekord = QHash<QString, QVariant>;

struct Sor {
    bool van = false; // the table had a row
    QVariant kulcs;   // its key
    Rekord ertek;     // every described column (defaults when there was no row)
};

// Reads the first row. Throws SqlError.
Sor Olvas(const Tabla& t, QSqlDatabase db);

// Checks a typed text against the column and gives its value. Returns the
// Hungarian message naming Caption when the text is not valid for it.
// Empty number fields read as 0.
QString Ertelmez(const Oszlop& o, const QString& caption, const QString& text, QVariant& value);

// The value as text for a field of the form.
QString Szovegkent(const Oszlop& o, const QVariant& value);

// Writes the columns of New whose value differs from Old's, by the key of
// Old; a table without a row gets one first (the key column's value from
// New when it is a described column). Columns written by a routine are
// left to IrEljarassal. Runs inside the caller's transaction unit; throws
// SqlError.
void Ir(const Tabla& t, const Sor& regi, const Rekord& uj, QSqlDatabase db);
// Calls the routine of every such column whose value changed (all of them
// when there was no row). Called last: a routine may change what the
// user's rights allow (the login switch).
void IrEljarassal(const Tabla& t, const Sor& regi, const Rekord& uj, QSqlDatabase db);

} // namespace egysor
