// The lengths of text columns, read once per table.
#include "foundation/db/OszlopHossz.h"

#include "foundation/db/SqlBuilder.h"

#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>

QHash<QString, int> columnWidths(const QString& table, QSqlDatabase db) {
    static QMutex mutex;
    static QHash<QString, QHash<QString, int>> known;
    const QString key = db.databaseName() + QLatin1Char('.') + table.toLower();
    {
        QMutexLocker lock(&mutex);
        const auto it = known.constFind(key);
        if (it != known.constEnd())
            return *it;
    }
    QSqlQuery q(db);
    execBound(q,
              QStringLiteral("SELECT COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH FROM "
                             "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                             "TABLE_NAME = ? AND CHARACTER_MAXIMUM_LENGTH < 65536"),
              {table}, QStringLiteral("oszlophosszak: ") + table);
    QHash<QString, int> widths;
    while (q.next())
        widths.insert(q.value(0).toString().toLower(), q.value(1).toInt());
    // A table not (yet) there is asked again next time.
    if (!widths.isEmpty()) {
        QMutexLocker lock(&mutex);
        known.insert(key, widths);
    }
    return widths;
}

int columnLengthOf(const QString& table, const QString& column, QSqlDatabase db) {
    return columnWidths(table, std::move(db)).value(column.toLower(), -1);
}
