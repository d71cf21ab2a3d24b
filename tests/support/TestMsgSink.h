#pragma once
// Answers the program's real message boxes as a user would. While it lives,
// every QMessageBox shown is read back from the widget into `shown` and
// answered by a click on the button of the next scripted answer, once the
// box's own event loop runs.

#include "foundation/text/MsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

class TestMsgSink : public QObject {
public:
    TestMsgSink() { QCoreApplication::instance()->installEventFilter(this); }
    ~TestMsgSink() override {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }
    TestMsgSink(const TestMsgSink&) = delete;
    TestMsgSink& operator=(const TestMsgSink&) = delete;

    // Answers given in order to the next boxes (an OK box takes one too and
    // is closed with OK); then OK for an OK box, defaultAnswer for a question.
    QList<int> answers;
    int defaultAnswer = IdNo;
    QList<MsgRequest> shown;

    QStringList texts() const {
        QStringList out;
        for (const auto& r : shown)
            out << r.text;
        return out;
    }
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    QString lastCaption() const { return shown.isEmpty() ? QString() : shown.last().caption; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* box = qobject_cast<QMessageBox*>(watched);
            // A box is answered once, by the newest answerer, however often
            // it is shown.
            if (box && !box->property(answeredMark).toBool()) {
                box->setProperty(answeredMark, true);
                answer(box);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr const char* answeredMark = "testMsgSinkAnswered";

    static QAbstractButton* buttonOf(const QMessageBox* box, QMessageBox::ButtonRole role) {
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == role)
                return b;
        return nullptr;
    }

    static int idOf(const QMessageBox* box, QAbstractButton* button) {
        switch (box->buttonRole(button)) {
        case QMessageBox::YesRole:
            return IdYes;
        case QMessageBox::NoRole:
            return IdNo;
        case QMessageBox::RejectRole:
            return IdCancel;
        default:
            return IdOk;
        }
    }

    static MsgRequest readBack(const QMessageBox* box) {
        MsgRequest r;
        r.caption = box->windowTitle();
        r.text = box->text();
        switch (box->icon()) {
        case QMessageBox::Critical:
            r.icon = MsgIcon::Error;
            break;
        case QMessageBox::Warning:
            r.icon = MsgIcon::Warning;
            break;
        case QMessageBox::Information:
            r.icon = MsgIcon::Information;
            break;
        case QMessageBox::Question:
            r.icon = MsgIcon::Question;
            break;
        default:
            r.icon = MsgIcon::None;
            break;
        }
        if (buttonOf(box, QMessageBox::YesRole) && buttonOf(box, QMessageBox::NoRole))
            r.buttons = buttonOf(box, QMessageBox::RejectRole) ? MsgButtons::YesNoCancel
                                                               : MsgButtons::YesNo;
        r.defaultButton = box->defaultButton() ? idOf(box, box->defaultButton()) : IdOk;
        r.owner = box->parentWidget();
        return r;
    }

    // A user clicks a box once it has come up and has the keys: the click
    // waits for the box to be the active window (a bounded number of rounds
    // of its loop), so nothing of its showing is left pending after it.
    static void clickOnceActive(QPointer<QMessageBox> box, QPointer<QAbstractButton> button,
                                int roundsLeft) {
        QTimer::singleShot(0, box, [box, button, roundsLeft] {
            if (!box || !box->isVisible())
                return;
            if (QApplication::activeWindow() != box && roundsLeft > 0) {
                clickOnceActive(box, button, roundsLeft - 1);
                return;
            }
            if (button)
                button->click();
            else
                box->close();
        });
    }

    void answer(QMessageBox* box) {
        const MsgRequest r = readBack(box);
        shown.append(r);
        int id = r.buttons == MsgButtons::Ok ? IdOk : defaultAnswer;
        if (!answers.isEmpty())
            id = answers.takeFirst();
        QAbstractButton* button = nullptr;
        if (r.buttons == MsgButtons::Ok)
            button = buttonOf(box, QMessageBox::AcceptRole);
        else if (id == IdYes)
            button = buttonOf(box, QMessageBox::YesRole);
        else if (id == IdNo)
            button = buttonOf(box, QMessageBox::NoRole);
        else
            button = buttonOf(box, QMessageBox::RejectRole);
        // As a window manager does, the window that was active gets the
        // keys back as soon as the box closes, before the caller goes on.
        QPointer<QWidget> before = QApplication::activeWindow();
        QObject::connect(box, &QDialog::finished, box, [before, box] {
            if (!before || !before->isVisible())
                return;
            if (QApplication::activeWindow() != before)
                QApplication::setActiveWindow(before);
            QWidget* focus = QApplication::focusWidget();
            if ((focus == nullptr || focus->window() == box) && before->focusWidget())
                before->focusWidget()->setFocus(Qt::ActiveWindowFocusReason);
        });
        // The click waits for the box's exec() loop; a box without the
        // answer's button is closed as a user closes it.
        clickOnceActive(box, button, 1000);
    }
};
