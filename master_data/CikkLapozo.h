#pragma once
// The rows of a large list (items, customers) for a grid, fetched a page at a
// time by key: every page continues after the last row loaded (or before the
// first one) in the order of the sort column and the unique key, so the
// server reads an index range and stops after one page, however far the user
// scrolls. Counts come from the server.

#include <QAbstractTableModel>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>

struct LapozoOszlop {
    QString field;
    QString title;
    double share = 0;     // part of (grid width - margin)
    int pixels = 0;       // fixed width when above 0
    bool money = false;   // shown in the money format of the settings
    bool picture = false; // "I"/"N" drawn as a picture
};

class CikkLapozo : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CikkLapozo(QObject* parent = nullptr);

    // SELECT list and FROM part ("cikkszam.*, netto / 1 net", "cikkszam"),
    // the unique key column and the page size.
    void setSource(const QString& select, const QString& from, const QString& keyColumn);
    void setColumns(const QList<LapozoOszlop>& columns);
    const QList<LapozoOszlop>& columns() const { return columns_; }
    // The whole WHERE condition (without "WHERE").
    void setWhere(const QString& where) { where_ = where; }
    const QString& where() const { return where_; }
    // Sort column of the table (a column expression, not an alias).
    void setOrder(const QString& column) { order_ = column; }
    const QString& order() const { return order_; }
    void setPageSize(int n) { page_ = n; }

    // Loads the first page.
    void open();
    // Loads the page that starts at the row with this sort value and key
    // (and the page before it); the row's index, -1 when it is not listed.
    int openAt(const QVariant& sortValue, const QVariant& key);
    // The first listed row whose Column equals Value exactly (Prefix: starts
    // with it, ignoring case), loaded with its neighbours; its index or -1.
    int locate(const QString& column, const QVariant& value, bool prefix);
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Rows before the first loaded one; false when there are none. Returns
    // the number of rows put in front.
    bool hasEarlier() const { return earlier_; }
    int fetchEarlier();

    // Rows of the whole list (server count) and the position of the first
    // loaded row in it.
    int totalCount();
    int offset();

    const QSqlRecord& record(int row) const { return rows_[row]; }
    QVariant value(int row, const QString& field) const;
    // Index of the loaded row with this key; -1 when not loaded.
    int rowOfKey(const QVariant& key) const;
    // SQL texts sent, for tests and benchmarks: every statement goes here.
    std::function<void(const QString&)> onSql;

private:
    QString sortField() const;
    QString keyField() const;
    QList<QSqlRecord> fetch(const QString& extraCond, bool descending, int limit);
    QString afterCond(const QSqlRecord& r) const;
    QString beforeCond(const QSqlRecord& r) const;
    QString literal(const QVariant& v) const;
    QString baseSql() const;

    QString select_, from_, key_, where_ = QStringLiteral("(1=1)"), order_;
    QList<LapozoOszlop> columns_;
    QList<QSqlRecord> rows_;
    int page_ = 200;
    bool more_ = false;
    bool earlier_ = false;
    int total_ = -1;
    int offset_ = -1;
};
