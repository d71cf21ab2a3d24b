// The one list model: keyset pages around the view, and the column description of its grids.
#include "foundation/db/ListDataset.h"

#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/ConnectionOpens.h"
#include "foundation/db/Keyset.h"
#include "foundation/db/SqlText.h"
#include "foundation/money/Amounts.h"
#include "foundation/money/Decimal.h"
#include "foundation/text/GridShares.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QIcon>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QTableView>
#include <QThreadPool>
#include <algorithm>

namespace {

// The statements a list keeps prepared: the first page, the pages after an
// anchor and before one, the counts, the whole-row read, a located row.
constexpr std::size_t kKeptStatements = 8;

bool startsWithWord(const QString& line, const char* word) {
    return line.trimmed().startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

QString stripSemicolon(QString s) {
    s = s.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s.chop(1);
    return s.trimmed();
}

// What the worker needs to open a connection of its own: a connection
// belongs to the thread that opened it, so the main one is never shared.
struct CountJob {
    QString database, host, user, password, options, sql;
    QVariantList values;
    int port = 0;
};

} // namespace

// Shared by the list and the worker that counts for it: the worker's
// connection id, so that a newer query can kill the count.
struct TCountRun {
    QAtomicInt connectionId{0};
    QAtomicInt cancelled{0};
    QAtomicInt finished{0};
};

namespace {

int runCount(const CountJob& job, TCountRun& run) {
    static QAtomicInt seq;
    const QString name =
        QStringLiteral("pennar_count_") + QString::number(seq.fetchAndAddRelaxed(1));
    int result = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setDatabaseName(job.database);
        db.setHostName(job.host);
        db.setPort(job.port);
        db.setUserName(job.user);
        db.setPassword(job.password);
        db.setConnectOptions(job.options);
        if (!run.cancelled.loadAcquire() && db.open()) {
            try {
                disableMultiStatements(db);
                QSqlQuery q(db);
                q.setForwardOnly(true);
                if (q.exec(setNamesStatement()) &&
                    q.exec(QStringLiteral("SELECT CONNECTION_ID()")) && q.next()) {
                    run.connectionId.storeRelease(q.value(0).toInt());
                    q.finish();
                    if (!run.cancelled.loadAcquire()) {
                        execBound(q, job.sql, job.values);
                        if (q.next())
                            result = q.value(0).toInt();
                    }
                }
            } catch (const SqlError&) {
                result = -1; // killed by a newer query, or the server is gone
            }
            run.finished.storeRelease(1);
            db.close();
        }
        run.finished.storeRelease(1);
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

// The picture of a yes/no column.
QIcon yesNoIcon(bool yes) {
    static QIcon icons[2];
    QIcon& icon = icons[yes ? 1 : 0];
    if (icon.isNull()) {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(yes ? QColor(0, 140, 0) : QColor(190, 0, 0), 2.5));
        if (yes) {
            p.drawLine(3, 8, 7, 12);
            p.drawLine(7, 12, 13, 4);
        } else {
            p.drawLine(4, 4, 12, 12);
            p.drawLine(12, 4, 4, 12);
        }
        icon = QIcon(pm);
    }
    return icon;
}

// Number of decimals a format asks for ("### ##0.00" gives 2).
int formatDecimals(const QString& format) {
    const QString first = format.section(QLatin1Char(';'), 0, 0);
    const qsizetype dot = first.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    int n = 0;
    for (qsizetype i = dot + 1;
         i < first.size() && (first[i] == QLatin1Char('0') || first[i] == QLatin1Char('#')); ++i)
        ++n;
    return n;
}

// A shown number as an exact decimal: a DECIMAL's text as it is, an integer
// as its digits, a binary number (a FLOAT column, a computed double) as the
// shortest decimal that reads back as it; none for a text that is no number.
std::optional<Decimal> exactNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return Decimal::parse(QString::number(v.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return Decimal::parse(QString::number(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Decimal::parse(QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest));
    default:
        return Decimal::parse(v.toString());
    }
}

} // namespace

QString listNumberText(const QVariant& v, const QString& format, int widenTo) {
    if (v.isNull() || !v.isValid())
        return QString();
    const std::optional<Decimal> exact = exactNumber(v);
    if (!exact || format.isEmpty())
        return v.toString();
    // Decimals the value really carries, its trailing zeros left out.
    QString text = exact->toString();
    int carried = 0;
    if (const qsizetype dot = text.indexOf(QLatin1Char('.')); dot >= 0) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        carried = int(text.size() - dot - 1);
    }
    const int wanted = formatDecimals(format);
    if (carried <= wanted)
        return shownNumber(format, *exact);
    // Widen the first section's decimals so nothing is rounded away.
    QString first = format.section(QLatin1Char(';'), 0, 0);
    if (!first.contains(QLatin1Char('.')))
        first += QLatin1Char('.');
    first += QString(qMax(carried, widenTo) - wanted, QLatin1Char('0'));
    return shownNumber(first, *exact);
}

QString listColumnFormat(const QString& format, int scale, int widenTo) {
    const int wanted = formatDecimals(format);
    const int target = qMin(scale, widenTo);
    if (target <= wanted)
        return format;
    QString first = format.section(QLatin1Char(';'), 0, 0);
    const QString rest = format.section(QLatin1Char(';'), 1);
    if (!first.contains(QLatin1Char('.')))
        first += QLatin1Char('.');
    // "#" decimals would drop the zeros again: the added ones are "0".
    first += QString(target - wanted, QLatin1Char('0'));
    return rest.isEmpty() ? first : first + QLatin1Char(';') + rest;
}

namespace {

// The width the rows on the screen need in a column; only rows already
// shown are measured, so no page is read for it.
int shownContentWidth(const QTableView* grid, int column) {
    if (!grid->isVisible() || grid->model() == nullptr)
        return 0;
    const int first = grid->rowAt(0);
    if (first < 0)
        return 0;
    int last = grid->rowAt(grid->viewport()->height() - 1);
    if (last < 0)
        last = grid->model()->rowCount() - 1;
    int widest = 0;
    for (int r = first; r <= last; ++r)
        widest = qMax(widest, grid->sizeHintForIndex(grid->model()->index(r, column)).width());
    return widest;
}

} // namespace

QTableView* listGrid(TListDataset* list, QWidget* parent) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("Grid"));
    grid->setModel(list);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridHeadingsWhole(grid);
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, list,
                     [list](const QModelIndex& i) {
                         if (i.isValid())
                             list->setCurrent(i.row());
                     });
    return grid;
}

