#pragma once
// The one reader of what the server's catalogue says about a table's
// columns (name, type, length, precision, scale, whether it is hidden),
// read once per table, database and account and kept for the process; and
// the lengths of the text columns taken from it: editors limit their fields
// by them, so a text longer than its column is stopped where it is typed
// instead of refused or cut on saving.

#include "foundation/db/Connection.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace db {

// One column as the catalogue describes it.
struct ColumnFact {
    QString name; // as the table writes it
    QString type; // the type's name, lower case: "varchar", "decimal", "int", ...
    // The characters a text column holds; -1 for a column that holds no text.
    qint64 length = -1;
    // The digits of a number column and those after the decimal point; -1
    // for a column that is no number.
    int precision = -1;
    int scale = -1;
    bool invisible = false; // left out of "SELECT *"
    // The default as the catalogue writes it: NULL, a quoted text, a number
    // or an expression; none for a column without a default.
    std::optional<QString> defaultValue;

    // An integer, decimal or floating-point column.
    bool isNumber() const;
};

// A table's columns in their order (the ones the account may reach).
struct TableColumns {
    QList<ColumnFact> columns;

    bool isEmpty() const { return columns.isEmpty(); }
    // The column of Name, ignoring case; null when there is none.
    const ColumnFact* find(const QString& name) const;
};

enum class CatalogueRead {
    Kept,  // what was read before for the table, when there is something
    Fresh, // read again now (the table may have changed), and kept
};

// The columns of Table; empty when the table is unknown (asked again next
// time).
TableColumns tableColumns(const QString& table, QSqlDatabase db = mainDb(),
                          CatalogueRead read = CatalogueRead::Kept);

} // namespace db

// Column name (lower case) -> the most characters it holds, for the text
// columns of Table (the long texts of 65,536 characters or more are left
// out). Empty when the table is unknown.
QHash<QString, int> columnWidths(const QString& table, QSqlDatabase db = mainDb());

// One column's length, or -1 when it has none (not a text column).
int columnLengthOf(const QString& table, const QString& column, QSqlDatabase db = mainDb());
