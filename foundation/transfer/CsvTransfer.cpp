// Delimited writers and the key import (update or insert by one or two key
// columns, bound values, the whole file in one transaction).
#include "foundation/transfer/CsvTransfer.h"

#include "foundation/db/Connection.h"
#include "foundation/db/OszlopHossz.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/TranzakcioEredmeny.h"
#include "foundation/text/PrivateFile.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <stdexcept>

namespace {

// Turns query rows into delimited lines, and loads a delimited file into a table by key. The
// writers run a statement through execRows and build each line from cleanValue and displayText.
// Each line is encoded as UTF-8 or Windows-1250, and the bound values are released with
// clearRowValues afterwards. The import decodes the whole file and matches header names against
// the table's catalogue columns. Each field is converted by column type, and each data line is
// looked up by key with a locking SELECT and then written with a bound UPDATE or INSERT. All lines
// run in a single runTransactionResult call over the run lambda.
QString cleanValue(QString v, QChar sep) {
    // The ";" replacement runs for every separator, so a written value never holds ";". With sep
    // ";" the next step is skipped because this line has already removed it.
    v.replace(QLatin1Char(';'), QLatin1Char(','));
    if (sep != QLatin1Char(';'))
        v.replace(sep, QLatin1Char(' '));
    // "\r\n" is replaced before the single characters so that a Windows line break becomes one
    // space, not two: "a\r\nb" gives "a b".
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

QByteArray encodeLine(const QString& line, bool utf8) {
    return utf8 ? line.toUtf8() : encodeCp1250(line);
}

// Dates and timestamps are written with dots, the timestamp with seconds. Every other type goes
// through QVariant::toString, so a decimal read under HighPrecision keeps the server's digits.
QString displayText(const QVariant& v) {
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy.MM.dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy.MM.dd HH:mm:ss"));
    default:
        return v.toString();
    }
}

// Every name, the last one included, is followed by sep: fields a and b with ";" give "a;b;".
QString recordHeader(const QSqlRecord& r, QChar sep) {
    QString line;
    for (int i = 0; i < r.count(); ++i)
        line += cleanValue(r.fieldName(i), sep) + sep;
    return line;
}

QString recordLine(const QSqlRecord& r, QChar sep) {
    QString line;
    for (int i = 0; i < r.count(); ++i)
        line += cleanValue(displayText(r.value(i)), sep) + sep;
    return line;
}

} // namespace

QString csvCleanValue(const QString& value, QChar sep) {
    return cleanValue(value, sep);
}

void sqlToCsvLines(const QString& sql, TCsvLines& lines, bool withHeader, QChar sep, bool utf8,
                   const QVariantList& values) {
    QSqlQuery q(mainDb());
    q.setForwardOnly(true);
    // Decimals as the server sends them, not through a binary double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // The count execRows returns is handed back to clearRowValues once the rows have been read.
    const qsizetype variables = execRows(mainDb(), q, sql, values, sql);
    // The header goes only into an empty list, so repeated calls that append to the same lines get
    // one header at the top.
    if (withHeader && lines.isEmpty())
        lines << encodeLine(recordHeader(q.record(), sep), utf8);
    while (q.next())
        lines << encodeLine(recordLine(q.record(), sep), utf8);
    q.clear();
    clearRowValues(mainDb(), variables);
}

// ---- the key import ----

