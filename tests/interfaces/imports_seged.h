#pragma once
// Servers the import tests start on the loopback address: python3's web
// server and an FTP server (python3-pyftpdlib) with one user, each serving
// a folder of the test.

#include <QHostAddress>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace imports {

inline int FreePort() {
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
inline QStringList WebServerArgs(const QString& root, int port) {
    return {QStringLiteral("-m"),
            QStringLiteral("http.server"),
            QString::number(port),
            QStringLiteral("--bind"),
            QStringLiteral("127.0.0.1"),
            QStringLiteral("--directory"),
            root};
}

// ftp://127.0.0.1:port/ serving Root to user "pennar" with password "titok".
inline QStringList FtpServerArgs(const QString& root, int port) {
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

} // namespace imports
