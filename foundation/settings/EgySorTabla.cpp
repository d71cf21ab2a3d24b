// Reading and writing the one-row settings tables from their column descriptions.
#include "foundation/settings/EgySorTabla.h"

#include "foundation/codes/YesNo.h"
#include "foundation/money/Decimal.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace onerow {

namespace {

// Wraps a name in backticks, the MySQL identifier quote. Every table and column name in the built
// SQL goes through here.
QString quoted(const char* name) {
    return QLatin1Char('`') + QString::fromLatin1(name) + QLatin1Char('`');
}

// Converts a value read from the server into the form held for that column type.
QVariant fromDb(const Column& o, const QVariant& v) {
    switch (o.type) {
    case ColumnType::Flag:
        // A flag column stores yes/no text, and isYes turns it into a bool.
        return isYes(v);
    case ColumnType::Text:
        // A NULL text reads as the empty QString, so the form never sees a null value.
        return v.isNull() ? QString() : v.toString();
    case ColumnType::Integer:
        return v.isNull() ? 0 : v.toInt();
    case ColumnType::Decimal:
        // The decimal is formatted with exactly the column's decimal count. With 2, a stored 27
        // becomes "27.00", and later comparisons in write see the same text the form holds.
        return Decimal::FromVariant(v).ToString(o.length);
    }
    return v;
}

// Converts a held value into what gets bound for the server. It mirrors fromDb.
QVariant toDb(const Column& o, const QVariant& v) {
    switch (o.type) {
    case ColumnType::Flag:
        return yesNoSql(v.toBool());
    case ColumnType::Text:
        return v.toString();
    case ColumnType::Integer:
        return v.toInt();
    case ColumnType::Decimal:
        // The decimal goes to the server as its text, so no binary floating value stands between
        // the form and the column.
        return v.toString();
    }
    return v;
}

// A column's value when the table has no row: fromDb applied to a null value. For example, 0 for
// an integer and the empty text for a text column.
QVariant defaultOf(const Column& o) {
    return fromDb(o, QVariant());
}

// Executes a prepared query and turns any failure into an SqlError that carries the step's
// description.
void run(QSqlQuery& q, const QString& what) {
    if (!q.exec())
        throw SqlError::fromQt(q.lastError(), what);
}

// An optional sign followed by digits only. "12a", "1.5" and "1e3" fail here, before toLongLong is
// tried.
const QRegularExpression& wholeNumber() {
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
    return re;
}

} // namespace

// A linear search by exact name. It returns nullptr when the table does not describe that column.
const Column* Table::column(const QString& name) const {
    for (const Column& o : columns)
        if (name == QLatin1String(o.name))
            return &o;
    return nullptr;
}

Row read(const Table& t, QSqlDatabase db) {
    // The key is selected first. Each described column then sits at query index i + 1.
    QStringList cols{quoted(t.key)};
    for (const Column& o : t.columns)
        cols << quoted(o.name);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Columns are named one by one. ORDER BY key with LIMIT 1 picks the row with the lowest key if
    // more than one exists.
    const QString sql = QStringLiteral("SELECT ") + cols.join(QLatin1Char(',')) +
                        QStringLiteral(" FROM ") + quoted(t.name) + QStringLiteral(" ORDER BY ") +
                        quoted(t.key) + QStringLiteral(" LIMIT 1");
    if (!q.exec(sql))
        throw SqlError::fromQt(
            q.lastError(),
            QStringLiteral("a(z) %1 tábla olvasása").arg(QString::fromLatin1(t.name)));
    Row sor;
    // With no row, the key stays an invalid QVariant and every value comes from defaultOf.
    sor.exists = q.next();
    if (sor.exists)
        sor.key = q.value(0);
    for (int i = 0; i < t.columns.size(); ++i) {
        const Column& o = t.columns.at(i);
        sor.values.insert(QString::fromLatin1(o.name),
                          sor.exists ? fromDb(o, q.value(i + 1)) : defaultOf(o));
    }
    return sor;
}

