// Money arithmetic shared by the item editor, the document dialogs and the layouts.
#include "foundation/money/Amounts.h"

#include "foundation/money/Decimal.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

// ---------------------------------------------------------------------------
// VAT formulas. Written exactly as the amounts were always computed (in
// extended precision), so stored figures and new ones agree to the last bit.

double NettoBruttobol(double Brutto, double Kulcs) {
    const long double k = Kulcs;
    return static_cast<double>(1.0L / (k / 100.0L + 1.0L) * Brutto);
}

double AfaBruttobol(double Brutto, double Kulcs) {
    const long double k = Kulcs;
    return static_cast<double>((1.0L - 1.0L / (k / 100.0L + 1.0L)) * Brutto);
}

double BruttoNettobol(double Netto, double Kulcs) {
    const long double k = Kulcs;
    return static_cast<double>((k / 100.0L + 1.0L) * Netto);
}

double AfaNettobol(double Netto, double Kulcs) {
    const long double k = Kulcs;
    return static_cast<double>(k / 100.0L * Netto);
}

// ---------------------------------------------------------------------------

int KerekitesOtre(double X) {
    // The small shift keeps amounts such as 1232.4999... (a sum of rounded
    // line totals) on the side of the half they were meant to be.
    long double x = X;
    x += (x >= 0) ? 0.001L : -0.001L;
    const long double n = std::rint(x); // halves to even, the processor's default
    const int r = static_cast<int>(std::fmod(n, 5.0L));
    switch (r) {
    case 1:
    case -4:
        return -1;
    case 2:
    case -3:
        return -2;
    case 3:
    case -2:
        return 2;
    case 4:
    case -1:
        return 1;
    default:
        return 0;
    }
}

QString numDisplayFormat(int Decimals) {
    QString format = QStringLiteral("### ### ### ##0");
    if (Decimals > 0) {
        format += QLatin1Char('.') + QString(Decimals, QLatin1Char('0'));
    }
    return format;
}

// ---------------------------------------------------------------------------
// Amount in words

namespace {

const char* const kUnits[10] = {"",   "egy", "kettő", "három", "négy",
                                "öt", "hat", "hét",   "nyolc", "kilenc"};
const char* const kTens[10] = {"",      "tizen",  "huszon", "harminc",  "negyven",
                               "ötven", "hatvan", "hetven", "nyolcvan", "kilencven"};

constexpr qint64 kLargestInWords = 999'999'999'999LL;

QString units(int d) {
    return QString::fromUtf8(kUnits[d]);
}
QString tens(int d) {
    return QString::fromUtf8(kTens[d]);
}

// The first digit of a group of three: "ezer " / "millió " with its word,
// a lone space when the digit is 0.
QString groupUnit(int d, const QString& word, const QString& text) {
    if (d == 0) {
        return QLatin1Char(' ') + text;
    }
    return units(d) + word + QLatin1Char(' ') + text;
}

// The tens of a group: the group's word is added when the units digit did
// not add it already.
QString groupTens(int d, const QString& word, const QString& text) {
    if (d == 0) {
        return text;
    }
    return (text.contains(word) ? tens(d) : tens(d) + word) + text;
}

// The hundreds of a group: "száz", and the group's word right after it when
// the lower digits of the group were all 0.
QString groupHundreds(int d, const QString& word, const QString& text) {
    if (d == 0) {
        return text;
    }
    QString result = units(d) + QStringLiteral("száz") + text;
    if (!result.contains(word)) {
        const qsizetype at = result.indexOf(QStringLiteral("száz")) + 4;
        result.insert(at, word);
    }
    return result;
}

QString digitWords(int place, int d, const QString& text) {
    static const QString ezer = QStringLiteral("ezer");
    static const QString millio = QStringLiteral("millió");
    static const QString milliard = QStringLiteral("milliárd");
    switch (place) {
    case 0:
        return units(d) + text;
    case 1:
        return tens(d) + text;
    case 2:
        return d == 0 ? text : units(d) + QStringLiteral("száz") + text;
    case 3:
        return groupUnit(d, ezer, text);
    case 4:
        return groupTens(d, ezer, text);
    case 5:
        return groupHundreds(d, ezer, text);
    case 6:
        return groupUnit(d, millio, text);
    case 7:
        return groupTens(d, millio, text);
    case 8:
        return groupHundreds(d, millio, text);
    case 9:
        // No space after "milliárd": amounts have always been printed so.
        return d == 0 ? text : units(d) + milliard + text;
    case 10:
        return groupTens(d, milliard, text);
    default:
        return groupHundreds(d, milliard, text);
    }
}

QString wholeNumberWords(qint64 n) {
    QString text;
    for (int place = 0; n > 0; ++place, n /= 10) {
        text = digitWords(place, static_cast<int>(n % 10), text);
    }
    static const std::pair<const char*, const char*> kFixes[] = {
        {"tizenezer", "tízezer"},         {"huszonezer", "húszezer"},
        {"tizenmillió", "tízmillió"},     {"huszonmillió", "húszmillió"},
        {"tizenmilliárd", "tízmilliárd"}, {"huszonmilliárd", "húszmilliárd"},
    };
    for (const auto& [from, to] : kFixes) {
        text.replace(QString::fromUtf8(from), QString::fromUtf8(to));
    }
    if (text.endsWith(QStringLiteral("huszon"))) {
        text.chop(6);
        text += QStringLiteral("húsz");
    } else if (text.endsWith(QStringLiteral("tizen"))) {
        text.chop(5);
        text += QStringLiteral("tíz");
    }
    return text;
}

} // namespace

