// Finding a command in the menus under a widget.
#include "tests/support/MenuAction.h"

QAction* outputMenuAction(const QWidget* root, const QString& name) {
    for (const QMenu* m : root->findChildren<QMenu*>())
        for (QAction* a : m->actions())
            if (a->objectName() == name)
                return a;
    return nullptr;
}
