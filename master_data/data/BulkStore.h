#pragma once
// The store of a table for bulk loads (the master-data imports): many rows
// per statement, with bound values, inside the caller's unit of the
// transaction guard. Kept beside the store it extends, for the few callers
// that write thousands of rows at a time.

#include "foundation/db/OszlopHossz.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/Table.h"
#include "foundation/money/Decimal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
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

    // Keeps the search pieces of Columns (of List, the table's triggers keep
    // them: schema/1800_kereso.sql) once per statement instead of row by
    // row: before each statement the distinct texts it writes in Columns go
    // to sp_kereso_szovegek, in the same unit, which adds their pieces and
    // records each text whole; the triggers then find the texts recorded
    // and add nothing row by row.
    void keepSearchPieces(const QString& list, const QStringList& columns) {
        pieceList_ = list;
        pieceColumns_.clear();
        for (const QString& c : columns)
            if (const Column<R>* col = this->table().column(c))
                pieceColumns_ << col;
    }

    // The caller's unit of the statements since the last call is over:
    // Committed, its pieces stand in the tables and later statements leave
    // them out; otherwise they are sent again when written again.
    void unitDone(bool committed) const {
        if (committed)
            known_.unite(sent_);
        sent_.clear();
    }

    // Leaves out of insertManyIn's statements the columns that every row
    // takes from Fresh (all but Written) where Fresh holds just what the
    // server puts in by the column's default: the rows stored are the same,
    // and a statement binds only the columns the rows were given. A column
    // whose default is an expression, or differs in the least, is still sent.
    void leaveServerDefaults(const R& fresh, const QStringList& written) {
        leftOut_.clear();
        const TableColumns facts = tableColumns(this->table().name(), this->db());
        for (const Column<R>& c : this->table().columns()) {
            if (written.contains(c.name, Qt::CaseInsensitive) || c.key != KeyKind::None)
                continue;
            const ColumnFact* f = facts.find(c.name);
            if (f != nullptr && isServerDefault(*f, toBindableValue(c.get(fresh))))
                leftOut_.insert(&c);
        }
    }

    // Inserts every record with one statement per up to kBulkRows records
    // (the statement of kBulkRows rows prepared once); a database-given key
    // is not read back.
    void insertManyIn(const QList<R>& rows) const {
        const Table<R>& t = this->table();
        const Column<R>& k = t.key();
        const bool autoKey = k.key == KeyKind::Auto;
        QList<const Column<R>*> sent;
        QStringList names;
        for (const Column<R>& c : t.columns())
            if (!(autoKey && &c == &k) && !leftOut_.contains(&c)) {
                sent << &c;
                names << sqlIdentifier(c.name);
            }
        const QString one = QLatin1Char('(') +
                            QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                            QLatin1Char(')');
        const QString head = QStringLiteral("INSERT INTO ") + sqlIdentifier(t.name()) +
                             QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                             QStringLiteral(") VALUES ");
        QSqlQuery full(this->db());
        full.setForwardOnly(true);
        bool fullPrepared = false;
        QVariantList values;
        for (qsizetype from = 0; from < rows.size(); from += kBulkRows) {
            const qsizetype n = std::min<qsizetype>(kBulkRows, rows.size() - from);
            values.clear();
            values.reserve(n * names.size());
            QSet<QString> texts;
            for (qsizetype i = from; i < from + n; ++i) {
                for (const Column<R>* c : sent)
                    values << c->get(rows.at(i));
                for (const Column<R>* c : pieceColumns_)
                    texts.insert(c->get(rows.at(i)).toString());
            }
            sendTexts(std::move(texts));
            if (n < kBulkRows) {
                run(head + QStringList(n, one).join(QLatin1Char(',')), values);
            } else {
                if (!fullPrepared)
                    prepareBound(full, head + QStringList(n, one).join(QLatin1Char(',')), head);
                fullPrepared = true;
                execPrepared(full, values, head);
            }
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
            firstSel << QStringLiteral("? AS ") + sqlIdentifier(c);
            sel << QStringLiteral("?");
            sets << QStringLiteral("t.") + sqlIdentifier(c) + QStringLiteral(" = COALESCE(v.") +
                        sqlIdentifier(c) + QStringLiteral(", t.") + sqlIdentifier(c) +
                        QLatin1Char(')');
        }
        const QString first = QStringLiteral("SELECT ") + firstSel.join(QStringLiteral(", "));
        const QString next = QStringLiteral(" UNION ALL SELECT ") + sel.join(QStringLiteral(", "));
        // The searched columns among those written: only their new texts
        // bring new pieces (an unchanged text's pieces are there already).
        QList<qsizetype> searched;
        for (qsizetype j = 0; j < columns.size(); ++j)
            for (const Column<R>* c : pieceColumns_)
                if (c == t.column(columns.at(j)))
                    searched << j;
        for (qsizetype from = 0; from < keys.size(); from += kBulkRows) {
            const qsizetype n = std::min<qsizetype>(kBulkRows, keys.size() - from);
            QVariantList bound;
            bound.reserve(n * (columns.size() + 1));
            QSet<QString> texts;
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
                for (qsizetype j : searched)
                    if (!values.at(i * columns.size() + j).isNull())
                        texts.insert(values.at(i * columns.size() + j).toString());
            }
            sendTexts(std::move(texts));
            QString derived = first;
            for (qsizetype i = 1; i < n; ++i)
                derived += next;
            run(QStringLiteral("UPDATE ") + sqlIdentifier(t.name()) + QStringLiteral(" t JOIN (") +
                    derived + QStringLiteral(") v ON t.") + sqlIdentifier(t.key().name) +
                    QStringLiteral(" = v.regi__kulcs SET ") + sets.join(QStringLiteral(", ")),
                bound);
        }
    }