QString SzamBetuvel(double X) {
    // Halves round away from zero for both signs, so a cancelling invoice
    // reads the same amount as the invoice it cancels.
    const double magnitude = std::round(std::fabs(X));
    const QString sign = X < 0 ? QStringLiteral("mínusz ") : QString();
    if (!(magnitude <= static_cast<double>(kLargestInWords))) {
        return sign + QString::number(magnitude, 'f', 0);
    }
    const qint64 n = static_cast<qint64>(magnitude);
    if (n == 0) {
        return QStringLiteral("nulla");
    }
    if (n == 10) {
        return sign + QStringLiteral("tíz");
    }
    if (n == 20) {
        return sign + QStringLiteral("húsz");
    }
    return sign + wholeNumberWords(n);
}

// ---------------------------------------------------------------------------
// Number patterns

namespace {

struct PatternItem {
    enum Kind { Digit, Point, Literal } kind;
    bool required = false; // "0" rather than "#"
    QString text;          // for literals
};

struct Pattern {
    std::vector<PatternItem> items;
    bool grouping = false;
    int intPlaces = 0;
    int decPlaces = 0;
    int minIntDigits = 0;
    int minDecDigits = 0;
};

// Sections split at ";" outside quoted text.
QStringList splitSections(const QString& format) {
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
            }
            current += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

Pattern parsePattern(const QString& section) {
    Pattern p;
    bool afterPoint = false;
    int firstRequiredInt = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            const bool required = c == QLatin1Char('0');
            p.items.push_back({PatternItem::Digit, required, {}});
            if (afterPoint) {
                ++p.decPlaces;
                if (required) {
                    p.minDecDigits = p.decPlaces;
                }
            } else {
                if (required && firstRequiredInt < 0) {
                    firstRequiredInt = p.intPlaces;
                }
                ++p.intPlaces;
            }
        } else if (c == QLatin1Char('.')) {
            if (!afterPoint) {
                afterPoint = true;
                p.items.push_back({PatternItem::Point, false, {}});
            }
        } else if (c == QLatin1Char(',')) {
            p.grouping = true;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = section.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            p.items.push_back({PatternItem::Literal, false, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else {
            p.items.push_back({PatternItem::Literal, false, QString(c)});
        }
    }
    if (firstRequiredInt >= 0) {
        p.minIntDigits = p.intPlaces - firstRequiredInt;
    }
    return p;
}

struct DecimalDigits {
    std::string whole; // without leading zeros, empty for 0
    std::string fraction;
    bool isZero() const {
        return whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
    }
};

// Rounds a non-negative value to a number of decimals from its 18 significant
// digits, halves away from zero (the way amounts have always been shown).
DecimalDigits roundToDecimals(double value, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.17e", value);
    std::string mantissa(1, buf[0]);
    const char* p = buf + 2;
    while (*p != 'e') {
        mantissa += *p++;
    }
    const int exponent = std::atoi(p + 1);

    std::string whole;
    std::string fraction;
    if (exponent >= 0) {
        const size_t intLen = static_cast<size_t>(exponent) + 1;
        if (mantissa.size() > intLen) {
            whole = mantissa.substr(0, intLen);
            fraction = mantissa.substr(intLen);
        } else {
            whole = mantissa + std::string(intLen - mantissa.size(), '0');
        }
    } else {
        fraction = std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    }

    const size_t dec = static_cast<size_t>(decimals);
    bool roundUp = false;
    if (fraction.size() > dec) {
        roundUp = fraction[dec] >= '5';
        fraction.resize(dec);
    } else {
        fraction.append(dec - fraction.size(), '0');
    }
    std::string all = whole + fraction;
    if (roundUp) {
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[static_cast<size_t>(i)] == '9') {
            all[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            all.insert(all.begin(), '1');
        } else {
            ++all[static_cast<size_t>(i)];
        }
    }
    DecimalDigits result;
    result.whole = all.substr(0, all.size() - dec);
    result.fraction = all.substr(all.size() - dec);
    const size_t firstNonZero = result.whole.find_first_not_of('0');
    result.whole =
        firstNonZero == std::string::npos ? std::string() : result.whole.substr(firstNonZero);
    return result;
}

class PatternWriter {
public:
    PatternWriter(const Pattern& pattern, const DecimalDigits& digits)
        : p_(pattern), whole_(digits.whole), fraction_(digits.fraction) {
        while (fraction_.size() > static_cast<size_t>(p_.minDecDigits) && fraction_.back() == '0') {
            fraction_.pop_back();
        }
        if (whole_.size() < static_cast<size_t>(p_.minIntDigits)) {
            whole_.insert(0, static_cast<size_t>(p_.minIntDigits) - whole_.size(), '0');
        }
    }

    QString write() {
        for (const PatternItem& item : p_.items) {
            switch (item.kind) {
            case PatternItem::Digit:
                afterPoint_ ? writeDecimalPlace() : writeIntegerPlace();
                break;
            case PatternItem::Point:
                writePoint();
                break;
            case PatternItem::Literal:
                writeLiteral(item.text);
                break;
            }
        }
        return out_;
    }

private:
    void writeDigitAt(int place) {
        out_ += QLatin1Char(whole_[whole_.size() - 1 - static_cast<size_t>(place)]);
        wroteDigit_ = true;
        if (p_.grouping && place > 0 && place % 3 == 0) {
            out_ += QLatin1Char(' ');
        }
    }

    // The first integer placeholder also takes every digit the pattern has
    // no place for.
    void writeIntegerPlace() {
        const int len = static_cast<int>(whole_.size());
        const int place = p_.intPlaces - 1 - intSeen_;
        const int from = intSeen_ == 0 ? std::max(len - 1, place) : place;
        for (int pl = from; pl >= place; --pl) {
            if (pl < len) {
                writeDigitAt(pl);
            }
        }
        ++intSeen_;
    }

    void writeRemainingWhole() {
        for (int pl = static_cast<int>(whole_.size()) - 1; pl >= 0; --pl) {
            writeDigitAt(pl);
        }
        whole_.clear();
    }

    void writePoint() {
        if (p_.intPlaces == 0) {
            writeRemainingWhole();
        }
        afterPoint_ = true;
        if (!fraction_.empty()) {
            out_ += QLatin1Char('.');
        }
    }

    void writeDecimalPlace() {
        if (decSeen_ < fraction_.size()) {
            out_ += QLatin1Char(fraction_[decSeen_]);
        }
        ++decSeen_;
    }

    // Characters between integer placeholders separate digit groups: before
    // the first digit they would only be leading blanks.
    void writeLiteral(const QString& text) {
        const bool betweenPlaces = !afterPoint_ && intSeen_ > 0 && intSeen_ < p_.intPlaces;
        if (betweenPlaces && !wroteDigit_) {
            return;
        }
        out_ += text;
    }

    const Pattern& p_;
    std::string whole_;
    std::string fraction_;
    QString out_;
    int intSeen_ = 0;
    size_t decSeen_ = 0;
    bool afterPoint_ = false;
    bool wroteDigit_ = false;
};

QString generalFormat(double value) {
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e < 0) {
        return text;
    }
    QString mantissa = text.left(e);
    QString exponent = text.mid(e + 1);
    const bool negative = exponent.startsWith(QLatin1Char('-'));
    exponent.remove(0, 1);
    while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0'))) {
        exponent.remove(0, 1);
    }
    return mantissa + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
}

