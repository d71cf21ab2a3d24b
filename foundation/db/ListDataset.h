#pragma once
// A list over a dataset whose SQL is held as lines (one clause per line), so
// that filters, searches and sorts rewrite the WHERE or ORDER BY line. The
// grid sees every row of the list (the count comes from the server), but the
// model holds only a few keyset pages around the rows the grid asked for:
// a page is read after or before a held neighbour by the sort column and the
// key, a far jump (Ctrl+End, the scroll bar's thumb at the bottom) reads the
// page from the nearer end of the list, and pages far from the view are
// dropped and read again when the user comes back. Rows are kept as compact
// value vectors over one column index shared by the whole list. The count
// comes from the server after the first page is shown, on a connection of
// its own. Every value a statement of the list compares with (its FROM
// part's, the list's condition and search, a page's anchor row, a located key
// or text) is bound to a "?" of the statement, never written into its text; DECIMAL
// columns are read as their exact text.

#include "foundation/db/SqlBuilder.h"
#include "foundation/db/StatementCache.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>

class QSqlQuery;
class QTableView;
class QWidget;
class TListDataset;

// How a column's value is shown: money in the money format, quantities in
// the quantity format of the settings, YesNo ("I"/"N") as a picture; Plain
// as the server gives it.
enum class TColKind { Plain, Money, Quantity, YesNo };

// One column of a list grid: the field it shows, its caption, its width (a
// share of the free width, or fixed pixels), how its values are shown and
// aligned.
struct TListColumn {
    TListColumn() = default;
    TListColumn(const QString& field_, const QString& title_, double share_ = 0, int pixels_ = 0,
                TColKind kind_ = TColKind::Plain)
        : field(field_), share(share_), pixels(pixels_), title(title_), kind(kind_) {}
    // YesNo: the column holds "I"/"N" drawn as a picture.
    TListColumn(const QString& field_, const QString& title_, double share_, int pixels_,
                bool yesNo)
        : TListColumn(field_, title_, share_, pixels_, yesNo ? TColKind::YesNo : TColKind::Plain) {}
    QString field;
    double share = 0; // of (grid width - reserved)
    int pixels = 0;   // fixed width when above 0
    QString title;    // the column's caption; never the field name
    TColKind kind = TColKind::Plain;
    // Alignment of the cells; none: numbers right, the rest left.
    Qt::Alignment align = {};
};

// Sets the widths of a grid's columns: fixed ones as given, the others their
// share of Width - Reserved (never below MinWidth pixels; a width of no
// pixels leaves the column as it is).
void fitListColumns(QTableView* grid, const QList<TListColumn>& columns, int width, int reserved,
                    int minWidth = 0);

// The list window's grid named "Grid" over List: whole rows, one at a time,
// read-only; the list's current row follows the grid's.
QTableView* listGrid(TListDataset* list, QWidget* parent);
// Opens List (when Open) and puts the grid on its first row, if any.
void showFromFirstRow(TListDataset* list, QTableView* grid, bool open = true);

// A number (as the server's decimal text or a number) in a display format
// such as "### ### ##0.00": the format's decimals are a minimum, so a price
// or quantity with more decimals shows all of them and no stored digit is
// hidden or rounded away; widened decimals are at least WidenTo (money
// shows its cents as two digits).
// The value goes through an exact decimal whatever its type; a text that is
// no number is shown as it is.
QString listNumberText(const QVariant& v, const QString& format, int widenTo = 0);

// The money format of a whole column: Format with at least the decimals of
// the column's type, up to WidenTo (a DECIMAL(18,2) column under
// "### ### ##0" is shown as "### ### ##0.00"), so every row of a column
// shows the same decimals ("76 073.00" beside "5 067.30", never "76 073").
QString listColumnFormat(const QString& format, int scale, int widenTo);

// A background count in progress (ListDataset.cpp).
struct TCountRun;

// How a list pages: rows a page reads, pages held at most (the page farthest
// from the one read last goes), and first rows of pages seen kept at most as
// places to start a far page from (a long walk keeps every second one of
// them, then every fourth ..., and those around the view; a jump into the
// walked part skips at most half their spacing).
struct TListPaging {
    int pageSize = 200;
    int maxPages = 5;
    int maxPlaces = 512;
};

