#pragma once
// The one-row tables of the settings (`beallit`, `vx_beallit`, `tulajdonos`)
// read and written through their table description (db::Table over a row of
// values): each column with its kind and limits there. From the description
// come the column list that reads the row (named one by one: the program's
// account may not read the secret columns, so a star would be refused), the
// UPDATE of the changed columns with bound values, and the check that turns
// a typed text into the column's value.
//
// Values of the row: bool for yes/no columns, QString for text, int for
// whole numbers, the plain text with the column's decimals for decimal
// columns ("27.00").

#include "foundation/db/Connection.h"
#include "foundation/db/Table.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace onerow {

// Values by column name.
using Record = db::Values;
// A one-row table: its key column (read with the row; written only when
// the program gives it) and the columns the forms edit.
using Table = db::Table<Record>;
using Column = db::Column<Record>;

// Column makers of the one-row tables.
Column flag(const char* name);
Column text(const char* name, int length); // length 0: no limit
Column whole(const char* name, int min = 0, int max = std::numeric_limits<int>::max());
Column decimal(const char* name, int decimals, int max);
Column autoKey(const char* name); // a key the database gives
Column textKey(const char* name, int length);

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
QString parse(const db::ColumnInfo& o, const QString& caption, const QString& text,
              QVariant& value);

// The value as text for a field of the form.
QString asText(const db::ColumnInfo& o, const QVariant& value);

// Writes the columns of New whose value differs from Old's, by the key of
// Old; a table without a row gets one first (the key column's value from
// New when the program gives it). Columns written by a routine are left to
// writeRoutines. Runs inside the caller's transaction unit; throws SqlError.
void write(const Table& t, const Row& before, const Record& after, QSqlDatabase db);
// Calls the routine of every such column whose value changed (all of them
// when there was no row). Called last: a routine may change what the
// user's rights allow (the login switch).
void writeRoutines(const Table& t, const Row& before, const Record& after, QSqlDatabase db);

} // namespace onerow
