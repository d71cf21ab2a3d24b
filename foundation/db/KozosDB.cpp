// Single statements and values on the one connection, list fillers and the editors' in-memory
// record.
#include "foundation/db/KozosDB.h"

#include "foundation/db/SqlBuilder.h"
#include "foundation/money/Decimal.h"

#include "foundation/db/Connection.h"
#include "foundation/db/SqlText.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/money/Amounts.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <functional>
#include <stdexcept>

// ---- statements and single values ----

namespace {

QString variableName(qsizetype i) {
    return QStringLiteral("@pennar_kv%1").arg(i);
}

// The "?" marks of Sql outside quoted literals replaced by the session
// variables @pennar_kv0, @pennar_kv1 ... in order; a count of marks other
// than Count is a programming error and throws before anything is sent.
QString marksToVariables(const QString& sql, qsizetype count) {
    QString out;
    int next = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        if (!quote.isNull()) {
            out += ch;
            if (ch == QLatin1Char('\\') && i + 1 < sql.size())
                out += sql[++i];
            else if (ch == quote)
                quote = QChar();
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
            out += ch;
        } else if (ch == QLatin1Char('?')) {
            out += variableName(next++);
        } else {
            out += ch;
        }
    }
    if (next != count)
        throw std::invalid_argument("the statement's marks and values differ in number: " +
                                    sql.toStdString());
    return out;
}

QString firstWord(const QString& sql);

// The server's message alone: the statement text stays out of what the
// user and the log see.
void execValues(QSqlQuery& q, const QString& sql, const QVariantList& values) {
    ExecBound(q, sql, values, QString());
}

// Statements that answer no rows take their values as a prepared statement.
// The driver reads no rows of a prepared CALL, and cuts a prepared SELECT
// off at the length the server guessed for a column made from a value
// ("SELECT CONCAT(?, ...)"), so a statement that answers rows takes its
// values through session variables, set by one prepared statement, and
// runs as text that holds only the variables' names.
bool valuesViaVariables(const QString& sql, const QVariantList& values) {
    static const QStringList writes = {QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                       QStringLiteral("DELETE"), QStringLiteral("REPLACE")};
    return !values.isEmpty() && !writes.contains(firstWord(sql));
}

// Runs a statement on the main connection, forward only, with Values bound
// to its "?" marks; throws SqlError.
QSqlQuery runQuery(const QString& sql, const QVariantList& values = {},
                   QSql::NumericalPrecisionPolicy precision = QSql::LowPrecisionDouble) {
    QSqlQuery q(MainDb());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(precision);
    if (!valuesViaVariables(sql, values)) {
        execValues(q, sql, values);
        return q;
    }
    const QString text = marksToVariables(sql, values.size());
    QStringList sets;
    for (qsizetype i = 0; i < values.size(); ++i)
        sets << variableName(i) + QStringLiteral(" = ?");
    QSqlQuery set(MainDb());
    execValues(set, QStringLiteral("SET ") + sets.join(QStringLiteral(", ")), values);
    execValues(q, text, {});
    return q;
}

