// The field <-> widget binding every editor uses.
#include "foundation/dialogs/FieldBinding.h"

#include "foundation/codes/YesNo.h"
#include "foundation/db/OszlopHossz.h"
#include "foundation/dialogs/EditMask.h"
#include "foundation/money/Amounts.h"
#include "foundation/money/Decimal.h"
#include "foundation/text/Seged.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace {

// Typed numbers may carry grouping blanks (also the non-breaking kind a
// format puts in) and either decimal mark.
std::optional<Decimal> parseTyped(const QString& text) {
    // Removes plain spaces, no-break spaces (U+00A0) and narrow no-break spaces (U+202F), so "1
    // 234,50" reaches Decimal::parse as "1234,50"; which decimal marks pass is Decimal::parse's
    // rule.
    QString t = text;
    t.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).remove(QChar(0x202F));
    return Decimal::parse(t);
}

// Format widened by the decimals D carries beyond it, at least two of them
// (cents whole): "### ### ##0" for 1234.5 becomes "### ### ##0.00".
QString widenedToValue(const QString& format, const Decimal& d) {
    // Carried counts the digits after the point in the value's short text: for 1234.5 the text
    // "1234.5" gives 1.
    QString text = d.toShortString();
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const int carried = dot < 0 ? 0 : int(text.size() - dot - 1);
    // Only the part before the first ';' is widened; the rest is joined back unchanged at the end.
    QString first = format.section(QLatin1Char(';'), 0, 0);
    const QString rest = format.section(QLatin1Char(';'), 1);
    const qsizetype point = first.indexOf(QLatin1Char('.'));
    // Shown counts the '0' or '#' places right after the format's point: "0.00" gives 2, a format
    // without a point gives 0.
    int shown = 0;
    if (point >= 0)
        for (qsizetype i = point + 1;
             i < first.size() && (first[i] == QLatin1Char('0') || first[i] == QLatin1Char('#'));
             ++i)
            ++shown;
    // A format that already shows every decimal the value carries is used as given: 12.5 in "0.00"
    // keeps "0.00".
    if (carried <= shown)
        return format;
    if (point < 0)
        first += QLatin1Char('.');
    // The added places are "0": the value's own digits, then the cents'
    // zero ("1 234,50").
    first += QString(qMax(carried, 2) - shown, QLatin1Char('0'));
    return rest.isEmpty() ? first : first + QLatin1Char(';') + rest;
}

// Empty for null or blank, the raw text for a value that is no decimal, else the formatted figure.
QString decimalShown(const QVariant& v, const QString& format) {
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return QString();
    bool ok = true;
    const Decimal d = Decimal::fromVariant(v, &ok);
    if (!ok)
        return v.toString();
    // The field's pattern with the decimal mark the user reads and types;
    // decimals the value carries beyond the pattern are shown, at least two
    // (cents whole): the field shows what was typed and stored, never a
    // figure rounded to the pattern.
    if (!format.isEmpty())
        return shownNumber(widenedToValue(format, d), d);
    // Without a format the value's own digits, with the point turned into a comma: 12.5 shows
    // "12,5".
    return d.toShortString().replace(QLatin1Char('.'), QLatin1Char(','));
}

// The line edit of a masked field (an editable combo box's own).
QLineEdit* maskedEdit(QWidget* control) {
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->lineEdit();
    // Any other control is cast to a QLineEdit without a check, so a MaskedIfFits field must be
    // bound to a QLineEdit or a combo box with a line edit.
    return static_cast<QLineEdit*>(control);
}

// Whether a stored value survives the mask unchanged.
bool fitsMask(const QString& mask, const QString& value) {
    if (mask.isEmpty() || value.isEmpty())
        return true;
    // A throwaway line edit: the value goes in through the mask and is read back, and any
    // character the mask drops or moves (a letter in a digits-only mask) makes the read-back text
    // differ.
    QLineEdit probe;
    applyEditMask(&probe, mask);
    editMaskSetText(&probe, mask, value);
    return editMaskText(&probe, mask) == value;
}

} // namespace

