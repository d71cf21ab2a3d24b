#pragma once
// The item a document line takes by its code: found as the server compares
// codes, or made on the spot from what the line carries, in one unit of work
// through the item store.

#include "foundation/db/Connection.h"
#include "foundation/money/Decimal.h"

#include <QSqlDatabase>
#include <QString>

namespace masterdata {

// What a line knows of an item that may not exist yet.
struct LineItem {
    QString code;     // cikkszam
    QString name;     // cikkszam_nev
    QString name2;    // cikkszam_nev2 (the line's remark)
    Decimal net;      // netto
    int vatCode = 0;  // afakod; its rate gives afakulcs, afa and brutto
    QString unit;     // mert
    QString tariff;   // vtsz
    QString category; // kategoria
    QString warranty; // gariido; empty leaves the stored one alone
};

// The stored code of the item the line may take: an item in use under that
// code (letter case ignored, as the code column compares); otherwise the
// item is made from Item, or one marked deleted under that code is used as
// it is. Empty when the stored code is not the given one (trailing blanks
// and letter case aside). A given warranty period is written to the item
// taken. Everything runs as one unit of the transaction guard.
QString itemForLine(const LineItem& item, QSqlDatabase db = mainDb());

} // namespace masterdata
