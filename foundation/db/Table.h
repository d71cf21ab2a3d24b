#pragma once
// A stored table described once: its columns, each with its kind and the
// getter and setter of the record field it maps, and the store that reads a
// row into a record by key and writes it back (insert, update, delete)
// through statements built from that description, with bound values, inside
// the transaction guard. A record's store is the only place that knows its
// table's columns.
//
// Values cross between records, statements and editors in one shape, the
// column's value: text for text and decimal columns ("12.500000"; exact),
// int for integer columns, "I"/"N" for yes/no columns, QDate/QDateTime for
// dates, and a null QVariant for NULL.
//
// A table without a record type of its own (a code table the shared editor
// shows, a one-row settings table) is described the same way over Values,
// its row as values by column name.

#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statements.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/money/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace db {

enum class ColumnKind {
    Text,     // QString; NOT NULL columns hold the empty text, never NULL
    NullText, // std::optional<QString>; nullopt is NULL
    Integer,  // int
    Number,   // Decimal
    Flag,     // bool stored as "I"/"N"
    // std::optional<bool>: "I" or "N"; anything else (NULL too) is nothing,
    // and nothing is left as the row holds it
    OptionalFlag,
    Date,     // std::optional<QDate>
    DateTime, // std::optional<QDateTime>
};

enum class KeyKind {
    None,
    Typed, // the program gives the key (a code)
    Auto,  // the database gives it (AUTO_INCREMENT), read back after INSERT
};

// What a column is, apart from the record field it maps: its name, kind and
// limits, as editors and checks of typed input read them.
struct ColumnInfo {
    ColumnInfo() = default;
    ColumnInfo(QString name_, ColumnKind kind_, KeyKind key_ = KeyKind::None)
        : name(std::move(name_)), kind(kind_), key(key_) {}

    QString name;
    ColumnKind kind = ColumnKind::Text;
    KeyKind key = KeyKind::None;
    // Text: most characters (0: the column's own width); Number: decimals kept.
    int length = 0;
    int min = 0;
    int max = std::numeric_limits<int>::max();
    // A column the program's account may only read, written by this routine
    // ("sp_belepjelszo_allit") called with the new value.
    QString routine;
    // The sets of columns the table's store writes together (one bit a set,
    // the bits its own): an editor's columns are the ones marked with its bit.
    unsigned groups = 0;
};

template <class R> struct Column : ColumnInfo {
    std::function<QVariant(const R&)> get;
    std::function<void(R&, const QVariant&)> set;

    // The same column with a length (text) or decimals (number).
    Column withLength(int n) const {
        Column c = *this;
        c.length = n;
        return c;
    }
    // The same column limited to Min..Max (whole and decimal numbers).
    Column withRange(int min, int max) const {
        Column c = *this;
        c.min = min;
        c.max = max;
        return c;
    }
    // The same column written only by Routine.
    Column writtenBy(const char* routine) const {
        Column c = *this;
        c.routine = QString::fromLatin1(routine);
        return c;
    }
    // The same column in the store's sets of columns Groups.
    Column in(unsigned groups) const {
        Column c = *this;
        c.groups |= groups;
        return c;
    }
};

// A row as values by column name.
using Values = QHash<QString, QVariant>;

// ---- columns made from record members ----

inline QVariant flagValue(bool b) {
    return yesNoSql(b);
}
inline bool flagFromValue(const QVariant& v) {
    return isYes(v);
}

template <class R>
Column<R> textColumn(const char* name, QString R::*m, KeyKind key = KeyKind::None) {
    return {{QString::fromLatin1(name), ColumnKind::Text, key},
            [m](const R& r) { return QVariant(r.*m); },
            [m](R& r, const QVariant& v) { r.*m = v.isNull() ? QString() : v.toString(); }};
}

template <class R> Column<R> nullTextColumn(const char* name, std::optional<QString> R::*m) {
    return {{QString::fromLatin1(name), ColumnKind::NullText, KeyKind::None},
            [m](const R& r) {
                return (r.*m) ? QVariant(*(r.*m)) : QVariant(QMetaType::fromType<QString>());
            },
            [m](R& r, const QVariant& v) {
                r.*m = v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
            }};
}

