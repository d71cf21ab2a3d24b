#pragma once
// The one-row tables of the settings (`beallit`, `vx_beallit`, `tulajdonos`)
// described once: each column with its kind and limits. From the
// description come the column list that reads the row (named one by one:
// the program's account may not read the secret columns, so a star would be
// refused), the UPDATE of the changed columns with bound values, and the
// check that turns a typed text into the column's value.

#include "foundation/db/Connection.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <limits>

namespace onerow {

enum class ColumnType {
    Flag,    // "I" / "N", held as bool
    Text,    // text, held as QString (NULL reads as empty)
    Integer, // whole number, held as int
    Decimal  // exact decimal, held as its plain text with Length decimals ("27.00")
};

struct Column {
    const char* name;
    ColumnType type;
    // Text: most characters (0: no limit); Decimal: decimals kept.
    int length = 0;
    int min = 0;
    int max = std::numeric_limits<int>::max();
    // A column the program's account may only read: written by this routine
    // ("sp_belepjelszo_allit"), called with the new value when it changed.
    const char* routine = nullptr;
};

struct Table {
    const char* name;
    const char* key; // the key column (read with the row, never written)
    QList<Column> columns;

    const Column* column(const QString& name) const;
};

// Values by column name.
using Record = QHash<QString, QVariant>;

struct Row {
    bool exists = false; // the table had a row
    QVariant key;        // its key
    Record values;       // every described column (defaults when there was no row)
};

// Reads the first row. Throws SqlError.
Row read(const Table& t, QSqlDatabase db);

// Checks a typed text against the column and gives its value. Returns the
// Hungarian message naming Caption when the text is not valid for it.
// Empty number fields read as 0.
QString parse(const Column& o, const QString& caption, const QString& text, QVariant& value);

// The value as text for a field of the form.
QString asText(const Column& o, const QVariant& value);

// Writes the columns of New whose value differs from Old's, by the key of
// Old; a table without a row gets one first (the key column's value from
// New when it is a described column). Columns written by a routine are
// left to writeRoutines. Runs inside the caller's transaction unit; throws
// SqlError.
void write(const Table& t, const Row& before, const Record& after, QSqlDatabase db);
// Calls the routine of every such column whose value changed (all of them
// when there was no row). Called last: a routine may change what the
// user's rights allow (the login switch).
void writeRoutines(const Table& t, const Row& before, const Record& after, QSqlDatabase db);

} // namespace onerow