// The digits of an exact magnitude rounded to a number of decimals.
DecimalDigits exactDigits(const Decimal& magnitude, int decimals) {
    const std::string text = magnitude.rounded(decimals).toString().toStdString();
    const size_t point = text.find('.');
    DecimalDigits d;
    d.whole = text.substr(0, point);
    d.fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    const size_t firstNonZero = d.whole.find_first_not_of('0');
    d.whole = firstNonZero == std::string::npos ? std::string() : d.whole.substr(firstNonZero);
    return d;
}

template <typename Magnitude>
QString formatSection(const QString& section, const Magnitude& magnitude, bool withSign,
                      bool* isZero) {
    const Pattern pattern = parsePattern(section);
    DecimalDigits digits;
    if constexpr (std::is_same_v<Magnitude, Decimal>)
        digits = exactDigits(magnitude, pattern.decPlaces);
    else
        digits = roundToDecimals(magnitude, pattern.decPlaces);
    *isZero = digits.isZero();
    const QString body = PatternWriter(pattern, digits).write();
    return (withSign && !*isZero) ? QLatin1Char('-') + body : body;
}

} // namespace

QString formatFloatDelphi(const QString& Format, double Value) {
    if (Format.isEmpty() || !std::isfinite(Value) || std::fabs(Value) >= 1e18) {
        return generalFormat(Value);
    }
    const QStringList sections = splitSections(Format);
    const bool negative = Value < 0;
    const bool ownNegative = negative && sections.size() > 1 && !sections.at(1).isEmpty();
    bool isZero = false;
    const QString text = formatSection(sections.at(ownNegative ? 1 : 0), std::fabs(Value),
                                       negative && !ownNegative, &isZero);
    if (isZero && sections.size() > 2 && !sections.at(2).isEmpty()) {
        return formatSection(sections.at(2), 0.0, false, &isZero);
    }
    return text;
}

