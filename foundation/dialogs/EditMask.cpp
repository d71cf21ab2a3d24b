// Edit masks of the settings' notation on line edits: values in and out.
#include "foundation/dialogs/EditMask.h"

#include <QLineEdit>
#include <QVector>

namespace {

// For each character position of the mask: whether it is a literal, and which.
struct Cell {
    bool literal;
    QChar ch;
};

QVector<Cell> cellsOf(const EditMask& mask) {
    QVector<Cell> out;
    const QString& m = mask.qtMask;
    for (int i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        if (c == QLatin1Char(';'))
            break;
        if (c == QLatin1Char('\\')) {
            if (i + 1 < m.size())
                out.append({true, m[++i]});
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

bool anythingTyped(const EditMask& mask, const QString& displayText) {
    const QVector<Cell> cells = cellsOf(mask);
    for (int i = 0; i < displayText.size() && i < cells.size(); ++i)
        if (!cells[i].literal && displayText[i] != mask.blank && !displayText[i].isSpace())
            return true;
    return false;
}

} // namespace

QString editMaskDisplayValue(const EditMask& mask, const QString& stored) {
    if (mask.qtMask.isEmpty() || mask.saveLiterals || stored.isEmpty())
        return stored;
    QString out;
    int next = 0;
    for (const Cell& c : cellsOf(mask)) {
        if (next >= stored.size())
            break;
        out += c.literal ? c.ch : stored[next++];
    }
    return out;
}

void applyEditMask(QLineEdit* edit, const QString& stored) {
    edit->setInputMask(EditMask::parse(stored).qtMask);
}

QString editMaskText(const QLineEdit* edit, const QString& stored) {
    const EditMask m = EditMask::parse(stored);
    if (m.qtMask.isEmpty())
        return edit->text();
    // Bare separators are no value: an untouched field stays empty.
    if (!anythingTyped(m, edit->displayText()))
        return QString();
    if (!m.saveLiterals)
        return m.valueOf(edit);
    // Separators after the last typed character are no part of the value
    // (a 16-digit account in a 24-digit mask ends with its digits).
    const QVector<Cell> cells = cellsOf(m);
    const QString shown = edit->displayText();
    int last = -1;
    for (int i = 0; i < shown.size() && i < cells.size(); ++i)
        if (!cells[i].literal && shown[i] != m.blank && !shown[i].isSpace())
            last = i;
    QString out;
    for (int i = 0; i <= last; ++i)
        if (cells[i].literal || shown[i] != m.blank)
            out += shown[i];
    return out;
}

void editMaskSetText(QLineEdit* edit, const QString& stored, const QString& value) {
    edit->setText(editMaskDisplayValue(EditMask::parse(stored), value));
}
