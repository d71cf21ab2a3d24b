#pragma once
// The only place where values become SQL literals, and the rewriting of the
// WHERE, FROM and ORDER BY lines of a dataset's SQL text (one clause per
// line) for searching, filtering and sorting.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// The value as a single-quoted string literal; NULL gives '' (an empty
// literal). Backslash, CR, LF, NUL and Ctrl+Z are written as backslash
// escapes and a single quote is doubled, so no text can end the literal.
QString sqlQuote(const QVariant& v);
QString sqlQuote(const QString& s);
QString sqlQuote(const char* s);
// True for a plain SQL identifier (letters, digits, underscore, not
// starting with a digit).
bool isPlainIdentifier(const QString& name);
// Name when it is a plain SQL identifier; throws std::invalid_argument
// otherwise. For the table and column names that code picks from its own
// fixed lists.
QString sqlIdentifier(const QString& name);
// The escaping of sqlQuote without the quotes and without the doubling of
// single quotes: \\ for a backslash, \r, \n, \0 and \Z for those characters.
// Not a literal by itself: never enclose it in quotes by hand, use sqlQuote.
QString sqlEscape(const QVariant& v);
// Escaped line breaks of stored texts back to CR LF: the sequences
// \\r\\n and \r\n (any letter case).
QString sqlUnescape(const QVariant& v);
// 'yyyy-mm-dd' ('mm/dd/yyyy' with US); no date gives '1899-12-30'.
QString dateToSql(bool us, const QDate& d);

// Clause rewriting. SQL is the dataset's list of lines, changed in place;
// the result is the whole new text (lines joined with CR LF). When no line
// matches, the text is returned unchanged.
QString sqlSetWhere(QStringList& sql, const QString& cond, bool firstOnly);
QString sqlAddWhere(QStringList& sql, const QString& cond);
QString sqlSetOrder(QStringList& sql, const QString& cols);
