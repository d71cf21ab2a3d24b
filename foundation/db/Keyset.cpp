// Keyset conditions and orders of list pages, their values bound.
#include "foundation/db/Keyset.h"

#include "foundation/money/Decimal.h"

namespace {

// Only letters, digits and '_' count, so a dotted name or an expression is not plain; an empty
// text is not plain either.
bool isPlainIdent(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar ch : s)
        if (!(ch.isLetterOrNumber() || ch == QLatin1Char('_')))
            return false;
    return true;
}

} // namespace

TKeyOrder parseOrder(const QString& orderCols, const QString& keyCol) {
    TKeyOrder o;
    o.keyCol = keyCol;
    // Only the first column of the order is read; the key column serves as the tie breaker after
    // it.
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
    // Comparing the last dotted part lets "t.id" match the key "id"; then the list is ordered by
    // its key alone and keeps the direction read above.
    if (first.isEmpty() || first == QLatin1String("1") ||
        bare == keyCol.section(QLatin1Char('.'), -1))
        return o;
    o.sortCol = first;
    o.descending = false;
    return o;
}

SqlCond keysetCondition(const TKeyOrder& o, const QVariant& sortValue, const QVariant& key,
                        bool before, bool number) {
    const QString k = o.keyCol;
    if (o.sortCol.isEmpty()) {
        // Example: ascending and not Before gives less = false, so "key > ?"; a descending key
        // list flips it.
        const bool less = before != o.descending;
        return SqlBuilder().add("(" + k + (less ? " < ?)" : " > ?)"), key).cond();
    }
    const QString s = o.sortCol;
    // This branch assumes NULLs sort first: rows after a NULL are further NULLs with a greater
    // key, or any non-NULL row.
    if (sortValue.isNull() || !sortValue.isValid()) {
        // NULLs come first in ascending order.
        if (before)
            return SqlBuilder().add("((" + s + " IS NULL) AND (" + k + " < ?))", key).cond();
        return SqlBuilder()
            .add("(((" + s + " IS NULL) AND (" + k + " > ?)) OR (" + s + " IS NOT NULL))", key)
            .cond();
    }
    // An exact decimal goes as its text, read back by the server as a
    // DECIMAL wide enough for any column of the schema.
    const std::optional<Decimal> exact =
        number ? Decimal::parse(sortValue.toString()) : std::nullopt;
    const QString mark = exact ? QStringLiteral("CAST(? AS DECIMAL(65,30))") : QStringLiteral("?");
    const QVariant sv = exact ? QVariant(exact->toString()) : sortValue;
    const QString op = before ? QStringLiteral(" < ") : QStringLiteral(" > ");
    SqlBuilder b;
    // The same bound value fills both marks, since the sort value is compared twice.
    b.add("((" + s + op + mark + ")", sv)
        .add(" OR ((" + s + " = " + mark + ")", sv)
        .add(" AND (" + k + op + "?))", key);
    // With Before, NULL sort values also come earlier because they sort first.
    b.add(before ? " OR (" + s + " IS NULL))" : QStringLiteral(")"));
    return b.cond();
}

QString keysetOrderBy(const TKeyOrder& o, bool reversed) {
    if (o.sortCol.isEmpty()) {
        // Example: a "key DESC" list read reversed gives desc = false, so plain ascending.
        const bool desc = o.descending != reversed;
        return o.keyCol + (desc ? QStringLiteral(" DESC") : QString());
    }
    const QString dir = reversed ? QStringLiteral(" DESC") : QString();
    return o.sortCol + dir + QLatin1Char(',') + o.keyCol + dir;
}

QString qualifyColumn(const QString& table, const QString& col) {
    // Example: table "szla" and column "nev" give "szla.nev"; an expression such as "SUM(x)" is
    // returned as it is.
    if (table.isEmpty() || !isPlainIdent(col))
        return col;
    return table + QLatin1Char('.') + col;
}
