#pragma once
// The action wherever a menu under Root holds it (a menu bar's menus and their submenus, a
// tool bar's drop-down buttons): a command no menu shows is not reachable, so a test looking
// for it fails there.

#include <QAction>
#include <QMenu>
#include <QString>
#include <QWidget>

QAction* outputMenuAction(const QWidget* root, const QString& name);
