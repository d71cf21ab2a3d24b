// The loopback web and FTP servers of the import tests, and a click on a tool bar command.
#include "tests/support/LoopbackServers.h"

namespace imports {

int freeTcpPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

QStringList webServerArgs(const QString& root, int port) {
    return {QStringLiteral("-m"),
            QStringLiteral("http.server"),
            QString::number(port),
            QStringLiteral("--bind"),
            QStringLiteral("127.0.0.1"),
            QStringLiteral("--directory"),
            root};
}

QStringList ftpServerArgs(const QString& root, int port) {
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

void pressButton(QWidget* w, const char* name) {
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
