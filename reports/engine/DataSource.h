#pragma once
// Rows for a report: values by column, read by name. A Table holds its rows
// in memory; a StreamTable reads them one by one as the layout reaches them
// and keeps only the last few.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <functional>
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
    // Whether the row exists; a streamed source reads up to it first. The
    // layout asks this before it uses a row, so rowCount() of a streamed
    // source is final only once a row was found missing.
    virtual bool hasRow(int row) const { return row >= 0 && row < rowCount(); }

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
    // the query gives them, case as returned); a DECIMAL the query reads
    // exactly stays exact, as its digits without the scale's trailing zeros.
    static Table fromQuery(QSqlQuery& query);

    const QStringList& columns() const { return columns_; }
    // Adds a row; missing trailing values are null.
    void addRow(const QVariantList& values);
    void setValue(int row, const QString& column, const QVariant& v);

    int rowCount() const override { return static_cast<int>(rows_.size()); }
    int columnIndex(const QString& column) const override;
    QVariant value(int row, int column) const override;
    using DataSource::value;
    // Whether the column holds numbers: as the query typed it, or for rows
    // added by hand, as its first value that is not null is.
    bool numeric(int column) const;

private:
    QStringList columns_;
    QList<bool> numeric_;       // as the query typed the columns; empty for rows added by hand
    QHash<QString, int> index_; // lower-case name -> column
    std::vector<QVariantList> rows_;
};

// Rows read forward only from a reader (a server statement streamed on a
// connection of its own): the layout reaches row N only after N - 1, so
// the table keeps a window of the latest rows and forgets older ones.
// Values of a forgotten row read as null. A reader's error (SqlError) goes
// to whoever asked for the row.
class StreamTable : public DataSource {
public:
    // Fills the row's values and answers true, or answers false at the end.
    using Reader = std::function<bool(QVariantList& row)>;
    StreamTable(const QStringList& columns, Reader reader, int keep = 256);

    int rowCount() const override { return read_; }
    int columnIndex(const QString& column) const override;
    QVariant value(int row, int column) const override;
    bool hasRow(int row) const override;
    using DataSource::value;

private:
    QStringList columns_;
    QHash<QString, int> index_;
    mutable Reader reader_;
    int keep_;
    mutable std::deque<QVariantList> window_; // rows read_ - size() .. read_ - 1
    mutable int read_ = 0;
    mutable bool ended_ = false;
};

} // namespace rpt
