// The tool-bar commands of the exchange windows, recorded as the last action when run.
#include "interfaces/AblakParancs.h"

#include "foundation/app/MainShared.h"

#include <QAction>
#include <QToolBar>
#include <QWidget>

// The window owns the action, and it sits on the bar and among the window's actions. When
// triggered, it first stores "formName.name" in LastAction, then runs Run. For example, form
// "Arfolyam" and name "frissit" give "Arfolyam.frissit".
QAction* ablakParancs(QWidget* window, QToolBar* bar, const QString& formName, const char* name,
                      const char* caption, const QKeySequence& key, std::function<void()> run) {
    auto* a = new QAction(QString::fromUtf8(caption), window);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(key);
    const QString last = formName + QLatin1Char('.') + QString::fromLatin1(name);
    QObject::connect(a, &QAction::triggered, window, [last, run = std::move(run)] {
        LastAction = last;
        run();
    });
    bar->addAction(a);
    window->addAction(a);
    return a;
}
