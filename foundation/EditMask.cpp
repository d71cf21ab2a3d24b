/*
 * Translates edit masks from the stored three-field notation into a Qt input mask, and converts
 * values between what a masked QLineEdit shows and what is stored. splitFields cuts the stored
 * text into the mask body, the save-literals flag and the blank character. translate maps each
 * mask character to Qt's and records, for each shown position, whether it is a literal. slotsOf
 * rebuilds that position list from the finished Qt mask, so EditMaskStoreValue and
 * EditMaskDisplayValue need only the EditMask struct. The three QLineEdit helpers parse the stored
 * text again on every call.
 */
#include "EditMask.h"

#include <QLineEdit>
#include <QVector>

namespace {

// Characters that mean something in a Qt input mask and must be escaped
// when the stored mask uses them as plain literals.
bool isQtMaskChar(QChar c) {
    // Any character in this set that the stored mask uses as a plain literal gets a backslash in
    // front, so that Qt does not read it as an input code or modifier.
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;");
    return special.contains(c);
}

// One character position of the mask: an input position or a literal.
struct Slot {
    bool literal;
    QChar ch; // the literal itself
};

struct Parsed {
    QString maskPart;
    bool saveLiterals = true;
    QChar blank = QLatin1Char('_');
};

// Escaped characters are copied with their backslash, so an escaped ';' stays in the body. The
// first unescaped ';' ends the body. Example: "99999999-9-99;1;_" gives body "99999999-9-99",
// saveLiterals true and blank '_'. Without any ';' the defaults stay.
Parsed splitFields(const QString& stored) {
    Parsed p;
    int i = 0;
    for (; i < stored.size(); ++i) {
        if (stored[i] == QLatin1Char('\\') && i + 1 < stored.size()) {
            p.maskPart += stored[i];
            p.maskPart += stored[++i];
            continue;
        }
        if (stored[i] == QLatin1Char(';'))
            break;
        p.maskPart += stored[i];
    }
    if (i >= stored.size())
        return p;
    const QStringList rest = stored.mid(i + 1).split(QLatin1Char(';'));
    // Only the first character of a field counts. A leading '0' turns saving of literals off; any
    // other character leaves it on. An empty field keeps the default.
    if (!rest.isEmpty() && !rest[0].isEmpty())
        p.saveLiterals = rest[0][0] != QLatin1Char('0');
    if (rest.size() > 1 && !rest[1].isEmpty())
        p.blank = rest[1][0];
    return p;
}

// Maps one input character of the stored notation to Qt's; null when the
// character is a literal.
QChar qtInputChar(QChar c) {
    // Upper case means required and lower case means optional. Stored '0' and '9' swap places in
    // Qt: a stored required digit '0' becomes Qt's '9'.
    switch (c.unicode()) {
    case 'L': return QLatin1Char('A'); // letter, required
    case 'l': return QLatin1Char('a'); // letter, optional
    case 'A': return QLatin1Char('N'); // letter or digit, required
    case 'a': return QLatin1Char('n'); // letter or digit, optional
    case 'C': return QLatin1Char('X'); // any character, required
    case 'c': return QLatin1Char('x'); // any character, optional
    case '0': return QLatin1Char('9'); // digit, required
    case '9': return QLatin1Char('0'); // digit, optional
    case '#': return QLatin1Char('#'); // digit or sign, optional
    default: return QChar();
    }
}

struct Translation {
    QString qt;
    QVector<Slot> cells;
};

// cells gets one entry per position the edit shows. The modifiers '<', '>' and "<>" therefore add
// to the Qt text but not to cells, and a lone trailing backslash is dropped.
Translation translate(const QString& mask) {
    Translation t;
    auto addLiteral = [&t](QChar c) {
        if (isQtMaskChar(c))
            t.qt += QLatin1Char('\\');
        t.qt += c;
        t.cells.append({true, c});
    };
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == QLatin1Char('\\')) {
            if (i + 1 < mask.size())
                addLiteral(mask[++i]);
            continue;
        }
        if (c == QLatin1Char('!'))
            continue; // leading-blank display: Qt has no counterpart, harmless to drop
        if (c == QLatin1Char('<') && i + 1 < mask.size() && mask[i + 1] == QLatin1Char('>')) {
            t.qt += QLatin1Char('!'); // case conversion off
            ++i;
            continue;
        }
        if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
            t.qt += c;
            continue;
        }
        // A '_' in the mask body becomes a fixed space position, not an input position.
        if (c == QLatin1Char('_')) {
            addLiteral(QLatin1Char(' '));
            continue;
        }
        const QChar q = qtInputChar(c);
        // Characters that are not input codes, such as '-' or '/', become literal positions.
        if (q.isNull()) {
            addLiteral(c);
            continue;
        }
        t.qt += q;
        t.cells.append({false, QChar()});
    }
    return t;
}

} // namespace

