// Exact decimal arithmetic on a 128-bit count of the smallest unit.
#include "foundation/money/Decimal.h"

#include <QLocale>

#include <algorithm>
#include <string>

namespace {

// 10^n for the scales money uses (an amount times a price times a rate
// stays far below 10^38).
Decimal::Units pow10(int n) {
    Decimal::Units p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

constexpr int kMaxScale = 18;

} // namespace

Decimal Decimal::fromUnits(long long units, int scale) {
    return Decimal(static_cast<Units>(units), std::clamp(scale, 0, kMaxScale));
}

std::optional<Decimal> Decimal::parse(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+')) {
        negative = t.at(0) == QLatin1Char('-');
        ++i;
    }
    Units units = 0;
    int scale = 0;
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (point)
                return std::nullopt;
            point = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        if (point) {
            // Digits beyond the largest scale would not fit. Zeros there are
            // dropped (the server writes a sum of products with all the
            // decimals its type has, "22301.000000000000000000000"); any
            // other digit is an error, not something to round away.
            if (scale == kMaxScale) {
                if (c == QLatin1Char('0'))
                    continue;
                return std::nullopt;
            }
            ++scale;
        }
        if (++digits > 36)
            return std::nullopt;
        units = units * 10 + (c.unicode() - '0');
    }
    if (digits == 0)
        return std::nullopt;
    return Decimal(negative ? -units : units, scale);
}

Decimal Decimal::fromVariant(const QVariant& v, bool* ok) {
    if (ok)
        *ok = true;
    if (v.isNull())
        return {};
    // A floating-point value (a DECIMAL column read by a query that is not set to
    // high precision) as its shortest digits without an exponent: its own text
    // would write 100 000 as "1e+05", which is no decimal.
    const int type = v.metaType().id();
    const QString s = type == QMetaType::Double || type == QMetaType::Float
                          ? QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest)
                          : v.toString();
    if (s.trimmed().isEmpty())
        return {};
    if (const auto d = parse(s))
        return *d;
    if (ok)
        *ok = false;
    return {};
}

Decimal Decimal::rescaled(int scale) const {
    return Decimal(units_ * pow10(scale - scale_), scale);
}

Decimal Decimal::rounded(int decimals) const {
    decimals = std::clamp(decimals, 0, kMaxScale);
    if (decimals >= scale_)
        return rescaled(decimals);
    const Units p = pow10(scale_ - decimals);
    const Units magnitude = units_ < 0 ? -units_ : units_;
    Units q = magnitude / p;
    if ((magnitude % p) * 2 >= p)
        ++q;
    return Decimal(units_ < 0 ? -q : q, decimals);
}

Decimal Decimal::operator-() const {
    return Decimal(-units_, scale_);
}

Decimal Decimal::operator+(const Decimal& o) const {
    const int s = std::max(scale_, o.scale_);
    return Decimal(rescaled(s).units_ + o.rescaled(s).units_, s);
}

Decimal Decimal::operator-(const Decimal& o) const {
    return *this + (-o);
}

Decimal Decimal::operator*(const Decimal& o) const {
    Decimal r(units_ * o.units_, scale_ + o.scale_);
    // A product of two long scales is cut back to the largest scale kept.
    return r.scale_ > kMaxScale ? r.rounded(kMaxScale) : r;
}

Decimal Decimal::dividedBy(const Decimal& divisor, int decimals) const {
    decimals = std::clamp(decimals, 0, kMaxScale);
    if (divisor.units_ == 0)
        return Decimal(0, decimals);
    // this / divisor = (units * 10^(decimals + divisor scale)) / (divisor units
    // * 10^scale) in units of 10^-decimals; the remainder decides the rounding.
    Units num = units_ < 0 ? -units_ : units_;
    Units den = divisor.units_ < 0 ? -divisor.units_ : divisor.units_;
    const int shift = decimals + divisor.scale_ - scale_;
    if (shift >= 0)
        num *= pow10(shift);
    else
        den *= pow10(-shift);
    Units q = num / den;
    if ((num % den) * 2 >= den)
        ++q;
    const bool negative = (units_ < 0) != (divisor.units_ < 0);
    return Decimal(negative ? -q : q, decimals);
}

int Decimal::compare(const Decimal& o) const {
    const int s = std::max(scale_, o.scale_);
    const Units a = rescaled(s).units_;
    const Units b = o.rescaled(s).units_;
    return a < b ? -1 : (a > b ? 1 : 0);
}

QString Decimal::toString() const {
    Units m = units_ < 0 ? -units_ : units_;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m > 0);
    if (static_cast<int>(digits.size()) <= scale_)
        digits.insert(0, static_cast<size_t>(scale_ + 1) - digits.size(), '0');
    if (scale_ > 0)
        digits.insert(digits.size() - static_cast<size_t>(scale_), 1, '.');
    if (units_ < 0)
        digits.insert(digits.begin(), '-');
    return QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()));
}

QString Decimal::toShortString() const {
    QString s = toString();
    if (scale_ > 0) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}
