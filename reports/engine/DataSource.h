#pragma once
// Rows for a report: values by column, read by name. Reports read their rows
// into a Table before laying out, so a layout never holds a live query.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class QSqlQuery;

namespace rpt {

class DataSource {
public:
    virtual ~DataSource() = default;
    virtual int rowCount() const = 0;
    // -1 when the column is unknown.
    virtual int columnIndex(const QString& column) const = 0;
    virtual QVariant value(int row, int column) const = 0;

    QVariant value(int row, const QString& column) const {
        int c = columnIndex(column);
        return c < 0 ? QVariant() : value(row, c);
    }
};

class Table : public DataSource {
public:
    Table() = default;
    explicit Table(const QStringList& columns);

    // Reads every remaining row of an executed query (columns by the names
    // the query gives them, case as returned).
    static Table fromQuery(QSqlQuery& query);

    const QStringList& columns() const { return columns_; }
    // Adds a row; missing trailing values are null.
    void addRow(const QVariantList& values);
    void setValue(int row, const QString& column, const QVariant& v);

    int rowCount() const override { return static_cast<int>(rows_.size()); }
    int columnIndex(const QString& column) const override;
    QVariant value(int row, int column) const override;
    using DataSource::value;

private:
    QStringList columns_;
    QHash<QString, int> index_; // lower-case name -> column
    std::vector<QVariantList> rows_;
};

} // namespace rpt
