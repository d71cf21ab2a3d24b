#pragma once
// Database helpers: single statements and single values on the one
// connection, list fillers, and the in-memory record that the editors copy a
// row into and save back with generated UPDATE and INSERT statements.
//
// Every helper runs on mainDb(); a server error is thrown as SqlError
// ("message (number)"), which the caller or the global handler deals with.

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

class QComboBox;
class QSqlQuery;
class QSqlRecord;
class QWidget;

// ---- statements and single values ----

// Runs one statement. A text of nothing but blanks and line breaks sends
// nothing. The text is sent as written: the server itself turns the escaped
// line breaks of quoted literals into real ones.
void sqlExec(const QString& sql);
// The same with Values bound to the "?" marks of the text, in order: the
// way every value from input or from a record reaches a statement. A text
// value is sent as text (an empty QString as ''); QVariant() is NULL.
void sqlExec(const QString& sql, const QVariantList& values);

// Every reader gives a DECIMAL exactly, as the server holds it, never
// through a double.
// First column of the first row as an integer; Default when there is no row
// or the value is NULL; 0 when the value is no integer.
int sqlInt(const QString& sql, int def);
int sqlInt(const QString& sql, const QVariantList& values, int def);
// First column of the first row as text; Default when there is no row; an
// empty text when the value is NULL; a DECIMAL as its exact digits without
// the trailing zeros of its scale ("12.5", "100", "1234567890123456.7891").
QString sqlStr(const QString& sql, const QString& def);
QString sqlStr(const QString& sql, const QVariantList& values, const QString& def);
// Every row of the first result (a CALL's included) as records, with Values
// bound to the "?" marks. A CALL or a write runs as a unit of the guard
// unless one is running. A DECIMAL column is the server's exact text
// ("12.5000").
QList<QSqlRecord> sqlRows(const QString& sql, const QVariantList& values = {});
// The server's current date; a null date when it cannot be read.
QDate serverDate();

// MAX(Column) + 1 over Table (the table named like the column when Table is
// empty); 1 for an empty table. Only for display: two workstations asking at
// once get the same number. Rows are created with AUTO_INCREMENT keys.
int nextId(const QString& column, const QString& table = QString());

// Table is a name written in code (a plain identifier, else
// std::invalid_argument before anything is sent); the key goes in bound.
// The `<table>_nev` of the row whose key column (named like the table)
// equals Id; Default when there is none.
QString lookupName(int id, const QString& table, const QString& def);
// The same for a text key.
QString lookupNameStr(const QString& code, const QString& table, const QString& def);

// ---- lists: first column of every row, NULL as an empty text ----

// Clears the items, adds First when not empty, then every value of a combo
// bound to a field: its shown value is left as it was.
void sqlFillDBCombo(QComboBox* combo, const QString& sql, const QString& first);
// Items in place of a combo's items, its shown value left as it was.
void fillComboKeepingText(QComboBox* combo, const QStringList& items);
// Appends every value to List (List is not cleared).
void sqlFillList(QStringList& list, const QString& sql);
void sqlFillList(QStringList& list, const QString& sql, const QVariantList& values);
// ---- form support ----

// "count: current" for the status bars of list forms (current from 1, 0 when
// there is no current record).
QString recCountText(int count, int current);

// The key-press rules of name fields: the letter a-z typed into an empty
// field becomes a capital; the Words variant also after a space.
QChar keyCapital(const QString& text, QChar key);
QChar keyCapitalWords(const QString& text, int cursor, QChar key);
// Installs these rules on a line edit or an editable combo box.
void dbEditKeyCapital(QWidget* control);
void dbEditKeyCapitalWords(QWidget* control);
