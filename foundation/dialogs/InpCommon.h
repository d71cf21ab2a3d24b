#pragma once
// Keyboard handling and look shared by the small input dialogs and the
// code-table edit dialogs: Enter walks to the next field (a multi-line
// editor keeps it as a line break), Ctrl+Enter presses OK, and the field
// that has the focus is painted sky blue.

#include "foundation/settings/FormFont.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <functional>

class QAbstractButton;
class QDialog;
class QWidget;

// The focus colour of edit fields (sky blue).
QColor focusColor();
// A window's style sheet painting its focused line, text, list and date
// fields in the focus colour.
QString focusStyleSheet();

// Moves the focus from a field to the next one in tab order that takes
// typing: hidden, disabled and read-only fields are passed by, and push
// buttons too when asked (a form whose fields carry picker buttons).
void focusNextField(QWidget* from, bool skipPushButtons = false);

class DialogKeys : public QObject {
    Q_OBJECT
public:
    // ok may be null: Ctrl+Enter then accepts the dialog directly.
    DialogKeys(QDialog* dialog, QAbstractButton* ok, bool enterMovesFocus = true);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Installs the filter on every field of the dialog (call after building it).
    void watchChildren();

private:
    QDialog* dialog_;
    QAbstractButton* ok_;
    bool enterMovesFocus_;
};

// Installs DialogKeys on a built dialog and returns it (owned by the dialog).
DialogKeys* installDialogKeys(QDialog* dialog, QAbstractButton* ok, bool enterMovesFocus = true);

// Lays out a settings-style dialog: Body above, the "OK" and "Mégsem"
// buttons (btOK, btMegsem) below on the right, the dialog keys installed.
// OK closes the dialog only when Save says the values were stored.
void saveCancelLayout(QDialog* dialog, QWidget* body, const std::function<bool()>& save);

// Window position (and size when resizable) kept in the settings-file
// section named after the window's object name.
void dialogPosLoad(QWidget* w, bool withSize = false);
void dialogPosSave(QWidget* w, bool withSize = false);
