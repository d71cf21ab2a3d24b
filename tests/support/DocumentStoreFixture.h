#pragma once
// What the document store tests share: a command found in the menu bar at
// any depth, a click on a command's button of a window's tool bar, the
// document store's settings, and the main window beside the store's servers.

#include "foundation/db/KozosDB.h"
#include "tests/support/FtpDouble.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/NavDouble.h"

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

// The store's FTP login.
inline constexpr char kUser[] = "vestora";
inline constexpr char kPassword[] = "Titok-9731";

// The action as a menu of the menu bar holds it (submenus too); nullptr when
// no menu shows it.
QAction* findMenuAction(QMenuBar* bar, const QString& name);

// Clicks the tool bar button of the window's command Name; false when the
// window's tool bar has none.
bool clickToolButton(QWidget* window, const QString& name);

// Writes Data into the file at Path.
void writeWholeFile(const QString& path, const QByteArray& data);

// The document store's settings: the FTP server with its folder "bejovo"
// and the login, the address of the store's web script.
void vestoraBeallit(const QString& host, const QString& user, const QString& password,
                    const QString& scripts);

} // namespace storewin

// The main window on the demo database beside the document store's servers: an
// FTP server (pyftpdlib) with the store's folder "bejovo" and login, and the
// service double standing in for the store's web script, with the demo
// issuer's settings and the store's settings pointing at both.
class DocumentStoreServerTest : public MainwinDemoTest {
protected:
    void SetUp() override;
    // The store's web script on the service double.
    QString scripts() const;
    // The requests that reached the store's web script, in order.
    QStringList scriptCalls() const;
    // The store's settings: the FTP server at Host with the store's login
    // and Password, the web script at Scripts.
    static void setVestoraSettings(const QString& host, const QString& password,
                                   const QString& scripts);

    NavDouble nav;
    FtpDouble ftp{QString::fromLatin1(storewin::kUser), QString::fromLatin1(storewin::kPassword)};
};