class TListDataset : public QAbstractTableModel {
    Q_OBJECT
public:
    // KeyCol is the unique key; Table qualifies bare column names in the
    // keyset conditions of a joined list ("szla"), empty when not joined.
    TListDataset(const QString& name, const QStringList& sql, const QString& keyCol,
                 const QString& table, QObject* parent = nullptr, TListPaging paging = {});
    // A list that goes away (its window closed) stops its count still
    // running: nobody will read it.
    ~TListDataset() override;

    const QString& name() const { return name_; }
    // The SQL lines as held; filters and sorts change them through the
    // SqlText helpers.
    QStringList& sql() { return sql_; }
    const QStringList& sql() const { return sql_; }
    QString whereLine() const;
    // Sets the FROM line to "FROM " and Source (a table with its JOINs, or a
    // derived table), the values of its "?" marks bound ahead of the
    // condition's in every statement of the list (pages, counts, locates,
    // re-reads); without a FROM line one is put after the first line. A FROM
    // line changed afterwards through sql() carries no values.
    void setFrom(const SqlCond& source);
    // The FROM line that setFrom wrote with its values while it is still the
    // list's; empty otherwise (the FROM line then has no values).
    SqlCond fromLine() const;
    // A second source of the same rows for the whole-list counts (the
    // background count and the count of a located row's place once it passes
    // kCountCap): one that reads a page cheaply can cost far more read whole
    // than a grouped statement of the same rows. Its "?" values are bound
    // like the FROM line's, and it is written as setFrom's (a derived table
    // with its name); the list's condition is applied to it as to the FROM
    // part. setFrom drops it; empty: the counts read the FROM part.
    void setCountFrom(const SqlCond& source) { countFrom_ = source; }
    // Sets the WHERE line to Cond, its values bound. A WHERE line changed
    // afterwards through sql() carries no values.
    void setWhere(const SqlCond& cond);
    // The search box's condition with its bound values, ANDed to the WHERE
    // line by every statement of the list; empty for none.
    void setSearch(const SqlCond& cond) { search_ = cond; }
    const SqlCond& search() const { return search_; }
    // The list's whole condition (the WHERE line and the search) with the
    // search's values: what a command over "the rows of the list" reads.
    SqlCond condition() const { return whereCond(); }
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
    // The column whose cells get the mark colour; -1 for none.
    void setMarkedColumn(int column);
    int markedColumn() const { return marked_; }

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
    // A field of any row of the list; a row whose page is not held is read
    // first.
    QVariant value(int row, const QString& field) const;
    // One row with its field names (read when its page is not held), for
    // callers that fill a record from it; empty outside the list.
    QSqlRecord record(int row) const;
    // The ORDER BY columns as held (without "ORDER BY").
    QString order() const { return orderCols(); }

    // Exact locate of a key: loads the page around its row and makes it
    // current; false (current row unchanged) when the list does not hold it.
    bool locateKey(const QVariant& key);
    // Prefix locate (ignoring case) in a column in the list's order; false
    // when nothing matches or the column cannot be compared with the text.
    // No statement is sent when the text cannot be in the column (a number
    // column and a text that is no number), when the list is empty, or when
    // the rows held from the list's top answer.
    bool locatePrefix(const QString& field, const QString& text);
    // Exact locate (ignoring case) of a text in a column.
    bool locateEqual(const QString& field, const QString& text);

    // Rows of the list. A list that fits in its first page is counted by
    // that page; a longer one is counted whole after its page is shown, on a
    // worker connection, so the list never waits for the count: the result
    // arrives through countArrived, makes totalCount exact and gives the grid
    // every row. Until then totalCount (and the grid's rows) is the rows
    // loaded. A newer query kills a count still running for an older one
    // (KILL QUERY on the worker's connection). A locate's place in a long
    // list is counted up to kCountCap before it is counted whole.
    static constexpr int kCountCap = 1000;
    int totalCount() const { return total_; }
    bool countExact() const { return exact_; }
    // "count: current" for the status bar.
    QString countText() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // A narrower SELECT list for the pages of a wide table (the grid's and
    // the colour rules' columns); any other field of the current row is read
    // with one statement by its key when asked for. Empty: the held SELECT.
    void setPageSelect(const QString& selectList) { pageSelect_ = selectList; }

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
    using Row = QList<QVariant>;
    // Sort value and key of a row: where a keyset page starts or ends.
    struct Anchor {
        QVariant sort, key;
        bool number = false; // the sort value is a DECIMAL's exact text
    };

