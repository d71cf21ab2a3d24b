#pragma once
// What the item and customer editors share: fields bound to the record by
// name, OK and "Mégsem" under them, the focused field's colour, Enter to the
// next field and Ctrl+Enter for OK, and the message of a refused save.

#include "foundation/dialogs/FieldBinding.h"

#include <QDialog>
#include <QString>
#include <exception>
#include <functional>

class QBoxLayout;
class QCheckBox;
class QLineEdit;

class RekordSzerkeszt : public QDialog {
    Q_OBJECT
public:
    // The OK button: checks, saves and closes; false (with the message, the
    // dialog open and nothing saved) when a check or the save fails.
    virtual bool ok() = 0;

protected:
    using QDialog::QDialog;

    // A one-line field bound to Field (MaxLength 0: no limit).
    QLineEdit* addLine(const QString& field, int maxLength);
    QCheckBox* addFlag(const QString& field, const QString& caption);
    // OK and "Mégsem" at the foot of Layout.
    void addButtons(QBoxLayout* layout);
    // A field that gets the focus is coloured until it loses it (a
    // read-only line too when ReadOnlyToo).
    void markFocus(QWidget* w, QEvent* e, bool readOnlyToo);
    // The save was refused: the field of a duplicate key (Caption names it
    // by the key's name), else the reason.
    void saveFailed(const std::exception& e,
                    const std::function<QString(const QString& keyName)>& caption);
    void keyPressEvent(QKeyEvent* e) override;

    FieldBinding kotes_;
};
