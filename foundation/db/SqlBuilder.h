#pragma once
// The one builder of the SQL that stays dynamic (search words, the lists'
// extra conditions): the text holds "?" where a value goes, and the values
// travel beside it to the server as bound parameters, never pasted into the
// text.

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class QSqlQuery;

// A piece of SQL and the values of its "?" marks, in order.
struct SqlCond {
    QString text;
    QVariantList values;
    bool isEmpty() const { return text.isEmpty(); }
};

class SqlBuilder {
public:
    SqlBuilder() = default;
    explicit SqlBuilder(const QString& text) { add(text); }
    // Text without values.
    SqlBuilder& add(const QString& text);
    // Text with one "?" and its value.
    SqlBuilder& add(const QString& text, const QVariant& value);
    // Another piece with its values.
    SqlBuilder& add(const SqlCond& piece);
    // "(a) AND (b) ...": the pieces that are not empty; empty when none.
    static SqlCond allOf(const QList<SqlCond>& pieces);
    // "(a) OR (b) ...".
    static SqlCond anyOf(const QList<SqlCond>& pieces);

    const QString& text() const { return c_.text; }
    const QVariantList& values() const { return c_.values; }
    const SqlCond& cond() const { return c_; }

    // Runs the statement on Q (prepared with its values when it has any,
    // sent as it is otherwise); a server error is thrown as SqlError.
    void exec(QSqlQuery& q) const;

private:
    SqlCond c_;
};

// The piece as one text with its values written in as literals by the
// driver (QSqlDriver::formatValue), for the one consumer that takes a
// statement as text: the export, which streams the rows on a connection of
// its own. Each "?" outside a quoted literal takes the next value.
QString sqlWithLiterals(const SqlCond& c);

// The one routine that binds values and runs a statement; every store,
// helper and list runs its statements through it.
// - NULL: a QVariant without a value (QVariant(), or one made from a type
//   alone) is NULL, and so is an invalid date (a NULL of its type); a text
//   is never NULL: a null QString goes as '', the empty text of a NOT NULL
//   column.
// - Decimal (QVariant::fromValue) goes as its exact text ("12.500000"), so a
//   DECIMAL column receives it without passing through a double.
// - Numbers: read as the query's policy says; whoever makes the query picks
//   it once (the stores, the list model and the exact reads ask for exact
//   decimals, QSql::HighPrecision).
// - Errors: SqlError with the server's message and number, behind Context
//   when one is given.
// Text without values is sent as it is; with values it is prepared and the
// values bound to its "?" marks in order, or by name to its ":name" marks.
using NamedValues = QList<QPair<QString, QVariant>>;
void execBound(QSqlQuery& q, const QString& text, const QVariantList& values,
               const QString& context);
void execBound(QSqlQuery& q, const QString& text, const NamedValues& values,
               const QString& context);
// The same with the statement's own text as the context of an error, the way
// SqlBuilder::exec runs.
void execBound(QSqlQuery& q, const QString& text, const QVariantList& values);
// A statement prepared once and run again with other values (a cache of
// prepared statements, one statement for every row of a batch):
// prepareBound prepares Text on Q, execPrepared binds Values to its "?"
// marks in order by the rule above and runs it. Errors as above.
void prepareBound(QSqlQuery& q, const QString& text, const QString& context);
void execPrepared(QSqlQuery& q, const QVariantList& values, const QString& context);
// The value as the routine binds it (the NULL rule above).
QVariant toBindableValue(const QVariant& v);

// Runs on Q (a query of Db) a statement that may answer rows, with Values
// for its "?" marks. A write (INSERT, UPDATE, DELETE, REPLACE) or a text
// without values runs as execBound. Any other statement (a SELECT, a CALL)
// takes its values through session variables set by one prepared statement
// and runs as text that holds only the variables' names: the driver reads
// no rows of a prepared CALL, and cuts a prepared SELECT off at the length
// the server guessed for a column made from a value ("SELECT CONCAT(?,
// ...)"). Returns how many variables it set; clearRowValues sets them back
// to NULL once the rows are read, so no value (a password digest among
// them) outlives the statement in the session (a statement that fails
// clears them itself).
qsizetype execRows(QSqlDatabase db, QSqlQuery& q, const QString& text, const QVariantList& values,
                   const QString& context);
void clearRowValues(QSqlDatabase db, qsizetype count);
// The first word of a statement, upper case (leading blanks, line breaks
// and comments skipped).
QString sqlFirstWord(const QString& sql);

// The words of a search box as the lists split them: "," and ";" count as
// blanks, the first six blank-separated fields (a run of blanks leaves an
// empty field that still counts), empty fields left out.
QStringList searchWords(const QString& text);

// The LIKE pattern of a typed word: "%word%", a typed backslash doubled so
// that it matches itself; "%" and "_" stay wildcards.
QString likeContains(const QString& word);

// The LIKE pattern of the texts that start with a typed word: "word%", the
// backslash doubled as in likeContains.
QString likeStarts(const QString& word);

// One of Cols LIKE Pattern: "(a LIKE ?) OR (b LIKE ?)", the pattern bound
// to each mark; empty when there is no column.
SqlCond likeAnyCondition(const QStringList& cols, const QString& pattern);

// The first piece of a word (lower case), the one that a text holding the
// word past its own start holds past its start too; empty when the word is
// shorter than three characters or a wildcard is among them.
QString leadPiece(const QString& word);

// The word in at least one of Cols, as "col LIKE '%word%'" would find it,
// written so that the server can answer it from index ranges: a text that
// starts with the word is found by "col LIKE 'word%'"; a text holding it
// further in only when the word's first piece is known past the start of a
// text of List (table kereso_belso). A word whose first piece never stands
// inside a text of the list is read as a prefix alone.
SqlCond wordInColumnsCondition(const QString& list, const QStringList& cols, const QString& word);

// Every word in at least one of the ";"-separated columns (up to 15):
// ((a LIKE ?) OR (b LIKE ?)) AND (...). Empty when there is no word.
SqlCond likeWordsCondition(const QString& fields, const QString& text);
// The same rows, each word through wordInColumnsCondition over the pieces of List.
SqlCond listWordsCondition(const QString& list, const QString& fields, const QString& text);

// The three-character pieces (lower case) of a word that a row holding the
// word must hold too: the pieces without a wildcard, at most MaxPieces of
// them. A word shorter than three characters has none.
QStringList searchPieces(const QString& word, int maxPieces = 12);

// Holds only when every piece of every word is known for List in the table
// of search pieces; a word no row of the list holds so makes the statement
// answer without reading the list's table. Empty when no word has a piece.
SqlCond searchPiecesCondition(const QString& list, const QStringList& words);
