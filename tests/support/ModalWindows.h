#pragma once
// Drives modal windows from a test: the action runs once a window of the
// wanted type is the active modal window (the entry routine's exec() then
// returns when the action closes it), within a time limit; windows rendered
// offscreen.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// How long another modal window may stand in the way of the awaited one.
inline constexpr int kModalWaitMs = 20000;

// While no modal window is open the code under test is still working and the
// wait goes on. A modal window of another type (or one not shown) that stays
// active for LimitMs fails the test instead of hanging it: the failure names
// the window that was open, and every modal dialog still open is then
// cancelled so that the entry routines return and the test ends.
template <typename W> void onModal(std::function<void(W*)> action, int limitMs = kModalWaitMs) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto* waited = new QElapsedTimer;
    waited->start();
    auto closing = std::make_shared<bool>(false);
    const auto finish = [timer, waited] {
        timer->stop();
        timer->deleteLater();
        delete waited;
    };
    QObject::connect(timer, &QTimer::timeout, [waited, closing, finish, action, limitMs] {
        QWidget* m = QApplication::activeModalWidget();
        if (*closing) {
            if (auto* d = qobject_cast<QDialog*>(m))
                d->reject();
            if (qobject_cast<QDialog*>(QApplication::activeModalWidget()) == nullptr)
                finish();
            return;
        }
        auto* w = qobject_cast<W*>(m);
        if (w != nullptr && w->isVisible()) {
            finish();
            action(w);
            return;
        }
        if (m == nullptr) {
            waited->restart();
            return;
        }
        if (waited->elapsed() <= limitMs)
            return;
        ADD_FAILURE() << "the awaited modal window (" << W::staticMetaObject.className()
                      << ") did not come; open instead: " << m->metaObject()->className() << " \""
                      << m->objectName().toStdString() << "\"";
        *closing = true;
    });
    timer->start();
}

// Renders a window offscreen and keeps the picture in the build folder for a look.
QImage renderForm(QWidget* w, const QString& name);

// True when the picture holds more than one colour (something was drawn).
bool hasContent(const QImage& img);
