// A list of the main window over a dataset whose SQL is held one clause per line.
#include "main_window/ListDataset.h"

#include "foundation/db/Connection.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"
#include "foundation/money/Amounts.h"
#include "main_window/ListSql.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QThreadPool>

namespace {

// Matches case-insensitively after trimming, so a clause line such as "  where ..." is still found
// by the lookups below.
bool startsWithWord(const QString& line, const char* word) {
    return line.trimmed().startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

// Strips every trailing semicolon, so "WHERE a = 1;;" becomes "WHERE a = 1" and the clause can
// safely be wrapped in parentheses and followed by more conditions.
QString stripSemicolon(QString s) {
    s = s.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s.chop(1);
    return s.trimmed();
}

// What the worker needs to open a connection of its own: a connection
// belongs to the thread that opened it, so the main one is never shared.
struct CountJob {
    // Copied from the main connection's settings, because the worker opens a connection of its
    // own; sql is the COUNT statement and values are the search's bound values.
    QString database, host, user, password, options, sql;
    QVariantList values;
    int port = 0;
};

} // namespace

// Shared by the list and the worker that counts for it: the worker's
// connection id, so that a newer query can kill the count.
struct TCountRun {
    // connectionId stays 0 until the worker has read its own CONNECTION_ID(); cancelled is set by
    // the list, and finished is set by the worker once its query can no longer be running.
    QAtomicInt connectionId{0};
    QAtomicInt cancelled{0};
    QAtomicInt finished{0};
};

namespace {

// Returns -1 when the run was cancelled, the connection failed to open or to set up, or a SqlError
// arrived; otherwise it returns the first column of the first row. The connection handle lives in
// the inner block so it is gone before removeDatabase is called.
int runCount(const CountJob& job, TCountRun& run) {
    // Atomic, so workers on different pool threads get distinct connection names such as
    // pennar_count_0 and pennar_count_1.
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
        // Checked before connecting, so a count cancelled while it was still queued never opens a
        // connection.
        if (!run.cancelled.loadAcquire() && db.open()) {
            try {
                DisableMultiStatements(db);
                QSqlQuery q(db);
                q.setForwardOnly(true);
                if (q.exec(SetNamesStatement()) &&
                    q.exec(QStringLiteral("SELECT CONNECTION_ID()")) && q.next()) {
                    // Published before the count starts, so cancelCount on the main thread can
                    // KILL QUERY this connection's statement.
                    run.connectionId.storeRelease(q.value(0).toInt());
                    q.finish();
                    // Checked again after the id is published: a cancel that came while the id was
                    // still 0 sent no KILL, so the worker has to notice the flag itself.
                    if (!run.cancelled.loadAcquire()) {
                        ExecBound(q, job.sql, job.values);
                        if (q.next())
                            result = q.value(0).toInt();
                    }
                }
            } catch (const SqlError&) {
                result = -1; // killed by a newer query, or the server is gone
            }
            // Once finished is set, cancelCount sends no KILL for this id; the second store below
            // also covers a connection that never opened.
            run.finished.storeRelease(1);
            db.close();
        }
        run.finished.storeRelease(1);
    }
    // The QSqlDatabase handle went out of scope above, so the named connection is no longer in use
    // when it is removed.
    QSqlDatabase::removeDatabase(name);
    return result;
}

// Number of decimals a format asks for ("### ##0.00" gives 2).
int formatDecimals(const QString& format) {
    // Only the first ';' section counts; digits are '0' or '#' after the first dot, so "0.0##"
    // gives 3 and "0" gives 0.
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

} // namespace

// Null or invalid values give an empty text, and non-numbers or an empty format give the plain
// text. Otherwise the format is widened when the value carries more decimals than it shows. For
// example, with format "0.00", the text "12.3450" is trimmed to "12.345", carries 3 decimals, and
// is printed with "0.000".
QString ListNumberText(const QVariant& v, const QString& format, int widenTo) {
    if (v.isNull() || !v.isValid())
        return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return v.toString();
    if (format.isEmpty())
        return v.toString();
    // Decimals the value really carries (the server's text of a DECIMAL, or
    // the shortest text of a binary number).
    QString text = v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray
                       ? v.toString().trimmed()
                       : QString::number(d, 'g', 15);
    int carried = 0;
    // Exponent text such as "1e-07" leaves carried at 0, so the format is used as it stands.
    if (!text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            // Trailing zeros are dropped only after a dot, so "1.000" becomes "1." and carries 0
            // decimals.
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            carried = int(text.size() - dot - 1);
        }
    }
    const int wanted = formatDecimals(format);
    if (carried <= wanted)
        return FormatFloatDelphi(format, d);
    // Widen the first section's decimals so nothing is rounded away.
    QString first = format.section(QLatin1Char(';'), 0, 0);
    if (!first.contains(QLatin1Char('.')))
        first += QLatin1Char('.');
    // WidenTo sets a minimum width. For money in the format "0", the value 12.5 carries 1 decimal,
    // and qMax(1, 2) - 0 adds two zeros, giving "12.50".
    first += QString(qMax(carried, widenTo) - wanted, QLatin1Char('0'));
    return FormatFloatDelphi(first, d);
}

