// Commands of the tool-bar windows, made one way from their tables.
#include "foundation/dialogs/FormCommand.h"

#include "foundation/app/MainShared.h"

#include <QAction>
#include <QWidget>

QAction* addFormCommand(QWidget* window, const QString& formName, const char* name,
                        const char* caption, const QKeySequence& key, std::function<void()> run) {
    auto* a = new QAction(QString::fromUtf8(caption), window);
    const QString actionName = QString::fromLatin1(name);
    a->setObjectName(actionName);
    if (!key.isEmpty())
        a->setShortcut(key);
    const QString record = formName + QLatin1Char('.') + actionName;
    QObject::connect(a, &QAction::triggered, window, [record, run = std::move(run)] {
        LastAction = record;
        run();
    });
    window->addAction(a);
    return a;
}
