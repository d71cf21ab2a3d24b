#pragma once
// Servers the import tests start on the loopback address: python3's web
// server and an FTP server (python3-pyftpdlib) with one user, each serving
// a folder of the test.

#include <QAction>
#include <QHostAddress>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace imports {

int freeTcpPort();

class Server {
public:
    Server(const QStringList& args, int port) : port_(port) {
        proc_.start(QStringLiteral("python3"), args);
    }
    ~Server() {
        proc_.kill();
        proc_.waitForFinished(5000);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    bool ready() {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(port_));
        return s.waitForConnected(200);
    }
    int port() const { return port_; }

private:
    QProcess proc_;
    int port_;
};

// http://127.0.0.1:port/ serving Root.
QStringList webServerArgs(const QString& root, int port);

// ftp://127.0.0.1:port/ serving Root to user "pennar" with password "titok".
QStringList ftpServerArgs(const QString& root, int port);

// Clicks the button of the window's command Name on its tool bar
// "ToolBar1"; a button made visible shows at the bar's next layout.
void pressButton(QWidget* w, const char* name);

} // namespace imports
