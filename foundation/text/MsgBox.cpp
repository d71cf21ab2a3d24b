// The program's message box: a QMessageBox with the Hungarian buttons.
#include "foundation/text/MsgBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

// Builds a QMessageBox from the request, shows it modally and maps the clicked button back to a
// MsgButton number. The buttons carry fixed Hungarian texts instead of standard buttons, so the
// answer is found by comparing button pointers.
int showMsgBox(const MsgRequest& r) {
    QMessageBox box(r.owner);
    box.setWindowTitle(r.caption);
    box.setText(r.text);
    switch (r.icon) {
    case MsgIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::None:
        break;
    }
    QAbstractButton* yes = nullptr;
    QAbstractButton* no = nullptr;
    QAbstractButton* cancel = nullptr;
    QAbstractButton* ok = nullptr;
    // Only MsgButtons::Ok gets the single accept button; any other value gets Yes and No, and
    // YesNoCancel adds Cancel as well.
    if (r.buttons == MsgButtons::Ok) {
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    } else {
        yes = box.addButton(QStringLiteral("Igen"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("Nem"), QMessageBox::NoRole);
        if (r.buttons == MsgButtons::YesNoCancel)
            cancel = box.addButton(QStringLiteral("Mégse"), QMessageBox::RejectRole);
    }
    // A default of IdYes or IdNo is applied only when that button exists; in an Ok box, for
    // example, QMessageBox chooses the default itself.
    if (r.defaultButton == IdYes && yes)
        box.setDefaultButton(qobject_cast<QPushButton*>(yes));
    else if (r.defaultButton == IdNo && no)
        box.setDefaultButton(qobject_cast<QPushButton*>(no));
    // Esc presses Cancel when there is one, else No; the Ok box gets no escape button here.
    if (cancel)
        box.setEscapeButton(cancel);
    else if (no)
        box.setEscapeButton(no);

    // QPointer turns to null if the previously active window is destroyed while the box is open,
    // so only a window that still exists is activated again.
    QPointer<QWidget> wasActive = QApplication::activeWindow();
    box.exec();
    if (wasActive)
        wasActive->activateWindow();

    QAbstractButton* clicked = box.clickedButton();
    // Closing the box without a button gives a null clicked button, which reads as IdCancel.
    if (clicked == nullptr)
        return IdCancel;
    if (clicked == ok)
        return IdOk;
    if (clicked == yes)
        return IdYes;
    if (clicked == no)
        return IdNo;
    return IdCancel;
}

// The owner is held weakly: if it is destroyed before a request arrives, data() gives null and the
// box opens without a parent. Whatever owner the request names is replaced.
MsgAsker msgAskerOver(QWidget* owner) {
    QPointer<QWidget> over(owner);
    return [over](const MsgRequest& request) {
        MsgRequest r = request;
        r.owner = over.data();
        return showMsgBox(r);
    };
}