QString formatFloatDelphi(const QString& Format, const Decimal& Value) {
    if (Format.isEmpty())
        return Value.toShortString();
    const QStringList sections = splitSections(Format);
    const bool negative = Value.isNegative();
    const bool ownNegative = negative && sections.size() > 1 && !sections.at(1).isEmpty();
    bool isZero = false;
    const QString text = formatSection(sections.at(ownNegative ? 1 : 0), Value.abs(),
                                       negative && !ownNegative, &isZero);
    if (isZero && sections.size() > 2 && !sections.at(2).isEmpty()) {
        return formatSection(sections.at(2), Decimal(), false, &isZero);
    }
    return text;
}

QString formatFloatWidened(const QString& Format, const Decimal& Value) {
    // The decimals the value needs: its scale less the zeros at its end.
    int needed = Value.scale();
    for (Decimal::Units u = Value.units(); needed > 0 && u % 10 == 0; u /= 10)
        --needed;
    QString pattern = Format;
    // The digit places of the first section, and those after its point;
    // the extra places go right after them.
    qsizetype end = 0;
    while (end < pattern.size() && QStringLiteral("#0 ,.").contains(pattern.at(end)))
        ++end;
    const qsizetype point = pattern.left(end).indexOf(QLatin1Char('.'));
    const int shown = point < 0 ? 0 : int(end - point - 1);
    if (needed > shown)
        pattern.insert(end, (point < 0 ? QStringLiteral(".") : QString()) +
                                QString(needed - shown, QLatin1Char('#')));
    return formatFloatDelphi(pattern, Value);
}
