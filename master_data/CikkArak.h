#pragma once
// Price levels of an item and its automatic code. An item carries five price
// levels (net, VAT, gross each); one of net or gross is typed, the other two
// follow through the VAT formulas. Kept apart from the editor window so the
// arithmetic can be checked on its own.

#include "foundation/money/Decimal.h"

#include <QString>
#include <array>

// Exact, at the six decimals of the item's price columns.
struct CikkArSzint {
    Decimal Netto;
    Decimal Afa;
    Decimal Brutto;
};

// Level 0 is netto/afa/brutto, levels 1..4 are netto1/afa1/brutto1 ...
using CikkArak = std::array<CikkArSzint, 5>;

// Column names of one level: ("netto", "afa", "brutto") for 0,
// ("netto2", "afa2", "brutto2") for 2.
QString CikkNettoMezo(int level);
QString CikkAfaMezo(int level);
QString CikkBruttoMezo(int level);

// Every level from its net price: VAT = net * r / 100 at six decimals,
// gross = net + VAT.
void NettoBol(CikkArak& arak, const Decimal& kulcs);
// Every level from its gross price, which stays as typed: VAT = gross * r /
// (100 + r) at six decimals, net = gross - VAT.
void BruttoBol(CikkArak& arak, const Decimal& kulcs);

// The code that follows Max among the numeric codes of Length characters,
// written in decimal and left-padded with "0". False when it no longer fits
// in Length characters: such a code would fall out of the codes of that
// length, and every later new item would be given the same one again.
bool KovetkezoCikkszam(qint64 max, int length, QString& code);