// Fills value only on success. On failure, value is left as it was and the returned message names
// the caption.
QString parse(const Column& o, const QString& caption, const QString& text, QVariant& value) {
    switch (o.type) {
    case ColumnType::Flag:
        value = isYes(text);
        return QString();
    case ColumnType::Text:
        // Counts QString characters. A length of 0 means no limit, so any text passes.
        if (o.length > 0 && text.size() > o.length)
            return QStringLiteral("„%1”: legfeljebb %2 karakter adható meg.")
                .arg(caption)
                .arg(o.length);
        value = text;
        return QString();
    case ColumnType::Integer: {
        const QString t = text.trimmed();
        // An empty field counts as valid and gives 0. A non-empty field must pass the pattern and
        // fit a qlonglong, or ok stays false.
        bool ok = t.isEmpty();
        qlonglong n = 0;
        if (!ok && wholeNumber().match(t).hasMatch())
            n = t.toLongLong(&ok);
        if (!ok)
            return QStringLiteral("„%1”: egész számot kell megadni.").arg(caption);
        // The sign is checked before the range, so "-1" for a field with a minimum of 0 gets the
        // "not negative" message, not the range message.
        if (n < 0 && o.min >= 0)
            return QStringLiteral("„%1”: az érték nem lehet negatív.").arg(caption);
        // Only a column with no explicit maximum gets the plain "too large" message. For example,
        // "3000000000" is not shown a range ending at the int limit.
        if (n > o.max && o.max == std::numeric_limits<int>::max())
            return QStringLiteral("„%1”: túl nagy szám.").arg(caption);
        // Example: with the range 1 to 15, "0" and "16" both give the message naming 1 and 15.
        if (n < o.min || n > o.max)
            return QStringLiteral("„%1”: az érték %2 és %3 között lehet.")
                .arg(caption)
                .arg(o.min)
                .arg(o.max);
        // Reached only when n lies within min and max, which are ints, so the cast cannot
        // overflow.
        value = int(n);
        return QString();
    }
    case ColumnType::Decimal: {
        const QString t = text.trimmed();
        // An empty field reads as 0. Text that Decimal cannot parse gives the "number expected"
        // message.
        const std::optional<Decimal> d = t.isEmpty() ? Decimal(0) : Decimal::Parse(t);
        if (!d)
            return QStringLiteral("„%1”: számot kell megadni.").arg(caption);
        if (d->isNegative() && o.min >= 0)
            return QStringLiteral("„%1”: az érték nem lehet negatív.").arg(caption);
        // Rejects any digits beyond the kept decimals. With 2 decimals, "1.005" differs from its
        // rounding and is refused, while "1.50" passes.
        if (d->Rounded(o.length) != *d)
            return QStringLiteral("„%1”: legfeljebb %2 tizedesjegy adható meg.")
                .arg(caption)
                .arg(o.length);
        // Only the upper bound is compared as a decimal. The lower bound is used only to forbid
        // negatives.
        if (*d > Decimal(o.max))
            return QStringLiteral("„%1”: az érték legfeljebb %2 lehet.").arg(caption).arg(o.max);
        // Stored with exactly the kept decimals, so "1.5" becomes the same text that fromDb would
        // give for a stored 1.5.
        value = d->ToString(o.length);
        return QString();
    }
    }
    return QString();
}

// Turns a held value back into the text shown in a form field. A flag is shown as its yes/no text.
QString asText(const Column& o, const QVariant& value) {
    switch (o.type) {
    case ColumnType::Flag:
        return yesNoSql(value.toBool());
    case ColumnType::Integer:
        return QString::number(value.toInt());
    case ColumnType::Text:
    case ColumnType::Decimal:
        return value.toString();
    }
    return value.toString();
}

void write(const Table& t, const Row& before, const Record& after, QSqlDatabase db) {
    QVariant key = before.key;
    const QString keyName = QString::fromLatin1(t.key);
    // The table has no row yet, so one must be inserted before the UPDATE can find it by key.
    if (!before.exists) {
        // The key column may be one of the described ones (the owner's name).
        const bool keyGiven = t.column(keyName) != nullptr && after.contains(keyName);
        QSqlQuery ins(db);
        // With no given key, the inserted row takes the table's column defaults and the key the
        // database assigns.
        ins.prepare(QStringLiteral("INSERT INTO ") + quoted(t.name) +
                    (keyGiven
                         ? QStringLiteral(" (") + quoted(t.key) + QStringLiteral(") VALUES (?)")
                         : QStringLiteral(" () VALUES ()")));
        if (keyGiven)
            ins.addBindValue(after.value(keyName));
        run(ins, QStringLiteral("új sor a(z) %1 táblában").arg(QString::fromLatin1(t.name)));
        // The only row's key: the one given, an auto-increment or a default.
        QSqlQuery k(db);
        k.prepare(QStringLiteral("SELECT ") + quoted(t.key) + QStringLiteral(" FROM ") +
                  quoted(t.name) + QStringLiteral(" ORDER BY ") + quoted(t.key) +
                  QStringLiteral(" LIMIT 1"));
        run(k, QStringLiteral("a(z) %1 tábla kulcsa").arg(QString::fromLatin1(t.name)));
        // Re-reads the lowest key, which is the only row just inserted. If nothing comes back, key
        // stays invalid.
        if (k.next())
            key = k.value(0);
    }
    QStringList sets;
    QVariantList values;
    for (const Column& o : t.columns) {
        const QString name = QString::fromLatin1(o.name);
        // Routine columns are left to writeRoutines. Columns missing from after are not touched.
        if (o.routine != nullptr || !after.contains(name))
            continue;
        const QVariant now = after.value(name);
        // A new row carries the table's defaults: every value is written.
        if (before.exists && before.values.value(name) == now)
            continue;
        sets << quoted(o.name) + QStringLiteral(" = ?");
        values << toDb(o, now);
    }
    // Nothing changed, so no UPDATE is sent and no server round trip is made.
    if (sets.isEmpty())
        return;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE ") + quoted(t.name) + QStringLiteral(" SET ") +
              sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + quoted(t.key) +
              QStringLiteral(" = ?"));
    // Binding is positional: the SET values in column order first, then the key for the WHERE
    // clause.
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.addBindValue(key);
    run(q, QStringLiteral("a(z) %1 tábla mentése").arg(QString::fromLatin1(t.name)));
}

// Runs one CALL for each changed routine column, binding the new value in the same form that write
// would use.
void writeRoutines(const Table& t, const Row& before, const Record& after, QSqlDatabase db) {
    for (const Column& o : t.columns) {
        const QString name = QString::fromLatin1(o.name);
        if (o.routine == nullptr || !after.contains(name))
            continue;
        // The value read is compared with the new value. A row that did not exist counts as
        // changed.
        if (before.exists && before.values.value(name) == after.value(name))
            continue;
        QSqlQuery q(db);
        q.prepare(QStringLiteral("CALL ") + QString::fromLatin1(o.routine) + QStringLiteral("(?)"));
        q.addBindValue(toDb(o, after.value(name)));
        run(q, QString::fromLatin1(o.routine));
    }
}

} // namespace onerow
