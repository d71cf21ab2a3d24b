#pragma once
// What the storewin window tests share: a command found in the menu bar at
// any depth, a click on a command's button of a window's tool bar, and the
// document store's settings.

#include "foundation/db/KozosDB.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

namespace storewin {

// The action as a menu of the menu bar holds it (submenus too); nullptr when
// no menu shows it.
inline QAction* findMenuAction(QMenuBar* bar, const QString& name) {
    std::function<QAction*(QMenu*)> walk = [&](QMenu* m) -> QAction* {
        for (QAction* a : m->actions()) {
            if (a->objectName() == name)
                return a;
            if (a->menu())
                if (QAction* found = walk(a->menu()))
                    return found;
        }
        return nullptr;
    };
    for (QAction* top : bar->actions())
        if (top->menu())
            if (QAction* found = walk(top->menu()))
                return found;
    return nullptr;
}

// Clicks the tool bar button of the window's command Name; false when the
// window's tool bar has none.
inline bool clickToolButton(QWidget* window, const QString& name) {
    auto* bar = window->findChild<QToolBar*>();
    QAction* action = window->findChild<QAction*>(name);
    QWidget* button = bar && action ? bar->widgetForAction(action) : nullptr;
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// Writes Data into the file at Path.
inline void writeWholeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

// The document store's settings: the FTP server with its folder "bejovo"
// and the login, the address of the store's web script.
inline void VestoraBeallit(const QString& host, const QString& user, const QString& password,
                           const QString& scripts) {
    sqlExec("INSERT IGNORE INTO vx_beallit (egysor) VALUES (1)");
    sqlExec("UPDATE vx_beallit SET ftp_host = ?, ftp_username = ?, ftp_mappa = 'bejovo', "
            "betoltphp = ?",
            {host, user, scripts});
    sqlExec("UPDATE vx_beallit SET ftp_password = ?", {password});
}

} // namespace storewin