namespace {

// Other marks columns the import never fills; a header name that maps to such a column is not
// used.
enum class ColType { Text, Integer, Decimal, Date, DateTime, Other };

struct TableCol {
    QString name; // as in the table
    ColType type = ColType::Other;
};

// Matches the catalogue type name without regard to case. Names such as varchar or longtext are
// Text, and tinyint or bigint are Integer; blob, binary, time and year fall to Other.
ColType colTypeOf(const QString& dataType) {
    const QString t = dataType.toLower();
    if (t.contains(QLatin1String("char")) || t.endsWith(QLatin1String("text")) ||
        t == QLatin1String("enum") || t == QLatin1String("set"))
        return ColType::Text;
    if (t.endsWith(QLatin1String("int")))
        return ColType::Integer;
    if (t == QLatin1String("decimal") || t == QLatin1String("double") ||
        t == QLatin1String("float"))
        return ColType::Decimal;
    if (t == QLatin1String("date"))
        return ColType::Date;
    if (t == QLatin1String("datetime") || t == QLatin1String("timestamp"))
        return ColType::DateTime;
    return ColType::Other;
}

QString decodeFile(const QByteArray& bytes) {
    // A UTF-8 file (the usual case on this system) is read as such; anything
    // else is taken for Windows-1250, as the older programs write it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString s = utf8.decode(bytes);
    // A leading byte order mark decodes to U+FEFF and is dropped, so the first header name still
    // matches its column.
    if (!utf8.hasError())
        return s.startsWith(QChar(0xFEFF)) ? s.mid(1) : s;
    return decodeCp1250(bytes);
}

// Backtick quoting for MySQL identifiers. The names quoted here come from the catalogue, or passed
// the plain-name check in the case of the table.
QString quoteIdent(const QString& n) {
    return QLatin1Char('`') + n + QLatin1Char('`');
}

// The value to bind, or a reason why the text does not fit the column.
QVariant convert(const QString& text, ColType type, QString& why) {
    // Integers are checked but bound as the original text, so large values keep all their digits:
    // "+12" passes, "1.0" sets why.
    static const QRegularExpression intRe(QStringLiteral("^[+-]?\\d+$"));
    static const QRegularExpression decRe(QStringLiteral("^[+-]?\\d+(\\.\\d+)?$"));
    switch (type) {
    case ColType::Text:
        return text;
    case ColType::Integer:
        if (!intRe.match(text).hasMatch())
            why = QStringLiteral("nem egész szám: ") + text;
        return text;
    // Spaces are dropped and a decimal comma becomes a point, so "1 234,5" binds as "1234.5".
    // "1.234,5" becomes "1.234.5" and is refused.
    case ColType::Decimal: {
        QString t = text;
        t.remove(QLatin1Char(' '));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        if (!decRe.match(t).hasMatch())
            why = QStringLiteral("nem szám: ") + text;
        return t;
    }
    case ColType::Date:
    case ColType::DateTime: {
        // Only the first ten characters are read by textToDate, and a year below 1000 is refused
        // like an invalid date. The value is still returned with why set, and the callers test
        // why.
        const QDate d = textToDate(text.left(10));
        if (!d.isValid() || d.year() < 1000)
            why = QStringLiteral("nem dátum: ") + text;
        if (type == ColType::Date)
            return d;
        // The time is read from position 11 as HH:mm:ss. A text of only ten characters, or an
        // unreadable time, gives midnight rather than an error.
        const QTime tm = QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss"));
        return QDateTime(d, tm.isValid() ? tm : QTime(0, 0));
    }
    default:
        return QVariant();
    }
}

} // namespace

