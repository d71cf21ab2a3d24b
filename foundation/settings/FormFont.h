#pragma once
// Shows a modal form the way every window of the program opens: the font
// size of the settings, the placement kept in the form's section of the
// settings file (position only for dialogs of fixed size, bounds for
// resizable ones), saved again when it closes.

class QDialog;
class QWidget;

// The settings' font size (9 when it is not set) on the form.
void applyFontSize(QWidget* form);
// Applies the font and placement, runs the dialog, saves the placement.
// Returns the dialog's result.
int execPlaced(QDialog* dlg, bool resizable);
