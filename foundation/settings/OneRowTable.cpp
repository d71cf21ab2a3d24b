// Reading and writing the one-row settings tables through their table descriptions.
#include "foundation/settings/OneRowTable.h"

#include "foundation/codes/YesNo.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/money/Decimal.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace onerow {

using db::ColumnKind;

namespace {

// Converts a value read from the server into the held form. Any kind not listed explicitly, text
// included, reads NULL as the empty text.
QVariant fromDb(const db::ColumnInfo& o, const QVariant& v) {
    switch (o.kind) {
    case ColumnKind::Flag:
        return isYes(v);
    case ColumnKind::Integer:
        return v.isNull() ? 0 : v.toInt();
    case ColumnKind::Number:
        // The column's length is its decimal count here. The value therefore becomes text with
        // exactly that many decimals, matching what parse produces.
        return Decimal::fromVariant(v).toString(o.length);
    default:
        return v.isNull() ? QString() : v.toString();
    }
}

// Flags become yes/no text and integers stay ints. Every other kind, decimals included, is bound
// as its text.
QVariant toDb(const db::ColumnInfo& o, const QVariant& v) {
    switch (o.kind) {
    case ColumnKind::Flag:
        return yesNoSql(v.toBool());
    case ColumnKind::Integer:
        return v.toInt();
    default:
        return v.toString();
    }
}

// The columns a form edits: every one but a key the database gives.
bool edited(const Table& t, const Column& o) {
    // A typed key, such as the owner's name, counts as edited, so the program can supply it. Only
    // a key the database assigns is left out.
    return !(&o == &t.key() && o.key == db::KeyKind::Auto);
}

// HighPrecision makes Qt return numeric columns as strings rather than doubles, so decimals reach
// Decimal without rounding. Forward-only is enough because every caller reads the rows once, in
// order.
QSqlQuery run(QSqlDatabase db, const QString& sql, const QVariantList& values,
              const QString& what) {
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.setForwardOnly(true);
    execBound(q, sql, values, what);
    return q;
}

// The lowest key wins if the table has more than one row. write reuses this query to find the key
// of the row it just inserted.
QString firstRowSql(const Table& t, const QStringList& columns) {
    return QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
           sqlIdentifier(t.name()) + QStringLiteral(" ORDER BY ") + sqlIdentifier(t.key().name) +
           QStringLiteral(" LIMIT 1");
}

// An optional sign followed by digits only. It is checked before the conversion, so "1.5" or "12a"
// never reaches toLongLong.
const QRegularExpression& wholeNumber() {
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
    return re;
}

// Every constructor below starts from a plain value column and then adds a length, a range or a
// key kind.
Column make(const char* name, ColumnKind kind) {
    return db::valueColumn(name, kind);
}

} // namespace

Column flag(const char* name) {
    return make(name, ColumnKind::Flag);
}
Column text(const char* name, int length) {
    return make(name, ColumnKind::Text).withLength(length);
}
Column whole(const char* name, int min, int max) {
    return make(name, ColumnKind::Integer).withRange(min, max);
}
// The minimum is fixed at 0, so parse rejects any negative value for a decimal column.
Column decimal(const char* name, int decimals, int max) {
    return make(name, ColumnKind::Number).withLength(decimals).withRange(0, max);
}
// An integer key whose value the database assigns. edited() leaves it out of the values the form
// holds.
Column autoKey(const char* name) {
    return db::valueColumn(name, ColumnKind::Integer, db::KeyKind::Auto);
}
// A text key the program supplies. write puts it in the INSERT when the table has no row yet.
Column textKey(const char* name, int length) {
    return db::valueColumn(name, ColumnKind::Text, db::KeyKind::Typed).withLength(length);
}

// The key is an ordinary described column here, so query index i maps straight to column i with no
// offset.
Row read(const Table& t, QSqlDatabase db) {
    QStringList cols;
    for (const Column& o : t.columns())
        cols << sqlIdentifier(o.name);
    QSqlQuery q =
        run(db, firstRowSql(t, cols), {}, QStringLiteral("a(z) %1 tábla olvasása").arg(t.name()));
    Row sor;
    sor.exists = q.next();
    for (int i = 0; i < t.columns().size(); ++i) {
        const Column& o = t.columns().at(i);
        // The key is recognised by object identity with t.key(), not by name.
        if (&o == &t.key() && sor.exists)
            sor.key = q.value(i);
        // The auto key is kept out of values, so neither write nor the form ever treats it as
        // editable.
        if (edited(t, o))
            sor.values.insert(o.name, fromDb(o, sor.exists ? q.value(i) : QVariant()));
    }
    return sor;
}