void FieldBinding::add(const QString& field, QWidget* control, Kind kind, const QString& format) {
    // Items keep the order they were added in; showAll, storeAll and invalidNumber walk them in
    // that order.
    items_.append({field, control, kind, format, QString(), QVariant()});
}

const FieldBinding::Item* FieldBinding::find(const QString& field) const {
    // Names match without regard to case; when a field was added twice, the first item wins.
    for (const Item& it : items_)
        if (it.field.compare(field, Qt::CaseInsensitive) == 0)
            return &it;
    return nullptr;
}

QWidget* FieldBinding::control(const QString& field) const {
    const Item* it = find(field);
    return it ? it->control : nullptr;
}

QStringList FieldBinding::fields() const {
    QStringList out;
    for (const Item& it : items_)
        out << it.field;
    return out;
}

void FieldBinding::show(const QString& field, const QVariant& value) const {
    if (const Item* it = find(field))
        showItem(*it, value);
}

QVariant FieldBinding::value(const QString& field) const {
    const Item* it = find(field);
    return it ? valueOf(*it) : QVariant();
}

QString FieldBinding::text(const QString& field) const {
    const Item* it = find(field);
    if (!it)
        return QString();
    // Masked kinds go through valueOf, so the text is the stored form, not the display with its
    // literals.
    if (it->kind == Kind::Masked || it->kind == Kind::MaskedIfFits)
        return valueOf(*it).toString();
    if (auto* e = qobject_cast<QLineEdit*>(it->control))
        return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(it->control))
        return m->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(it->control))
        return c->currentText();
    // A check box gives the same yes/no text as its stored value, whichever kind it was bound as.
    if (auto* c = qobject_cast<QCheckBox*>(it->control))
        return yesNoSql(c->isChecked());
    // A date edit gives its displayed text in its own format, not a QDate.
    if (auto* d = qobject_cast<QDateEdit*>(it->control))
        return d->text();
    return QString();
}

namespace {

// A memo that refuses a change of the user's passing Width characters: the
// text before the change comes back and the user is told why. Text the
// program shows (setPlainText leaves the document unmodified) is taken.
void limitMemo(QPlainTextEdit* m, int width) {
    // Once per memo, however often its editor binds it again.
    if (m->property("oszlopHossz").isValid())
        return;
    // Marks the memo as limited, so another call adds no second handler.
    m->setProperty("oszlopHossz", width);
    // Shared by every copy of the handler: the last text within the limit, the one a refused
    // change goes back to.
    auto accepted = std::make_shared<QString>(m->toPlainText());
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [m, width, accepted] {
        const QString now = m->toPlainText();
        // Text set by the program leaves the document unmodified and is accepted even when longer
        // than width.
        if (now.size() <= width || !m->document()->isModified()) {
            *accepted = now;
            return;
        }
        // Blocks textChanged so putting the old text back does not run this handler again.
        const QSignalBlocker block(m);
        m->setPlainText(*accepted);
        // setPlainText clears the modified flag; setting it again keeps the next typed change
        // subject to the width check.
        m->document()->setModified(true);
        QTextCursor c = m->textCursor();
        c.movePosition(QTextCursor::End);
        m->setTextCursor(c);
        msgError(QStringLiteral("A mezőbe legfeljebb %1 karakter fér; a beírt szöveg %2 "
                                "karakter lett volna. A mező a korábbi szöveget tartja.")
                     .arg(width)
                     .arg(now.size()));
    });
}

void limitLine(QLineEdit* e, int width) {
    // QLineEdit's own limit (32767) counts as none.
    if (e->maxLength() >= 32767 || e->maxLength() > width)
        e->setMaxLength(width);
}

} // namespace