// Sql holds one clause per line; keyCol names the key field of the rows, and table qualifies
// column names in the generated conditions.
TListDataset::TListDataset(const QString& name, const QStringList& sql, const QString& keyCol,
                           const QString& table, QObject* parent)
    : QAbstractTableModel(parent), name_(name), sql_(sql), keyCol_(keyCol), table_(table) {}

// Returns the first line starting with WHERE, or an empty text when there is none.
QString TListDataset::whereLine() const {
    for (const QString& l : sql_)
        if (startsWithWord(l, "WHERE"))
            return l;
    return QString();
}

QString TListDataset::orderLine() const {
    for (const QString& l : sql_)
        if (startsWithWord(l, "ORDER"))
            return l;
    return QString();
}

// Joins the lines before the first WHERE or ORDER line; every line after that point is left out of
// the head.
QString TListDataset::head() const {
    QStringList out;
    for (const QString& l : sql_) {
        if (startsWithWord(l, "WHERE") || startsWithWord(l, "ORDER"))
            break;
        out << l;
    }
    return out.join(QLatin1Char(' '));
}

// Returns the head from its first " FROM " on, without the leading space; for example, "SELECT a,
// b FROM szla JOIN vevo" gives "FROM szla JOIN vevo". Without " FROM " the whole head is returned.
QString TListDataset::fromPart() const {
    const QString h = head();
    const qsizetype from = h.indexOf(QStringLiteral(" FROM "), 0, Qt::CaseInsensitive);
    return from < 0 ? h : h.mid(from + 1);
}

// PageSelect_ is a narrower column list for page reads; value() fetches the full head for the
// current row when a field is outside it.
QString TListDataset::pageHead() const {
    return pageSelect_.isEmpty() ? head() : "SELECT " + pageSelect_ + " " + fromPart();
}

// Drops the word "WHERE" and uses "1 = 1" when there is no WHERE line. The search is ANDed in
// parentheses so an OR in either part keeps its grouping, giving "(base) AND (search)".
QString TListDataset::whereCond() const {
    const QString w = stripSemicolon(whereLine());
    const QString base = w.isEmpty() ? QStringLiteral("1 = 1") : w.mid(5).trimmed();
    if (search_.isEmpty())
        return base;
    return "(" + base + ") AND (" + search_.text + ")";
}

// Every statement built on whereCond goes through here, because the search's placeholders need
// search_.values bound; onSql sees each statement first.
void TListDataset::run(QSqlQuery& q, const QString& sql) const {
    if (onSql)
        onSql(sql);
    q.setForwardOnly(true);
    ExecBound(q, sql, search_.values);
}

// Returns the text after "BY" of the ORDER line, so "ORDER BY nev;" gives "nev"; with no ORDER
// line it returns the key column.
QString TListDataset::orderCols() const {
    const QString o = stripSemicolon(orderLine());
    return o.isEmpty()
               ? keyCol_
               : o.mid(o.indexOf(QStringLiteral("BY"), 0, Qt::CaseInsensitive) + 2).trimmed();
}

// Wrapped in a model reset so attached views re-read the column count and headers.
void TListDataset::setColumns(const QList<TListColumn>& cols, int reserved) {
    beginResetModel();
    cols_ = cols;
    reserved_ = reserved;
    endResetModel();
}

QString TListDataset::columnField(int column) const {
    return column >= 0 && column < cols_.size() ? cols_[column].field : QString();
}

// Returns the first column showing the field, or -1 when no column shows it.
int TListDataset::columnOf(const QString& field) const {
    for (int i = 0; i < cols_.size(); ++i)
        if (cols_[i].field == field)
            return i;
    return -1;
}

