#pragma once
// A number a test wrote as a literal (a quantity, a price) as the exact
// decimal it was written as: the shortest text of the literal, read back.

#include "foundation/money/Decimal.h"

#include <QString>

inline Decimal testDec(double written) {
    return Decimal::parse(QString::number(written, 'g', 15)).value_or(Decimal());
}
