#pragma once
// Exact decimal numbers for money, prices, quantities, rates and exchange
// rates: an integer count of the smallest unit and the number of decimals
// (the scale). Values come from the database as text (DECIMAL columns read
// with QVariant::toString) and go back as text; binary floating point never
// touches them.

#include <QString>
#include <QVariant>
#include <compare>
#include <optional>

class Decimal {
public:
    using Units = __int128;

    Decimal() = default;
    Decimal(int whole) : units_(whole) {} // NOLINT: integers are exact
    // Binary floating point never becomes money: a double (which would
    // otherwise pass as a truncated int) does not compile.
    Decimal(double) = delete;
    static Decimal fromUnits(long long units, int scale);

    // "123", "-0.5", "+7.", " 1234.560 "; a comma counts as the point. Any
    // other text (exponents, grouping, letters) gives no value.
    static std::optional<Decimal> parse(const QString& text);
    // The value of a field: a DECIMAL read as text, an integer, or NULL/empty
    // as 0. Text that is not a number gives 0 and *ok false.
    static Decimal fromVariant(const QVariant& v, bool* ok = nullptr);

    int scale() const { return scale_; }
    bool isZero() const { return units_ == 0; }
    bool isNegative() const { return units_ < 0; }
    // The units at the value's own scale (amounts: fillér, cent).
    Units units() const { return units_; }

    // Rounded to the given number of decimals, halves away from zero (the
    // rounding of the database's ROUND on DECIMAL); a larger scale only
    // appends zeros.
    Decimal rounded(int decimals) const;
    Decimal abs() const { return isNegative() ? -*this : *this; }

    Decimal operator-() const;
    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator*(const Decimal& o) const; // exact: the scales add up
    // The quotient rounded to the given number of decimals, halves away
    // from zero, worked out exactly; a zero divisor gives 0.
    Decimal dividedBy(const Decimal& divisor, int decimals) const;
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }

    // Equal values compare equal whatever their scales (1.50 == 1.5).
    bool operator==(const Decimal& o) const { return compare(o) == 0; }
    std::strong_ordering operator<=>(const Decimal& o) const { return compare(o) <=> 0; }

    // Plain text with the value's own scale: "-1234.50". With decimals, the
    // value rounded (or padded) to that many: toString(2) of 3 is "3.00".
    QString toString() const;
    QString toString(int decimals) const { return rounded(decimals).toString(); }
    // Without trailing zeros after the point ("27", "5.5").
    QString toShortString() const;

private:
    Decimal(Units units, int scale) : units_(units), scale_(scale) {}
    int compare(const Decimal& o) const;
    Decimal rescaled(int scale) const; // scale >= scale_

    Units units_ = 0;
    int scale_ = 0;
};
