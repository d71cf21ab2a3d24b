// Conversions of field values, lenient reading of typed numbers and dates,
// and the text, list and date helpers of the helper library.
#include "foundation/text/Seged.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Integer and character metatypes only; Bool is not among them, so varIntDef reaches a bool
// through variantToDouble, where true gives 1.
bool isIntegerType(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloatType(const QVariant& v) {
    const int id = v.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

bool isTextType(const QVariant& v) {
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

// A number typed or stored as text: "." or "," as the decimal mark.
bool parseNumberText(QString text, double& out) {
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    // A comma becomes the mark only when the text has no dot: "1,5" reads 1.5, while "1.234,5"
    // keeps its comma and fails to parse.
    if (!text.contains(QLatin1Char('.')))
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    out = text.toDouble(&ok);
    return ok && std::isfinite(out);
}

// A value of a number's kind, or a number typed or stored as text.
std::optional<double> variantToDouble(const QVariant& v) {
    // Bool joins the numeric kinds here, so true gives 1.0 and false 0.0.
    if (isIntegerType(v) || isFloatType(v) || v.metaType().id() == QMetaType::Bool)
        return v.toDouble();
    double d = 0;
    if (isTextType(v) && parseNumberText(v.toString(), d))
        return d;
    return std::nullopt;
}

// What the user is told of a value that is no number where one was typed
// or stored.
Result<int> notANumber() {
    // The Failure converts to Result<int>; every value that varIntDef cannot turn into an int in
    // range ends here.
    return Failure(QStringLiteral("Adat beviteli probléma: érvénytelen dátum, vagy idő formátum, "
                                  "nyomja meg az ESC gombot, vagy javítsa."));
}

QStringList splitLines(const QString& text) {
    // The "\r\n" alternative comes first so that a Windows line break splits once, not into two
    // lines with an empty one between them.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A text that ends with a line break has no empty last line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// The exponent as the program has always written it: "1E20", "1.5E-6".
static QString generalForm(double x) {
    // Qt writes the exponent as "e+20" or "e-06", and the steps below rebuild it: 1e20 gives
    // "1e+20", mantissa "1", exponent "20", result "1E20"; 1.5e-6 gives "1.5e-06", sign "-",
    // leading zero dropped, result "1.5E-6".
    QString s = QString::number(x, 'g', 15);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e < 0)
        return s;
    QString mantissa = s.left(e);
    QString exponent = s.mid(e + 1);
    QString sign;
    if (exponent.startsWith(QLatin1Char('-')))
        sign = QStringLiteral("-");
    exponent.remove(QLatin1Char('+')).remove(QLatin1Char('-'));
    while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
        exponent.remove(0, 1);
    return mantissa + QLatin1Char('E') + sign + exponent;
}

QString floatToStrSep(const QString& sep, double x) {
    QString s = generalForm(x);
    // Any SEP other than "." yields a comma as the mark, not SEP itself.
    if (sep == QStringLiteral("."))
        return s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

// ---- Null-safe conversions ---------------------------------------------------

QString varStrDef(const QVariant& v, const QString& def) {
    if (v.isNull())
        return def;
    // Reals in their shortest general form (15 digits), so 0.1 + 0.2 reads
    // 0.3 as the program has always shown it, with "." as the mark.
    if (isFloatType(v))
        return floatToStrSep(QStringLiteral("."), v.toDouble());
    return v.toString();
}

// Tries in order: an integer kind that fits int, then a text that parses as a plain int, then any
// number or numeric text rounded to the nearest int.
Result<int> varIntDef(const QVariant& v, int def) {
    if (v.isNull())
        return def;
    if (isIntegerType(v)) {
        bool ok = false;
        qlonglong n = v.toLongLong(&ok);
        // A qlonglong outside the int range falls through to the double path, where the range
        // check turns it into a failure, so 3000000000 fails.
        if (ok && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return int(n);
    }
    if (isTextType(v)) {
        bool ok = false;
        int n = v.toString().trimmed().toInt(&ok);
        if (ok)
            return n;
    }
    const std::optional<double> d = variantToDouble(v);
    // The range check must come before the cast, because converting an out-of-range double to int
    // is undefined behaviour.
    if (!d || *d < std::numeric_limits<int>::min() || *d > std::numeric_limits<int>::max())
        return notANumber();
    // Text such as "2,5" arrives here as 2.5, and nearbyint rounds it under the current rounding
    // mode, which by default gives 2 (ties to even).
    return int(std::nearbyint(*d));
}

// ---- Typed numbers and dates ---------------------------------------------------

QString keepNumChars(const QString& s) {
    return keepChars(QStringLiteral("0123456789,-."), s);
}

// Trace of " -1.234,5 Ft": the text is trimmed, "-" is kept at index 0, the dot is the first mark
// and stays, the comma is dropped as a second mark, and the letters and blank go, giving
// "-1.2345".
QString cleanNumber(const QString& s) {
    const QString t = s.trimmed();
    QString out;
    bool markSeen = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            out += c;
        } else if (c == QLatin1Char('-') && i == 0) {
            out += c;
        } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !markSeen) {
            out += c;
            markSeen = true;
        }
    }
    return out;
}

QString onlyDigits(const QString& s) {
    return keepChars(QStringLiteral("0123456789"), s);
}

QString onlyDigitsUpper(const QString& s) {
    return keepChars(QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), s);
}

// Any mark left by cleanNumber makes toInt fail, so "12.5" gives 0, as do empty text and overflow.
int textToInt(const QString& s) {
    bool ok = false;
    int n = cleanNumber(s).trimmed().toInt(&ok);
    return ok ? n : 0;
}

qint64 textToInt64(const QString& s) {
    bool ok = false;
    qint64 n = cleanNumber(s).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QDate textToDate(const QString& s) {
    QString t = s;
    // "yyyymmdd"; a short text with its own separators ("2024.3.5") is not
    // squeezed into that shape.
    if (t.size() == 8 && !t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('-')))
        t = t.mid(0, 4) + QLatin1Char('.') + t.mid(4, 2) + QLatin1Char('.') + t.mid(6, 2);
    t = removeSpaces(t);
    t.replace(QLatin1Char('-'), QLatin1Char('.'));
    // Spaces are already gone, so "2024.03.05 12:00" is "2024.03.0512:00" here, and the cut to ten
    // characters leaves "2024.03.05".
    t = t.trimmed().left(10).leftJustified(10, QLatin1Char(' '));
    // Month/day/year order: "03/05/2024" becomes "2024.03.05".
    if (t.contains(QLatin1Char('/'))) {
        const QString month = extractField(QStringLiteral("/"), t, 1);
        const QString day = extractField(QStringLiteral("/"), t, 2);
        const QString year = extractField(QStringLiteral("/"), t, 3);
        t = padLeft(year, 4, QLatin1Char('0')) + QLatin1Char('.') +
            padLeft(month, 2, QLatin1Char('0')) + QLatin1Char('.') +
            padLeft(day, 2, QLatin1Char('0'));
    }
    const QString delims = QStringLiteral("./-");
    const int year = textToInt(extractField(delims, t, 1));
    const int month = textToInt(extractField(delims, t, 2));
    const int day = textToInt(extractField(delims, t, 3));
    // Years outside 1..9999 are refused before QDate is built; an impossible month or day makes
    // the QDate invalid, which also gives the null date.
    if (year < 1 || year > 9999)
        return QDate();
    QDate d(year, month, day);
    return d.isValid() ? d : QDate();
}

// ---- Texts, fields and lists ------------------------------------------------------

QString extractField(const QString& delims, const QString& s, int n) {
    // Fields are numbered from 1 and trimmed; adjacent delimiters give an empty field, and N past
    // the last field gives empty text; field 2 of "2024.03.05" with delimiters "./-" is "03".
    if (n < 1)
        return QString();
    int field = 1;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= s.size(); ++i) {
        const bool end = i == s.size() || delims.contains(s.at(i));
        if (!end)
            continue;
        if (field == n)
            return s.mid(start, i - start).trimmed();
        ++field;
        start = i + 1;
    }
    return QString();
}

