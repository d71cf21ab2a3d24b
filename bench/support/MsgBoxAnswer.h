#pragma once
// The program's message boxes answered at once in the benchmarks: while it
// lives, every QMessageBox shown is closed by its button of the given answer
// (IdYes, IdNo) once the box's loop runs; a box without that button (an OK
// box) by its first button.

#include "foundation/text/MsgBox.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

class MsgBoxAnswer : public QObject {
public:
    explicit MsgBoxAnswer(int answer)
        : role_(answer == IdYes ? QMessageBox::YesRole : QMessageBox::NoRole) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~MsgBoxAnswer() override {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                QPointer<QMessageBox> target(box);
                const QMessageBox::ButtonRole role = role_;
                QTimer::singleShot(0, box, [target, role] {
                    if (!target || !target->isVisible() || target->buttons().isEmpty())
                        return;
                    QAbstractButton* button = target->buttons().first();
                    for (QAbstractButton* b : target->buttons())
                        if (target->buttonRole(b) == role)
                            button = b;
                    button->click();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMessageBox::ButtonRole role_;
};
