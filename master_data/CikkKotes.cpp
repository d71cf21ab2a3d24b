// Binds the controls of an edit dialog to the fields of its record.
#include "master_data/CikkKotes.h"

#include "foundation/codes/YesNo.h"
#include "foundation/db/KozosDB.h"
#include "foundation/dialogs/EditMask.h"
#include "foundation/money/Amounts.h"
#include "foundation/text/Seged.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

// Appends without checking for duplicates; because find returns the first match, a field bound
// twice is shown and stored only through its first control.
void CikkKotes::add(const QString& field, QWidget* control, Kind kind, const QString& format) {
    items_.append({field, control, kind, format});
}

// The field name is matched ignoring case, so "Cikkszam" finds an item added as "cikkszam"; it
// returns nullptr when nothing matches, which show and store then skip without notice.
const CikkKotes::Item* CikkKotes::find(const QString& field) const {
    for (const Item& it : items_) {
        if (it.field.compare(field, Qt::CaseInsensitive) == 0)
            return &it;
    }
    return nullptr;
}

QWidget* CikkKotes::control(const QString& field) const {
    const Item* it = find(field);
    return it ? it->control : nullptr;
}

void CikkKotes::show(const MemTable& mem, const QString& field) const {
    if (const Item* it = find(field))
        showItem(mem, *it);
}

void CikkKotes::showAll(const MemTable& mem) const {
    for (const Item& it : items_)
        showItem(mem, it);
}

void CikkKotes::store(MemTable& mem, const QString& field) const {
    if (const Item* it = find(field))
        storeItem(mem, *it);
}

void CikkKotes::storeAll(MemTable& mem) const {
    for (const Item& it : items_)
        storeItem(mem, it);
}

// A NULL value becomes an empty text before the switch, so every kind that works from text shows
// an empty control for a NULL field.
void CikkKotes::showItem(const MemTable& mem, const Item& it) const {
    const QVariant v = mem.value(it.field);
    const QString text = v.isNull() ? QString() : v.toString();
    switch (it.kind) {
    // Only the first widget type that the control casts to is filled; a control of any other type
    // is left as it is.
    case Text:
        if (auto* e = qobject_cast<QLineEdit*>(it.control))
            e->setText(text);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(it.control))
            m->setPlainText(text);
        else if (auto* c = qobject_cast<QComboBox*>(it.control))
            c->setCurrentText(text);
        break;
    case Number:
        // The number is formatted with the item's format string; a NULL value shows as an empty
        // field, not as 0.
        static_cast<QLineEdit*>(it.control)
            ->setText(v.isNull() ? QString() : FormatFloatDelphi(it.format, v.toDouble()));
        break;
    case Integer:
        static_cast<QLineEdit*>(it.control)->setText(text);
        break;
    case Flag:
        // The checkbox is ticked only when isYes accepts the stored text, so a NULL field shows
        // unticked.
        static_cast<QCheckBox*>(it.control)->setChecked(isYes(text));
        break;
    case Index:
        // A NULL index selects the first entry, matching storeItem, which never writes a negative
        // index.
        static_cast<QComboBox*>(it.control)->setCurrentIndex(v.isNull() ? 0 : v.toInt());
        break;
    case Masked:
        EditMaskSetText(static_cast<QLineEdit*>(it.control), it.format, text);
        break;
    case Choice: {
        // An exact text match selects that entry; an editable combo otherwise keeps the unknown
        // text as typed, and a fixed combo is left with no selection.
        auto* c = static_cast<QComboBox*>(it.control);
        const int i = c->findText(text);
        if (i >= 0)
            c->setCurrentIndex(i);
        else if (c->isEditable())
            c->setCurrentText(text);
        else
            c->setCurrentIndex(-1);
        break;
    }
    }
}

void CikkKotes::storeItem(MemTable& mem, const Item& it) const {
    switch (it.kind) {
    case Text:
        if (auto* e = qobject_cast<QLineEdit*>(it.control))
            mem.setValue(it.field, e->text());
        else if (auto* m = qobject_cast<QPlainTextEdit*>(it.control))
            mem.setValue(it.field, m->toPlainText());
        else if (auto* c = qobject_cast<QComboBox*>(it.control))
            mem.setValue(it.field, c->currentText());
        break;
    case Number: {
        const QString t = static_cast<QLineEdit*>(it.control)->text();
        // Spaces are removed first so thousands separators typed as spaces still parse, and
        // unparsable text is stored as 0.
        mem.setValue(it.field, TextToFloatDef(RemoveSpaces(t), 0));
        break;
    }
    case Integer:
        mem.setValue(it.field, TextToInt(static_cast<QLineEdit*>(it.control)->text()));
        break;
    case Flag:
        mem.setValue(it.field, BoolToIN(static_cast<QCheckBox*>(it.control)->isChecked()));
        break;
    case Index:
        // An unselected combo has index -1, which is stored as 0.
        mem.setValue(it.field, std::max(0, static_cast<QComboBox*>(it.control)->currentIndex()));
        break;
    case Choice:
        mem.setValue(it.field, static_cast<QComboBox*>(it.control)->currentText());
        break;
    case Masked: {
        // A mask that keeps its literals gives them back for an empty field.
        const QString v = EditMaskText(static_cast<QLineEdit*>(it.control), it.format);
        // When the mask's text has no letter or digit, only literals are left, so it is stored as
        // an empty text; for example a date mask left blank gives just its separators.
        mem.setValue(it.field,
                     v.contains(QRegularExpression(QStringLiteral("[0-9A-Za-z]"))) ? v : QString());
        break;
    }
    }
}

// Works on a new record before it is shown: each NULL field gets the empty value of its type.
void CikkKotes::fillEmpty(MemTable& mem, const QStringList& keepNull) {
    for (int i = 0; i < mem.fieldCount(); ++i) {
        const MemField& f = mem.field(i);
        // Fields that already hold a value, carry a positive tag, are calculated or are named in
        // keepNull (ignoring case) keep their NULL.
        if (!mem.isNull(i) || f.tag > 0 || f.calculated ||
            keepNull.contains(f.name, Qt::CaseInsensitive))
            continue;
        switch (f.type) {
        case MemType::String:
        case MemType::Memo:
            mem.setValue(i, QString());
            break;
        case MemType::Integer:
        case MemType::SmallInt:
        case MemType::LargeInt:
            mem.setValue(i, 0);
            break;
        case MemType::Float:
        case MemType::Currency:
        case MemType::Bcd:
            mem.setValue(i, 0.0);
            break;
        // Other types, such as dates, stay NULL.
        default:
            break;
        }
    }
}