// Fills value only on success. Otherwise it returns a message naming the caption and leaves value
// as it was.
QString parse(const db::ColumnInfo& o, const QString& caption, const QString& text,
              QVariant& value) {
    switch (o.kind) {
    case ColumnKind::Flag:
        value = isYes(text);
        return QString();
    case ColumnKind::Integer: {
        const QString t = text.trimmed();
        // An empty field is valid and gives 0. Text that overflows a qlonglong makes toLongLong
        // fail, and the "whole number expected" message follows.
        bool ok = t.isEmpty();
        qlonglong n = 0;
        if (!ok && wholeNumber().match(t).hasMatch())
            n = t.toLongLong(&ok);
        if (!ok)
            return QStringLiteral("„%1”: egész számot kell megadni.").arg(caption);
        if (n < 0 && o.min >= 0)
            return QStringLiteral("„%1”: az érték nem lehet negatív.").arg(caption);
        if (n > o.max && o.max == std::numeric_limits<int>::max())
            return QStringLiteral("„%1”: túl nagy szám.").arg(caption);
        if (n < o.min || n > o.max)
            return QStringLiteral("„%1”: az érték %2 és %3 között lehet.")
                .arg(caption)
                .arg(o.min)
                .arg(o.max);
        value = int(n);
        return QString();
    }
    case ColumnKind::Number: {
        // Digits may be grouped by spaces ("100 000,00").
        QString t = text.trimmed();
        // Removes ordinary and no-break spaces, so "100 000,00" reaches Decimal as "100000,00".
        t.remove(QLatin1Char(' ')).remove(QChar(0x00A0));
        const std::optional<Decimal> d = t.isEmpty() ? Decimal(0) : Decimal::parse(t);
        if (!d)
            return QStringLiteral("„%1”: számot kell megadni.").arg(caption);
        if (d->isNegative() && o.min >= 0)
            return QStringLiteral("„%1”: az érték nem lehet negatív.").arg(caption);
        // With 2 kept decimals, "12.345" differs from its rounding and is refused, while "12.3"
        // passes and is stored as "12.30".
        if (d->rounded(o.length) != *d)
            return QStringLiteral("„%1”: legfeljebb %2 tizedesjegy adható meg.")
                .arg(caption)
                .arg(o.length);
        if (*d > Decimal(o.max))
            return QStringLiteral("„%1”: az érték legfeljebb %2 lehet.").arg(caption).arg(o.max);
        // The result matches what fromDb gives for the same stored value, so an untouched field
        // compares equal in write.
        value = d->toString(o.length);
        return QString();
    }
    // Text and any other kind: the length counts QString characters, and a length of 0 means no
    // limit.
    default:
        if (o.length > 0 && text.size() > o.length)
            return QStringLiteral("„%1”: legfeljebb %2 karakter adható meg.")
                .arg(caption)
                .arg(o.length);
        value = text;
        return QString();
    }
}

QString asText(const db::ColumnInfo& o, const QVariant& value) {
    switch (o.kind) {
    case ColumnKind::Flag:
        return yesNoSql(value.toBool());
    case ColumnKind::Integer:
        return QString::number(value.toInt());
    default:
        return value.toString();
    }
}

// Compares each edited value with the row as read and updates only the differing ones, in one
// statement keyed by the row's key.
void write(const Table& t, const Row& before, const Record& after, QSqlDatabase db) {
    QVariant key = before.key;
    const Column& k = t.key();
    if (!before.exists) {
        // The program may give the key (the owner's name).
        const bool keyGiven = k.key == db::KeyKind::Typed && after.contains(k.name);
        // An empty INSERT makes the server fill every column with its default and assign an auto
        // key. A typed key is bound in through toDb.
        run(db,
            QStringLiteral("INSERT INTO ") + sqlIdentifier(t.name()) +
                (keyGiven
                     ? QStringLiteral(" (") + sqlIdentifier(k.name) + QStringLiteral(") VALUES (?)")
                     : QStringLiteral(" () VALUES ()")),
            keyGiven ? QVariantList{toDb(k, after.value(k.name))} : QVariantList{},
            QStringLiteral("új sor a(z) %1 táblában").arg(t.name()));
        // The only row's key: the one given, an auto-increment or a default.
        QSqlQuery q = run(db, firstRowSql(t, {sqlIdentifier(k.name)}), {},
                          QStringLiteral("a(z) %1 tábla kulcsa").arg(t.name()));
        // If the re-read finds no row, key stays invalid and the UPDATE below matches nothing.
        if (q.next())
            key = q.value(0);
    }
    QStringList sets;
    QVariantList values;
    for (const Column& o : t.columns()) {
        // Routine columns, the auto key and columns absent from after are all left untouched here.
        if (!o.routine.isEmpty() || !edited(t, o) || !after.contains(o.name))
            continue;
        const QVariant now = after.value(o.name);
        // A new row carries the table's defaults: every value is written.
        if (before.exists && before.values.value(o.name) == now)
            continue;
        sets << sqlIdentifier(o.name) + QStringLiteral(" = ?");
        values << toDb(o, now);
    }
    if (sets.isEmpty())
        return;
    // The key goes last because the WHERE placeholder follows every SET placeholder in the
    // statement.
    values << key;
    run(db,
        QStringLiteral("UPDATE ") + sqlIdentifier(t.name()) + QStringLiteral(" SET ") +
            sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + sqlIdentifier(k.name) +
            QStringLiteral(" = ?"),
        values, QStringLiteral("a(z) %1 tábla mentése").arg(t.name()));
}

// One CALL per changed routine column, with the new value bound in its database form. The row's
// key is not passed.
void writeRoutines(const Table& t, const Row& before, const Record& after, QSqlDatabase db) {
    for (const Column& o : t.columns()) {
        if (o.routine.isEmpty() || !after.contains(o.name))
            continue;
        if (before.exists && before.values.value(o.name) == after.value(o.name))
            continue;
        // The routine name is spliced into the SQL text rather than bound, so anything other than
        // a plain identifier stops the call before it is sent.
        if (!db::isPlainIdentifier(o.routine))
            throw std::logic_error("bad routine name: " + o.routine.toStdString());
        run(db, QStringLiteral("CALL ") + o.routine + QStringLiteral("(?)"),
            {toDb(o, after.value(o.name))}, o.routine);
    }
}

} // namespace onerow