template <class R> Column<R> intColumn(const char* name, int R::*m, KeyKind key = KeyKind::None) {
    return {{QString::fromLatin1(name), ColumnKind::Integer, key},
            [m](const R& r) { return QVariant(r.*m); },
            [m](R& r, const QVariant& v) { r.*m = v.isNull() ? 0 : v.toInt(); }};
}

template <class R> Column<R> numberColumn(const char* name, Decimal R::*m) {
    return {{QString::fromLatin1(name), ColumnKind::Number, KeyKind::None},
            [m](const R& r) { return QVariant((r.*m).toString()); },
            [m](R& r, const QVariant& v) { r.*m = Decimal::fromVariant(v); }};
}

template <class R> Column<R> flagColumnOf(const char* name, bool R::*m) {
    return {{QString::fromLatin1(name), ColumnKind::Flag, KeyKind::None},
            [m](const R& r) { return flagValue(r.*m); },
            [m](R& r, const QVariant& v) { r.*m = flagFromValue(v); }};
}

template <class R> Column<R> dateColumn(const char* name, std::optional<QDate> R::*m) {
    return {{QString::fromLatin1(name), ColumnKind::Date, KeyKind::None},
            [m](const R& r) {
                return (r.*m) ? QVariant(*(r.*m)) : QVariant(QMetaType::fromType<QDate>());
            },
            [m](R& r, const QVariant& v) {
                const QDate d = v.toDate();
                r.*m = v.isNull() || !d.isValid() ? std::nullopt : std::optional<QDate>(d);
            }};
}

// A date held as a QDate: an invalid date is NULL.
template <class R> Column<R> dateColumn(const char* name, QDate R::*m) {
    return {{QString::fromLatin1(name), ColumnKind::Date, KeyKind::None},
            [m](const R& r) {
                return (r.*m).isValid() ? QVariant(r.*m) : QVariant(QMetaType::fromType<QDate>());
            },
            [m](R& r, const QVariant& v) { r.*m = v.isNull() ? QDate() : v.toDate(); }};
}

template <class R> Column<R> optionalFlagColumn(const char* name, std::optional<bool> R::*m) {
    return {{QString::fromLatin1(name), ColumnKind::OptionalFlag, KeyKind::None},
            [m](const R& r) {
                return (r.*m) ? flagValue(*(r.*m)) : QVariant(QMetaType::fromType<QString>());
            },
            [m](R& r, const QVariant& v) {
                const QString t = v.toString();
                r.*m = t == QLatin1String("I")   ? std::optional<bool>(true)
                       : t == QLatin1String("N") ? std::optional<bool>(false)
                                                 : std::nullopt;
            }};
}

// A column a record holds by name among others of its kind, in a Values
// member, its value kept as the column's value (a column the record does not
// work with, read and written as the row holds it).
template <class R> Column<R> heldColumn(const char* name, ColumnKind kind, Values R::*m) {
    const QString n = QString::fromLatin1(name);
    return {{n, kind, KeyKind::None},
            [n, m](const R& r) { return (r.*m).value(n); },
            [n, m](R& r, const QVariant& v) { (r.*m).insert(n, v); }};
}

// A column of a Values row, its value kept as the column's value.
inline Column<Values> valueColumn(const QString& n, ColumnKind kind, KeyKind key = KeyKind::None) {
    return {{n, kind, key},
            [n](const Values& r) { return r.value(n); },
            [n](Values& r, const QVariant& v) { r.insert(n, v); }};
}

inline Column<Values> valueColumn(const char* name, ColumnKind kind, KeyKind key = KeyKind::None) {
    return valueColumn(QString::fromLatin1(name), kind, key);
}

// ---- the table ----

