#pragma once
// Price levels of an item and its automatic code. An item carries five price
// levels (net, VAT, gross each); one of net or gross is typed, the other two
// follow by the money rule of a document line, which the server keeps
// (fn_sor_afa of schema/1100_penz.sql), for one unit in forints, so the form
// shows the VAT a document line of one unit shows: a net price of 1 234,5 at
// 5 % has a VAT of 62 (of 1 235). The typed price stays exact and the other
// of net or gross is it with the VAT added or taken off, so gross = net + VAT
// holds on every level.

#include "foundation/money/Decimal.h"

#include <QString>
#include <array>

struct CikkArSzint {
    Decimal Netto;
    Decimal Afa;
    Decimal Brutto;
};

// Level 0 is netto/afa/brutto, levels 1..4 are netto1/afa1/brutto1 ...
using CikkArak = std::array<CikkArSzint, 5>;

// Column names of one level: ("netto", "afa", "brutto") for 0,
// ("netto2", "afa2", "brutto2") for 2.
QString cikkNettoMezo(int level);
QString cikkAfaMezo(int level);
QString cikkBruttoMezo(int level);

// Every level from its net price, which stays as typed: VAT = the net rounded
// to whole forints x r / 100, rounded; gross = the net + VAT. One statement
// on the main connection; a server error is thrown as SqlError.
void pricesFromNet(CikkArak& arak, const Decimal& kulcs);
// Every level from its gross price, which stays as typed: VAT = the gross
// rounded to whole forints x r / (100 + r), rounded; net = the gross - VAT.
void pricesFromGross(CikkArak& arak, const Decimal& kulcs);

// The code that follows Max among the numeric codes of Length characters,
// written in decimal and left-padded with "0". False when it no longer fits
// in Length characters: such a code would fall out of the codes of that
// length, and every later new item would be given the same one again.
bool kovetkezoCikkszam(qint64 max, int length, QString& code);
