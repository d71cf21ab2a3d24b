#pragma once
// The web server the import tests start on the loopback address (python3's,
// serving a folder of the test; their FTP server is tests/support/FtpDouble),
// and a click on a tool bar command.

#include <QAction>
#include <QHostAddress>
#include <QProcess>
#include <QStringList>
#include <QTcpSocket>
#include <QToolBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace imports {

// http://127.0.0.1:port/ serving Root, on a port the server takes itself
// (a port chosen here and handed over could be taken by another program's
// server in between).
class WebServer {
public:
    explicit WebServer(const QString& root);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;
    // True once the server takes connections.
    bool ready();
    int port() const { return port_; }

private:
    QProcess proc_;
    int port_ = 0;
};

// Clicks the button of the window's command Name on its tool bar
// "ToolBar1"; a button made visible shows at the bar's next layout.
void pressButton(QWidget* w, const char* name);

} // namespace imports
