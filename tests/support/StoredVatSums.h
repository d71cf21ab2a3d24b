#pragma once
// The per-document VAT sums kept at booking, read back for the tests that
// check them against the lines they sum.

#include <QString>

namespace storedsums {

// Every document and VAT code where the kept sums and the booked lines
// disagree ("szla/afakod"; the lines summed by the money views), space
// separated; empty when none does. Read on the main connection.
QString disagreements();

// The kept rows of one document in VAT code order,
// "afakod:netto/afa/nettoft/afaft/lines" space separated.
QString rowsOf(int szla);

} // namespace storedsums