void showFromFirstRow(TListDataset* list, QTableView* grid, bool open) {
    if (open)
        list->open();
    if (list->rowCount() > 0)
        grid->setCurrentIndex(list->index(0, 0));
}

void fitListColumns(QTableView* grid, const QList<TListColumn>& columns, int width, int reserved,
                    int minWidth) {
    // No column narrower than its heading, whatever its share.
    gridHeadingsWhole(grid);
    for (int i = 0; i < columns.size(); ++i) {
        const TListColumn& c = columns[i];
        int w = qMax(minWidth, c.pixels > 0 ? c.pixels : int((width - reserved) * c.share));
        // A share column grows to what its shown rows hold (a document
        // number is never cut short), up to twice its share.
        if (c.pixels <= 0 && w > 0)
            w = qMax(w, qMin(2 * w, shownContentWidth(grid, i)));
        // A grid narrower than its reserved part (not laid out yet) keeps
        // the widths it has rather than columns of no width.
        if (w > 0)
            grid->setColumnWidth(i, w);
    }
}

TListDataset::TListDataset(const QString& name, const QStringList& sql, const QString& keyCol,
                           const QString& table, QObject* parent, TListPaging paging)
    : QAbstractTableModel(parent), name_(name), sql_(sql), keyCol_(keyCol), table_(table),
      pageSize_(qMax(1, paging.pageSize)), maxPages_(qMax(2, paging.maxPages)),
      // Room for the pages around the view and the list's start twice over.
      maxPlaces_(qMax(4 * maxPages_ + 4, paging.maxPlaces)) {}

TListDataset::~TListDataset() {
    cancelCount();
}

QString TListDataset::whereLine() const {
    for (const QString& l : sql_)
        if (startsWithWord(l, "WHERE"))
            return l;
    return QString();
}

void TListDataset::setWhere(const SqlCond& cond) {
    sqlSetWhere(sql_, cond.text, true);
    whereSet_ = whereLine();
    whereValues_ = cond.values;
}

QString TListDataset::orderLine() const {
    for (const QString& l : sql_)
        if (startsWithWord(l, "ORDER"))
            return l;
    return QString();
}

void TListDataset::setFrom(const SqlCond& source) {
    const QString line = QStringLiteral("FROM ") + source.text;
    bool placed = false;
    for (QString& l : sql_) {
        if (startsWithWord(l, "FROM")) {
            l = line;
            placed = true;
            break;
        }
    }
    if (!placed)
        sql_.insert(qMin<qsizetype>(1, sql_.size()), line);
    fromSet_ = line;
    fromValues_ = source.values;
    countFrom_ = {};
}