// Reads one keyset page. The sort column is qualified with the table, extra is ANDed to the list
// condition, and a reversed read comes back newest-first and is flipped, so the rows are always in
// list order.
QList<QSqlRecord> TListDataset::fetch(const QString& extra, bool reversed, int limit) const {
    TKeyOrder o = ParseOrder(orderCols(), QualifyColumn(table_, keyCol_));
    o.sortCol = QualifyColumn(table_, o.sortCol);
    QString sql = pageHead() + " WHERE (" + whereCond() + ")";
    if (!extra.isEmpty())
        sql += " AND " + extra;
    sql += " ORDER BY " + KeysetOrder(o, reversed) + " LIMIT " + QString::number(limit);
    QSqlQuery q(MainDb());
    run(q, sql);
    QList<QSqlRecord> out;
    while (q.next())
        out << q.record();
    if (reversed)
        std::reverse(out.begin(), out.end());
    return out;
}

// The record carries unqualified field names, so the sort value is looked up by the part after the
// last dot. Without a sort column the value is null and only the key decides the boundary.
QString TListDataset::condAfter(const QSqlRecord& r, bool before) const {
    TKeyOrder o = ParseOrder(orderCols(), QualifyColumn(table_, keyCol_));
    const QString sortField = o.sortCol.section(QLatin1Char('.'), -1);
    o.sortCol = QualifyColumn(table_, o.sortCol);
    const QVariant sv = o.sortCol.isEmpty() ? QVariant() : r.value(sortField);
    return KeysetCond(o, sv, r.value(keyCol_), before);
}

// The inner LIMIT stops counting at kCountCap + 1, so a result above kCountCap only says "more
// than the cap" without scanning the whole table.
int TListDataset::boundedCount(const QString& extra) const {
    QString sql = "SELECT COUNT(*) FROM (SELECT 1 " + fromPart() + " WHERE (" + whereCond() + ")";
    if (!extra.isEmpty())
        sql += " AND " + extra;
    sql += " LIMIT " + QString::number(kCountCap + 1) + ") t";
    QSqlQuery q(MainDb());
    run(q, sql);
    return q.next() ? q.value(0).toInt() : 0;
}

// Builds the same statement that open() runs through fetch with no extra condition and a full
// page.
QString TListDataset::firstPageSql() const {
    TKeyOrder o = ParseOrder(orderCols(), QualifyColumn(table_, keyCol_));
    o.sortCol = QualifyColumn(table_, o.sortCol);
    return pageHead() + " WHERE (" + whereCond() + ") ORDER BY " + KeysetOrder(o, false) +
           " LIMIT " + QString::number(pageSize_);
}

// On a failed read the model is left empty, with open_ false and atEnd_ true so no further fetch
// is attempted. endResetModel still runs before the exception is rethrown, keeping the reset calls
// paired.
void TListDataset::open() {
    beginResetModel();
    rows_.clear();
    open_ = false;
    current_ = -1;
    try {
        rows_ = fetch(QString(), false, pageSize_);
    } catch (...) {
        atEnd_ = true;
        earlier_ = false;
        endResetModel();
        throw;
    }
    open_ = true;
    atEnd_ = rows_.size() < pageSize_;
    earlier_ = false;
    offset_ = 0;
    current_ = rows_.isEmpty() ? -1 : 0;
    endResetModel();
    startCount();
    emit opened();
    emit currentChanged(current_);
}

// cancelCount raises the generation, so a count still on its way is dropped when it arrives.
void TListDataset::close() {
    beginResetModel();
    rows_.clear();
    open_ = false;
    atEnd_ = true;
    earlier_ = false;
    current_ = -1;
    cancelCount();
    total_ = 0;
    exactTotal_ = 0;
    offset_ = 0;
    endResetModel();
}

// The generation rises even without a running count, so any result already queued is ignored. KILL
// is sent on the main connection only while the worker's id is known and its query has not
// finished.
void TListDataset::cancelCount() {
    ++countGeneration_;
    if (!countRun_)
        return;
    const std::shared_ptr<TCountRun> old = std::move(countRun_);
    old->cancelled.storeRelease(1);
    const int id = old->connectionId.loadAcquire();
    if (id <= 0 || old->finished.loadAcquire() || !MainConnectionOpen())
        return;
    // The older count reads rows nobody will look at.
    QSqlQuery q(MainDb());
    q.exec("KILL QUERY " + QString::number(id)); // it may have ended meanwhile
}

