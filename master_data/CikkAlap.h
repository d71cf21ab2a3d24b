#pragma once
// Defaults of a new item and the currency multiplier the item picker divides
// prices by. These are services of the document routines, kept in the master
// data library because its editors and pickers call them and the document
// library is linked after it; the document side calls them from here.

#include "foundation/money/Decimal.h"

#include <QString>

namespace masterdata {
struct Cikk;
}

// Fills the defaults of a new item into the record: the automatic code
// (when on in the settings), the default VAT code with its rate, unit,
// category, origin and product code, every yes/no field "N", the customer
// link and the margin scheme 0, all fifteen prices 0. When the automatic
// codes of the set length are used up the code is left empty with a
// warning, so the user types one.
void cikkAlapBeallit(masterdata::Cikk& c);

// The next automatic item code, empty when automatic codes are off or used
// up (then with a warning).
QString autoCikkszam();

// Exchange multiplier of a currency: 1 for "HUF"; else vatszorzo of its row
// in table vat; 1 when there is no row, no number, or a multiplier that is
// not positive (prices are divided by it).
Decimal devizaSzorzo(const QString& vat);

// Name of a payment type; empty when there is none.
QString fiztipNev(int fiztip);
