// Money shown on screens and prints: cash rounding, words, number patterns.
#include "foundation/money/Amounts.h"

#include "foundation/money/Decimal.h"

#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------

QString numDisplayFormat(int Decimals) {
    // Spaces in the pattern are literals, not grouping marks. A space met before any digit was
    // written is dropped, so 1234567 shows as "1 234 567" and 5 shows as "5".
    QString format = QStringLiteral("### ### ### ##0");
    if (Decimals > 0) {
        // The decimal places are all required zeros, so Decimals 2 gives "### ### ### ##0.00",
        // which writes 3 as "3.00".
        format += QLatin1Char('.') + QString(Decimals, QLatin1Char('0'));
    }
    return format;
}

// ---------------------------------------------------------------------------
// Amount in words

namespace {

// Index 0 is empty, so a zero digit adds no word. kTens holds the forms that take a following
// digit ("tizen", "huszon"); the standalone "tíz" and "húsz" come from the replacements in
// wholeNumberWords.
const char* const kUnits[10] = {"",   "egy", "kettő", "három", "négy",
                                "öt", "hat", "hét",   "nyolc", "kilenc"};
const char* const kTens[10] = {"",      "tizen",  "huszon", "harminc",  "negyven",
                               "ötven", "hatvan", "hetven", "nyolcvan", "kilencven"};

// Words reach up to the billiárds (10^18 - 1), beyond every amount column.
constexpr int kPlacesInWords = 18;

QString units(int d) {
    return QString::fromUtf8(kUnits[d]);
}
QString tens(int d) {
    return QString::fromUtf8(kTens[d]);
}

// The first digit of a group of three: "ezer " / "millió " with its word,
// a lone space when the digit is 0.
QString groupUnit(int d, const QString& word, const QString& text) {
    // A zero units digit leaves only a space, so groupTens and groupHundreds see that the group's
    // word is still missing. For 20000 this gives " " here, then "huszonezer " at the tens.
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
    // Text holds the word only when the group's units digit was nonzero. For 11000, "egyezer "
    // becomes "tizenegyezer ". For 10000 the text is just " ", so the word is added, giving
    // "tizenezer ", which is later replaced by "tízezer ".
    return (text.contains(word) ? tens(d) : tens(d) + word) + text;
}

// The hundreds of a group: "száz", and the group's word right after it when
// the lower digits of the group were all 0.
QString groupHundreds(int d, const QString& word, const QString& text) {
    if (d == 0) {
        return text;
    }
    QString result = units(d) + QStringLiteral("száz") + text;
    // When the group's lower digits are all zero, as in 100000 (" " after places 3 and 4), the
    // result is "egyszáz " without the word. The word is then inserted right after the leading
    // "száz", giving "egyszázezer ".
    if (!result.contains(word)) {
        const qsizetype at = result.indexOf(QStringLiteral("száz")) + 4;
        result.insert(at, word);
    }
    return result;
}

// A word ending in "árd" stands without a space after it and leaves no
// space where its digit is 0, as "milliárd" has always been printed; the
// others are followed by a space, or leave one, as "ezer" and "millió".
QString ardDigit(int d, const QString& word, const QString& text) {
    return d == 0 ? text : units(d) + word + text;
}

QString digitWords(int place, int d, const QString& text) {
    static const QString ezer = QStringLiteral("ezer");
    static const QString millio = QStringLiteral("millió");
    static const QString milliard = QStringLiteral("milliárd");
    static const QString billio = QStringLiteral("billió");
    static const QString billiard = QStringLiteral("billiárd");
    // Place counts decimal positions from the ones. Each three places share one word, and places 9
    // and 15 begin the "árd" groups. The default case is place 17, the highest that szamBetuvel
    // lets through.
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
        return ardDigit(d, milliard, text);
    case 10:
        return groupTens(d, milliard, text);
    case 11:
        return groupHundreds(d, milliard, text);
    case 12:
        return groupUnit(d, billio, text);
    case 13:
        return groupTens(d, billio, text);
    case 14:
        return groupHundreds(d, billio, text);
    case 15:
        return ardDigit(d, billiard, text);
    case 16:
        return groupTens(d, billiard, text);
    default:
        return groupHundreds(d, billiard, text);
    }
}

