// The online client's TLS settings.
#include "interfaces/PirelHttp.h"

#include <QDir>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

// An https server whose certificate no authority signed must not get the
// request: the client verifies the peer and the host name.
TEST(OnlineTls, UnverifiedServerGetsNoRequest) {
    // The key and certificate live in a temporary folder that is removed when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString key = dir.filePath("key.pem");
    const QString cert = dir.filePath("cert.pem");
    QProcess req;
    req.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out",
                          cert, "-subj", "/CN=127.0.0.1", "-days", "1"});
    ASSERT_TRUE(req.waitForFinished(60000));
    ASSERT_EQ(req.exitCode(), 0) << req.readAllStandardError().toStdString();

    quint16 port = 0;
    {
        // Listening on port 0 picks a free port; the probe closes at the end of the block so
        // s_server can take it.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    QProcess server;
    server.start("openssl", {"s_server", "-accept", QString("127.0.0.1:%1").arg(port), "-cert",
                             cert, "-key", key, "-www", "-quiet"});
    ASSERT_TRUE(server.waitForStarted(10000));
    // Wait until it listens.
    bool up = false;
    // Up to 100 attempts of a 100 ms connect and a 50 ms pause.
    for (int i = 0; i < 100 && !up; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        up = s.waitForConnected(100);
        if (!up)
            QThread::msleep(50);
    }
    ASSERT_TRUE(up) << "openssl s_server did not start";

    const PirelHttpValasz r =
        pirelPost(QString("https://127.0.0.1:%1/invoiceService/v3/tokenExchange").arg(port), "<x/>",
                  5000, 10000);
    // The handshake fails, so no response is complete and no body arrives.
    EXPECT_FALSE(r.complete);
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_TRUE(r.error.contains("certificate", Qt::CaseInsensitive) ||
                r.error.contains("SSL", Qt::CaseInsensitive))
        << r.error.toStdString();
    // Kills the server so the process does not outlive the test.
    server.kill();
    server.waitForFinished(5000);
}

TEST(OnlineTls, OnlyHttpAndHttpsAreSpoken) {
    // A file: address must yield no complete response and no body.
    const PirelHttpValasz r = pirelPost("file:///etc/passwd", "<x/>", 1000, 1000);
    EXPECT_FALSE(r.complete);
    EXPECT_TRUE(r.body.isEmpty());
}
