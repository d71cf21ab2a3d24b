// The rows of a large list fetched a page at a time by key.
#include "master_data/CikkLapozo.h"

#include "foundation/db/Connection.h"
#include "foundation/db/SqlText.h"
#include "foundation/money/Amounts.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <algorithm>

namespace {

// Records carry column names without a table prefix, so "c.cikkszam" is looked up as "cikkszam".
QString bareField(const QString& column) {
    const qsizetype dot = column.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? column : column.mid(dot + 1);
}

} // namespace

CikkLapozo::CikkLapozo(QObject* parent) : QAbstractTableModel(parent) {}

// The sort order falls back to the key only when none was set, so a setOrder made before setSource
// is kept.
void CikkLapozo::setSource(const QString& select, const QString& from, const QString& keyColumn) {
    select_ = select;
    from_ = from;
    key_ = keyColumn;
    if (order_.isEmpty())
        order_ = keyColumn;
}

void CikkLapozo::setColumns(const QList<LapozoOszlop>& columns) {
    beginResetModel();
    columns_ = columns;
    endResetModel();
}

QString CikkLapozo::sortField() const {
    return bareField(order_);
}
QString CikkLapozo::keyField() const {
    return bareField(key_);
}

// Numbers go into the SQL without quotes, and real numbers always use "." as the decimal separator
// whatever the locale; every other type goes through SqlQuote.
QString CikkLapozo::literal(const QVariant& v) const {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStrSep(QStringLiteral("."), v.toDouble());
    default:
        return SqlQuote(v);
    }
}

// The condition for rows after r in (sort, key) order. With sort column price 10 and key 7 it
// reads: price >= 10 AND (price > 10 OR key > 7), so rows that share price 10 continue by key. The
// first term lets the server use a range on the sort column.
QString CikkLapozo::afterCond(const QSqlRecord& r) const {
    const QString s = literal(r.value(sortField()));
    const QString k = literal(r.value(keyField()));
    if (order_ == key_)
        return QStringLiteral("(%1 > %2)").arg(key_, k);
    return QStringLiteral("(%1 >= %2) AND ((%1 > %2) OR (%3 > %4))").arg(order_, s, key_, k);
}

// The mirror of afterCond: rows that come before r in (sort, key) order.
QString CikkLapozo::beforeCond(const QSqlRecord& r) const {
    const QString s = literal(r.value(sortField()));
    const QString k = literal(r.value(keyField()));
    if (order_ == key_)
        return QStringLiteral("(%1 < %2)").arg(key_, k);
    return QStringLiteral("(%1 <= %2) AND ((%1 < %2) OR (%3 < %4))").arg(order_, s, key_, k);
}

QString CikkLapozo::baseSql() const {
    return QStringLiteral("SELECT ") + select_ + QStringLiteral(" FROM ") + from_ +
           QStringLiteral(" WHERE ") + where_;
}

// One extra row is usually asked for so that its presence tells whether more follow. A descending
// fetch reads backwards from an anchor and is then reversed, so the list returned is always in
// ascending order.
QList<QSqlRecord> CikkLapozo::fetch(const QString& extraCond, bool descending, int limit) {
    QString sql = baseSql();
    if (!extraCond.isEmpty())
        sql += QStringLiteral(" AND ") + extraCond;
    const QString dir = descending ? QStringLiteral(" DESC") : QString();
    // The key is added as a second sort column so that rows with equal sort values keep a fixed
    // order, which the after and before conditions rely on.
    if (order_ == key_)
        sql += QStringLiteral(" ORDER BY ") + key_ + dir;
    else
        sql += QStringLiteral(" ORDER BY ") + order_ + dir + QStringLiteral(",") + key_ + dir;
    sql += QStringLiteral(" LIMIT ") + QString::number(limit) + QStringLiteral(";");
    if (onSql)
        onSql(sql);
    QSqlQuery q(MainDb());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw SqlError::fromQt(q.lastError());
    QList<QSqlRecord> out;
    while (q.next())
        out.append(q.record());
    if (descending)
        std::reverse(out.begin(), out.end());
    return out;
}