SqlCond TListDataset::fromLine() const {
    if (fromSet_.isEmpty())
        return {};
    for (const QString& l : sql_) {
        if (startsWithWord(l, "WHERE") || startsWithWord(l, "ORDER"))
            break;
        if (l == fromSet_)
            return {fromSet_, fromValues_};
    }
    return {};
}

SqlCond TListDataset::head() const {
    QStringList out;
    for (const QString& l : sql_) {
        if (startsWithWord(l, "WHERE") || startsWithWord(l, "ORDER"))
            break;
        out << l;
    }
    return {out.join(QLatin1Char(' ')), fromLine().values};
}

SqlCond TListDataset::fromPart() const {
    // The lines from the FROM line on: the select list before it may hold a
    // subquery with a FROM of its own.
    QStringList lines;
    for (const QString& l : sql_) {
        if (startsWithWord(l, "WHERE") || startsWithWord(l, "ORDER"))
            break;
        if (!lines.isEmpty() || startsWithWord(l, "FROM"))
            lines << l;
    }
    if (!lines.isEmpty())
        return {lines.join(QLatin1Char(' ')), fromLine().values};
    // A statement whose FROM shares a line with its select list.
    SqlCond h = head();
    const qsizetype from = h.text.indexOf(QStringLiteral(" FROM "), 0, Qt::CaseInsensitive);
    if (from >= 0)
        h.text = h.text.mid(from + 1);
    return h;
}

SqlCond TListDataset::countFromPart() const {
    return countFrom_.isEmpty() ? fromPart()
                                : SqlBuilder(QStringLiteral("FROM ")).add(countFrom_).cond();
}

SqlCond TListDataset::pageHead() const {
    return pageSelect_.isEmpty() ? head()
                                 : SqlBuilder("SELECT " + pageSelect_ + " ").add(fromPart()).cond();
}

SqlCond TListDataset::whereCond() const {
    const QString line = whereLine();
    const QString w = stripSemicolon(line);
    SqlCond base{w.isEmpty() ? QStringLiteral("1 = 1") : w.mid(5).trimmed(), {}};
    if (!whereSet_.isEmpty() && line == whereSet_)
        base.values = whereValues_;
    if (search_.isEmpty())
        return base;
    return SqlBuilder(QStringLiteral("("))
        .add(base)
        .add(QStringLiteral(") AND ("))
        .add(search_)
        .add(QStringLiteral(")"))
        .cond();
}

SqlCond TListDataset::listCond(const SqlCond& extra) const {
    SqlBuilder b(QStringLiteral("("));
    b.add(whereCond()).add(QStringLiteral(")"));
    if (!extra.isEmpty())
        b.add(QStringLiteral(" AND ")).add(extra);
    return b.cond();
}

QSqlQuery& TListDataset::run(const SqlCond& statement) const {
    if (onSql)
        onSql(statement.text);
    // A connection opened again may be another one under the same name:
    // the statements prepared on the old one go with it.
    const QSqlDatabase db = mainDb();
    const quint64 opens = connectionOpenCount(db.connectionName());
    if (!statements_ || opens != statementsOpens_) {
        statements_ = std::make_unique<db::StatementCache>(db, kKeptStatements);
        statementsOpens_ = opens;
    }
    // DECIMAL columns come as their exact text, never through a double.
    return statements_->run(statement.text, statement.values, statement.text);
}

QString TListDataset::orderCols() const {
    const QString o = stripSemicolon(orderLine());
    return o.isEmpty()
               ? keyCol_
               : o.mid(o.indexOf(QStringLiteral("BY"), 0, Qt::CaseInsensitive) + 2).trimmed();
}

void TListDataset::setColumns(const QList<TListColumn>& cols, int reserved) {
    beginResetModel();
    cols_ = cols;
    reserved_ = reserved;
    endResetModel();
}

QString TListDataset::columnField(int column) const {
    return column >= 0 && column < cols_.size() ? cols_[column].field : QString();
}

int TListDataset::columnOf(const QString& field) const {
    for (int i = 0; i < cols_.size(); ++i)
        if (cols_[i].field == field)
            return i;
    return -1;
}

void TListDataset::setMarkedColumn(int column) {
    marked_ = column;
    if (total_ > 0 && !cols_.isEmpty())
        emit dataChanged(index(0, 0), index(total_ - 1, int(cols_.size()) - 1),
                         {Qt::BackgroundRole});
}

