// Finding a command in nested menus.
#include "tests/support/RecordingLauncher.h"

namespace actionpdf {

QAction* findAction(const QList<QAction*>& actions, const QString& name) {
    for (QAction* a : actions) {
        if (a->objectName() == name)
            return a;
        if (a->menu() != nullptr)
            if (QAction* inner = findAction(a->menu()->actions(), name))
                return inner;
    }
    return nullptr;
}

} // namespace actionpdf
