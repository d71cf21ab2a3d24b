#pragma once
// Drives modal windows from a test: the action runs once a window of the
// wanted type is the active modal window (the entry routine's exec() then
// returns when the action closes it); windows rendered offscreen.

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>

template <typename W> void onModal(std::function<void(W*)> action) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (w == nullptr || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(w);
    });
    timer->start();
}

// Renders a window offscreen and keeps the picture in the build folder for a look.
QImage renderForm(QWidget* w, const QString& name);

// True when the picture holds more than one colour (something was drawn).
bool hasContent(const QImage& img);
