#pragma once
// Drives modal windows from a test: the action runs once a window of the
// wanted type is the active modal window (the entry routine's exec() then
// returns when the action closes it).

#include "PennarPaths.h"
#include <QApplication>
#include <QDir>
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
inline QImage renderForm(QWidget* w, const QString& name) {
    w->resize(w->sizeHint().expandedTo(w->size()));
    w->show();
    QApplication::processEvents();
    const QImage img = w->grab().toImage();
    const QString dir = QStringLiteral(PENNAR_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    img.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    w->hide();
    return img;
}

// True when the picture holds more than one colour (something was drawn).
inline bool hasContent(const QImage& img) {
    if (img.isNull())
        return false;
    const QRgb first = img.pixel(0, 0);
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            if (img.pixel(x, y) != first)
                return true;
    return false;
}