// The first word of a statement, upper case (leading blanks, line breaks
// and comments skipped).
QString firstWord(const QString& sql) {
    int i = 0;
    const int n = int(sql.size());
    for (;;) {
        while (i < n && sql.at(i).isSpace())
            ++i;
        if (sql.mid(i, 2) == QLatin1String("/*")) {
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else if (sql.mid(i, 2) == QLatin1String("--") || sql.mid(i, 1) == QLatin1String("#")) {
            const int end = int(sql.indexOf(QLatin1Char('\n'), i));
            i = end < 0 ? n : end + 1;
        } else {
            break;
        }
    }
    int j = i;
    while (j < n && sql.at(j).isLetter())
        ++j;
    return sql.mid(i, j - i).toUpper();
}

// Statements that change data (by their first word): outside a running unit
// each is a unit of its own, so a conflict re-runs it whole (a procedure's
// several writes included, inside one transaction) instead of reaching the
// user.
bool changesData(const QString& word) {
    static const QStringList words = {
        QStringLiteral("INSERT"),  QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
        QStringLiteral("REPLACE"), QStringLiteral("CALL"),
    };
    return words.contains(word);
}

// Runs Sql and hands the query to Read before it is finished; a statement
// that changes data runs as a unit of the transaction guard (Read may run
// again when the unit is retried).
void runAndRead(const QString& sql, const QVariantList& values,
                const std::function<void(QSqlQuery&)>& read,
                QSql::NumericalPrecisionPolicy precision = QSql::LowPrecisionDouble) {
    const QString word = firstWord(sql);
    const bool viaVariables = valuesViaVariables(sql, values);
    auto once = [&] {
        QSqlQuery q;
        // The values (a password digest among them) do not outlive the
        // statement in the session, whatever happens; a CALL's pending
        // results are read off first.
        const auto reset = qScopeGuard([&] {
            if (!viaVariables)
                return;
            q.clear();
            QStringList nulls;
            for (qsizetype i = 0; i < values.size(); ++i)
                nulls << variableName(i) + QStringLiteral(" = NULL");
            QSqlQuery(MainDb()).exec(QStringLiteral("SET ") + nulls.join(QStringLiteral(", ")));
        });
        q = runQuery(sql, values, precision);
        read(q);
    };
    if (!changesData(word) || db::InUnit(MainDb()))
        once();
    else if (word == QLatin1String("CALL"))
        db::RunTransaction(QStringLiteral("az adatbázis módosítása"), once, MainDb());
    else
        db::RunStatement(QStringLiteral("az adatbázis módosítása"), once, MainDb());
}

// The first column of the first row; an invalid QVariant when there is no
// row (a NULL value is a valid but null QVariant).
QVariant firstValue(const QString& sql, const QVariantList& values, bool* hasRow) {
    QVariant value;
    runAndRead(sql, values, [&](QSqlQuery& q) {
        *hasRow = q.isSelect() && q.next();
        value = *hasRow ? q.value(0) : QVariant();
    });
    return value;
}

QList<QSqlRecord> allRows(const QString& sql, const QVariantList& values,
                          QSql::NumericalPrecisionPolicy precision) {
    QList<QSqlRecord> rows;
    runAndRead(
        sql, values,
        [&](QSqlQuery& q) {
            rows.clear();
            while (q.isSelect() && q.next())
                rows << q.record();
        },
        precision);
    return rows;
}

// A value as the server writes it: dates and times in its own format, not
// in Qt's ISO form with milliseconds.
QString valueText(const QVariant& v) {
    if (v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return v.toString();
    }
}

bool isBlank(const QString& s) {
    for (QChar c : s)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\r') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\t'))
            return false;
    return true;
}

