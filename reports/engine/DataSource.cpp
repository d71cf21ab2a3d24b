// Rows for a report: from a query or from memory.
#include "reports/engine/DataSource.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace rpt {

Table::Table(const QStringList& columns) : columns_(columns) {
    for (int i = 0; i < columns_.size(); ++i)
        index_.insert(columns_[i].toLower(), i);
}

Table Table::fromQuery(QSqlQuery& query) {
    QSqlRecord rec = query.record();
    QStringList names;
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    Table t(names);
    while (query.next()) {
        QVariantList row;
        row.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            row << query.value(i);
        t.rows_.push_back(std::move(row));
    }
    return t;
}

void Table::addRow(const QVariantList& values) {
    QVariantList row = values;
    while (row.size() < columns_.size())
        row << QVariant();
    rows_.push_back(std::move(row));
}

void Table::setValue(int row, const QString& column, const QVariant& v) {
    int c = columnIndex(column);
    if (row < 0 || row >= rowCount() || c < 0)
        return;
    rows_[static_cast<size_t>(row)][c] = v;
}

int Table::columnIndex(const QString& column) const {
    // Column names in SQL are case-insensitive; most lookups already match.
    auto it = index_.constFind(column);
    if (it != index_.constEnd())
        return it.value();
    return index_.value(column.toLower(), -1);
}

QVariant Table::value(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_.size())
        return {};
    return rows_[static_cast<size_t>(row)].value(column);
}

} // namespace rpt