// When the whole list is loaded (nothing earlier and at the end), the loaded row count is exact
// and no worker starts. Otherwise total_ shows the loaded rows while exactTotal_ is -1 until the
// count arrives.
void TListDataset::startCount() {
    cancelCount();
    if (!open_ || (!earlier_ && atEnd_)) {
        total_ = open_ ? int(rows_.size()) : 0;
        exactTotal_ = total_;
        return;
    }
    total_ = int(rows_.size());
    exactTotal_ = -1;
    const QSqlDatabase main = MainDb();
    CountJob job;
    job.database = main.databaseName();
    job.host = main.hostName();
    job.port = main.port();
    job.user = main.userName();
    job.password = main.password();
    job.options = main.connectOptions();
    job.sql = "SELECT COUNT(*) " + fromPart() + " WHERE (" + whereCond() + ")";
    job.values = search_.values;
    if (onSql)
        onSql(job.sql);
    countRun_ = std::make_shared<TCountRun>();
    const std::shared_ptr<TCountRun> run = countRun_;
    const QPointer<TListDataset> self(this);
    const int generation = countGeneration_;
    // The lambda holds the shared TCountRun, so it outlives the dataset, and a QPointer, so a
    // deleted dataset is noticed.
    QThreadPool::globalInstance()->start([job, run, self, generation] {
        const int n = runCount(job, *run);
        if (n < 0)
            return;
        // Queued to qApp, so the result is applied on the main thread's event loop and not on the
        // pool thread.
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, n] {
                // A list re-read meanwhile asked for a newer count.
                if (self.isNull() || self->countGeneration_ != generation || !self->open_)
                    return;
                // Clearing countRun_ keeps a later cancelCount from sending a KILL for a count
                // that is already done.
                self->countRun_.reset();
                self->exactTotal_ = n;
                self->total_ = n;
                emit self->countArrived(n);
            },
            Qt::QueuedConnection);
    });
}

// All three queries run before the reset, so a failing one leaves the model untouched. Example
// with pageSize_ 100 and 230 rows before the anchor: before holds 50 rows, offset_ is 180, the
// anchor sits at index 50, and countText shows 231.
void TListDataset::loadAround(const QSqlRecord& anchor) {
    const int half = qMax(1, pageSize_ / 2);
    QList<QSqlRecord> before = fetch(condAfter(anchor, true), true, half);
    QList<QSqlRecord> after = fetch(condAfter(anchor, false), false, pageSize_);
    const int rowsBefore = boundedCount(condAfter(anchor, true));
    beginResetModel();
    rows_ = before;
    rows_ << anchor;
    rows_ << after;
    open_ = true;
    earlier_ = rowsBefore > before.size();
    atEnd_ = after.size() < pageSize_;
    // When more than kCountCap rows lie before the anchor, the position is unknown; -1 makes
    // countText show "?".
    offset_ = rowsBefore > kCountCap ? -1 : rowsBefore - int(before.size());
    current_ = int(before.size());
    endResetModel();
    startCount();
    emit opened();
    emit currentChanged(current_);
}

// Re-reads around the current key. A list with no current row, or whose current row has vanished
// under the condition, is reopened from the top instead.
void TListDataset::refresh() {
    if (!open_)
        return;
    const QVariant key = currentKey();
    if (!key.isValid() || key.isNull()) {
        open();
        return;
    }
    const QList<QSqlRecord> found =
        fetch("(" + QualifyColumn(table_, keyCol_) + " = " + SqlValue(key) + ")", false, 1);
    if (found.isEmpty())
        open();
    else
        loadAround(found.first());
}

// -1 means "no current row"; rows out of range and the unchanged row are ignored without a signal.
void TListDataset::setCurrent(int row) {
    if (row < -1 || row >= rows_.size() || row == current_)
        return;
    current_ = row;
    emit currentChanged(current_);
}

QVariant TListDataset::currentKey() const {
    if (current_ < 0 || current_ >= rows_.size())
        return QVariant();
    return rows_[current_].value(keyCol_);
}

QVariant TListDataset::value(const QString& field) const {
    return value(current_, field);
}

