// Identifiers, stored texts' line breaks and the rewriting of a dataset's clause lines.
#include "foundation/db/SqlText.h"

#include "foundation/text/Seged.h"

#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

bool isPlainIdentifier(const QString& name) {
    // The pattern is anchored at both ends, so empty text and names with spaces, dashes or
    // accented letters do not match.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// A valid name is returned as it stands, unquoted.
QString sqlIdentifier(const QString& name) {
    if (!isPlainIdentifier(name))
        throw std::invalid_argument("not a plain SQL identifier: " + name.toStdString());
    return name;
}

QString sqlUnescape(const QVariant& v) {
    QString s = varStrDef(v, QString());
    const QString crlf = QStringLiteral("\r\n");
    s.replace(QStringLiteral("\\\\r\\\\n"), crlf, Qt::CaseInsensitive);
    // The match ignores case, so \R\N also becomes CR LF.
    s.replace(QStringLiteral("\\r\\n"), crlf, Qt::CaseInsensitive);
    return s;
}

static QString joined(const QStringList& sql) {
    return sql.join(QStringLiteral("\r\n"));
}

// Case is ignored by comparing the upper-cased line. Trim decides whether leading blanks may come
// before the word.
static bool beginsWith(const QString& line, const char* word, bool trim) {
    const QString t = trim ? line.trimmed() : line;
    return t.toUpper().startsWith(QLatin1String(word));
}

// Only lines with WHERE at their very start match here. The whole line is replaced, and without
// FirstOnly every such line gets the same condition.
QString sqlSetWhere(QStringList& sql, const QString& cond, bool firstOnly) {
    for (QString& line : sql) {
        if (!beginsWith(line, "WHERE", false))
            continue;
        line = QStringLiteral("WHERE ") + cond;
        if (firstOnly)
            break;
    }
    return joined(sql);
}

QString sqlAddWhere(QStringList& sql, const QString& cond) {
    for (QString& line : sql) {
        if (!beginsWith(line, "WHERE", true))
            continue;
        // Cond is appended with no space or AND of its own. "WHERE a=1;" with " AND b=2" becomes
        // "WHERE a=1 AND b=2;". Only the first semicolon moves.
        const qsizetype semi = line.indexOf(QLatin1Char(';'));
        if (semi >= 0)
            line = line.remove(semi, 1) + cond + QLatin1Char(';');
        else
            line += cond;
        // Only the first WHERE line, indented or not, is extended.
        break;
    }
    return joined(sql);
}

QString sqlSetOrder(QStringList& sql, const QString& cols) {
    for (QString& line : sql) {
        if (beginsWith(line, "ORDER", false)) {
            // The whole line is replaced, so anything else on it is dropped, and the line always
            // ends in a semicolon.
            line = QStringLiteral("ORDER BY ") + cols + QLatin1Char(';');
            break;
        }
    }
    return joined(sql);
}
