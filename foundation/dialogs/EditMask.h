#pragma once
// Masked fields of the forms. The settings table stores edit masks in the
// program's three-field notation ("mask;save-literals;blank", for example
// "99999999-9-99;1;_"); EditMask::parse (inputQueryMask.h) is the one
// translation into Qt's mask language, and these helpers put it on a line
// edit and move values in and out of it.

#include "foundation/dialogs/InputQueryMask.h"

#include <QString>

class QLineEdit;

// The text to show for a stored value: when the mask does not save its
// literals, the literals are put back between the typed characters.
QString editMaskDisplayValue(const EditMask& mask, const QString& stored);

// Applies a stored mask to a line edit (an empty mask removes it).
void applyEditMask(QLineEdit* edit, const QString& stored);
// Reads a line edit carrying a stored mask as the value to store; a field
// with nothing typed into it gives the empty text.
QString editMaskText(const QLineEdit* edit, const QString& stored);
// Puts a stored value into a line edit carrying a stored mask.
void editMaskSetText(QLineEdit* edit, const QString& stored, const QString& value);