// Fields of the page come from the loaded record. Other fields are fetched only for the current
// row when a narrower page select is in use, and every other row gives an invalid value.
QVariant TListDataset::value(int row, const QString& field) const {
    if (row < 0 || row >= rows_.size())
        return QVariant();
    const QSqlRecord& r = rows_[row];
    const int i = r.indexOf(field);
    if (i >= 0)
        return r.value(i);
    if (row != current_ || pageSelect_.isEmpty())
        return QVariant();
    // A field outside the page's columns: the whole current row, once.
    const QVariant key = r.value(keyCol_);
    // The full row stays cached while the current key is the same, so moving across columns of one
    // row runs a single query.
    if (full_.isEmpty() || full_.value(keyCol_) != key) {
        const QString sql = head() + " WHERE (" + QualifyColumn(table_, keyCol_) + " = " +
                            SqlValue(key) + ") LIMIT 1";
        if (onSql)
            onSql(sql);
        QSqlQuery q(MainDb());
        q.setForwardOnly(true);
        // This statement has no search placeholders, so it runs without run(); a failure surfaces
        // as SqlError.
        if (!q.exec(sql))
            throw SqlError::fromQt(q.lastError(), sql);
        full_ = q.next() ? q.record() : QSqlRecord();
    }
    return full_.value(field);
}

// Keys are compared as values and as text, so an int key and its string form, such as 12 and "12",
// still match. A key outside the condition returns false and leaves the list as it is.
bool TListDataset::locateKey(const QVariant& key) {
    if (!open_ || !key.isValid() || key.isNull())
        return false;
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_[i].value(keyCol_) == key ||
            rows_[i].value(keyCol_).toString() == key.toString()) {
            setCurrent(i);
            return true;
        }
    }
    const QString cond = "(" + QualifyColumn(table_, keyCol_) + " = " + SqlValue(key) + ")";
    const QList<QSqlRecord> found = fetch(cond, false, 1);
    if (found.isEmpty())
        return false;
    loadAround(found.first());
    return true;
}

// Letters without accents and case, close to how the server's Hungarian
// collation compares them.
static QString folded(const QString& s) {
    // NFD splits "á" into "a" plus a combining accent; dropping the non-spacing marks and
    // case-folding turns "Árvíz" into "arviz".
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

// A sample from the first non-null value decides the field's type. Text with anything other than
// digits, '.' or '-' cannot prefix a number, so it returns false without a query.
bool TListDataset::locatePrefix(const QString& field, const QString& text) {
    if (!open_ || text.isEmpty() || rows_.isEmpty())
        return false;
    // A number never starts with a text that is no number: no statement.
    QVariant sample;
    for (const QSqlRecord& r : rows_)
        if (!r.value(field).isNull()) {
            sample = r.value(field);
            break;
        }
    if (isNumberType(sample)) {
        bool number = true;
        for (QChar c : text)
            number = number && (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-'));
        if (!number)
            return false;
    }
    // The rows loaded from the top of the list answer when one of them
    // starts with the text, or when they are the whole list.
    if (offset_ == 0 && !earlier_) {
        const QString want = folded(text);
        for (int i = 0; i < rows_.size(); ++i)
            if (folded(rows_[i].value(field).toString()).startsWith(want)) {
                setCurrent(i);
                return true;
            }
        if (atEnd_)
            return false;
    }
    const QString col = QualifyColumn(table_, field);
    const QVariant keySample = rows_.first().value(keyCol_);
    const bool numericKey = field == keyCol_ && (keySample.typeId() == QMetaType::Int ||
                                                 keySample.typeId() == QMetaType::LongLong ||
                                                 keySample.typeId() == QMetaType::UInt);
    // For an integer key, the text "12" becomes the ranges 12..12, 120..129, 1200..1299 and so on
    // until the low end passes the INT maximum. The text "0" gives the single range 0..0, because
    // multiplying 0 never passes the maximum. At most 10 digits keep toLongLong in range.
    if (numericKey) {
        // A number starts with the digits typed exactly when it lies in one
        // of the ranges t..t, t0..t9, t00..t99 ...: index ranges of the key,
        // instead of reading every row's number as text.
        bool digits = !text.isEmpty() && text.size() <= 10;
        for (QChar c : text)
            digits = digits && c.isDigit();
        if (!digits)
            return false;
        QStringList ranges;
        qint64 low = text.toLongLong();
        qint64 high = low;
        while (low <= 2147483647) {
            ranges << "(" + col + " BETWEEN " + QString::number(low) + " AND " +
                          QString::number(qMin<qint64>(high, 2147483647)) + ")";
            if (low == 0)
                break;
            low *= 10;
            high = high * 10 + 9;
        }
        return locateWhere("(" + ranges.join(QStringLiteral(" OR ")) + ")");
    }
    // Backslash, % and _ are escaped so typed text matches literally, and a trailing % makes it a
    // prefix match.
    const QString cond = "(" + col + " LIKE " +
                         SqlQuote(QString(text)
                                      .replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                                      .replace(QLatin1Char('%'), QStringLiteral("\\%"))
                                      .replace(QLatin1Char('_'), QStringLiteral("\\_")) +
                                  QLatin1Char('%')) +
                         ")";
    return locateWhere(cond);
}

// A failing statement is reported as "not found". A match already on the page is only selected;
// otherwise the list is reloaded around it.
bool TListDataset::locateWhere(const QString& cond) {
    QList<QSqlRecord> found;
    try {
        found = fetch(cond, false, 1);
    } catch (const SqlError&) {
        return false;
    }
    if (found.isEmpty())
        return false;
    const QVariant key = found.first().value(keyCol_);
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].value(keyCol_) == key) {
            setCurrent(i);
            return true;
        }
    loadAround(found.first());
    return true;
}