QList<TListDataset::Row> TListDataset::fetch(const SqlCond& extra, bool reversed, int limit,
                                             int skip) const {
    TKeyOrder o = parseOrder(orderCols(), qualifyColumn(table_, keyCol_));
    o.sortCol = qualifyColumn(table_, o.sortCol);
    SqlBuilder b;
    b.add(pageHead()).add(QStringLiteral(" WHERE ")).add(listCond(extra));
    b.add(" ORDER BY " + keysetOrderBy(o, reversed) + " LIMIT " + QString::number(limit));
    if (skip > 0)
        b.add(" OFFSET " + QString::number(skip));
    QSqlQuery& q = run(b.cond());
    const QSqlRecord shape = q.record();
    const int n = shape.count();
    if (colIndex_.isEmpty()) {
        colNames_.clear();
        for (int i = 0; i < n; ++i)
            colNames_ << shape.fieldName(i);
        for (int i = n - 1; i >= 0; --i) // the first of two equal names wins
            colIndex_.insert(shape.fieldName(i), i);
        decimalCols_.clear();
        scales_.clear();
        for (int i = 0; i < n; ++i)
            if (shape.field(i).metaType().id() == QMetaType::Double) {
                decimalCols_.insert(i);
                scales_.insert(i, qMax(0, shape.field(i).precision()));
            }
    }
    QList<Row> out;
    out.reserve(limit);
    while (q.next()) {
        Row r;
        r.reserve(n);
        for (int i = 0; i < n; ++i)
            r.append(q.value(i));
        out.append(std::move(r));
    }
    if (reversed)
        std::reverse(out.begin(), out.end());
    return out;
}

QVariant TListDataset::field(const Row& r, const QString& name) const {
    const int i = colIndex_.value(name, -1);
    return i >= 0 && i < r.size() ? r[i] : QVariant();
}

TListDataset::Anchor TListDataset::anchorOf(const Row& r) const {
    const TKeyOrder o = parseOrder(orderCols(), keyCol_);
    Anchor a;
    if (!o.sortCol.isEmpty()) {
        const QString name = o.sortCol.section(QLatin1Char('.'), -1);
        a.sort = field(r, name);
        a.number = decimalCols_.contains(colIndex_.value(name, -1));
    }
    a.key = field(r, keyCol_);
    return a;
}

SqlCond TListDataset::keyIs(const QVariant& key) const {
    return SqlBuilder().add("(" + qualifyColumn(table_, keyCol_) + " = ?)", key).cond();
}

SqlCond TListDataset::keysetCond(const Anchor& a, bool before) const {
    TKeyOrder o = parseOrder(orderCols(), qualifyColumn(table_, keyCol_));
    o.sortCol = qualifyColumn(table_, o.sortCol);
    return keysetCondition(o, a.sort, a.key, before, a.number);
}

int TListDataset::boundedCount(const SqlCond& extra) const {
    SqlBuilder b(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 "));
    b.add(fromPart())
        .add(QStringLiteral(" WHERE "))
        .add(listCond(extra))
        .add(" LIMIT " + QString::number(kCountCap + 1) + ") t");
    QSqlQuery& q = run(b.cond());
    return q.next() ? q.value(0).toInt() : 0;
}

int TListDataset::fullCount(const SqlCond& extra) const {
    SqlBuilder b(QStringLiteral("SELECT COUNT(*) "));
    b.add(countFromPart()).add(QStringLiteral(" WHERE ")).add(listCond(extra));
    QSqlQuery& q = run(b.cond());
    return q.next() ? q.value(0).toInt() : 0;
}

void TListDataset::clearPages() {
    pages_.clear();
    firsts_.clear();
    firstsStride_ = 1;
    full_ = QSqlRecord();
}

void TListDataset::open() {
    beginResetModel();
    clearPages();
    colIndex_.clear();
    open_ = false;
    current_ = -1;
    total_ = 0;
    exact_ = true;
    cancelCount();
    try {
        QList<Row> first = fetch({}, false, pageSize_);
        const int got = int(first.size());
        open_ = true;
        keep(0, std::move(first));
        // A short first page is the whole list: no count to ask for. A full
        // one shows its rows while the list is counted.
        total_ = got;
        exact_ = got < pageSize_;
    } catch (...) {
        open_ = false;
        clearPages();
        total_ = 0;
        endResetModel();
        throw;
    }
    current_ = total_ > 0 ? 0 : -1;
    endResetModel();
    startCount();
    emit opened();
    emit currentChanged(current_);
}

void TListDataset::close() {
    beginResetModel();
    clearPages();
    open_ = false;
    exact_ = true;
    current_ = -1;
    total_ = 0;
    cancelCount();
    endResetModel();
}

void TListDataset::cancelCount() {
    ++countGeneration_;
    if (!countRun_)
        return;
    const std::shared_ptr<TCountRun> old = std::move(countRun_);
    old->cancelled.storeRelease(1);
    const int id = old->connectionId.loadAcquire();
    if (id <= 0 || old->finished.loadAcquire() || !mainConnectionOpen())
        return;
    // The older count reads rows nobody will look at.
    QSqlQuery q(mainDb());
    if (q.prepare(QStringLiteral("KILL QUERY ?"))) {
        q.addBindValue(id);
        q.exec(); // it may have ended meanwhile
    }
}

void TListDataset::startCount() {
    cancelCount();
    if (!open_ || exact_)
        return;
    const QSqlDatabase main = mainDb();
    CountJob job;
    job.database = main.databaseName();
    job.host = main.hostName();
    job.port = main.port();
    job.user = main.userName();
    job.password = main.password();
    job.options = main.connectOptions();
    const SqlCond all = SqlBuilder(QStringLiteral("SELECT COUNT(*) "))
                            .add(countFromPart())
                            .add(QStringLiteral(" WHERE "))
                            .add(listCond({}))
                            .cond();
    job.sql = all.text;
    job.values = all.values;
    if (onSql)
        onSql(job.sql);
    countRun_ = std::make_shared<TCountRun>();
    const std::shared_ptr<TCountRun> run = countRun_;
    const QPointer<TListDataset> self(this);
    const int generation = countGeneration_;
    QThreadPool::globalInstance()->start([job, run, self, generation] {
        const int n = runCount(job, *run);
        if (n < 0)
            return;
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, n] {
                // A list re-read meanwhile asked for a newer count.
                if (self.isNull() || self->countGeneration_ != generation || !self->open_)
                    return;
                self->countRun_.reset();
                self->exact_ = true;
                self->resizeRows(n);
                emit self->countArrived(n);
            },
            Qt::QueuedConnection);
    });
}