QDate dateFromValue(const QVariant& v) {
    if (v.isNull())
        return QDate();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString text = v.toString().trimmed();
    if (text.size() < 10)
        return QDate();
    if (text.size() > 10 && text.at(10) != QLatin1Char(' ') && text.at(10) != QLatin1Char('T'))
        return QDate();
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

void SqlExec(const QString& sql) {
    SqlExec(sql, {});
}

void SqlExec(const QString& sql, const QVariantList& values) {
    if (isBlank(sql))
        return;
    runAndRead(sql, values, [](QSqlQuery&) {});
}

int SqlInt(const QString& sql, int def) {
    return SqlInt(sql, {}, def);
}

int SqlInt(const QString& sql, const QVariantList& values, int def) {
    bool hasRow = false;
    const QVariant v = firstValue(sql, values, &hasRow);
    if (!hasRow || v.isNull())
        return def;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString SqlStr(const QString& sql, const QString& def) {
    return SqlStr(sql, {}, def);
}

QString SqlStr(const QString& sql, const QVariantList& values, const QString& def) {
    bool hasRow = false;
    const QVariant v = firstValue(sql, values, &hasRow);
    if (!hasRow)
        return def;
    return valueText(v);
}

QList<QSqlRecord> SqlRows(const QString& sql, const QVariantList& values) {
    return allRows(sql, values, QSql::LowPrecisionDouble);
}

QList<QSqlRecord> SqlRowsExact(const QString& sql, const QVariantList& values) {
    return allRows(sql, values, QSql::HighPrecision);
}

QDate ServerDate() {
    try {
        bool hasRow = false;
        return dateFromValue(firstValue(QStringLiteral("SELECT CURDATE();"), {}, &hasRow));
    } catch (const SqlError&) {
        return QDate();
    }
}

int NextId(const QString& column, const QString& table) {
    const QString t = table.isEmpty() ? column : table;
    return SqlInt(QStringLiteral("SELECT MAX(") + SqlIdentifier(column) +
                      QStringLiteral(") AS maxid FROM ") + SqlIdentifier(t) + QStringLiteral(";"),
                  0) +
           1;
}

int LastInsertId() {
    return SqlInt(QStringLiteral("SELECT LAST_INSERT_ID();"), 0);
}

static QString lookupNameSql(const QString& table) {
    const QString t = SqlIdentifier(table);
    return QStringLiteral("SELECT ") + t + QStringLiteral("_nev FROM ") + t +
           QStringLiteral(" WHERE ") + t + QStringLiteral(" = ?;");
}

QString LookupName(int id, const QString& table, const QString& def) {
    return SqlStr(lookupNameSql(table), {id}, def);
}

QString LookupNameStr(const QString& code, const QString& table, const QString& def) {
    return SqlStr(lookupNameSql(table), {code}, def);
}

// ---- lists ----

void SqlFillList(QStringList& list, const QString& sql) {
    SqlFillList(list, sql, {});
}

void SqlFillList(QStringList& list, const QString& sql, const QVariantList& values) {
    QStringList rows;
    runAndRead(sql, values, [&](QSqlQuery& q) {
        rows.clear();
        while (q.next())
            rows.append(valueText(q.value(0)));
    });
    list.append(rows);
}

void SqlFillDBCombo(QComboBox* combo, const QString& sql, const QString& first) {
    QStringList items;
    if (!first.isEmpty())
        items << first;
    SqlFillList(items, sql);
    FillComboKeepingText(combo, items);
}

void FillComboKeepingText(QComboBox* combo, const QStringList& items) {
    const QString shown = combo->currentText();
    combo->clear();
    combo->addItems(items);
    if (combo->isEditable())
        combo->setEditText(shown);
    else
        combo->setCurrentIndex(combo->findText(shown));
}

// ---- MemTable ----

int MemTable::addField(const QString& name, MemType type, int tag, bool calculated) {
    MemField f;
    f.name = name;
    f.type = type;
    f.tag = tag;
    f.calculated = calculated;
    fields_.push_back(f);
    for (auto& row : rows_)
        row.emplace_back();
    return int(fields_.size()) - 1;
}

static MemType memTypeOf(const QSqlField& f) {
    switch (f.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
        return f.isAutoValue() ? MemType::AutoInc : MemType::Integer;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return MemType::SmallInt;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return MemType::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return MemType::Float;
    case QMetaType::Bool:
        return MemType::Boolean;
    case QMetaType::QDate:
        return MemType::Date;
    case QMetaType::QTime:
        return MemType::Time;
    case QMetaType::QDateTime:
        return MemType::DateTime;
    case QMetaType::QByteArray:
        return MemType::Blob;
    default:
        return MemType::String;
    }
}

void MemTable::addFieldsFrom(const QSqlRecord& record) {
    for (int i = 0; i < record.count(); ++i)
        addField(record.fieldName(i), memTypeOf(record.field(i)));
}

int MemTable::indexOf(const QString& name) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void MemTable::setTag(const QString& name, int tag) {
    const int i = indexOf(name);
    if (i >= 0)
        fields_[size_t(i)].tag = tag;
}

void MemTable::setCurrent(int row) {
    current_ = (row >= 0 && row < recordCount()) ? row : (recordCount() > 0 ? 0 : -1);
}

bool MemTable::first() {
    current_ = recordCount() > 0 ? 0 : -1;
    return current_ >= 0;
}

bool MemTable::next() {
    if (current_ + 1 >= recordCount())
        return false;
    ++current_;
    return true;
}

void MemTable::insert() {
    const size_t at = current_ >= 0 ? size_t(current_) : rows_.size();
    rows_.insert(rows_.begin() + long(at), std::vector<QVariant>(fields_.size()));
    current_ = int(at);
}

void MemTable::append() {
    rows_.emplace_back(fields_.size());
    current_ = int(rows_.size()) - 1;
}

void MemTable::removeCurrent() {
    if (current_ < 0)
        return;
    rows_.erase(rows_.begin() + current_);
    if (current_ >= recordCount())
        current_ = recordCount() - 1;
}

void MemTable::clear() {
    rows_.clear();
    current_ = -1;
}

QVariant MemTable::value(const QString& name) const {
    return value(indexOf(name));
}

QVariant MemTable::value(int field) const {
    if (current_ < 0 || field < 0 || field >= fieldCount())
        return QVariant();
    return rows_[size_t(current_)][size_t(field)];
}

void MemTable::setValue(const QString& name, const QVariant& v) {
    const int i = indexOf(name);
    if (i < 0)
        throw std::invalid_argument("Field '" + name.toStdString() + "' not found");
    setValue(i, v);
}

void MemTable::setValue(int field, const QVariant& v) {
    if (current_ < 0)
        throw std::invalid_argument("No current record");
    rows_[size_t(current_)][size_t(field)] = coerce(field, v);
}

bool MemTable::isNull(int field) const {
    return value(field).isNull();
}

// Keeps every value in its field's type, so that the SQL builders never write
// text where a number is expected.
QVariant MemTable::coerce(int field, const QVariant& v) const {
    const MemField& f = fields_[size_t(field)];
    if (v.isNull())
        return QVariant();
    auto invalid = [&](const char* what) {
        return std::invalid_argument("'" + v.toString().toStdString() + "' is not a valid " + what +
                                     " value for field '" + f.name.toStdString() + "'");
    };
    bool ok = true;
    switch (f.type) {
    case MemType::String:
    case MemType::Memo:
        return v.toString();
    case MemType::Integer:
    case MemType::AutoInc:
    case MemType::SmallInt: {
        const int n = v.toString().trimmed().toInt(&ok);
        if (!ok)
            throw invalid("integer");
        return n;
    }
    case MemType::LargeInt: {
        const qlonglong n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw invalid("integer");
        return n;
    }
    case MemType::Float:
    case MemType::Currency:
    case MemType::Bcd: {
        double d = 0;
        if (v.metaType().id() == QMetaType::QString) {
            // Typed numbers may use either decimal mark.
            QString text = v.toString().trimmed();
            if (!text.contains(QLatin1Char('.')))
                text.replace(QLatin1Char(','), QLatin1Char('.'));
            d = text.toDouble(&ok);
        } else {
            d = v.toDouble(&ok);
        }
        if (!ok)
            throw invalid("floating point");
        return d;
    }
    case MemType::Boolean:
        return v.toBool();
    case MemType::Date: {
        const QDate d = dateFromValue(v);
        if (!d.isValid())
            throw invalid("date");
        return d;
    }
    case MemType::Time: {
        QTime t = v.metaType().id() == QMetaType::QTime ? v.toTime()
                                                        : QTime::fromString(v.toString().trimmed());
        if (!t.isValid())
            throw invalid("time");
        return t;
    }
    case MemType::DateTime: {
        QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            dt = QDateTime::fromString(v.toString().trimmed(),
                                       QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid())
            throw invalid("date and time");
        return dt;
    }
    case MemType::Blob:
        return v.toByteArray();
    }
    return v;
}

QString MemTable::displayText(int field) const {
    const QVariant v = value(field);
    if (v.isNull())
        return QString();
    const MemField& f = fields_[size_t(field)];
    switch (f.type) {
    case MemType::Float:
    case MemType::Currency:
    case MemType::Bcd:
        if (!f.displayFormat.isEmpty()) {
            bool exact = false;
            const Decimal d = Decimal::FromVariant(v, &exact);
            return exact ? FormatFloatDelphi(f.displayFormat, d)
                         : FormatFloatDelphi(f.displayFormat, v.toDouble());
        }
        return FloatToStrSep(QStringLiteral(","), v.toDouble());
    case MemType::Date:
        return v.toDate().toString(QStringLiteral("yyyy.MM.dd"));
    case MemType::Time:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case MemType::DateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy.MM.dd HH:mm:ss"));
    case MemType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

void MemCopyRecord(const QSqlRecord& record, MemTable& mem) {
    mem.insert();
    for (int i = 0; i < mem.fieldCount(); ++i) {
        const int src = record.indexOf(mem.field(i).name);
        if (src >= 0)
            mem.setValue(i, record.value(src));
    }
}

void MemCopyRecord(QSqlQuery& query, MemTable& mem) {
    const bool wasActive = query.isActive();
    if (!wasActive && !query.exec())
        throw SqlError::fromQt(query.lastError());
    // A query just run stands before its first row, which is the current one.
    if (query.at() == QSql::BeforeFirstRow)
        query.next();
    if (query.isValid())
        MemCopyRecord(query.record(), mem);
    else
        mem.insert();
    if (!wasActive)
        query.finish();
}

static void appendRecord(const QSqlRecord& record, MemTable& mem) {
    mem.append();
    for (int i = 0; i < mem.fieldCount(); ++i) {
        const int src = record.indexOf(mem.field(i).name);
        if (src >= 0)
            mem.setValue(i, record.value(src));
    }
}

void MemCopyAll(QSqlQuery& source, MemTable& mem) {
    const bool wasActive = source.isActive();
    if (!wasActive && !source.exec())
        throw SqlError::fromQt(source.lastError());
    if (!source.isValid() && !source.next()) {
        if (!wasActive)
            source.finish();
        return;
    }
    do {
        appendRecord(source.record(), mem);
    } while (source.next());
    if (!wasActive)
        source.finish();
}

QString MemFillTemplate(const MemTable& mem, const QString& templ) {
    static const char* const wrappers[][2] = {{"<", ">"}, {"[", "]"}, {"{", "}"}, {"%", "%"}};
    QString out = templ;
    for (int i = 0; i < mem.fieldCount(); ++i) {
        const QString text = mem.displayText(i);
        for (const auto& w : wrappers)
            out.replace(QLatin1String(w[0]) + mem.field(i).name + QLatin1String(w[1]), text,
                        Qt::CaseInsensitive);
    }
    return out;
}

// ---- form support ----

QString RecCountText(int count, int current) {
    return QString::number(count) + QStringLiteral(": ") + QString::number(current);
}

QString RecCountText(const MemTable& mem) {
    return RecCountText(mem.recordCount(), mem.current() + 1);
}

QString FloatFormatForTag(int tag, bool compact) {
    QString format;
    switch (tag < 0 ? -tag : tag) {
    case 0:
        format = Beall.Formatft;
        break;
    case 1:
        format = Beall.Formatdb;
        break;
    case 2:
        format = QStringLiteral("### ### ##0.000");
        break;
    default:
        return QString();
    }
    if (compact)
        format.remove(QLatin1Char(' '));
    return format;
}

void SetFloatFormats(MemTable& mem, bool compact) {
    for (int i = 0; i < mem.fieldCount(); ++i) {
        MemField& f = mem.field(i);
        if (f.type != MemType::Float)
            continue;
        const QString format = FloatFormatForTag(f.tag, compact);
        if (!format.isEmpty() || (f.tag >= -2 && f.tag <= 2))
            f.displayFormat = format;
    }
}

static QChar capitalOf(QChar key) {
    if (key >= QLatin1Char('a') && key <= QLatin1Char('z'))
        return key.toUpper();
    return key;
}

QChar KeyCapital(const QString& text, QChar key) {
    return text.isEmpty() ? capitalOf(key) : key;
}

QChar KeyCapitalWords(const QString& text, int cursor, QChar key) {
    if (text.isEmpty() ||
        (cursor > 0 && cursor <= text.size() && text.at(cursor - 1) == QLatin1Char(' ')))
        return capitalOf(key);
    return key;
}

namespace {

class KeyCapitalFilter : public QObject {
public:
    KeyCapitalFilter(QObject* parent, bool words) : QObject(parent), words_(words) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->text().size() != 1)
            return false;
        QLineEdit* edit = qobject_cast<QLineEdit*>(watched);
        if (edit == nullptr)
            if (auto* combo = qobject_cast<QComboBox*>(watched))
                edit = combo->lineEdit();
        if (edit == nullptr)
            return false;
        const QChar typed = key->text().at(0);
        const QChar changed = words_ ? KeyCapitalWords(edit->text(), edit->cursorPosition(), typed)
                                     : KeyCapital(edit->text(), typed);
        if (changed == typed)
            return false;
        edit->insert(QString(changed));
        return true;
    }

private:
    bool words_;
};

void installCapital(QWidget* control, bool words) {
    if (control == nullptr)
        return;
    control->installEventFilter(new KeyCapitalFilter(control, words));
    if (auto* combo = qobject_cast<QComboBox*>(control))
        if (combo->lineEdit())
            combo->lineEdit()->installEventFilter(new KeyCapitalFilter(combo->lineEdit(), words));
}

} // namespace

void DBEditKeyCapital(QWidget* control) {
    installCapital(control, false);
}

void DBEditKeyCapitalWords(QWidget* control) {
    installCapital(control, true);
}