void CikkLapozo::clear() {
    beginResetModel();
    rows_.clear();
    more_ = earlier_ = false;
    total_ = offset_ = -1;
    endResetModel();
}

void CikkLapozo::open() {
    beginResetModel();
    // Asks for page_ + 1 rows: with page_ 200, getting 201 rows sets more_, and the 201st row is
    // dropped.
    rows_ = fetch(QString(), false, page_ + 1);
    more_ = rows_.size() > page_;
    if (more_)
        rows_.removeLast();
    earlier_ = false;
    // The count and the offset are cleared so that they are worked out again under the current
    // condition; the first page starts at offset 0.
    total_ = -1;
    offset_ = 0;
    endResetModel();
}

int CikkLapozo::openAt(const QVariant& sortValue, const QVariant& key) {
    QSqlRecord anchor;
    anchor.append(QSqlField(sortField(), sortValue.metaType()));
    anchor.setValue(0, sortValue);
    if (sortField() != keyField()) {
        anchor.append(QSqlField(keyField(), key.metaType()));
        anchor.setValue(1, key);
    }
    // The anchor row itself and what follows; then one page before it.
    QString from = beforeCond(anchor);
    from = QStringLiteral("NOT (") + from + QStringLiteral(")");
    beginResetModel();
    QList<QSqlRecord> after = fetch(from, false, page_ + 1);
    more_ = after.size() > page_;
    if (more_)
        after.removeLast();
    QList<QSqlRecord> before;
    if (!after.isEmpty())
        before = fetch(beforeCond(after.first()), true, page_ / 2 + 1);
    else
        before = fetch(QString(), true, page_ + 1);
    earlier_ = before.size() > (after.isEmpty() ? page_ : page_ / 2);
    if (earlier_)
        before.removeFirst();
    rows_ = before + after;
    total_ = -1;
    // The offset is unknown after a jump; offset() counts it on demand.
    offset_ = -1;
    endResetModel();
    return after.isEmpty() ? -1 : rowOfKey(after.first().value(keyField()));
}

int CikkLapozo::locate(const QString& column, const QVariant& value, bool prefix) {
    const QString text = value.toString();
    QString cond;
    if (prefix) {
        QString pattern = text;
        // Backslash is escaped first so the escapes added for % and _ are not doubled; a search
        // text holding "%" then matches only a literal percent sign.
        pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('%'), QLatin1String("\\%"))
            .replace(QLatin1Char('_'), QLatin1String("\\_"));
        cond = column + QStringLiteral(" LIKE ") + SqlQuote(pattern + QLatin1Char('%'));
    } else {
        cond = column + QStringLiteral(" = ") + literal(value);
    }
    // Prefer an already loaded row (no statement, the view stays put) when
    // the list is loaded from its start, so the first match is the first.
    for (int i = 0; !earlier_ && i < rows_.size(); ++i) {
        const QString v = rows_[i].value(bareField(column)).toString();
        if (prefix ? v.startsWith(text, Qt::CaseInsensitive)
                   : rows_[i].value(bareField(column)) == value)
            return i;
    }
    // With limit 1 in sort order this is the first match; the view is then reloaded around it.
    const QList<QSqlRecord> hit = fetch(cond, false, 1);
    if (hit.isEmpty())
        return -1;
    return openAt(hit.first().value(sortField()), hit.first().value(keyField()));
}

