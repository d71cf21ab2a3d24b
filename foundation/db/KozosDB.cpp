// Single statements and values on the one connection, list fillers and the editors' in-memory
// record.
#include "foundation/db/KozosDB.h"

#include "foundation/db/SqlBuilder.h"
#include "foundation/money/Decimal.h"

#include "foundation/db/Connection.h"
#include "foundation/db/SqlText.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/money/Amounts.h"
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

// The server's message alone: the statement text stays out of what the
// user and the log see. A DECIMAL comes back as the server's exact text,
// never through a double. Returns how many session variables carry the
// values (clearRowValues).
qsizetype runQuery(QSqlQuery& q, const QString& sql, const QVariantList& values) {
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return execRows(mainDb(), q, sql, values, QString());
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
                const std::function<void(QSqlQuery&)>& read) {
    const QString word = sqlFirstWord(sql);
    auto once = [&] {
        QSqlQuery q(mainDb());
        qsizetype variables = 0;
        // The values (a password digest among them) do not outlive the
        // statement in the session, whatever happens; a CALL's pending
        // results are read off first.
        const auto reset = qScopeGuard([&] {
            if (variables == 0)
                return;
            q.clear();
            clearRowValues(mainDb(), variables);
        });
        variables = runQuery(q, sql, values);
        read(q);
    };
    if (!changesData(word) || db::inTransactionUnit(mainDb()))
        once();
    else if (word == QLatin1String("CALL"))
        db::runTransaction(QStringLiteral("az adatbázis módosítása"), once, mainDb());
    else
        db::runStatement(QStringLiteral("az adatbázis módosítása"), once, mainDb());
}

// A DECIMAL's exact text as the server sends it ("12.5000") without the
// trailing zeros of its scale, as a number is written: "12.5", "100".
QString shortDecimalText(const QString& text) {
    const std::optional<Decimal> d = Decimal::parse(text);
    return d ? d->toShortString() : text;
}

// Column I of the query's current row, a decimal column as its short exact
// text.
QVariant shortDecimal(const QSqlQuery& q, int i) {
    const QVariant v = q.value(i);
    if (v.isNull() || v.metaType().id() != QMetaType::QString ||
        q.record().field(i).metaType().id() != QMetaType::Double)
        return v;
    return shortDecimalText(v.toString());
}

// The first column of the first row; an invalid QVariant when there is no
// row (a NULL value is a valid but null QVariant).
QVariant firstValue(const QString& sql, const QVariantList& values, bool* hasRow) {
    QVariant value;
    runAndRead(sql, values, [&](QSqlQuery& q) {
        *hasRow = q.isSelect() && q.next();
        value = *hasRow ? shortDecimal(q, 0) : QVariant();
    });
    return value;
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

void sqlExec(const QString& sql) {
    sqlExec(sql, {});
}

void sqlExec(const QString& sql, const QVariantList& values) {
    if (isBlank(sql))
        return;
    runAndRead(sql, values, [](QSqlQuery&) {});
}

int sqlInt(const QString& sql, int def) {
    return sqlInt(sql, {}, def);
}

int sqlInt(const QString& sql, const QVariantList& values, int def) {
    bool hasRow = false;
    const QVariant v = firstValue(sql, values, &hasRow);
    if (!hasRow || v.isNull())
        return def;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString sqlStr(const QString& sql, const QString& def) {
    return sqlStr(sql, {}, def);
}

QString sqlStr(const QString& sql, const QVariantList& values, const QString& def) {
    bool hasRow = false;
    const QVariant v = firstValue(sql, values, &hasRow);
    if (!hasRow)
        return def;
    return valueText(v);
}

QList<QSqlRecord> sqlRows(const QString& sql, const QVariantList& values) {
    QList<QSqlRecord> rows;
    runAndRead(sql, values, [&](QSqlQuery& q) {
        rows.clear();
        while (q.isSelect() && q.next())
            rows << q.record();
    });
    return rows;
}

QDate serverDate() {
    try {
        bool hasRow = false;
        return dateFromValue(firstValue(QStringLiteral("SELECT CURDATE();"), {}, &hasRow));
    } catch (const SqlError&) {
        return QDate();
    }
}

int nextId(const QString& column, const QString& table) {
    const QString t = table.isEmpty() ? column : table;
    return sqlInt(QStringLiteral("SELECT MAX(") + sqlIdentifier(column) +
                      QStringLiteral(") AS maxid FROM ") + sqlIdentifier(t) + QStringLiteral(";"),
                  0) +
           1;
}

static QString lookupNameSql(const QString& table) {
    const QString t = sqlIdentifier(table);
    return QStringLiteral("SELECT ") + t + QStringLiteral("_nev FROM ") + t +
           QStringLiteral(" WHERE ") + t + QStringLiteral(" = ?;");
}

QString lookupName(int id, const QString& table, const QString& def) {
    return sqlStr(lookupNameSql(table), {id}, def);
}

QString lookupNameStr(const QString& code, const QString& table, const QString& def) {
    return sqlStr(lookupNameSql(table), {code}, def);
}

// ---- lists ----

void sqlFillList(QStringList& list, const QString& sql) {
    sqlFillList(list, sql, {});
}

void sqlFillList(QStringList& list, const QString& sql, const QVariantList& values) {
    QStringList rows;
    runAndRead(sql, values, [&](QSqlQuery& q) {
        rows.clear();
        const bool decimal = q.record().field(0).metaType().id() == QMetaType::Double;
        while (q.next())
            rows.append(decimal && !q.isNull(0) ? shortDecimalText(q.value(0).toString())
                                                : valueText(q.value(0)));
    });
    list.append(rows);
}

void sqlFillDBCombo(QComboBox* combo, const QString& sql, const QString& first) {
    QStringList items;
    if (!first.isEmpty())
        items << first;
    sqlFillList(items, sql);
    fillComboKeepingText(combo, items);
}

void fillComboKeepingText(QComboBox* combo, const QStringList& items) {
    const QString shown = combo->currentText();
    combo->clear();
    combo->addItems(items);
    if (combo->isEditable())
        combo->setEditText(shown);
    else
        combo->setCurrentIndex(combo->findText(shown));
}

// ---- form support ----

QString recCountText(int count, int current) {
    return QString::number(count) + QStringLiteral(": ") + QString::number(current);
}

static QChar capitalOf(QChar key) {
    if (key >= QLatin1Char('a') && key <= QLatin1Char('z'))
        return key.toUpper();
    return key;
}

QChar keyCapital(const QString& text, QChar key) {
    return text.isEmpty() ? capitalOf(key) : key;
}

QChar keyCapitalWords(const QString& text, int cursor, QChar key) {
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
        const QChar changed = words_ ? keyCapitalWords(edit->text(), edit->cursorPosition(), typed)
                                     : keyCapital(edit->text(), typed);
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

void dbEditKeyCapital(QWidget* control) {
    installCapital(control, false);
}

void dbEditKeyCapitalWords(QWidget* control) {
    installCapital(control, true);
}
