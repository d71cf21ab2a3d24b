// The reading of the program's edit masks for Qt's line edits.
#include "foundation/dialogs/InputQueryMask.h"

#include <QLineEdit>

namespace {

// Splits at the ";" that are not escaped with "\".
QStringList splitMaskFields(const QString& mask) {
    // Starts with one empty field so an empty mask still gives one part; a backslash and the
    // character after it both stay in the field so toQtMask still sees the escape: a\;b;1 splits
    // into a\;b and 1.
    QStringList parts{QString()};
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
            parts.last() += c;
            parts.last() += mask.at(++i);
        } else if (c == QLatin1Char(';')) {
            parts << QString();
        } else {
            parts.last() += c;
        }
    }
    return parts;
}

// Characters that mean something in a Qt input mask and so must be escaped
// when the program's mask uses them as literals.
bool qtMaskSpecial(QChar c) {
    return QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};").contains(c);
}

QString toQtMask(const QString& m) {
    QString out;
    for (qsizetype i = 0; i < m.size(); ++i) {
        const QChar c = m.at(i);
        // Placeholders of the program's mask become Qt's: L to A and l to a (letter), A to N and a
        // to n (letter or digit), C to X and c to x (any character), 0 to 9 and 9 to 0 (digit);
        // upper case means required.
        switch (c.unicode()) {
        case 'L':
            out += QLatin1Char('A');
            break;
        case 'l':
            out += QLatin1Char('a');
            break;
        case 'A':
            out += QLatin1Char('N');
            break;
        case 'a':
            out += QLatin1Char('n');
            break;
        case 'C':
            out += QLatin1Char('X');
            break;
        case 'c':
            out += QLatin1Char('x');
            break;
        case '0':
            out += QLatin1Char('9');
            break;
        case '9':
            out += QLatin1Char('0');
            break;
        case '#':
            out += QLatin1Char('#');
            break;
        case '!':
            break; // blanks-first display: no counterpart, the value is the same
        case '>':
            out += QLatin1Char('>');
            break;
        case '<':
            // The pair <> turns case conversion off, which Qt writes as !, and both characters are
            // consumed.
            if (i + 1 < m.size() && m.at(i + 1) == QLatin1Char('>')) {
                out += QLatin1Char('!');
                ++i;
            } else {
                out += QLatin1Char('<');
            }
            break;
        case '_':
            // _ becomes a literal space.
            out += QLatin1Char(' ');
            break;
        case '\\':
            // A backslash at the very end has nothing to escape and is dropped.
            if (i + 1 < m.size()) {
                const QChar lit = m.at(++i);
                out += qtMaskSpecial(lit) ? QString(QLatin1Char('\\')) + lit : QString(lit);
            }
            break;
        default:
            // Any other character is a literal; one Qt would read as a placeholder, such as N, is
            // escaped so it stays literal.
            if (qtMaskSpecial(c))
                out += QLatin1Char('\\');
            out += c;
        }
    }
    return out;
}

} // namespace

EditMask EditMask::parse(const QString& mask) {
    EditMask out;
    const QStringList parts = splitMaskFields(mask);
    // An empty mask field gives the default, with an empty qtMask.
    if (parts.first().isEmpty())
        return out;
    if (parts.size() > 1)
        out.saveLiterals = parts.at(1).trimmed() != QStringLiteral("0");
    if (parts.size() > 2 && !parts.at(2).isEmpty())
        out.blank = parts.at(2).at(0);
    // The blank character follows Qt's own separator: "000;0;_" gives qtMask "999;_" with
    // saveLiterals false.
    out.qtMask = toQtMask(parts.first()) + QLatin1Char(';') + out.blank;
    return out;
}

QString EditMask::valueOf(const QLineEdit* edit) const {
    // With no mask, or with literals kept, the edit's text is the value.
    if (qtMask.isEmpty() || saveLiterals)
        return edit->text();
    // displayText() has one character per mask position.
    const QString shown = edit->displayText();
    // One flag per displayed position; case switches take no position, and an escaped character is
    // a literal.
    QList<bool> literal;
    for (qsizetype i = 0; i < qtMask.size(); ++i) {
        const QChar c = qtMask.at(i);
        if (c == QLatin1Char(';'))
            break;
        if (c == QLatin1Char('\\')) {
            literal << true;
            ++i;
        } else if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('!')) {
            continue;
        } else {
            literal << !QStringLiteral("AaNnXx90Dd#HhBb").contains(c);
        }
    }
    QString out;
    // Only positions that are not literals and not the blank are kept: qtMask "99-99;_" showing
    // "12-3_" gives "123".
    for (qsizetype i = 0; i < shown.size() && i < literal.size(); ++i)
        if (!literal.at(i) && shown.at(i) != blank)
            out += shown.at(i);
    return out.trimmed();
}
