// The loopback web server of the import tests, and a click on a tool bar command.
#include "tests/support/LoopbackServers.h"
#include "tests/support/FtpDouble.h"

#include <QDeadlineTimer>

namespace imports {

WebServer::WebServer(const QString& root) {
    // The script binds port 0 and prints the port it got before serving; the flush makes that
    // first line reach the pipe at once.
    const QString script =
        QStringLiteral("import sys, functools\n"
                       "from http.server import ThreadingHTTPServer, SimpleHTTPRequestHandler\n"
                       "h = functools.partial(SimpleHTTPRequestHandler, directory=sys.argv[1])\n"
                       "s = ThreadingHTTPServer(('127.0.0.1', 0), h)\n"
                       "print(s.server_address[1], flush=True)\n"
                       "s.serve_forever()\n");
    // A server that names no port leaves 0 here, and ready() then answers false.
    port_ = startPortNamingServer(proc_, script, {root});
}

WebServer::~WebServer() {
    // The wait reaps the killed process before the QProcess goes.
    proc_.kill();
    proc_.waitForFinished(5000);
}

bool WebServer::ready() {
    if (port_ <= 0)
        return false;
    // Readiness is tested with a real connection, allowed 200 ms; callers ask again until it
    // succeeds.
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(port_));
    return s.waitForConnected(200);
}

void pressButton(QWidget* w, const char* name) {
    auto* a = w->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(a, nullptr) << name;
    auto* bar = w->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    ASSERT_NE(bar, nullptr);
    QWidget* button = bar->widgetForAction(a);
    ASSERT_NE(button, nullptr) << name;
    // Waits up to 5 s, since a button that is made visible shows only at the bar's next layout.
    QTRY_VERIFY_WITH_TIMEOUT(button->isVisible(), 5000);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace imports