void TListDataset::resizeRows(int rows) {
    rows = qMax(0, rows);
    if (rows > total_) {
        beginInsertRows(QModelIndex(), total_, rows - 1);
        total_ = rows;
        endInsertRows();
    } else if (rows < total_) {
        beginRemoveRows(QModelIndex(), rows, total_ - 1);
        const int lastPage = rows == 0 ? -1 : (rows - 1) / pageSize_;
        for (auto it = pages_.begin(); it != pages_.end();) {
            if (it->first > lastPage)
                it = pages_.erase(it);
            else
                ++it;
        }
        if (lastPage >= 0 && pages_.count(lastPage) != 0)
            pages_[lastPage] = pages_[lastPage].mid(0, rows - lastPage * pageSize_);
        total_ = rows;
        endRemoveRows();
        if (current_ >= rows) {
            current_ = rows - 1;
            emit currentChanged(current_);
        }
    }
}

void TListDataset::keep(int p, QList<Row> rows) const {
    if (!rows.isEmpty()) {
        firsts_[p] = anchorOf(rows.first());
        if (int(firsts_.size()) > maxPlaces_)
            thinFirsts(p);
    }
    pages_[p] = std::move(rows);
    while (int(pages_.size()) > maxPages_) {
        // The page farthest from the one just read goes; its first row stays
        // known, so coming back is one keyset statement.
        auto far = pages_.begin();
        for (auto it = pages_.begin(); it != pages_.end(); ++it)
            if (std::abs(it->first - p) > std::abs(far->first - p))
                far = it;
        pages_.erase(far);
    }
}

void TListDataset::thinFirsts(int p) const {
    // A walk through the whole list would keep a row for every page it
    // passed: the places are spread evenly instead, the pages at a multiple
    // of the spacing, which doubles while more than half the limit is left;
    // the pages around the view keep theirs (the walk goes on from them).
    const auto thin = [this, p] {
        for (auto it = firsts_.begin(); it != firsts_.end();) {
            if (it->first % firstsStride_ != 0 && std::abs(it->first - p) > maxPages_)
                it = firsts_.erase(it);
            else
                ++it;
        }
    };
    thin();
    while (int(firsts_.size()) > maxPlaces_ / 2 && firstsStride_ < (1 << 30)) {
        firstsStride_ *= 2;
        thin();
    }
}

const QList<TListDataset::Row>* TListDataset::page(int p) const {
    auto it = pages_.find(p);
    if (it == pages_.end()) {
        loadPage(p);
        it = pages_.find(p);
    }
    return it == pages_.end() ? nullptr : &it->second;
}