QString wholeNumberWords(Decimal::Units n) {
    QString text;
    // Digits are taken from the lowest up, and each one prepends its words, so every place sees
    // the words of all lower places. For 1234 the text grows as "négy", "harmincnégy",
    // "kettőszázharmincnégy", "egyezer kettőszázharmincnégy".
    for (int place = 0; n > 0; ++place, n /= 10) {
        text = digitWords(place, static_cast<int>(n % 10), text);
    }
    static const std::pair<const char*, const char*> kFixes[] = {
        {"tizenezer", "tízezer"},         {"huszonezer", "húszezer"},
        {"tizenmillió", "tízmillió"},     {"huszonmillió", "húszmillió"},
        {"tizenmilliárd", "tízmilliárd"}, {"huszonmilliárd", "húszmilliárd"},
        {"tizenbillió", "tízbillió"},     {"huszonbillió", "húszbillió"},
        {"tizenbilliárd", "tízbilliárd"}, {"huszonbilliárd", "húszbilliárd"},
    };
    // A group whose units digit is 0 and whose tens digit is 1 or 2 leaves the combining form
    // before the group's word. These replacements turn it into the standalone form.
    for (const auto& [from, to] : kFixes) {
        text.replace(QString::fromUtf8(from), QString::fromUtf8(to));
    }
    // The number's own last two digits get the same treatment, since no group word follows them.
    // For 120 the text built is "egyszázhuszon", which becomes "egyszázhúsz".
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

QString szamBetuvel(const Decimal& X) {
    // Halves round away from zero for both signs, so a cancelling invoice
    // reads the same amount as the invoice it cancels.
    const Decimal whole = X.rounded(0).abs();
    // The sign is read from X itself, not from the rounded magnitude.
    const QString sign = X.isNegative() ? QStringLiteral("mínusz ") : QString();
    // A magnitude of more than 18 digits has no words here, so it is returned as digits after the
    // sign.
    if (whole.toString().size() > kPlacesInWords)
        return sign + whole.toString();
    const Decimal::Units n = whole.units();
    // Zero reads "nulla" with no "mínusz", even when X is negative.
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
    // Literals hold their text as written; a ',' makes no item.
    enum Kind { Digit, Point, Literal } kind;
    bool required = false; // "0" rather than "#"
    QString text;          // for literals
};

struct Pattern {
    std::vector<PatternItem> items;
    // intPlaces and decPlaces count the placeholders before and after the point. minIntDigits runs
    // from the first '0' before the point to the point, and minDecDigits runs up to the last '0'
    // after it. For "#,##0.0#" these are 4, 2, 1 and 1, with grouping on.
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
    // Quote marks stay in the section for parsePattern to read, and a ';' between them does not
    // split. An unclosed quote keeps the rest of the format in one section.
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
            // A second point is ignored entirely; it is neither a point nor a literal.
            if (!afterPoint) {
                afterPoint = true;
                p.items.push_back({PatternItem::Point, false, {}});
            }
        } else if (c == QLatin1Char(',')) {
            // A ',' anywhere in the section turns on a space after every three integer digits and
            // writes nothing itself.
            p.grouping = true;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text up to the matching mark becomes one literal, without the marks. With no
            // closing mark, the literal runs to the end of the section.
            const qsizetype end = section.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            p.items.push_back({PatternItem::Literal, false, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else {
            p.items.push_back({PatternItem::Literal, false, QString(c)});
        }
    }
    if (firstRequiredInt >= 0) {
        // Every placeholder after the first '0' counts as required: "#0##" gives 3, so 7 is
        // written as "007".
        p.minIntDigits = p.intPlaces - firstRequiredInt;
    }
    return p;
}

struct DecimalDigits {
    std::string whole; // without leading zeros, empty for 0
    std::string fraction;
    // Both 0 and "0.00" are zero here, because exactDigits leaves whole empty when no nonzero
    // integer digit exists.
    bool isZero() const {
        return whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
    }
};

class PatternWriter {
public:
    PatternWriter(const Pattern& pattern, const DecimalDigits& digits, QChar point)
        : p_(pattern), whole_(digits.whole), fraction_(digits.fraction), point_(point) {
        // Zeros beyond the required decimals are dropped. With "0.0#", 2.50 keeps "5" and shows
        // "2.5", while 2.00 keeps one "0" and shows "2.0".
        while (fraction_.size() > static_cast<size_t>(p_.minDecDigits) && fraction_.back() == '0') {
            fraction_.pop_back();
        }
        // Padding with leading zeros means every required placeholder finds a digit in
        // writeIntegerPlace.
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
        // The space follows the digits at places 3, 6, 9 and so on. "#,##0" with 1234567 gives "1
        // 234 567", and never a trailing space after the ones.
        if (p_.grouping && place > 0 && place % 3 == 0) {
            out_ += QLatin1Char(' ');
        }
    }

    // The first integer placeholder also takes every digit the pattern has
    // no place for.
    void writeIntegerPlace() {
        const int len = static_cast<int>(whole_.size());
        const int place = p_.intPlaces - 1 - intSeen_;
        // The first placeholder writes from the number's highest digit down to its own place. With
        // "#,##0" and 1234567, place 3 writes places 6 to 3. Places at or above the digit count
        // are skipped, leaving optional placeholders empty.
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
        // With no placeholder before the point, as in ".00", the integer digits are written here.
        // 12.5 gives "12.50" and 0.5 gives ".50".
        if (p_.intPlaces == 0) {
            writeRemainingWhole();
        }
        afterPoint_ = true;
        // The point is written only when a fraction digit remains after trimming, so "0.##" with 3
        // gives "3".
        if (!fraction_.empty()) {
            out_ += point_;
        }
    }

    void writeDecimalPlace() {
        // Placeholders beyond the trimmed fraction write nothing.
        if (decSeen_ < fraction_.size()) {
            out_ += QLatin1Char(fraction_[decSeen_]);
        }
        ++decSeen_;
    }

    // Characters between integer placeholders separate digit groups: before
    // the first digit they would only be leading blanks.
    void writeLiteral(const QString& text) {
        // Text before the first placeholder, after the last integer placeholder, or after the
        // point is always written. Only text between integer placeholders waits for a digit.
        const bool betweenPlaces = !afterPoint_ && intSeen_ > 0 && intSeen_ < p_.intPlaces;
        if (betweenPlaces && !wroteDigit_) {
            return;
        }
        out_ += text;
    }

    const Pattern& p_;
    std::string whole_;
    std::string fraction_;
    QChar point_;
    QString out_;
    int intSeen_ = 0;
    size_t decSeen_ = 0;
    bool afterPoint_ = false;
    bool wroteDigit_ = false;
};

// The digits of an exact magnitude rounded to a number of decimals.
DecimalDigits exactDigits(const Decimal& magnitude, int decimals) {
    // Rounding to the pattern's decimals happens first. For example, 0.456 with 2 decimals gives
    // "0.46", then whole "" and fraction "46".
    const std::string text = magnitude.rounded(decimals).toString().toStdString();
    const size_t point = text.find('.');
    DecimalDigits d;
    d.whole = text.substr(0, point);
    d.fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    const size_t firstNonZero = d.whole.find_first_not_of('0');
    d.whole = firstNonZero == std::string::npos ? std::string() : d.whole.substr(firstNonZero);
    return d;
}

QString formatSection(const QString& section, const Decimal& magnitude, bool withSign, bool* isZero,
                      QChar point) {
    const Pattern pattern = parsePattern(section);
    const DecimalDigits digits = exactDigits(magnitude, pattern.decPlaces);
    *isZero = digits.isZero();
    const QString body = PatternWriter(pattern, digits, point).write();
    // The minus is added only when some nonzero digit shows: -0.001 with "0.00" gives "0.00".
    return (withSign && !*isZero) ? QLatin1Char('-') + body : body;
}

QChar g_shownDecimalMark = QLatin1Char('.');

// The pattern's text with Point as the decimal mark.
QString formatWithPoint(const QString& Format, const Decimal& Value, QChar point) {
    if (Format.isEmpty()) {
        // With no pattern, the value's own short text is used, and only its point is swapped.
        QString t = Value.toShortString();
        if (point != QLatin1Char('.'))
            t.replace(QLatin1Char('.'), point);
        return t;
    }
    const QStringList sections = splitSections(Format);
    const bool negative = Value.isNegative();
    // A nonempty second section writes negatives with its own text and no '-'. An empty or missing
    // second section falls back to the first section with a '-' in front.
    const bool ownNegative = negative && sections.size() > 1 && !sections.at(1).isEmpty();
    bool isZero = false;
    const QString text = formatSection(sections.at(ownNegative ? 1 : 0), Value.abs(),
                                       negative && !ownNegative, &isZero, point);
    // A nonempty third section replaces any result that shows as zero, whether the value is
    // negative or not. It is formatted from a zero value.
    if (isZero && sections.size() > 2 && !sections.at(2).isEmpty()) {
        return formatSection(sections.at(2), Decimal(), false, &isZero, point);
    }
    return text;
}

// The pattern widened to the decimals Value carries beyond it.
QString widenedPattern(const QString& Format, const Decimal& Value) {
    // The decimals the value needs: its scale less the zeros at its end.
    int needed = Value.scale();
    // Trailing zeros of the unscaled digits need no places. 1.2500 (scale 4, units 12500) needs 2,
    // and zero needs none.
    for (Decimal::Units u = Value.units(); needed > 0 && u % 10 == 0; u /= 10)
        --needed;
    QString pattern = Format;
    // The digit places of the first section, and those after its point;
    // the extra places go right after them.
    qsizetype end = 0;
    // The scan stops at the first other character (a ';', a quote or a suffix). Only the first
    // section's leading digit part is measured, and the extra places go before any suffix.
    while (end < pattern.size() && QStringLiteral("#0 ,.").contains(pattern.at(end)))
        ++end;
    const qsizetype point = pattern.left(end).indexOf(QLatin1Char('.'));
    const int shown = point < 0 ? 0 : int(end - point - 1);
    // "### ##0.00" with 1.2345 becomes "### ##0.00##" and writes "1.2345". "0" with 1.5 becomes
    // "0.#".
    if (needed > shown)
        pattern.insert(end, (point < 0 ? QStringLiteral(".") : QString()) +
                                QString(needed - shown, QLatin1Char('#')));
    return pattern;
}

} // namespace

QString formatFloatDelphi(const QString& Format, const Decimal& Value) {
    // This always uses '.' and ignores the mark set with setShownDecimalMark.
    return formatWithPoint(Format, Value, QLatin1Char('.'));
}

QString formatFloatWidened(const QString& Format, const Decimal& Value) {
    return formatFloatDelphi(widenedPattern(Format, Value), Value);
}

QChar shownDecimalMark() {
    return g_shownDecimalMark;
}

void setShownDecimalMark(QChar mark) {
    // The mark is one process-wide value, read by every later shownNumber and shownNumberWidened
    // call.
    g_shownDecimalMark = mark;
}

QString shownNumber(const QString& Format, const Decimal& Value) {
    // Only the pattern's point becomes the mark; a '.' inside a quoted literal is written as it
    // stands.
    return formatWithPoint(Format, Value, g_shownDecimalMark);
}

QString shownNumberWidened(const QString& Format, const Decimal& Value) {
    return shownNumber(widenedPattern(Format, Value), Value);
}
