#pragma once
// Database helpers: single statements and single values on the one
// connection, list fillers, and the in-memory record that the editors copy a
// row into and save back with generated UPDATE and INSERT statements.
//
// Every helper runs on MainDb(); a server error is thrown as SqlError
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
void SqlExec(const QString& sql);
// The same with Values bound to the "?" marks of the text, in order: the
// way every value from input or from a record reaches a statement. A text
// value is sent as text (an empty QString as ''); QVariant() is NULL.
void SqlExec(const QString& sql, const QVariantList& values);

// First column of the first row as an integer; Default when there is no row
// or the value is NULL; 0 when the value is no integer.
int SqlInt(const QString& sql, int def);
int SqlInt(const QString& sql, const QVariantList& values, int def);
// First column of the first row as text; Default when there is no row; an
// empty text when the value is NULL.
QString SqlStr(const QString& sql, const QString& def);
QString SqlStr(const QString& sql, const QVariantList& values, const QString& def);
// Every row of the first result (a CALL's included) as records, with Values
// bound to the "?" marks. A CALL or a write runs as a unit of the guard
// unless one is running.
QList<QSqlRecord> SqlRows(const QString& sql, const QVariantList& values = {});
// The same with decimal columns as the server's exact text (quantities and
// amounts shown as they are, not through a double).
QList<QSqlRecord> SqlRowsExact(const QString& sql, const QVariantList& values = {});
// The server's current date; a null date when it cannot be read.
QDate ServerDate();

// MAX(Column) + 1 over Table (the table named like the column when Table is
// empty); 1 for an empty table. Only for display: two workstations asking at
// once get the same number. Rows are created with AUTO_INCREMENT keys and
// read back with LastInsertId().
int NextId(const QString& column, const QString& table = QString());
// The AUTO_INCREMENT key that this connection's last INSERT created (also
// inside a procedure called on it); 0 when it created none.
int LastInsertId();

// Table is a name written in code (a plain identifier, else
// std::invalid_argument before anything is sent); the key goes in bound.
// The `<table>_nev` of the row whose key column (named like the table)
// equals Id; Default when there is none.
QString LookupName(int id, const QString& table, const QString& def);
// The same for a text key.
QString LookupNameStr(const QString& code, const QString& table, const QString& def);

// ---- lists: first column of every row, NULL as an empty text ----

// Clears the items, adds First when not empty, then every value of a combo
// bound to a field: its shown value is left as it was.
void SqlFillDBCombo(QComboBox* combo, const QString& sql, const QString& first);
// Items in place of a combo's items, its shown value left as it was.
void FillComboKeepingText(QComboBox* combo, const QStringList& items);
// Appends every value to List (List is not cleared).
void SqlFillList(QStringList& list, const QString& sql);
void SqlFillList(QStringList& list, const QString& sql, const QVariantList& values);
// ---- in-memory records ----

enum class MemType {
    String,
    Memo,
    Integer,
    AutoInc,
    SmallInt,
    LargeInt,
    Float,
    Currency,
    Bcd,
    Boolean,
    Date,
    Time,
    DateTime,
    Blob,
};

struct MemField {
    QString name;
    MemType type = MemType::String;
    // 0 or below: a column to write; 1 or above: shown only. Its absolute
    // value also picks the display format of a real-number field.
    int tag = 0;
    // Calculated and lookup fields are never written by the UPDATE builder.
    bool calculated = false;
    // Display format of real-number fields ("### ### ##0.00" style).
    QString displayFormat;
};

// Ordered fields and any number of records, one of them current. Values are
// kept in the field's type: setting a value that does not fit the type throws
// std::invalid_argument with a "... is not a valid ..." message.
class MemTable {
public:
    // Adds a field at the end; returns its index.
    int addField(const QString& name, MemType type, int tag = 0, bool calculated = false);
    // Adds one field per column of a query or table record, in its order.
    void addFieldsFrom(const QSqlRecord& record);
    int fieldCount() const { return int(fields_.size()); }
    const MemField& field(int i) const { return fields_[size_t(i)]; }
    MemField& field(int i) { return fields_[size_t(i)]; }
    // Index of a field by name, ignoring letter case; -1 when missing.
    int indexOf(const QString& name) const;
    void setTag(const QString& name, int tag);

    int recordCount() const { return int(rows_.size()); }
    // Current record index from 0; -1 when there is none.
    int current() const { return current_; }
    void setCurrent(int row);
    bool first();
    bool next();
    // Inserts an empty record before the current one (at the end when there
    // is none) and makes it current.
    void insert();
    // Appends an empty record and makes it current.
    void append();
    void removeCurrent();
    void clear();

    // Values of the current record. A missing field reads as NULL and throws
    // on write.
    QVariant value(const QString& name) const;
    QVariant value(int field) const;
    void setValue(const QString& name, const QVariant& v);
    void setValue(int field, const QVariant& v);
    bool isNull(int field) const;
    // The value as a form would show it: the display format for real numbers,
    // "yyyy.MM.dd" for dates, empty for NULL.
    QString displayText(int field) const;

private:
    QVariant coerce(int field, const QVariant& v) const;
    std::vector<MemField> fields_;
    std::vector<std::vector<QVariant>> rows_;
    int current_ = -1;
};

// Inserts one record holding the query's current record, field by field by
// name (fields the query lacks stay NULL). A query that is not active is run,
// its first row copied, and finished again.
void MemCopyRecord(QSqlQuery& query, MemTable& mem);
void MemCopyRecord(const QSqlRecord& record, MemTable& mem);
// Appends one record per source row from the current row to the end (every
// row when the query is not active yet: it is run and finished again).
void MemCopyAll(QSqlQuery& source, MemTable& mem);

// Replaces <name>, [name], {name} and %name% (any case) by the display text
// of each field, in field order.
QString MemFillTemplate(const MemTable& mem, const QString& templ);

// ---- form support ----

// "count: current" for the status bars of list forms (current from 1, 0 when
// there is no current record).
QString RecCountText(int count, int current);
QString RecCountText(const MemTable& mem);

// Display format of a real-number field by its Tag: 0 the money format of
// the settings, 1 the quantity format, 2 "### ### ##0.000", without spaces
// when Compact. Empty for any other Tag (the field keeps its format).
QString FloatFormatForTag(int tag, bool compact);
// Sets the display format of every real-number field of the table.
void SetFloatFormats(MemTable& mem, bool compact);

// The key-press rules of name fields: the letter a-z typed into an empty
// field becomes a capital; the Words variant also after a space.
QChar KeyCapital(const QString& text, QChar key);
QChar KeyCapitalWords(const QString& text, int cursor, QChar key);
// Installs these rules on a line edit or an editable combo box.
void DBEditKeyCapital(QWidget* control);
void DBEditKeyCapitalWords(QWidget* control);