void TListDataset::loadPage(int p) const {
    const int first = p * pageSize_;
    if (!open_ || p < 0 || first >= total_)
        return;
    const int want = exact_ ? qMin(pageSize_, total_ - first) : pageSize_;
    QList<Row> rows;
    const auto prev = pages_.find(p - 1);
    const auto next = pages_.find(p + 1);
    if (prev != pages_.end() && prev->second.size() == pageSize_) {
        rows = fetch(keysetCond(anchorOf(prev->second.last()), false), false, want);
    } else if (next != pages_.end() && !next->second.isEmpty()) {
        rows = fetch(keysetCond(anchorOf(next->second.first()), true), true, want);
    } else {
        // No neighbour held: start from the nearest place whose row is known
        // (the list's start or end, or the first row of a page seen before)
        // and skip the rows between, which far jumps keep at zero.
        int skip = first;
        SqlCond cond;
        bool reversed = false;
        if (exact_ && total_ - (first + want) < skip) {
            skip = total_ - (first + want);
            reversed = true;
        }
        auto lower = firsts_.upper_bound(p);
        if (lower != firsts_.begin()) {
            --lower;
            const int s = (p - lower->first) * pageSize_;
            if (s < skip) {
                skip = s;
                cond =
                    SqlBuilder(QStringLiteral("NOT ")).add(keysetCond(lower->second, true)).cond();
                reversed = false;
            }
        }
        const auto upper = firsts_.upper_bound(p);
        if (upper != firsts_.end()) {
            const int s = upper->first * pageSize_ - (first + want);
            if (s >= 0 && s < skip) {
                skip = s;
                cond = keysetCond(upper->second, true);
                reversed = true;
            }
        }
        rows = fetch(cond, reversed, want, skip);
    }
    const int got = int(rows.size());
    keep(p, std::move(rows));
    // What a page read tells of the list's end while its count is not known
    // yet: the grid learns it after the paint that asked.
    if (!exact_ && !endPending_ && (got < want || first + got >= total_)) {
        endPending_ = true;
        const int rowsNow = got < want ? first + got : first + got + 1;
        const bool end = got < want;
        auto* me = const_cast<TListDataset*>(this);
        QMetaObject::invokeMethod(
            me,
            [me, rowsNow, end] {
                me->endPending_ = false;
                if (me->exact_ || !me->open_)
                    return;
                if (end) {
                    me->exact_ = true;
                    me->resizeRows(rowsNow);
                } else if (rowsNow > me->total_) {
                    me->resizeRows(rowsNow);
                }
            },
            Qt::QueuedConnection);
    }
}

int TListDataset::heldRowOf(const QVariant& key) const {
    const int k = colIndex_.value(keyCol_, -1);
    if (k < 0)
        return -1;
    for (const auto& [p, rows] : pages_)
        for (int i = 0; i < rows.size(); ++i) {
            const QVariant& v = rows[i].value(k);
            if (v == key || v.toString() == key.toString())
                return p * pageSize_ + i;
        }
    return -1;
}

void TListDataset::loadAround(const Row& anchorRow, bool recount) {
    const Anchor a = anchorOf(anchorRow);
    const SqlCond before = keysetCond(a, true);
    int pos = boundedCount(before);
    if (pos > kCountCap)
        pos = fullCount(before);
    const int p = pos / pageSize_;
    const int inPage = pos - p * pageSize_;
    QList<Row> rows;
    if (inPage > 0)
        rows = fetch(before, true, inPage);
    rows += fetch(SqlBuilder(QStringLiteral("NOT ")).add(before).cond(), false, pageSize_ - inPage);
    beginResetModel();
    clearPages();
    open_ = true;
    const int reach = p * pageSize_ + int(rows.size());
    if (recount) {
        // Until the count arrives the list is the rows through this page;
        // a page that ends short ends the list, and its place is exact.
        total_ = reach;
        exact_ = int(rows.size()) < pageSize_;
    }
    // The rows before and the page itself may tell more than the count did:
    // a page that ends short ends the list.
    if (!exact_ && int(rows.size()) < pageSize_) {
        exact_ = true;
        total_ = reach;
    } else if (reach > total_) {
        total_ = reach;
    }
    keep(p, std::move(rows));
    current_ = qMin(pos, total_ - 1);
    endResetModel();
    if (recount)
        startCount();
    emit opened();
    emit currentChanged(current_);
}

void TListDataset::refresh() {
    if (!open_)
        return;
    const QVariant key = currentKey();
    if (!key.isValid() || key.isNull()) {
        open();
        return;
    }
    const QList<Row> found = fetch(keyIs(key), false, 1);
    if (found.isEmpty()) {
        open();
        return;
    }
    // Rows may have come or gone: the count is asked again.
    loadAround(found.first(), true);
}

void TListDataset::setCurrent(int row) {
    if (row < -1 || row >= total_ || row == current_)
        return;
    current_ = row;
    emit currentChanged(current_);
}

QVariant TListDataset::currentKey() const {
    if (current_ < 0 || current_ >= total_)
        return QVariant();
    return value(current_, keyCol_);
}