Result<void> csvImportKey(const QString& fileName, const QString& keyColumn, const QString& table) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Failure(QStringLiteral("Az állomány nem olvasható: ") + fileName);
    // The whole file is read and decoded at once, then split on "\n"; the "\r" left by Windows
    // line ends is chopped from each line.
    QStringList lines = decodeFile(file.readAll()).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // Trailing blank lines are removed. An empty file, or one holding only a header, returns
    // success without touching the database.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.size() <= 1)
        return {};

    // Key names are lower-cased like the header names, so matching ignores case. Empty parts are
    // skipped, so "id;" counts as one key.
    const QStringList keys = keyColumn.toLower().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const bool twoKeys = keys.size() == 2;
    // Fields are split without any quote handling, so a separator inside a value always starts a
    // new field.
    const QRegularExpression splitter(twoKeys ? QStringLiteral(";") : QStringLiteral("[;|\\t]"));

    // Columns of the table, read from the catalogue: names from the file
    // only ever select among these, so the file cannot change the statement.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_]+$"));
    // The table name must be only letters, digits and underscore before it is quoted into the
    // statements.
    if (!plainName.match(table).hasMatch())
        return Failure(QStringLiteral("Érvénytelen táblanév: ") + table);
    QSqlDatabase db = mainDb();
    QHash<QString, TableCol> tableCols;
    for (const db::ColumnFact& f : db::tableColumns(table, db).columns)
        tableCols.insert(f.name.toLower(), TableCol{f.name, colTypeOf(f.type)});
    if (tableCols.isEmpty())
        return Failure(QStringLiteral("A tábla nem található: ") + table);

    // Header: up to 50 names; an empty name only leaves its column unused.
    const QStringList head = lines[0].split(splitter);
    QList<int> pos;       // position in the line of each used column
    QList<TableCol> used; // the table column it fills
    // Each key position starts at -1 and stays there when the header lacks that key. A key column
    // whose type is not Other is also added to used, so it appears in the SET and INSERT lists as
    // well.
    QList<int> keyPos(keys.size(), -1);
    for (int i = 0; i < head.size() && i < 50; ++i) {
        const QString n = head[i].trimmed().toLower();
        if (n.isEmpty())
            continue;
        // A name repeated later in the header overwrites the key position and adds a second used
        // entry for the same column.
        const int k = keys.indexOf(n);
        if (k >= 0)
            keyPos[k] = i;
        if (tableCols.contains(n) && tableCols[n].type != ColType::Other) {
            pos << i;
            used << tableCols[n];
        }
    }
    // Three checks share one message: a wrong key count or a key missing from the header, a key
    // that is not a table column, and no usable column at all.
    if (keys.isEmpty() || keys.size() > 2 || keyPos.contains(-1))
        return Failure(QStringLiteral("Nem található kulcs az állományban."));
    for (const QString& k : keys)
        if (!tableCols.contains(k))
            return Failure(QStringLiteral("Nem található kulcs az állományban."));
    if (pos.isEmpty())
        return Failure(QStringLiteral("Nem található kulcs az állományban."));
    // needed is one past the rightmost used column: used columns at 0, 2 and 5 make any line with
    // fewer than 6 fields fail.
    const int needed = *std::max_element(pos.begin(), pos.end()) + 1;

    // Two keys a and b give "`A` = ? AND `B` = ?", with each name spelled as in the catalogue. The
    // same text serves both the lookup and the UPDATE.
    QString where;
    for (const QString& k : keys)
        where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) +
                 quoteIdent(tableCols[k].name) + QStringLiteral(" = ?");
    const QString t = quoteIdent(table);

    // The lambda only reads the captured lines and columns, so each run starts from the same
    // input.
    auto run = [&]() -> Result<void> {
        QSqlQuery find(db), q(db);
        find.setForwardOnly(true);
        // FOR UPDATE locks a matched row until the transaction ends, so the row cannot change
        // between this check and the UPDATE.
        prepareBound(find,
                     QStringLiteral("SELECT 1 FROM ") + t + QStringLiteral(" WHERE ") + where +
                         QStringLiteral(" LIMIT 1 FOR UPDATE"),
                     QString());
        for (int li = 1; li < lines.size(); ++li) {
            const QString lineNo = QString::number(li + 1) + QStringLiteral(". sor: ");
            if (lines[li].trimmed().isEmpty())
                continue;
            const QStringList f = lines[li].split(splitter);
            if (f.size() < needed)
                return Failure(lineNo + QStringLiteral("kevesebb mező, mint a fejlécben."));
            QVariantList keyVals;
            for (int k = 0; k < keys.size(); ++k) {
                const QString v = f[keyPos[k]].trimmed();
                if (v.isEmpty())
                    return Failure(lineNo + QStringLiteral("üres kulcs."));
                QString why;
                // Key values are converted by the key column's own type, whether or not that
                // column is also in used.
                keyVals << convert(v, tableCols[keys[k]].type, why);
                if (!why.isEmpty())
                    return Failure(lineNo + why);
            }
            QStringList names;
            QVariantList vals;
            for (int c = 0; c < used.size(); ++c) {
                const QString v = f[pos[c]].trimmed();
                if (v.isEmpty())
                    continue; // leaves the field as it is (a new row: its default)
                QString why;
                const QVariant val = convert(v, used[c].type, why);
                if (!why.isEmpty())
                    return Failure(lineNo + used[c].name + QStringLiteral(": ") + why);
                names << quoteIdent(used[c].name);
                vals << val;
            }
            // The one prepared lookup is reused for every line; finish releases its result before
            // the next execution.
            execPrepared(find, keyVals, QString::number(li + 1) + ". sor");
            const bool found = find.next();
            find.finish();
            QString sql;
            if (found) {
                // A found row with no filled field is left alone. A new row with no filled field
                // becomes "INSERT INTO `t` () VALUES ()", which takes every default.
                if (names.isEmpty())
                    continue;
                sql = QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") +
                      names.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ? WHERE ") + where +
                      QStringLiteral(" LIMIT 1");
                // Key values go after the SET values to match the order of the "?" marks; LIMIT 1
                // changes at most one row.
                vals << keyVals;
            } else {
                QStringList marks;
                for (int i = 0; i < names.size(); ++i)
                    marks << QStringLiteral("?");
                sql = QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (") +
                      names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                      marks.join(QStringLiteral(", ")) + QStringLiteral(")");
            }
            // The column list differs from line to line, so the statement is built and bound anew
            // each time on q.
            execBound(q, sql, vals, QString::number(li + 1) + ". sor");
        }
        return {};
    };

    // The whole file is one unit of the guard: a conflict or a lost
    // connection runs it again from the first line; a bad line undoes it.
    try {
        return db::runTransactionResult(
            QStringLiteral("a(z) %1 tábla betöltése állományból").arg(table), run, db);
    } catch (const SqlError& e) {
        // An SqlError that escapes runTransactionResult becomes a Failure carrying its message.
        return Failure(e.message());
    }
}