private:
    // Whether Value (as bound) is what the server stores by the column's
    // default when the column is not given.
    static bool isServerDefault(const ColumnFact& f, const QVariant& value) {
        if (!f.defaultValue)
            return false;
        const QString& d = *f.defaultValue;
        if (d == QLatin1String("NULL"))
            return value.isNull();
        if (value.isNull())
            return false;
        if (d.size() >= 2 && d.startsWith(QLatin1Char('\'')) && d.endsWith(QLatin1Char('\''))) {
            // A quoted text: '' stands for a quote; a backslash escape is not
            // worked out here, so such a column is sent.
            const QString text =
                d.mid(1, d.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
            if (text.contains(QLatin1Char('\\')) || f.isNumber())
                return false;
            if (value.typeId() == QMetaType::QString)
                return value.toString() == text;
            if (value.typeId() == QMetaType::QDate)
                return value.toDate().toString(Qt::ISODate) == text;
            return false;
        }
        // A number, compared as an exact decimal in an exact column.
        if (!f.isNumber() || f.type == QLatin1String("double") || f.type == QLatin1String("float"))
            return false;
        const auto want = Decimal::parse(d);
        const auto have = Decimal::parse(value.toString());
        return want && have && *want == *have;
    }

    QSet<const Column<R>*> leftOut_;

    // The texts not known to stand whole in the index already (committed,
    // or sent in the unit under way), to the server; a text shorter than a
    // piece has none.
    void sendTexts(QSet<QString> texts) const {
        if (pieceColumns_.isEmpty())
            return;
        QJsonArray a;
        for (const QString& text : std::as_const(texts))
            if (text.size() >= 3 && !known_.contains(text) && !sent_.contains(text))
                a.append(text);
        if (a.isEmpty())
            return;
        run(QStringLiteral("CALL sp_kereso_szovegek(?, ?)"),
            {pieceList_, QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))});
        for (const QJsonValue& v : std::as_const(a))
            sent_.insert(v.toString());
    }

    QString pieceList_;
    QList<const Column<R>*> pieceColumns_;
    // Texts sent in units that were committed, and in the unit under way.
    mutable QSet<QString> known_, sent_;

    void run(const QString& sql, const QVariantList& values) const {
        QSqlQuery q(this->db());
        q.setForwardOnly(true);
        execBound(q, sql, values, sql.left(200));
    }
};

} // namespace masterdata
