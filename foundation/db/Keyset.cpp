// Keyset conditions and orders of list pages, and SQL literals of the values they compare.
#include "foundation/db/Keyset.h"

#include "foundation/db/SqlText.h"
#include "foundation/money/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace {

bool isPlainIdent(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar ch : s)
        if (!(ch.isLetterOrNumber() || ch == QLatin1Char('_')))
            return false;
    return true;
}

} // namespace

TKeyOrder ParseOrder(const QString& orderCols, const QString& keyCol) {
    TKeyOrder o;
    o.keyCol = keyCol;
    QString first = orderCols.section(QLatin1Char(','), 0, 0).trimmed();
    if (first.endsWith(QStringLiteral(" DESC"), Qt::CaseInsensitive)) {
        o.descending = true;
        first.chop(5);
        first = first.trimmed();
    } else if (first.endsWith(QStringLiteral(" ASC"), Qt::CaseInsensitive)) {
        first.chop(4);
        first = first.trimmed();
    }
    // "ORDER BY 1" names the first column, which is the key of every list.
    const QString bare = first.section(QLatin1Char('.'), -1);
    if (first.isEmpty() || first == QLatin1String("1") ||
        bare == keyCol.section(QLatin1Char('.'), -1))
        return o;
    o.sortCol = first;
    o.descending = false;
    return o;
}

QString SqlValue(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest text that reads back as the same number: an amount
        // read from a DECIMAL column is written as it was read (0.1, not
        // 0.10000000000000001), so a keyset page boundary compares equal.
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return SqlQuote(v.toDate().toString(Qt::ISODate));
    case QMetaType::QDateTime:
        return SqlQuote(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    default:
        return SqlQuote(v.toString());
    }
}

QString KeysetCond(const TKeyOrder& o, const QVariant& sortValue, const QVariant& key, bool before,
                   bool number) {
    const QString k = o.keyCol;
    const QString kv = SqlValue(key);
    if (o.sortCol.isEmpty()) {
        const bool less = before != o.descending;
        return "(" + k + (less ? " < " : " > ") + kv + ")";
    }
    const QString s = o.sortCol;
    if (sortValue.isNull() || !sortValue.isValid()) {
        // NULLs come first in ascending order.
        if (before)
            return "((" + s + " IS NULL) AND (" + k + " < " + kv + "))";
        return "(((" + s + " IS NULL) AND (" + k + " > " + kv + ")) OR (" + s + " IS NOT NULL))";
    }
    // An exact decimal is written as the number it is (only a parsed number
    // goes in unquoted); anything else through the quoting routine.
    const std::optional<Decimal> exact =
        number ? Decimal::Parse(sortValue.toString()) : std::nullopt;
    const QString sv = exact ? exact->ToString() : SqlValue(sortValue);
    if (before)
        return "((" + s + " < " + sv + ") OR ((" + s + " = " + sv + ") AND (" + k + " < " + kv +
               ")) OR (" + s + " IS NULL))";
    return "((" + s + " > " + sv + ") OR ((" + s + " = " + sv + ") AND (" + k + " > " + kv + ")))";
}

QString KeysetOrder(const TKeyOrder& o, bool reversed) {
    if (o.sortCol.isEmpty()) {
        const bool desc = o.descending != reversed;
        return o.keyCol + (desc ? QStringLiteral(" DESC") : QString());
    }
    const QString dir = reversed ? QStringLiteral(" DESC") : QString();
    return o.sortCol + dir + QLatin1Char(',') + o.keyCol + dir;
}

QString QualifyColumn(const QString& table, const QString& col) {
    if (table.isEmpty() || !isPlainIdent(col))
        return col;
    return table + QLatin1Char('.') + col;
}
