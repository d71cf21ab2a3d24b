#pragma once
// The length of a table's text columns, read from the server once per table
// and database: editors limit their fields by it, so a text longer than its
// column is stopped where it is typed instead of refused or cut on saving.

#include "foundation/db/Connection.h"

#include <QHash>
#include <QString>

// Column name -> the most characters it holds, for the text columns of
// Table (the long texts of 65,536 characters or more are left out). Empty
// when the table is unknown. Read on the first call for a table of a
// database, then kept for the process.
QHash<QString, int> columnWidths(const QString& table, QSqlDatabase db = mainDb());

// One column's length, or -1 when it has none (not a text column).
int columnLengthOf(const QString& table, const QString& column, QSqlDatabase db = mainDb());
