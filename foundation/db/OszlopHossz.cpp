// The columns of a table as the catalogue describes them, read once per table.
#include "foundation/db/OszlopHossz.h"

#include "foundation/db/SqlBuilder.h"

#include <QMutex>
#include <QSqlQuery>

namespace db {

// The type is compared as readCatalogue stored it, in lower case, so only an exact match with one
// of these eight names counts as a number; any other type, such as varchar or date, is not one.
bool ColumnFact::isNumber() const {
    static const QStringList numbers = {QStringLiteral("int"),      QStringLiteral("tinyint"),
                                        QStringLiteral("smallint"), QStringLiteral("bigint"),
                                        QStringLiteral("decimal"),  QStringLiteral("double"),
                                        QStringLiteral("float"),    QStringLiteral("mediumint")};
    return numbers.contains(type);
}

// Walks the columns in catalogue order and returns the first whose name matches ignoring case; the
// pointer points into columns, so it is valid only while this TableColumns lives unchanged.
const ColumnFact* TableColumns::find(const QString& name) const {
    for (const ColumnFact& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

namespace {

TableColumns readCatalogue(const QString& table, QSqlDatabase& db) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // DATABASE() limits the read to the connection's current schema and the table name is bound to
    // the "?"; ORDINAL_POSITION keeps the table's own column order.
    execBound(q,
              QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, "
                             "NUMERIC_PRECISION, NUMERIC_SCALE, EXTRA, COLUMN_DEFAULT FROM "
                             "information_schema.COLUMNS "
                             "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? ORDER BY "
                             "ORDINAL_POSITION"),
              {table}, QStringLiteral("oszlophosszak: ") + table);
    TableColumns out;
    // A catalogue NULL (no length for a number, no precision or scale for a text) becomes -1, the
    // value ColumnFact uses for a property a column lacks.
    const auto number = [](const QVariant& v, qint64 none) {
        return v.isNull() ? none : v.toLongLong();
    };
    while (q.next()) {
        ColumnFact c;
        c.name = q.value(0).toString();
        c.type = q.value(1).toString().toLower();
        c.length = number(q.value(2), -1);
        c.precision = int(number(q.value(3), -1));
        c.scale = int(number(q.value(4), -1));
        c.invisible =
            q.value(5).toString().contains(QLatin1String("INVISIBLE"), Qt::CaseInsensitive);
        if (!q.value(6).isNull())
            c.defaultValue = q.value(6).toString();
        out.columns << c;
    }
    return out;
}

} // namespace

TableColumns tableColumns(const QString& table, QSqlDatabase db, CatalogueRead read) {
    static QMutex mutex;
    static QHash<QString, TableColumns> known;
    // The catalogue lists only the columns the account may reach.
    const QString key =
        db.databaseName() + QLatin1Char('/') + db.userName() + QLatin1Char('.') + table.toLower();
    // Kept looks in the cache first; Fresh skips the lookup but still stores what it reads, so it
    // also replaces the kept entry.
    if (read == CatalogueRead::Kept) {
        QMutexLocker lock(&mutex);
        const auto it = known.constFind(key);
        if (it != known.constEnd())
            return *it;
    }
    // The catalogue is read outside the lock, so two threads asking for the same table may both
    // read it; the later store is the one kept.
    const TableColumns columns = readCatalogue(table, db);
    QMutexLocker lock(&mutex);
    // A table not (yet) there is asked again next time.
    if (columns.isEmpty())
        known.remove(key);
    else
        known.insert(key, columns);
    return columns;
}

} // namespace db

QHash<QString, int> columnWidths(const QString& table, QSqlDatabase db) {
    QHash<QString, int> widths;
    // The -1 of columns without text and lengths of 65536 or more are left out, so the map holds
    // only text columns an editor can limit.
    for (const db::ColumnFact& c : db::tableColumns(table, std::move(db)).columns)
        if (c.length >= 0 && c.length < 65536)
            widths.insert(c.name.toLower(), int(c.length));
    return widths;
}

int columnLengthOf(const QString& table, const QString& column, QSqlDatabase db) {
    return columnWidths(table, std::move(db)).value(column.toLower(), -1);
}