int CikkLapozo::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int CikkLapozo::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant CikkLapozo::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= columns_.size())
        return QVariant();
    const LapozoOszlop& c = columns_[index.column()];
    const QVariant v = rows_[index.row()].value(c.field);
    // UserRole gives the raw value, whatever the column's format.
    if (role == Qt::UserRole)
        return v;
    if (role == Qt::TextAlignmentRole && c.money)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    // Picture columns show no text; their "I"/"N" value is still available through UserRole.
    if (c.picture)
        return QVariant();
    // Money columns show a NULL as 0 in the money format of the settings.
    if (c.money)
        return FormatFloatDelphi(Beall.Formatft, v.isNull() ? 0.0 : v.toDouble());
    return v.isNull() ? QString() : v.toString();
}

QVariant CikkLapozo::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && section < columns_.size()) {
        if (role == Qt::DisplayRole)
            return columns_[section].title;
        if (role == kFieldNameRole)
            return columns_[section].field;
    }
    return QAbstractTableModel::headerData(section, o, role);
}

bool CikkLapozo::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && more_;
}

void CikkLapozo::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !more_ || rows_.isEmpty())
        return;
    // Continues after the last loaded row, so each fetch reads only one page however many rows are
    // already loaded.
    QList<QSqlRecord> next = fetch(afterCond(rows_.last()), false, page_ + 1);
    more_ = next.size() > page_;
    if (more_)
        next.removeLast();
    if (next.isEmpty())
        return;
    beginInsertRows(QModelIndex(), int(rows_.size()), int(rows_.size() + next.size() - 1));
    rows_ += next;
    endInsertRows();
}

int CikkLapozo::fetchEarlier() {
    if (!earlier_ || rows_.isEmpty())
        return 0;
    QList<QSqlRecord> prev = fetch(beforeCond(rows_.first()), true, page_ + 1);
    earlier_ = prev.size() > page_;
    if (earlier_)
        prev.removeFirst();
    if (prev.isEmpty())
        return 0;
    beginInsertRows(QModelIndex(), 0, int(prev.size() - 1));
    rows_ = prev + rows_;
    // The offset moves back by the rows put in front only when it is known; otherwise it stays
    // unknown until offset() counts it.
    if (offset_ >= 0)
        offset_ -= int(prev.size());
    endInsertRows();
    return int(prev.size());
}

int CikkLapozo::totalCount() {
    // With every row loaded the count needs no statement: a narrow search
    // would otherwise scan the table once more on every keystroke.
    if (total_ < 0 && !more_ && !earlier_)
        total_ = int(rows_.size());
    // The result is cached until open, openAt or clear resets it to -1.
    if (total_ < 0) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + from_ +
                            QStringLiteral(" WHERE ") + where_ + QStringLiteral(";");
        if (onSql)
            onSql(sql);
        QSqlQuery q(MainDb());
        if (!q.exec(sql))
            throw SqlError::fromQt(q.lastError());
        total_ = q.next() ? q.value(0).toInt() : 0;
    }
    return total_;
}

int CikkLapozo::offset() {
    if (offset_ < 0) {
        // Without earlier rows the first loaded row is the first row of the list; otherwise the
        // rows before it are counted on the server.
        if (rows_.isEmpty() || !earlier_) {
            offset_ = 0;
        } else {
            const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + from_ +
                                QStringLiteral(" WHERE ") + where_ + QStringLiteral(" AND ") +
                                beforeCond(rows_.first()) + QStringLiteral(";");
            if (onSql)
                onSql(sql);
            QSqlQuery q(MainDb());
            if (!q.exec(sql))
                throw SqlError::fromQt(q.lastError());
            offset_ = q.next() ? q.value(0).toInt() : 0;
        }
    }
    return offset_;
}

QVariant CikkLapozo::value(int row, const QString& field) const {
    if (row < 0 || row >= rows_.size())
        return QVariant();
    return rows_[row].value(field);
}

int CikkLapozo::rowOfKey(const QVariant& key) const {
    const QString k = keyField();
    for (int i = 0; i < rows_.size(); ++i) {
        // Keys are compared as text, so an integer key matches the same number held as a string.
        if (rows_[i].value(k).toString() == key.toString())
            return i;
    }
    return -1;
}
