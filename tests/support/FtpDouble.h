#pragma once
// A real FTP server for tests: Debian's pyftpdlib started on a free port of
// the loopback address, with a temporary root folder and one user. It can
// be slowed down (so a transfer is still running when the test acts) and
// killed from any thread (a server that goes away mid-transfer).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Starts Python on Script with Args in Proc; the script takes a free port
// itself and names it on its first line (a port chosen here and handed over
// could be taken by another program's server in between). Returns that
// port, 0 when the server did not name one within 30 seconds.
int startPortNamingServer(QProcess& proc, const QString& script, const QStringList& args);

class FtpDouble {
public:
    // BytesPerSec above 0 throttles every data transfer.
    FtpDouble(const QString& user, const QString& password, int bytesPerSec = 0);
    ~FtpDouble();
    FtpDouble(const FtpDouble&) = delete;
    FtpDouble& operator=(const FtpDouble&) = delete;

    // True once the server takes connections.
    bool ready();
    // "127.0.0.1:<port>"
    QString host() const;
    int port() const { return port_; }
    // The folder the user logs in to.
    QString root() const { return dir_.path(); }
    // Kills the server at once; safe from another thread.
    void kill();

private:
    QTemporaryDir dir_;
    QProcess proc_;
    int port_ = 0;
    qint64 pid_ = 0;
};