// An empty body returns the default EditMask, whose empty qtMask means no mask. Example:
// "99-99;0;_" translates to "00-00", so qtMask is "00-00;_" and saveLiterals is false.
EditMask EditMaskFromStored(const QString& stored) {
    EditMask m;
    const Parsed p = splitFields(stored);
    if (p.maskPart.isEmpty())
        return m;
    const Translation t = translate(p.maskPart);
    m.saveLiterals = p.saveLiterals;
    m.blank = p.blank;
    m.qtMask = t.qt;
    // A body made only of modifiers gives an empty Qt text; it gets no blank suffix, so the mask
    // stays empty.
    if (!t.qt.isEmpty())
        m.qtMask += QLatin1Char(';') + QString(p.blank);
    return m;
}

// Qt's blank suffix is cut only at an unescaped last ';'. Escaped characters count as literals,
// modifiers take no position, and the listed codes count as input positions. This matches the
// cells that translate built.
static QVector<Slot> slotsOf(const EditMask& mask) {
    QString body = mask.qtMask;
    const int sep = body.lastIndexOf(QLatin1Char(';'));
    if (sep > 0 && body[sep - 1] != QLatin1Char('\\'))
        body.truncate(sep);
    QVector<Slot> out;
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == QLatin1Char('\\') && i + 1 < body.size()) {
            out.append({true, body[++i]});
            continue;
        }
        if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('!'))
            continue;
        if (QStringLiteral("AaNnXx90Dd#HhBb").contains(c))
            out.append({false, QChar()});
        else
            out.append({true, c});
    }
    return out;
}

// Each displayed character is matched to the slot at the same index; positions past the slot list
// count as input. Example: mask "00-00;_" without saved literals and display "12-3_" give "123". A
// field with only blanks, such as "__-__", gives "" even when literals are saved. trimmed() also
// removes literal spaces at either end.
QString EditMaskStoreValue(const EditMask& mask, const QString& displayText) {
    if (mask.isEmpty())
        return displayText;
    const QVector<Slot> cells = slotsOf(mask);
    QString out;
    bool typed = false;
    for (int i = 0; i < displayText.size(); ++i) {
        const QChar c = displayText[i];
        const bool literal = i < cells.size() && cells[i].literal;
        if (literal) {
            if (mask.saveLiterals)
                out += c;
            continue;
        }
        if (c == mask.blank)
            continue;
        out += c;
        typed = true;
    }
    // A field left empty is stored empty, not as its bare separators.
    return typed ? out.trimmed() : QString();
}

// Stored characters fill the input positions in order, with literals put between them. Filling
// stops when the stored text runs out, so "123" under "00-00" shows "12-3". Stored characters
// beyond the last input position are dropped.
QString EditMaskDisplayValue(const EditMask& mask, const QString& stored) {
    if (mask.isEmpty() || mask.saveLiterals || stored.isEmpty())
        return stored;
    const QVector<Slot> cells = slotsOf(mask);
    QString out;
    int next = 0;
    for (const Slot& s : cells) {
        if (next >= stored.size())
            break;
        if (s.literal)
            out += s.ch;
        else
            out += stored[next++];
    }
    return out;
}

void ApplyEditMask(QLineEdit* edit, const QString& stored) {
    edit->setInputMask(EditMaskFromStored(stored).qtMask);
}

QString EditMaskText(const QLineEdit* edit, const QString& stored) {
    const EditMask m = EditMaskFromStored(stored);
    // With a mask, displayText() keeps a blank at each empty position, so the characters line up
    // index by index with the slots.
    return EditMaskStoreValue(m, m.isEmpty() ? edit->text() : edit->displayText());
}

void EditMaskSetText(QLineEdit* edit, const QString& stored, const QString& value) {
    edit->setText(EditMaskDisplayValue(EditMaskFromStored(stored), value));
}
