#pragma once
// Identifiers written in code, stored texts' escaped line breaks, and the
// rewriting of the WHERE, FROM and ORDER BY lines of a dataset's SQL text (one clause per
// line) for searching, filtering and sorting.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// True for a plain SQL identifier (letters, digits, underscore, not
// starting with a digit).
bool isPlainIdentifier(const QString& name);
// Name when it is a plain SQL identifier; throws std::invalid_argument
// otherwise. For the table and column names that code picks from its own
// fixed lists.
QString sqlIdentifier(const QString& name);
// Escaped line breaks of stored texts back to CR LF: the sequences
// \\r\\n and \r\n (any letter case).
QString sqlUnescape(const QVariant& v);

// Clause rewriting. SQL is the dataset's list of lines, changed in place;
// the result is the whole new text (lines joined with CR LF). When no line
// matches, the text is returned unchanged.
QString sqlSetWhere(QStringList& sql, const QString& cond, bool firstOnly);
QString sqlAddWhere(QStringList& sql, const QString& cond);
QString sqlSetOrder(QStringList& sql, const QString& cols);
