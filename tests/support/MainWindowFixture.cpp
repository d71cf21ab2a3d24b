// The main window fixture's helper that answers the next modal window.
#include "tests/support/MainWindowFixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

void onNextModal(std::function<void(QWidget*)> action, QWidget* skip) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto* ticks = new int(0);
    // Skip is watched: a window opened after it was deleted may take its
    // address and must not be taken for it.
    QObject::connect(timer, &QTimer::timeout,
                     [timer, action, skip = QPointer<QWidget>(skip), ticks] {
                         QWidget* w = QApplication::activeModalWidget();
                         if (++*ticks > 4000) {
                             timer->stop();
                             timer->deleteLater();
                             delete ticks;
                             return;
                         }
                         // Message boxes are the message answerer's.
                         if (w == nullptr || w == skip || !w->isVisible() ||
                             qobject_cast<QMessageBox*>(w) != nullptr)
                             return;
                         timer->stop();
                         timer->deleteLater();
                         delete ticks;
                         action(w);
                     });
    timer->start();
}
