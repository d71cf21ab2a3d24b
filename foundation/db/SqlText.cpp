// Values turned into SQL literals and the rewriting of a dataset's clause lines.
#include "foundation/db/SqlText.h"

#include "foundation/text/Seged.h"

#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

QString sqlEscape(const QVariant& v) {
    const QString s = varStrDef(v, QString());
    QString out;
    out.reserve(s.size() + 8);
    for (QChar c : s) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case 0:
            out += QStringLiteral("\\0");
            break;
        case 0x1A:
            out += QStringLiteral("\\Z");
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool isPlainIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

QString sqlIdentifier(const QString& name) {
    if (!isPlainIdentifier(name))
        throw std::invalid_argument("not a plain SQL identifier: " + name.toStdString());
    return name;
}

QString sqlQuote(const QVariant& v) {
    QString body = sqlEscape(v);
    body.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + body + QLatin1Char('\'');
}

QString sqlQuote(const QString& s) {
    return sqlQuote(QVariant(s));
}

QString sqlQuote(const char* s) {
    return sqlQuote(QVariant(QString::fromUtf8(s)));
}

QString sqlUnescape(const QVariant& v) {
    QString s = varStrDef(v, QString());
    const QString crlf = QStringLiteral("\r\n");
    s.replace(QStringLiteral("\\\\r\\\\n"), crlf, Qt::CaseInsensitive);
    s.replace(QStringLiteral("\\r\\n"), crlf, Qt::CaseInsensitive);
    return s;
}

QString dateToSql(bool us, const QDate& d) {
    const QDate date = d.isValid() ? d : QDate(1899, 12, 30);
    const QString fmt = us ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("yyyy-MM-dd");
    return QLatin1Char('\'') + date.toString(fmt) + QLatin1Char('\'');
}

static QString joined(const QStringList& sql) {
    return sql.join(QStringLiteral("\r\n"));
}

static bool beginsWith(const QString& line, const char* word, bool trim) {
    const QString t = trim ? line.trimmed() : line;
    return t.toUpper().startsWith(QLatin1String(word));
}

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
        const qsizetype semi = line.indexOf(QLatin1Char(';'));
        if (semi >= 0)
            line = line.remove(semi, 1) + cond + QLatin1Char(';');
        else
            line += cond;
        break;
    }
    return joined(sql);
}

QString sqlSetOrder(QStringList& sql, const QString& cols) {
    for (QString& line : sql) {
        if (beginsWith(line, "ORDER", false)) {
            line = QStringLiteral("ORDER BY ") + cols + QLatin1Char(';');
            break;
        }
    }
    return joined(sql);
}