void FieldBinding::limitToColumns(const QString& table) {
    // Without the main connection no widths can be read, and every field keeps its current limit.
    if (!mainConnectionOpen())
        return;
    const QHash<QString, int> widths = columnWidths(table);
    for (const Item& it : items_) {
        if (it.kind != Kind::Text)
            continue;
        // Widths are looked up by the field name in lower case; a column the table lacks (-1) or a
        // zero width leaves the field alone.
        const int width = widths.value(it.field.toLower(), -1);
        if (width <= 0)
            continue;
        if (auto* e = qobject_cast<QLineEdit*>(it.control))
            limitLine(e, width);
        else if (auto* c = qobject_cast<QComboBox*>(it.control); c && c->lineEdit())
            limitLine(c->lineEdit(), width);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(it.control))
            limitMemo(m, width);
    }
}

QString FieldBinding::invalidNumber() const {
    // After blanks go, an Integer field must be an optional sign and digits only: "-1 200" passes,
    // "12,0" does not.
    static const QRegularExpression whole(QStringLiteral("^[-+]?\\d+$"));
    for (const Item& it : items_) {
        if (it.kind != Kind::Number && it.kind != Kind::Integer)
            continue;
        // Reads through text(), so masked fields are checked in their stored form.
        QString t = text(it.field);
        t.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).remove(QChar(0x202F));
        if (t.isEmpty())
            continue;
        const bool ok =
            it.kind == Kind::Integer ? whole.match(t).hasMatch() : parseTyped(t).has_value();
        if (!ok)
            return it.field;
    }
    return QString();
}

void FieldBinding::showAll(const std::function<QVariant(const QString&)>& get) const {
    for (const Item& it : items_)
        showItem(it, get(it.field));
}

void FieldBinding::storeAll(const std::function<void(const QString&, const QVariant&)>& set) const {
    for (const Item& it : items_)
        set(it.field, valueOf(it));
}

void FieldBinding::showItem(const Item& it, const QVariant& v) const {
    // Null becomes empty text for every kind that works from text.
    const QString text = v.isNull() ? QString() : v.toString();
    switch (it.kind) {
    case Kind::Text:
        if (auto* e = qobject_cast<QLineEdit*>(it.control))
            e->setText(text);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(it.control))
            m->setPlainText(text);
        else if (auto* c = qobject_cast<QComboBox*>(it.control))
            c->setCurrentText(text);
        break;
    case Kind::Number:
        // Remembers the shown text and the value behind it, so valueOf gives back the exact value
        // when the user leaves the field as shown.
        it.shownText = decimalShown(v, it.format);
        it.shownValue = v;
        static_cast<QLineEdit*>(it.control)->setText(it.shownText);
        break;
    case Kind::Integer:
        static_cast<QLineEdit*>(it.control)->setText(text);
        break;
    case Kind::Flag:
        // Anything isYes does not take as yes, null included, leaves the box unticked.
        static_cast<QCheckBox*>(it.control)->setChecked(isYes(text));
        break;
    case Kind::Index:
        // Null selects the first item, the same one valueOf gives for no selection.
        static_cast<QComboBox*>(it.control)->setCurrentIndex(v.isNull() ? 0 : v.toInt());
        break;
    case Kind::Masked:
        editMaskSetText(static_cast<QLineEdit*>(it.control), it.format, text);
        break;
    case Kind::Choice: {
        auto* c = static_cast<QComboBox*>(it.control);
        // An exact text match selects its item; otherwise an editable combo takes the text as
        // typed, a fixed list gets the value as a new first item, and an empty value clears the
        // selection.
        const int i = c->findText(text);
        if (i >= 0)
            c->setCurrentIndex(i);
        else if (c->isEditable())
            c->setCurrentText(text);
        else if (!text.isEmpty()) {
            // A stored value outside the list stays visible and is kept.
            c->insertItem(0, text);
            c->setCurrentIndex(0);
        } else
            c->setCurrentIndex(-1);
        break;
    }
    case Kind::Date: {
        auto* d = static_cast<QDateEdit*>(it.control);
        // A missing or invalid date shows as the minimum date, which valueOf turns back into null.
        d->setDate(v.toDate().isValid() ? v.toDate() : d->minimumDate());
        break;
    }
    case Kind::Undecided: {
        auto* c = static_cast<QCheckBox*>(it.control);
        const bool decided = parseYesNo(text).has_value();
        // The box is tristate only while undecided, so a box showing a stored yes or no can only
        // be toggled between the two.
        c->setTristate(!decided);
        c->setCheckState(isYes(text)  ? Qt::Checked
                         : isNo(text) ? Qt::Unchecked
                                      : Qt::PartiallyChecked);
        break;
    }
    case Kind::MaskedIfFits: {
        QLineEdit* e = maskedEdit(it.control);
        // A value the mask would change is shown with no mask at all; an empty mask or empty value
        // always counts as fitting.
        const QString mask = fitsMask(it.format, text) ? it.format : QString();
        applyEditMask(e, mask);
        // With the mask off, a positive "hossz" property sets the field's width instead.
        if (mask.isEmpty() && e->property("hossz").toInt() > 0)
            e->setMaxLength(e->property("hossz").toInt());
        editMaskSetText(e, mask, text);
        e->setModified(false);
        // The mask actually applied (empty when off) is kept on the widget so valueOf reads back
        // through the same one.
        e->setProperty("maszk", mask);
        // Read through the same mask valueOf will use, so an untouched field compares equal.
        it.shownText = editMaskText(e, mask);
        it.shownValue = v;
        break;
    }
    }
}

