#pragma once
// The invoice interchange file (".szla"): one document as key=value lines in
// Windows-1250 with CR LF, written from the exchange views and read back
// into new drafts (customers and items matched or created).

#include "foundation/result/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

class Decimal;

// The VAT code a line read from a file takes for its rate in percent: the
// lowest code of that rate (code 0 would mean "the item's own").
int importAfakod(const Decimal& rate);

// Writes the interchange file of the document to Path (replacing it only
// when the whole file is written; readable by the user only); a failure
// with the reason when the document holds text the format cannot carry
// (a ";" or TAB in a customer or line field, a line break in a one-line
// field, a letter outside Windows-1250) or the file cannot be written.
Result<void> szlaExportFajl(int szla, const QString& path);

// What reading one file did.
struct TSzlaBetoltes {
    // The new drafts, in file order.
    QList<int> documents;
    // Messages for the user ("Hibás termék: ...", a refused file).
    QStringList messages;
    // The file could not be read or was refused as a whole; nothing of it
    // was saved.
    bool failed = false;
};

// Reads one interchange file into new drafts: each document is saved in a
// transaction of its own, with its customer and items. A file whose
// identity a document already carries is refused as a whole ("Ez a file
// már be lett töltve."), as is a missing file ("Nem létező import
// állomány").
TSzlaBetoltes szlaFajlBetolt(const QString& path);
