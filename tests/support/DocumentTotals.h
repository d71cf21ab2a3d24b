#pragma once
// A document's totals as the tests read them back, exact: the header's stored
// totals and the sums of its draft lines as the money view gives them.

#include "foundation/money/Decimal.h"

#include <optional>

struct DocumentTotals {
    Decimal netto;
    Decimal afa;
    Decimal brutto;
    Decimal afaft; // the VAT in forints (the header's; zero for line sums)
};

// The header totals of document Key; none without its row.
std::optional<DocumentTotals> headerTotals(int key);

// The sums of document Key's draft lines (net, VAT, gross); none when the
// query gives no row.
std::optional<DocumentTotals> draftLineSums(int key);
