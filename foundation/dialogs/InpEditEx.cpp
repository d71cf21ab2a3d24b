// The aligned one-line edit and the number field that filters typed characters.
#include "foundation/dialogs/InpEditEx.h"

#include <QKeyEvent>

TEditEx::TEditEx(QWidget* parent) : QLineEdit(parent) {
    setAlignmentEx(Qt::AlignLeft);
}

void TEditEx::setAlignmentEx(Qt::Alignment a) {
    setAlignment((a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}

TNumEdit::TNumEdit(QWidget* parent) : TEditEx(parent) {}

void TNumEdit::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    // Printable characters are filtered; editing, moving and shortcut keys are not.
    const bool printable = t.size() == 1 && t[0].isPrint() &&
                           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (printable && !(t[0].isDigit() || extra_.contains(t[0]))) {
        e->ignore();
        return;
    }
    TEditEx::keyPressEvent(e);
}
