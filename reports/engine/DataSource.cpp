// Rows for a report: from a query or from memory.
#include "reports/engine/DataSource.h"

#include "foundation/money/Decimal.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace rpt {

// The index keys are lower case, so a lookup in any case finds the column; of two names that
// differ only in case, the later one wins.
Table::Table(const QStringList& columns) : columns_(columns) {
    for (int i = 0; i < columns_.size(); ++i)
        index_.insert(columns_[i].toLower(), i);
}

namespace {

// Double is the type fromQuery also takes for a column that may hold an exact decimal sent as
// text.
bool isNumberType(int type) {
    return type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong ||
           type == QMetaType::ULongLong || type == QMetaType::Double;
}

} // namespace

Table Table::fromQuery(QSqlQuery& query) {
    QSqlRecord rec = query.record();
    QStringList names;
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    Table t(names);
    // A DECIMAL read exactly (as text) is kept exact, without the trailing
    // zeros of its scale: "12.5000" is "12.5", as a number is written.
    QList<bool> decimal;
    for (int i = 0; i < rec.count(); ++i) {
        const int type = rec.field(i).metaType().id();
        // Only columns typed Double whose values arrive as text are parsed again as Decimal; other
        // columns keep their values as read.
        decimal << (type == QMetaType::Double);
        t.numeric_ << isNumberType(type);
    }
    while (query.next()) {
        QVariantList row;
        row.reserve(names.size());
        for (int i = 0; i < names.size(); ++i) {
            QVariant v = query.value(i);
            // A text that Decimal cannot parse is kept as the text it was.
            if (decimal[i] && !v.isNull() && v.metaType().id() == QMetaType::QString)
                if (const std::optional<Decimal> d = Decimal::parse(v.toString()))
                    v = d->toShortString();
            row << v;
        }
        t.rows_.push_back(std::move(row));
    }
    return t;
}

void Table::addRow(const QVariantList& values) {
    QVariantList row = values;
    // Short rows are padded with nulls; values past the last column are kept but never reached by
    // value.
    while (row.size() < columns_.size())
        row << QVariant();
    rows_.push_back(std::move(row));
}

void Table::setValue(int row, const QString& column, const QVariant& v) {
    int c = columnIndex(column);
    // An out-of-range row or an unknown column is ignored without error.
    if (row < 0 || row >= rowCount() || c < 0)
        return;
    rows_[static_cast<size_t>(row)][c] = v;
}

bool Table::numeric(int column) const {
    if (column < 0 || column >= columns_.size())
        return false;
    // Query-typed columns answer from numeric_; for rows added by hand, the first non-null value
    // decides, so a column of only nulls is not numeric.
    if (column < numeric_.size())
        return numeric_[column];
    for (const QVariantList& row : rows_)
        if (column < row.size() && !row[column].isNull())
            return isNumberType(row[column].typeId());
    return false;
}

int Table::columnIndex(const QString& column) const {
    // Column names in SQL are case-insensitive; most lookups already match.
    auto it = index_.constFind(column);
    if (it != index_.constEnd())
        return it.value();
    // The exact name is tried first, and the lower-cased name only when that misses.
    return index_.value(column.toLower(), -1);
}

QVariant Table::value(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_.size())
        return {};
    return rows_[static_cast<size_t>(row)].value(column);
}

StreamTable::StreamTable(const QStringList& columns, Reader reader, int keep)
    : columns_(columns), reader_(std::move(reader)), keep_(std::max(2, keep)) {
    for (int i = 0; i < columns_.size(); ++i)
        index_.insert(columns_[i].toLower(), i);
}

int StreamTable::columnIndex(const QString& column) const {
    auto it = index_.constFind(column);
    if (it != index_.constEnd())
        return it.value();
    return index_.value(column.toLower(), -1);
}

bool StreamTable::hasRow(int row) const {
    // Reads forward until the row has been read or the reader ends; asking for an earlier row
    // reads nothing. With keep 2, after rows 0 to 4, read_ is 5 and the window holds rows 3 and 4.
    while (row >= read_ && !ended_) {
        QVariantList values;
        if (!reader_(values)) {
            ended_ = true;
            reader_ = nullptr; // lets a reader's connection go as soon as it is spent
            break;
        }
        while (values.size() < columns_.size())
            values << QVariant();
        window_.push_back(std::move(values));
        ++read_;
        // The oldest row is dropped once the window holds more than keep rows.
        if (static_cast<int>(window_.size()) > keep_)
            window_.pop_front();
    }
    return row >= 0 && row < read_;
}

QVariant StreamTable::value(int row, int column) const {
    // first is the oldest kept row: with read_ 5 and two kept rows it is 3, so rows 0 to 2 read as
    // null.
    const int first = read_ - static_cast<int>(window_.size());
    if (row < first || row >= read_ || column < 0 || column >= columns_.size())
        return {};
    return window_[static_cast<size_t>(row - first)].value(column);
}

} // namespace rpt