// Gives "count: position". For example, a total of 250 that is not exact, with offset_ 180 and
// current_ 50, gives "250+: 231"; with no current row the position is "0".
QString TListDataset::countText() const {
    const QString count =
        !countExact() ? QString::number(total_) + QLatin1Char('+') : QString::number(total_);
    QString cur = QStringLiteral("0");
    if (current_ >= 0)
        cur = offset_ < 0 ? QStringLiteral("?") : QString::number(offset_ + current_ + 1);
    return count + QStringLiteral(": ") + cur;
}

// Prepends the page before the first loaded row and returns how many rows were added. earlier_
// stays true only after a full page, the current index shifts with the insert, and an unknown
// offset of -1 stays unknown.
int TListDataset::fetchEarlier() {
    if (!open_ || !earlier_ || rows_.isEmpty())
        return 0;
    const QList<QSqlRecord> before = fetch(condAfter(rows_.first(), true), true, pageSize_);
    earlier_ = before.size() == pageSize_;
    if (before.isEmpty())
        return 0;
    beginInsertRows(QModelIndex(), 0, int(before.size()) - 1);
    rows_ = before + rows_;
    if (current_ >= 0)
        current_ += int(before.size());
    if (offset_ > 0)
        offset_ = qMax(0, offset_ - int(before.size()));
    endInsertRows();
    return int(before.size());
}

int TListDataset::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int TListDataset::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(cols_.size());
}

// A valid value from roleHook overrides everything below. Only display, edit and alignment roles
// are answered; the edit role gives the raw value, and a null value shows empty.
QVariant TListDataset::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return QVariant();
    if (roleHook) {
        const QVariant v = roleHook(*this, index.row(), index.column(), role);
        if (v.isValid())
            return v;
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole)
        return QVariant();
    const QVariant v = value(index.row(), columnField(index.column()));
    const int type = v.typeId();
    const TColKind kind = cols_[index.column()].kind;
    const bool real = type == QMetaType::Double || type == QMetaType::Float;
    // Right-aligns reals, integers and every column whose kind is not Plain.
    if (role == Qt::TextAlignmentRole)
        return real || kind != TColKind::Plain || type == QMetaType::Int ||
                       type == QMetaType::LongLong
                   ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                   : QVariant();
    if (role == Qt::EditRole || v.isNull())
        return role == Qt::EditRole ? v : QVariant();
    if (kind == TColKind::Money)
        return ListNumberText(v, moneyFormat_, 2); // cents of a foreign currency
    if (kind == TColKind::Quantity)
        return ListNumberText(v, quantityFormat_);
    if (type == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy.MM.dd"));
    if (type == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy.MM.dd HH:mm:ss"));
    return v.toString();
}

// UserRole + 100 exposes the field behind a column, for example to map a title click to the field
// to sort by.
QVariant TListDataset::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || section < 0 || section >= cols_.size())
        return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole)
        return cols_[section].title;
    if (role == Qt::UserRole + 100) // the field behind the column
        return cols_[section].field;
    return QVariant();
}

bool TListDataset::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && open_ && !atEnd_;
}

// Appends the page after the last loaded row; a short page marks the end, so canFetchMore turns
// false.
void TListDataset::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent) || rows_.isEmpty())
        return;
    const QList<QSqlRecord> more = fetch(condAfter(rows_.last(), false), false, pageSize_);
    atEnd_ = more.size() < pageSize_;
    if (more.isEmpty())
        return;
    beginInsertRows(QModelIndex(), int(rows_.size()), int(rows_.size() + more.size()) - 1);
    rows_ << more;
    endInsertRows();
}
