// A one-line input dialog with an edit mask, and the reading of the masks.
#include "foundation/dialogs/InputQueryMask.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// Splits at the ";" that are not escaped with "\".
QStringList splitMaskFields(const QString& mask) {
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
            if (i + 1 < m.size() && m.at(i + 1) == QLatin1Char('>')) {
                out += QLatin1Char('!');
                ++i;
            } else {
                out += QLatin1Char('<');
            }
            break;
        case '_':
            out += QLatin1Char(' ');
            break;
        case '\\':
            if (i + 1 < m.size()) {
                const QChar lit = m.at(++i);
                out += qtMaskSpecial(lit) ? QString(QLatin1Char('\\')) + lit : QString(lit);
            }
            break;
        default:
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
    if (parts.first().isEmpty())
        return out;
    if (parts.size() > 1)
        out.saveLiterals = parts.at(1).trimmed() != QStringLiteral("0");
    if (parts.size() > 2 && !parts.at(2).isEmpty())
        out.blank = parts.at(2).at(0);
    out.qtMask = toQtMask(parts.first()) + QLatin1Char(';') + out.blank;
    return out;
}

QString EditMask::valueOf(const QLineEdit* edit) const {
    if (qtMask.isEmpty() || saveLiterals)
        return edit->text();
    // displayText() has one character per mask position.
    const QString shown = edit->displayText();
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
    for (qsizetype i = 0; i < shown.size() && i < literal.size(); ++i)
        if (!literal.at(i) && shown.at(i) != blank)
            out += shown.at(i);
    return out.trimmed();
}

TInputQueryMaskDialog::TInputQueryMaskDialog(const QString& caption, const QString& prompt,
                                             const QString& editMask, const QString& value,
                                             QWidget* parent)
    : QDialog(parent), mask_(EditMask::parse(editMask)) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    // Dialog units of the dialog font, as the layout is given in them.
    const QFontMetrics fm(font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double avgWidth = fm.horizontalAdvance(letters) / 52.0;
    const int height = fm.height();
    auto du = [&](int units) { return int(units * avgWidth / 4.0 + 0.5); };
    auto dv = [&](int units) { return int(units * height / 8.0 + 0.5); };

    prompt_ = new QLabel(prompt, this);
    prompt_->setWordWrap(true);
    prompt_->setFixedWidth(du(164));
    prompt_->adjustSize();
    prompt_->move(du(8), dv(8));

    edit_ = new QLineEdit(this);
    edit_->setMaxLength(255);
    if (!mask_.qtMask.isEmpty())
        edit_->setInputMask(mask_.qtMask);
    edit_->setText(value);
    edit_->setGeometry(du(8), prompt_->y() + prompt_->height() + 5, du(164),
                       edit_->sizeHint().height());
    edit_->selectAll();

    const int buttonTop = edit_->y() + edit_->height() + 15;
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setGeometry(du(38), buttonTop, du(50), dv(14));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Mégsem"), this);
    cancel_->setGeometry(du(92), buttonTop, du(50), dv(14));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(du(180), buttonTop + dv(14) + 13);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    edit_->setFocus();
}

QString TInputQueryMaskDialog::value() const {
    return mask_.valueOf(edit_);
}

bool inputQueryMask(const QString& caption, const QString& prompt, const QString& editMask,
                    QString& value) {
    TInputQueryMaskDialog dlg(caption, prompt, editMask, value);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    value = dlg.value();
    return true;
}