QVariant TListDataset::value(const QString& field) const {
    return value(current_, field);
}

QVariant TListDataset::value(int row, const QString& name) const {
    if (row < 0 || row >= total_)
        return QVariant();
    const QList<Row>* pg = nullptr;
    try {
        pg = page(row / pageSize_);
    } catch (const SqlError&) {
        return QVariant();
    }
    const int slot = row % pageSize_;
    if (pg == nullptr || slot >= pg->size())
        return QVariant();
    const Row& r = pg->at(slot);
    const int i = colIndex_.value(name, -1);
    if (i >= 0)
        return r.value(i);
    if (row != current_ || pageSelect_.isEmpty())
        return QVariant();
    // A field outside the page's columns: the whole current row, once.
    const QVariant key = field(r, keyCol_);
    if (full_.isEmpty() || full_.value(keyCol_) != key) {
        QSqlQuery& q = run(SqlBuilder()
                               .add(head())
                               .add(QStringLiteral(" WHERE "))
                               .add(keyIs(key))
                               .add(QStringLiteral(" LIMIT 1"))
                               .cond());
        full_ = q.next() ? q.record() : QSqlRecord();
    }
    return full_.value(name);
}

QSqlRecord TListDataset::record(int row) const {
    QSqlRecord out;
    if (row < 0 || row >= total_)
        return out;
    const QList<Row>* pg = page(row / pageSize_);
    const int slot = row % pageSize_;
    if (pg == nullptr || slot >= pg->size())
        return out;
    const Row& r = pg->at(slot);
    for (int i = 0; i < colNames_.size() && i < r.size(); ++i) {
        out.append(QSqlField(colNames_[i], r[i].metaType()));
        out.setValue(i, r[i]);
    }
    return out;
}

bool TListDataset::locateKey(const QVariant& key) {
    if (!open_ || !key.isValid() || key.isNull())
        return false;
    const int held = heldRowOf(key);
    if (held >= 0) {
        setCurrent(held);
        return true;
    }
    const QList<Row> found = fetch(keyIs(key), false, 1);
    if (found.isEmpty())
        return false;
    loadAround(found.first(), false);
    return true;
}

// Letters without accents and case, close to how the server's Hungarian
// collation compares them.
static QString folded(const QString& s) {
    const QString d = s.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out.toCaseFolded();
}

static bool isNumberType(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool TListDataset::locatePrefix(const QString& field, const QString& text) {
    if (!open_ || text.isEmpty() || total_ == 0)
        return false;
    // A number never starts with a text that is no number: no statement.
    const int f = colIndex_.value(field, -1);
    QVariant sample;
    for (const auto& [p, rows] : pages_) {
        for (const Row& r : rows)
            if (f >= 0 && f < r.size() && !r[f].isNull()) {
                sample = r[f];
                break;
            }
        if (sample.isValid())
            break;
    }
    if (isNumberType(sample)) {
        bool number = true;
        for (QChar c : text)
            number = number && (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-'));
        if (!number)
            return false;
    }
    // The rows held from the top of the list answer when one of them starts
    // with the text, or when they are the whole list.
    if (f >= 0) {
        const QString want = folded(text);
        int row = 0;
        for (auto it = pages_.find(0); it != pages_.end() && it->first == row / pageSize_; ++it) {
            const QList<Row>& rows = it->second;
            for (int i = 0; i < rows.size(); ++i)
                if (f < rows[i].size() && folded(rows[i][f].toString()).startsWith(want)) {
                    setCurrent(row + i);
                    return true;
                }
            row += int(rows.size());
            if (rows.size() < pageSize_)
                break;
        }
        if (exact_ && row >= total_)
            return false;
    }
    const QString col = qualifyColumn(table_, field);
    const int k = colIndex_.value(keyCol_, -1);
    const QVariant keySample = pages_.empty() || pages_.begin()->second.isEmpty() || k < 0
                                   ? QVariant()
                                   : pages_.begin()->second.first().value(k);
    const bool numericKey = field == keyCol_ && (keySample.typeId() == QMetaType::Int ||
                                                 keySample.typeId() == QMetaType::LongLong ||
                                                 keySample.typeId() == QMetaType::UInt);
    if (numericKey) {
        // A number starts with the digits typed exactly when it lies in one
        // of the ranges t..t, t0..t9, t00..t99 ...: index ranges of the key,
        // instead of reading every row's number as text.
        bool digits = !text.isEmpty() && text.size() <= 10;
        for (QChar c : text)
            digits = digits && c.isDigit();
        if (!digits)
            return false;
        QList<SqlCond> ranges;
        qint64 low = text.toLongLong();
        qint64 high = low;
        while (low <= 2147483647) {
            ranges << SqlBuilder()
                          .add(col + " BETWEEN ?", low)
                          .add(QStringLiteral(" AND ?"), qMin<qint64>(high, 2147483647))
                          .cond();
            if (low == 0)
                break;
            low *= 10;
            high = high * 10 + 9;
        }
        return locateWhere(SqlBuilder::anyOf(ranges));
    }
    // The typed text itself, its wildcards and escape character matching
    // themselves.
    const QString pattern = QString(text)
                                .replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                                .replace(QLatin1Char('%'), QStringLiteral("\\%"))
                                .replace(QLatin1Char('_'), QStringLiteral("\\_")) +
                            QLatin1Char('%');
    return locateWhere(SqlBuilder().add("(" + col + " LIKE ?)", pattern).cond());
}

bool TListDataset::locateEqual(const QString& field, const QString& text) {
    if (!open_ || text.isEmpty())
        return false;
    return locateWhere(SqlBuilder().add("(" + qualifyColumn(table_, field) + " = ?)", text).cond());
}

bool TListDataset::locateWhere(const SqlCond& cond) {
    QList<Row> found;
    try {
        found = fetch(cond, false, 1);
    } catch (const SqlError&) {
        return false;
    }
    if (found.isEmpty())
        return false;
    const int held = heldRowOf(field(found.first(), keyCol_));
    if (held >= 0) {
        setCurrent(held);
        return true;
    }
    loadAround(found.first(), false);
    return true;
}

QString TListDataset::countText() const {
    const QString count =
        !exact_ ? QString::number(total_) + QLatin1Char('+') : QString::number(total_);
    return count + QStringLiteral(": ") + QString::number(current_ >= 0 ? current_ + 1 : 0);
}

int TListDataset::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : total_;
}

int TListDataset::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(cols_.size());
}

