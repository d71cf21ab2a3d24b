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

inline int freeTcpPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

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
inline QStringList webServerArgs(const QString& root, int port) {
    return {QStringLiteral("-m"),
            QStringLiteral("http.server"),
            QString::number(port),
            QStringLiteral("--bind"),
            QStringLiteral("127.0.0.1"),
            QStringLiteral("--directory"),
            root};
}

// ftp://127.0.0.1:port/ serving Root to user "pennar" with password "titok".
inline QStringList ftpServerArgs(const QString& root, int port) {
    return {QStringLiteral("-c"),
            QStringLiteral("import sys\n"
                           "from pyftpdlib.authorizers import DummyAuthorizer\n"
                           "from pyftpdlib.handlers import FTPHandler\n"
                           "from pyftpdlib.servers import FTPServer\n"
                           "a = DummyAuthorizer()\n"
                           "a.add_user('pennar', 'titok', sys.argv[1], perm='elr')\n"
                           "h = FTPHandler\n"
                           "h.authorizer = a\n"
                           "FTPServer(('127.0.0.1', int(sys.argv[2])), h).serve_forever()\n"),
            root, QString::number(port)};
}

// Clicks the button of the window's command Name on its tool bar
// "ToolBar1"; a button made visible shows at the bar's next layout.
inline void pressButton(QWidget* w, const char* name) {
    auto* a = w->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(a, nullptr) << name;
    auto* bar = w->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    ASSERT_NE(bar, nullptr);
    QWidget* button = bar->widgetForAction(a);
    ASSERT_NE(button, nullptr) << name;
    QTRY_VERIFY_WITH_TIMEOUT(button->isVisible(), 5000);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace imports
