// Values turned into SQL literals and the rewriting of a dataset's clause lines.
#include "foundation/db/SqlText.h"

#include "foundation/text/Seged.h"

#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

QString SqlEscape(const QVariant& v) {
    const QString s = VarStrDef(v, QString());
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

bool IsPlainIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

QString SqlIdentifier(const QString& name) {
    if (!IsPlainIdentifier(name))
        throw std::invalid_argument("not a plain SQL identifier: " + name.toStdString());
    return name;
}

QString SqlQuote(const QVariant& v) {
    QString body = SqlEscape(v);
    body.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + body + QLatin1Char('\'');
}

QString SqlQuote(const QString& s) {
    return SqlQuote(QVariant(s));
}

QString SqlQuote(const char* s) {
    return SqlQuote(QVariant(QString::fromUtf8(s)));
}

QString SqlUnescape(const QVariant& v) {
    QString s = VarStrDef(v, QString());
    const QString crlf = QStringLiteral("\r\n");
    s.replace(QStringLiteral("\\\\r\\\\n"), crlf, Qt::CaseInsensitive);
    s.replace(QStringLiteral("\\r\\n"), crlf, Qt::CaseInsensitive);
    return s;
}

QString DateToSql(bool us, const QDate& d) {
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

QString SqlSetWhere(QStringList& sql, const QString& cond, bool firstOnly) {
    for (QString& line : sql) {
        if (!beginsWith(line, "WHERE", false))
            continue;
        line = QStringLiteral("WHERE ") + cond;
        if (firstOnly)
            break;
    }
    return joined(sql);
}

QString SqlAddWhere(QStringList& sql, const QString& cond) {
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

QString SqlSetFrom(QStringList& sql, const QString& source) {
    for (QString& line : sql) {
        if (beginsWith(line, "FROM", true)) {
            line = QStringLiteral("FROM ") + source;
            break;
        }
    }
    return joined(sql);
}

QString SqlSetOrder(QStringList& sql, const QString& cols) {
    for (QString& line : sql) {
        if (beginsWith(line, "ORDER", false)) {
            line = QStringLiteral("ORDER BY ") + cols + QLatin1Char(';');
            break;
        }
    }
    return joined(sql);
}

QString SqlGetWhere(const QStringList& sql) {
    for (const QString& line : sql)
        if (beginsWith(line, "WHERE", true))
            return line;
    return QString();
}