QVariant TListDataset::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= total_ || index.column() >= cols_.size())
        return QVariant();
    if (roleHook) {
        const QVariant v = roleHook(*this, index.row(), index.column(), role);
        if (v.isValid())
            return v;
    }
    const TListColumn& col = cols_[index.column()];
    if (role == Qt::BackgroundRole && index.column() == marked_)
        return SelColor.isValid() ? SelColor : QColor(255, 255, 185);
    const bool wanted =
        role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::TextAlignmentRole ||
        role == Qt::UserRole ||
        (col.kind == TColKind::YesNo && (role == Qt::DecorationRole || role == Qt::ToolTipRole));
    if (!wanted)
        return QVariant();
    const QVariant v = value(index.row(), col.field);
    if (role == Qt::EditRole || role == Qt::UserRole)
        return v;
    if (col.kind == TColKind::YesNo) {
        if (role == Qt::DecorationRole)
            return yesNoIcon(isYes(v));
        if (role == Qt::ToolTipRole)
            return v;
        return QVariant();
    }
    const int type = v.typeId();
    if (role == Qt::TextAlignmentRole) {
        if (col.align != Qt::Alignment())
            return QVariant(int(col.align));
        const bool number = type == QMetaType::Double || type == QMetaType::Float ||
                            type == QMetaType::Int || type == QMetaType::LongLong ||
                            type == QMetaType::UInt || type == QMetaType::ULongLong ||
                            decimalCols_.contains(colIndex_.value(col.field, -1));
        return number || col.kind != TColKind::Plain
                   ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                   : QVariant();
    }
    if (v.isNull())
        return QVariant();
    if (col.kind == TColKind::Money) // cents of a foreign currency in every row alike
        return listNumberText(
            v, listColumnFormat(moneyFormat_, scales_.value(colIndex_.value(col.field, -1), 0), 2),
            2);
    if (col.kind == TColKind::Quantity)
        return listNumberText(v, quantityFormat_);
    if (type == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy.MM.dd"));
    if (type == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy.MM.dd HH:mm:ss"));
    // A rate, a percentage or any other number with decimals: its digits as
    // the server gives them ("27.00" stays two decimals), with the decimal
    // mark the user reads.
    if (decimalCols_.contains(colIndex_.value(col.field, -1)) || type == QMetaType::Double ||
        type == QMetaType::Float) {
        QString text = type == QMetaType::Double || type == QMetaType::Float
                           ? QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest)
                           : v.toString();
        if (exactNumber(v))
            text.replace(QLatin1Char('.'), shownDecimalMark());
        return text;
    }
    return v.toString();
}

QVariant TListDataset::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= cols_.size())
        return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole)
        return cols_[section].title;
    if (role == kFieldNameRole) // the field behind the column
        return cols_[section].field;
    return QVariant();
}