    // The lines before the WHERE line, the FROM part, and the page's SELECT
    // with the FROM part: with the FROM line's values.
    SqlCond head() const;
    SqlCond pageHead() const;
    SqlCond fromPart() const;
    // What the whole-list counts read: the count source, or the FROM part.
    SqlCond countFromPart() const;
    // The WHERE line's condition and the search, with their values.
    SqlCond whereCond() const;
    // The list's condition and Extra.
    SqlCond listCond(const SqlCond& extra) const;
    QString orderCols() const;
    // One page statement: the list's condition and Extra, in the list's
    // order (Reversed: the other way round, the rows put back in order).
    QList<Row> fetch(const SqlCond& extra, bool reversed, int limit, int skip = 0) const;
    SqlCond keysetCond(const Anchor& a, bool before) const;
    // The row whose key is Key.
    SqlCond keyIs(const QVariant& key) const;
    Anchor anchorOf(const Row& r) const;
    QVariant field(const Row& r, const QString& name) const;
    int boundedCount(const SqlCond& extra) const;
    int fullCount(const SqlCond& extra) const;
    // Runs a statement of the list with its bound values, reading DECIMAL
    // columns exactly.
    // Runs Statement on the main connection, on its prepared statement kept
    // for the list's next reads, and hands the query back to be read.
    QSqlQuery& run(const SqlCond& statement) const;
    // Counts the list in the background unless the rows loaded are already
    // the whole list (exact); a count still running for an older query stops.
    void startCount();
    // Stops the background count of an older query.
    void cancelCount();
    // Changes the rows the grid sees, telling it.
    void resizeRows(int rows);
    // The rows of page P, read when not held; null when the list has none.
    const QList<Row>* page(int p) const;
    void loadPage(int p) const;
    void keep(int p, QList<Row> rows) const;
    // Thins the first rows kept to their limit, those around page P kept.
    void thinFirsts(int p) const;
    // Makes Anchor (the first row of a found set) current at its place in
    // the list; Recount: the list's count is asked again too.
    void loadAround(const Row& anchor, bool recount);
    // Makes the first row (in the list's order) meeting Cond current.
    bool locateWhere(const SqlCond& cond);
    int heldRowOf(const QVariant& key) const;
    void clearPages();

    QString name_;
    QStringList sql_;
    QString keyCol_;
    QString table_;
    QList<TListColumn> cols_;
    int reserved_ = 0;
    int marked_ = -1;
    QString moneyFormat_;
    QString quantityFormat_;
    int countGeneration_ = 0;
    std::shared_ptr<TCountRun> countRun_;
    SqlCond search_;
    // The WHERE line that setWhere wrote, and its values.
    QString whereSet_;
    QVariantList whereValues_;
    // The FROM line that setFrom wrote, and its values.
    QString fromSet_;
    QVariantList fromValues_;
    SqlCond countFrom_;
    QString pageSelect_;
    mutable std::unique_ptr<db::StatementCache> statements_;
    mutable quint64 statementsOpens_ = 0; // the main connection's openings they belong to
    mutable QSqlRecord full_;             // the whole current row, read when needed
    // Held pages by their place in the list, and the first rows of pages
    // seen since the list was opened: of the pages at a multiple of
    // firstsStride_ and of those around the view, at most maxPlaces_.
    mutable std::map<int, QList<Row>> pages_;
    mutable std::map<int, Anchor> firsts_;
    mutable int firstsStride_ = 1;
    mutable QHash<QString, int> colIndex_;
    mutable QStringList colNames_;
    // Columns the server sends as decimals (read as their exact text).
    mutable QSet<int> decimalCols_;
    // Decimals of each DECIMAL result column by its type (the scale).
    mutable QHash<int, int> scales_;
    // A page read while painting found the list's end elsewhere: the rows
    // are set right after the paint.
    mutable bool endPending_ = false;
    bool open_ = false;
    bool exact_ = true;
    int current_ = -1;
    int total_ = 0;
    int pageSize_;
    int maxPages_;
    int maxPlaces_;
};