QString removeSpaces(const QString& s) {
    QString out = s;
    out.remove(QLatin1Char(' '));
    return out;
}

QString keepChars(const QString& chars, const QString& s) {
    QString out;
    for (QChar c : s)
        if (chars.contains(c))
            out += c;
    return out;
}

QString padLeft(const QString& s, int width, QChar fill) {
    return s.rightJustified(width, fill);
}

QString joinLines(const QString& text, const QString& sep) {
    QString out;
    for (const QString& line : splitLines(text))
        out += line + sep;
    // chop(1) removes one character, which for a one-character SEP is the separator after the last
    // line: "a\r\nb\r\n" with ";" gives "a;b".
    out.chop(1);
    return out;
}

QString multiReplace(const QString& s, const QString& froms, const QString& tos) {
    QString out = s;
    const QString semi = QStringLiteral(";");
    // FROMS and TOS are ";"-lists paired by position, with at most 50 pairs; the first empty FROMS
    // item ends the list, and a missing TOS item deletes its FROM. Pairs apply in turn, so froms
    // "a;b" with tos "b;c" turns "a" into "c".
    for (int i = 1; i <= 50; ++i) {
        const QString from = extractField(semi, froms, i);
        if (from.isEmpty())
            break;
        out.replace(from, extractField(semi, tos, i), Qt::CaseInsensitive);
    }
    return out;
}

QString capitalizeWords(const QString& s) {
    QString out = s.toLower();
    for (qsizetype i = 0; i < out.size(); ++i)
        if (i == 0 || out.at(i - 1) == QLatin1Char(' '))
            out[i] = out.at(i).toUpper();
    return out;
}

void listTrim(QStringList& list) {
    // Walking backward keeps removeAt from shifting items that are still to be visited.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        list[i] = list.at(i).trimmed();
        if (list.at(i).isEmpty())
            list.removeAt(i);
    }
}

// ---- Dates ---------------------------------------------------------------------------

QDate monthFirstDay(const QDate& d) {
    return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}

QDate monthLastDay(const QDate& d) {
    return d.isValid() ? QDate(d.year(), d.month(), d.daysInMonth()) : QDate();
}

QString periodText(const QDate& from, const QDate& to) {
    const QString fmt = QStringLiteral("yyyy.MM.dd");
    // An invalid date prints as empty text, leaving only the " - " between the parts.
    return from.toString(fmt) + QStringLiteral(" - ") + to.toString(fmt);
}