QVariant FieldBinding::valueOf(const Item& it) const {
    switch (it.kind) {
    case Kind::Text:
        if (auto* e = qobject_cast<QLineEdit*>(it.control))
            return e->text();
        if (auto* m = qobject_cast<QPlainTextEdit*>(it.control))
            return m->toPlainText();
        if (auto* c = qobject_cast<QComboBox*>(it.control))
            return c->currentText();
        return QString();
    case Kind::Number: {
        const QString typed = static_cast<QLineEdit*>(it.control)->text();
        // Text equal to what was shown gives back the exact value behind it, not a re-parse of the
        // formatted figure.
        if (!it.shownValue.isNull() && typed == it.shownText) {
            bool ok = false;
            const Decimal shown = Decimal::fromVariant(it.shownValue, &ok);
            if (ok)
                return shown.toString();
        }
        // Text that is no number counts as 0; editors that must refuse it
        // ask invalidNumber() first.
        const auto d = parseTyped(typed);
        // Text that is no number is stored as "0".
        return d ? d->toString() : QStringLiteral("0");
    }
    case Kind::Integer:
        return textToInt(static_cast<QLineEdit*>(it.control)->text());
    case Kind::Flag:
        return yesNoSql(static_cast<QCheckBox*>(it.control)->isChecked());
    case Kind::Index:
        // No current item (-1) is stored as 0, matching showItem's null to item 0.
        return std::max(0, static_cast<QComboBox*>(it.control)->currentIndex());
    case Kind::Choice:
        return static_cast<QComboBox*>(it.control)->currentText();
    case Kind::Masked: {
        // A mask that keeps its literals gives them back for an empty field.
        const QString v = editMaskText(static_cast<QLineEdit*>(it.control), it.format);
        // A value with no letter or digit, only literals such as "--", counts as empty.
        return v.contains(QRegularExpression(QStringLiteral("[0-9A-Za-z]"))) ? v : QString();
    }
    case Kind::Date: {
        auto* d = static_cast<QDateEdit*>(it.control);
        // The minimum date stands for null: a null QVariant of type QDate.
        return d->date() == d->minimumDate() ? QVariant(QMetaType::fromType<QDate>())
                                             : QVariant(d->date());
    }
    case Kind::Undecided: {
        auto* c = static_cast<QCheckBox*>(it.control);
        if (c->checkState() == Qt::PartiallyChecked)
            return QVariant(QMetaType::fromType<QString>());
        return yesNoSql(c->isChecked());
    }
    case Kind::MaskedIfFits: {
        const QLineEdit* e = maskedEdit(it.control);
        const QString now = editMaskText(e, e->property("maszk").toString());
        // An untouched field gives back the value it showed, so a value that did not fit keeps its
        // original form and null stays null.
        if (now == it.shownText)
            return it.shownValue;
        return now;
    }
    }
    return QVariant();
}