template <class R> class Table {
public:
    Table(QString name, QList<Column<R>> columns) : name_(std::move(name)), columns_(columns) {
        QStringList all;
        QStringList written;
        for (qsizetype i = 0; i < columns_.size(); ++i) {
            const Column<R>& c = columns_.at(i);
            all << c.name;
            if (c.key != KeyKind::None) {
                key_ = i;
                continue;
            }
            written << c.name;
        }
        if (key_ < 0)
            throw std::logic_error("a stored table needs a key column: " + name_.toStdString());
        const Column<R>& k = key();
        select_ = selectByKeySql(name_, all, k.name);
        update_ = updateStatement(name_, k.key == KeyKind::Typed ? all : written, k.name);
        insertWithKey_ = insertStatement(name_, all);
        insertAuto_ = insertStatement(name_, written);
        remove_ = deleteStatement(name_, k.name);
    }

    const QString& name() const { return name_; }
    const QList<Column<R>>& columns() const { return columns_; }
    const Column<R>& key() const { return columns_[key_]; }
    const Column<R>* column(const QString& name) const {
        for (const Column<R>& c : columns_)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    }

    // A record field by column name, as the column's value (null for a
    // column the table does not have).
    QVariant value(const R& r, const QString& column) const {
        const Column<R>* c = this->column(column);
        return c ? c->get(r) : QVariant();
    }
    // Sets a field from a column's value; false for an unknown column.
    bool setValue(R& r, const QString& column, const QVariant& v) const {
        const Column<R>* c = this->column(column);
        if (!c)
            return false;
        c->set(r, v);
        return true;
    }

    // The names of the columns in any of the sets Groups, in table order.
    QStringList columnsIn(unsigned groups) const {
        QStringList names;
        for (const Column<R>& c : columns_)
            if (c.groups & groups)
                names << c.name;
        return names;
    }
    // The record's values of those columns, by column name.
    BoundValues valuesIn(const R& r, unsigned groups) const {
        BoundValues values;
        for (const Column<R>& c : columns_)
            if (c.groups & groups)
                values.append({c.name, c.get(r)});
        return values;
    }

    // The statement that writes the named columns of the row of a key (the
    // key under kOldKey), with Also and Condition as updateStatement takes
    // them. A name the table lacks throws before anything is sent.
    QString updateSql(const QStringList& names, const QString& also = {},
                      const QString& condition = {}) const {
        for (const QString& n : names)
            if (!column(n))
                throw std::logic_error("no column " + n.toStdString() + " in " +
                                       name_.toStdString());
        return updateStatement(name_, names, key().name, also, condition);
    }

    R fromRecord(const QSqlRecord& rec) const {
        R r{};
        for (const Column<R>& c : columns_)
            c.set(r, rec.value(c.name));
        return r;
    }

    const QString& selectSql() const { return select_; }
    const QString& updateSql() const { return update_; }
    const QString& insertSql(bool withKey) const { return withKey ? insertWithKey_ : insertAuto_; }
    const QString& deleteSql() const { return remove_; }

private:
    QString name_;
    QList<Column<R>> columns_;
    qsizetype key_ = -1;
    QString select_, update_, insertWithKey_, insertAuto_, remove_;
};

// The same description over Values rows, for code that walks a table
// without knowing its record type (the shared code-table editor).
template <class R> Table<Values> valuesTable(const Table<R>& t) {
    QList<Column<Values>> columns;
    for (const Column<R>& c : t.columns()) {
        Column<Values> v;
        static_cast<ColumnInfo&>(v) = c;
        const QString n = c.name;
        v.get = [n](const Values& r) { return r.value(n); };
        v.set = [n](Values& r, const QVariant& value) { r.insert(n, value); };
        columns << v;
    }
    return Table<Values>(t.name(), columns);
}

// The one description over Values of a stored table, shared by every
// window that shows or edits its rows (the code-table list and its editor
// hold the same object). T is a description that lives for the process, as
// the column tables of the stores do; it is made once per description.
template <class R> std::shared_ptr<const Table<Values>> sharedValuesTable(const Table<R>& t) {
    if constexpr (std::is_same_v<R, Values>) {
        return std::shared_ptr<const Table<Values>>(std::shared_ptr<const void>(), &t);
    } else {
        static QMutex mutex;
        static QHash<const void*, std::shared_ptr<const Table<Values>>> made;
        QMutexLocker lock(&mutex);
        auto it = made.find(&t);
        if (it == made.end())
            it = made.insert(&t, std::make_shared<const Table<Values>>(valuesTable(t)));
        return *it;
    }
}
// A temporary description cannot be shared.
template <class R> std::shared_ptr<const Table<Values>> sharedValuesTable(Table<R>&&) = delete;

// ---- the store ----

