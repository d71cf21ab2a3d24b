// A real FTP server (pyftpdlib) for the tests, started and stopped by the test itself.
#include "tests/support/FtpDouble.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>

#include <csignal>

namespace {

// Debian's interpreter, where python3-pyftpdlib lives (another python3 may
// come first on the PATH).
QString python() {
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
               ? QStringLiteral("/usr/bin/python3")
               : QStringLiteral("python3");
}

} // namespace

int startPortNamingServer(QProcess& proc, const QString& script, const QStringList& args) {
    proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc.start(python(), QStringList{QStringLiteral("-c"), script} + args);
    proc.waitForStarted(10000);
    QDeadlineTimer deadline(30000);
    while (!proc.canReadLine() && !deadline.hasExpired() && proc.state() == QProcess::Running)
        proc.waitForReadyRead(200);
    return proc.canReadLine() ? proc.readLine().trimmed().toInt() : 0;
}

FtpDouble::FtpDouble(const QString& user, const QString& password, int bytesPerSec) {
    // A thread per session: the single-loop server now and then leaves one
    // of two sessions that log in at once without an answer to its password
    // when the clients open active data connections (the program's mode).
    const QString script =
        QStringLiteral("import sys\n"
                       "from pyftpdlib.authorizers import DummyAuthorizer\n"
                       "from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler\n"
                       "from pyftpdlib.servers import ThreadedFTPServer as FTPServer\n"
                       "a = DummyAuthorizer()\n"
                       "a.add_user(sys.argv[3], sys.argv[4], sys.argv[1], perm='elradfmw')\n"
                       "h = FTPHandler\n"
                       "h.authorizer = a\n"
                       "lim = int(sys.argv[5])\n"
                       "if lim > 0:\n"
                       "    d = ThrottledDTPHandler\n"
                       "    d.read_limit = lim\n"
                       "    d.write_limit = lim\n"
                       "    h.dtp_handler = d\n"
                       "s = FTPServer(('127.0.0.1', 0), h)\n"
                       "print(s.address[1], flush=True)\n"
                       "s.serve_forever()\n");
    port_ = startPortNamingServer(
        proc_, script,
        {dir_.path(), QStringLiteral("0"), user, password, QString::number(bytesPerSec)});
    pid_ = proc_.processId();
}

FtpDouble::~FtpDouble() {
    proc_.kill();
    proc_.waitForFinished(5000);
}

bool FtpDouble::ready() {
    if (port_ <= 0)
        return false;
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(port_));
        if (s.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    return false;
}

QString FtpDouble::host() const {
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

void FtpDouble::kill() {
    if (pid_ > 0)
        ::kill(pid_t(pid_), SIGKILL);
}
