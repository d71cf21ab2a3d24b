#pragma once
// The reading of the program's edit masks ("mask;save literals;blank
// character", as the settings table stores them for tax and bank account
// numbers) for Qt's line edits.

#include <QString>

class QLineEdit;

// An edit mask of the program split into its parts and written for QLineEdit.
struct EditMask {
    QString qtMask;           // for QLineEdit::setInputMask; empty for no mask
    bool saveLiterals = true; // false: the value holds only what was typed
    QChar blank = QLatin1Char('_');

    static EditMask parse(const QString& mask);
    // The value of an edit that uses this mask.
    QString valueOf(const QLineEdit* edit) const;
};
