#pragma once
// Optician orders: order files ("*.xml", one order each) in a folder of an
// FTP server are registered in table opti, downloaded and turned into draft
// documents of a chosen kind for the ordering customer, one line per ordered
// lens or product. A file is loaded once: its row is marked in the same
// transaction that saves its document.

#include "foundation/codes/DocKind.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/money/Decimal.h"
#include "foundation/result/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The customer code whose orders are never loaded (marked skipped).
inline constexpr int kOptiKihagyottUgyfel = 403124;

struct OptiTetel {
    QString cikkszam; // type
    QString nev;      // name with " (Jobb)" or " (Bal)"
    Decimal db;       // qty
    Decimal ar;       // value: the net unit price
};

struct OptiRendeles {
    bool vanFej = false; // an <ord> element was read
    int ugyfelkod = 0;   // its cusKey2
    QList<OptiTetel> tetelek;
    QString hiba; // the file is not well-formed XML
};

// Reads an order file with the XML parser: the <ord> element's cusKey2 and
// every <ordp> (type, name, value, qty, side) after it; a position before
// the header belongs to no order and is left out. The text is UTF-8 unless
// its declaration names Windows-1250 or ISO-8859-2.
OptiRendeles optiRendelesOlvas(const QByteArray& xml);

// "Beolvasás": registers the "*.xml" names of the server's folder; returns
// how many were new, or the message.
Result<int> optiBeolvasas();

struct OptiEredmeny {
    int betoltve = 0;
    int kihagyva = 0;
    QStringList hibak; // one line per file left waiting
    bool megszakitva = false;
};

// "Generál": every waiting file (of those the list's condition Listed
// shows, when given) downloaded and loaded as a draft of Kind. Progress is
// called after every file; returning false stops before the next one.
OptiEredmeny optiGeneral(DocKind kind, const std::function<bool(int, int)>& haladas = {},
                         const SqlCond& listed = SqlCond());
