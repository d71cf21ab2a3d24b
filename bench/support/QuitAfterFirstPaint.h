#pragma once
// Ends the event loop right after the first window of the program has been
// exposed and painted: the quit is queued while the expose is seen, before
// the window handles it (and paints), so it runs once that paint is done.
// The start-up benchmarks time a whole process to its first painted window.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWindow>

class QuitAfterFirstPaint : public QObject {
public:
    QuitAfterFirstPaint() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!done_ && event->type() == QEvent::Expose) {
            if (auto* w = qobject_cast<QWindow*>(receiver); w != nullptr && w->isExposed()) {
                done_ = true;
                QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
            }
        }
        return false;
    }

private:
    bool done_ = false;
};
