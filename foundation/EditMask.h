#pragma once
// Edit masks are stored in the settings table in the three-field notation
// the program has always used ("mask;save-literals;blank", for example
// "99999999-9-99;1;_"). Qt's QLineEdit speaks a different mask language, so
// every masked field goes through this one translation.

#include <QChar>
#include <QString>

class QLineEdit;

struct EditMask {
    QString qtMask;           // for QLineEdit::setInputMask ("" = no mask)
    bool saveLiterals = true; // false: the stored value holds only the typed characters
    QChar blank = QLatin1Char('_');
    bool isEmpty() const { return qtMask.isEmpty(); }
};

// Translates a stored mask into Qt's syntax. Empty text gives an empty mask.
EditMask EditMaskFromStored(const QString& stored);

// The value to store from a masked field's displayText(): blanks dropped
// and, when the mask does not save its literals, the literal characters too.
QString EditMaskStoreValue(const EditMask& mask, const QString& displayText);

// The text to show for a stored value: when the mask does not save its
// literals, the literals are put back between the typed characters.
QString EditMaskDisplayValue(const EditMask& mask, const QString& stored);

// Applies a stored mask to a line edit (an empty mask removes it).
void ApplyEditMask(QLineEdit* edit, const QString& stored);
// Reads a line edit carrying a stored mask as the value to store.
QString EditMaskText(const QLineEdit* edit, const QString& stored);
// Puts a stored value into a line edit carrying a stored mask.
void EditMaskSetText(QLineEdit* edit, const QString& stored, const QString& value);
