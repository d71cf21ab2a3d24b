#pragma once
// The store of a table for bulk loads (the master-data imports): many rows
// per statement, with bound values, inside the caller's unit of the
// transaction guard. Kept beside the store it extends, for the few callers
// that write thousands of rows at a time.

#include "foundation/db/Table.h"

#include <QSqlError>
#include <QVariantList>
#include <algorithm>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

template <class R> class BulkStore : public Store<R> {
public:
    using Store<R>::Store;

    static constexpr qsizetype kBulkRows = 500;

    // Inserts every record with one statement per up to kBulkRows records;
    // a database-given key is not read back.
    void insertManyIn(const QList<R>& rows) const {
        const Table<R>& t = this->table();
        const Column<R>& k = t.key();
        const bool autoKey = k.key == KeyKind::Auto;
        QStringList names;
        for (const Column<R>& c : t.columns())
            if (!(autoKey && &c == &k))
                names << SqlIdentifier(c.name);
        const QString one = QLatin1Char('(') +
                            QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                            QLatin1Char(')');
        for (qsizetype from = 0; from < rows.size(); from += kBulkRows) {
            const qsizetype n = std::min<qsizetype>(kBulkRows, rows.size() - from);
            QVariantList values;
            values.reserve(n * names.size());
            for (qsizetype i = from; i < from + n; ++i)
                for (const Column<R>& c : t.columns())
                    if (!(autoKey && &c == &k))
                        values << c.get(rows.at(i));
            run(QStringLiteral("INSERT INTO ") + SqlIdentifier(t.name()) + QStringLiteral(" (") +
                    names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ") +
                    QStringList(n, one).join(QLatin1Char(',')),
                values);
        }
    }

    // Writes Columns of the rows of Keys, Values holding Columns.size()
    // values per key in order (a null value leaves that column of that row
    // as it is): one statement per up to kBulkRows rows. Values go as text
    // (dates as yyyy-MM-dd), which the server converts to each column's type.
    void updateColumnsManyIn(const QStringList& columns, const QVariantList& keys,
                             const QVariantList& values) const {
        const Table<R>& t = this->table();
        if (columns.isEmpty() || keys.isEmpty())
            return;
        if (values.size() != keys.size() * columns.size())
            throw std::logic_error("updateColumnsManyIn: values do not match the columns");
        QStringList firstSel{QStringLiteral("? AS regi__kulcs")}, sel{QStringLiteral("?")}, sets;
        for (const QString& c : columns) {
            if (!t.column(c))
                throw std::logic_error("no such column: " + c.toStdString());
            firstSel << QStringLiteral("? AS ") + SqlIdentifier(c);
            sel << QStringLiteral("?");
            sets << QStringLiteral("t.") + SqlIdentifier(c) + QStringLiteral(" = COALESCE(v.") +
                        SqlIdentifier(c) + QStringLiteral(", t.") + SqlIdentifier(c) +
                        QLatin1Char(')');
        }
        const QString first = QStringLiteral("SELECT ") + firstSel.join(QStringLiteral(", "));
        const QString next = QStringLiteral(" UNION ALL SELECT ") + sel.join(QStringLiteral(", "));
        for (qsizetype from = 0; from < keys.size(); from += kBulkRows) {
            const qsizetype n = std::min<qsizetype>(kBulkRows, keys.size() - from);
            QVariantList bound;
            bound.reserve(n * (columns.size() + 1));
            for (qsizetype i = from; i < from + n; ++i) {
                bound << keys.at(i);
                for (qsizetype j = 0; j < columns.size(); ++j) {
                    const QVariant& v = values.at(i * columns.size() + j);
                    if (v.isNull())
                        bound << QVariant(QMetaType::fromType<QString>());
                    else if (v.typeId() == QMetaType::QDate)
                        bound << v.toDate().toString(Qt::ISODate);
                    else
                        bound << v.toString();
                }
            }
            QString derived = first;
            for (qsizetype i = 1; i < n; ++i)
                derived += next;
            run(QStringLiteral("UPDATE ") + SqlIdentifier(t.name()) + QStringLiteral(" t JOIN (") +
                    derived + QStringLiteral(") v ON t.") + SqlIdentifier(t.key().name) +
                    QStringLiteral(" = v.regi__kulcs SET ") + sets.join(QStringLiteral(", ")),
                bound);
        }
    }

private:
    void run(const QString& sql, const QVariantList& values) const {
        QSqlQuery q(this->db());
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw SqlError::fromQt(q.lastError(), sql.left(200));
        for (const QVariant& v : values) {
            // An empty text held in a non-null value is the empty text of a
            // NOT NULL column, never NULL.
            const bool emptyText =
                v.typeId() == QMetaType::QString && !v.isNull() && v.toString().isNull();
            q.addBindValue(emptyText ? QVariant(QStringLiteral("")) : v);
        }
        if (!q.exec())
            throw SqlError::fromQt(q.lastError(), sql.left(200));
    }
};

} // namespace masterdata
