// XML written as plain text.
#include "foundation/text/XMLFunc.h"

#include "foundation/codes/YesNo.h"
#include "foundation/text/Seged.h"

#include <QRegularExpression>
#include <QStringConverter>
#include <QStringList>
#include <algorithm>

namespace {

// Blanks and control characters off both ends, as everywhere else in the
// program's text handling.
QString trimControls(const QString& s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s.at(begin).unicode() <= ' ') {
        ++begin;
    }
    while (end > begin && s.at(end - 1).unicode() <= ' ') {
        --end;
    }
    return s.mid(begin, end - begin);
}

QString misreadUtf8Decoded(const QString& text) {
    QStringEncoder toAnsi("windows-1250", QStringConverter::Flag::Stateless);
    if (!toAnsi.isValid()) {
        return text;
    }
    const QByteArray bytes = toAnsi.encode(text);
    if (toAnsi.hasError()) {
        return text;
    }
    QStringDecoder fromUtf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = fromUtf8.decode(bytes);
    return fromUtf8.hasError() ? text : decoded;
}

// UTF-8 bytes that were read as Windows-1250 characters ("Ăˇ" for "á")
// turned back into the letters they encode. Text that is not such a
// misreading (proper letters, characters outside Windows-1250) is left as it
// is; letters written as a base letter and a combining accent become one.
QString repairMisreadUtf8(const QString& text) {
    return misreadUtf8Decoded(text).normalized(QString::NormalizationForm_C);
}

} // namespace

QString xmlFormat(const QString& Xml) {
    QString text;
    QString piece;
    bool closing = false;
    for (const QChar c : Xml) {
        piece += c;
        if (c == QLatin1Char('/') || c == QLatin1Char('?')) {
            closing = true;
        } else if (c == QLatin1Char('>') && closing) {
            text += piece + QStringLiteral("\r\n");
            piece.clear();
            closing = false;
        }
    }
    text = repairMisreadUtf8(text);
    text.replace(QStringLiteral("><"), QStringLiteral(">\r\n<"));
    return text;
}

QString xmlEscape(const QString& S) {
    QString s = S;
    s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    s.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    s.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    s.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return s;
}

QString xmlValue(const QString& S) {
    // A value keeps every character it has inside: a name ending in "."
    // ("Tesztelő Bt.") is a legal name and goes out as it stands.
    return trimControls(xmlEscape(S));
}
