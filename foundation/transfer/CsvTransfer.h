#pragma once
// Moving rows between the database and delimited text: writers that turn a
// statement, a model or a query into delimited lines, and the key import
// that updates or inserts the rows of a table from a delimited file.

#include "foundation/result/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>

class QSqlQuery;

// Lines in the file's encoding (Windows-1250, or UTF-8 with Utf8), without
// line ends. Every value is followed by the separator; a ";" inside a value
// becomes ",", the separator itself (when not ";") a space, and line breaks
// a space, so that a value never splits a line or a column.
using TCsvLines = QList<QByteArray>;

// One value made fit for a delimited line by the rule above.
QString csvCleanValue(const QString& value, QChar sep);

// Runs Sql with Values bound to its "?" marks and adds a line per row
// (display texts); the header line only when WithHeader is set and Lines is
// still empty. Throws SqlError.
void sqlToCsvLines(const QString& sql, TCsvLines& lines, bool withHeader, QChar sep, bool utf8,
                   const QVariantList& values = {});

// Updates or inserts rows of Table from a delimited file whose first line
// holds column names. keyColumnOf names the key column, or two separated by
// ";" (then only ";" separates fields; with one key also "|" and TAB). The
// whole file is one transaction: a malformed line or a server error leaves
// the table as it was and the failure tells the line's number and the
// reason. Succeeds when the rows were written.
Result<void> csvImportKey(const QString& fileName, const QString& keyColumn, const QString& table);
