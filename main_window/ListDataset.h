#pragma once
// A list of the main window over a dataset whose SQL is held as lines (one
// clause per line), so that filters, searches and sorts rewrite the WHERE or
// ORDER BY line. The grid never receives the whole result: rows come in
// keyset pages (the sort column and the key, LIMIT) as the user scrolls down
// or up, a locate loads the page around the row it finds, and the count comes
// from the server after the page is shown, on a connection of its own.

#include "foundation/db/SqlBuilder.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

// How a column's numbers are shown: money in the money format, quantities in
// the quantity format of the settings; Plain as the server gives them.
enum class TColKind { Plain, Money, Quantity };

struct TListColumn {
    QString field;
    double share = 0; // of (grid width - reserved)
    int pixels = 0;   // fixed width when above 0
    QString title;    // the column's caption; never the field name
    TColKind kind = TColKind::Plain;
};

// A number (as the server's decimal text or a number) in a display format
// such as "### ### ##0.00": the format's decimals are a minimum, so a price
// or quantity with more decimals shows all of them and no stored digit is
// hidden or rounded away; widened decimals are at least WidenTo (money
// shows its cents as two digits).
QString ListNumberText(const QVariant& v, const QString& format, int widenTo = 0);

// A background count in progress (ListDataset.cpp).
struct TCountRun;

class TListDataset : public QAbstractTableModel {
    Q_OBJECT
public:
    // KeyCol is the unique key; Table qualifies bare column names in the
    // keyset conditions of a joined list ("szla"), empty when not joined.
    TListDataset(const QString& name, const QStringList& sql, const QString& keyCol,
                 const QString& table, QObject* parent = nullptr);

    const QString& name() const { return name_; }
    // The SQL lines as held; filters and sorts change them through the
    // SqlText helpers.
    QStringList& sql() { return sql_; }
    const QStringList& sql() const { return sql_; }
    QString whereLine() const;
    // The search box's condition with its bound values, ANDed to the WHERE
    // line by every statement of the list; empty for none.
    void setSearch(const SqlCond& cond) { search_ = cond; }
    const SqlCond& search() const { return search_; }
    // The list's whole condition (the WHERE line and the search) with the
    // search's values: what a command over "the rows of the list" reads.
    SqlCond condition() const { return {whereCond(), search_.values}; }
    QString orderLine() const;
    const QString& keyCol() const { return keyCol_; }

    void setColumns(const QList<TListColumn>& cols, int reserved);
    const QList<TListColumn>& columns() const { return cols_; }
    int reserved() const { return reserved_; }
    // Field shown in a column.
    QString columnField(int column) const;
    int columnOf(const QString& field) const;
    // Display formats of the money and quantity columns.
    void setFormats(const QString& money, const QString& quantity) {
        moneyFormat_ = money;
        quantityFormat_ = quantity;
    }

    // Opens at the first page; on a server error the list stays closed and
    // the error is thrown (the caller's handler reports it).
    void open();
    void close();
    bool isOpen() const { return open_; }
    // Re-reads the list with its current query, keeping the current row (by
    // key) when it is still listed.
    void refresh();

    int current() const { return current_; }
    void setCurrent(int row);
    // Key of the current row; an invalid QVariant when there is none.
    QVariant currentKey() const;
    QVariant value(const QString& field) const; // of the current row
    QVariant value(int row, const QString& field) const;
    const QSqlRecord& record(int row) const { return rows_[row]; }

    // Exact locate of a key: loads the page around its row and makes it
    // current; false (current row unchanged) when the list does not hold it.
    bool locateKey(const QVariant& key);
    // Prefix locate (ignoring case) in a column in the list's order; false
    // when nothing matches or the column cannot be compared with the text.
    bool locatePrefix(const QString& field, const QString& text);

    // Rows of the list. A list that fits in its first page is counted by
    // that page; a longer one is counted whole after its page is shown, on a
    // worker connection, so the list never waits for the count: the result
    // arrives through countArrived and makes totalCount exact. Until then
    // totalCount is the rows loaded. A newer query kills a count still
    // running for an older one (KILL QUERY on the worker's connection).
    static constexpr int kCountCap = 1000;
    int totalCount() const { return total_; }
    bool countExact() const { return exactTotal_ >= 0; }
    // Position of the first loaded row in the list; -1 when beyond the cap.
    int offset() const { return offset_; }
    // "count: current" for the status bar.
    QString countText() const;

    int pageSize() const { return pageSize_; }
    void setPageSize(int n) { pageSize_ = n; }
    bool hasEarlier() const { return earlier_; }
    // Loads the page before the first loaded row; rows put in front.
    int fetchEarlier();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // A narrower SELECT list for the pages of a wide table (the grid's and
    // the colour rules' columns); any other field of the current row is read
    // with one statement by its key when asked for. Empty: the held SELECT.
    void setPageSelect(const QString& selectList) { pageSelect_ = selectList; }

    // The page statement that the list would send from its start: for tests
    // and benchmarks.
    QString firstPageSql() const;
    // Every statement sent goes here too when set.
    std::function<void(const QString&)> onSql;
    // Optional extra roles (colours, icons) supplied by the window.
    std::function<QVariant(const TListDataset&, int row, int column, int role)> roleHook;

signals:
    void opened();
    void currentChanged(int row);
    // The whole count of a long list arrived from the worker connection.
    void countArrived(int total);

private:
    QString head() const;
    QString pageHead() const;
    QString fromPart() const;
    QString whereCond() const;
    QString orderCols() const;
    QList<QSqlRecord> fetch(const QString& extra, bool reversed, int limit) const;
    QString condAfter(const QSqlRecord& r, bool before) const;
    int boundedCount(const QString& extra) const;
    // Runs a statement of the list with the search's bound values.
    void run(QSqlQuery& q, const QString& sql) const;
    // The count of the list as it now stands: exact from the loaded rows
    // when they are the whole list, else counted in the background.
    void startCount();
    // Stops the background count of an older query.
    void cancelCount();
    void loadAround(const QSqlRecord& anchor);
    // Makes the first row (in the list's order) meeting Cond current.
    bool locateWhere(const QString& cond);

    QString name_;
    QStringList sql_;
    QString keyCol_;
    QString table_;
    QList<TListColumn> cols_;
    int reserved_ = 0;
    QString moneyFormat_;
    QString quantityFormat_;
    int exactTotal_ = -1;
    int countGeneration_ = 0;
    std::shared_ptr<TCountRun> countRun_;
    SqlCond search_;
    QString pageSelect_;
    mutable QSqlRecord full_; // the whole current row, read when needed
    QList<QSqlRecord> rows_;
    bool open_ = false;
    bool atEnd_ = true;
    bool earlier_ = false;
    int current_ = -1;
    int total_ = 0;
    int offset_ = 0;
    int pageSize_ = 200;
};