// Reads and writes records of one table on one connection. Every write runs
// as one unit of the transaction guard (part of the caller's unit when one
// is running), so a write that fails leaves nothing half done.
template <class R> class Store {
public:
    Store(const Table<R>& table, QString what, QSqlDatabase db = mainDb())
        : table_(table), what_(std::move(what)), db_(std::move(db)) {}

    const Table<R>& table() const { return table_; }

    // The row of Key, or nothing when there is none.
    std::optional<R> read(const QVariant& key) const {
        QSqlQuery q = runBound(db_, table_.selectSql(), {{table_.key().name, key}});
        if (!q.next())
            return std::nullopt;
        return table_.fromRecord(q.record());
    }

    // Inserts the record; a database-given key is written back into it.
    void insert(R& r) const {
        db::runTransaction(
            what_ + QStringLiteral(" mentése"), [&] { insertIn(r); }, db_);
    }

    // Updates the row stored under OldKey (the record's own key when null;
    // a typed key may change). False when no row had that key.
    bool update(const R& r, const QVariant& oldKey = QVariant()) const {
        bool found = false;
        db::runTransaction(
            what_ + QStringLiteral(" mentése"), [&] { found = updateIn(r, oldKey); }, db_);
        return found;
    }

    // Deletes the row of Key; false when there was none.
    bool remove(const QVariant& key) const {
        bool found = false;
        db::runTransaction(
            what_ + QStringLiteral(" törlése"),
            [&] {
                QSqlQuery q = runBound(db_, table_.deleteSql(), {{table_.key().name, key}});
                found = q.numRowsAffected() > 0;
            },
            db_);
        return found;
    }

    // Writes only the given columns of the row of Key (a setting that takes
    // effect at once while the rest of the record is still being edited).
    // False when no row had that key.
    bool updateColumns(const QVariant& key, const BoundValues& values) const {
        QStringList names;
        for (const auto& v : values)
            names << v.first;
        const QString sql = table_.updateSql(names);
        BoundValues bound = values;
        bound.append({QString::fromLatin1(kOldKey), key});
        bool found = false;
        db::runTransaction(
            what_ + QStringLiteral(" mentése"),
            [&] {
                runBound(db_, sql, bound);
                found = read(key).has_value();
            },
            db_);
        return found;
    }

    // Inserts a row of only the given columns (the others take their
    // defaults in the table); the new row's key: the one given, or the one
    // the database gave.
    QVariant insertColumns(const BoundValues& values) const {
        QStringList names;
        QVariant given;
        for (const auto& v : values) {
            if (!table_.column(v.first))
                throw std::logic_error("no such column: " + v.first.toStdString());
            names << v.first;
            if (v.first.compare(table_.key().name, Qt::CaseInsensitive) == 0)
                given = v.second;
        }
        QVariant key;
        db::runTransaction(
            what_ + QStringLiteral(" mentése"),
            [&] {
                QSqlQuery q = runBound(db_, insertStatement(table_.name(), names), values);
                key = given.isNull() ? q.lastInsertId() : given;
            },
            db_);
        return key;
    }

    // The same steps for a caller that runs its own unit and writes more
    // than this one row in it.
    void insertIn(R& r) const {
        const Column<R>& k = table_.key();
        const bool autoKey = k.key == KeyKind::Auto;
        BoundValues values;
        for (const Column<R>& c : table_.columns())
            if (!(autoKey && &c == &k))
                values.append({c.name, c.get(r)});
        QSqlQuery q = runBound(db_, table_.insertSql(!autoKey), values);
        if (autoKey)
            k.set(r, q.lastInsertId());
    }

    bool updateIn(const R& r, const QVariant& oldKey = QVariant()) const {
        const Column<R>& k = table_.key();
        BoundValues values;
        for (const Column<R>& c : table_.columns())
            if (&c != &k || k.key == KeyKind::Typed)
                values.append({c.name, c.get(r)});
        values.append({QString::fromLatin1(kOldKey), oldKey.isNull() ? k.get(r) : oldKey});
        QSqlQuery q = runBound(db_, table_.updateSql(), values);
        // MariaDB counts matched rows only when asked; an unchanged row
        // counts 0, so a missing row is told apart by reading it.
        if (q.numRowsAffected() > 0)
            return true;
        return read(oldKey.isNull() ? k.get(r) : oldKey).has_value();
    }

protected:
    const QSqlDatabase& db() const { return db_; }

private:
    const Table<R>& table_;
    QString what_;
    QSqlDatabase db_;
};

} // namespace db
