// The version and news downloads run in the background: the window keeps working while the
// maker's host is silent, and the notices appear once the answers arrive.
#include "tests/support/MainWindowFixture.h"

#include "foundation/text/SegedUtil.h"
#include "main_window/Verzio.h"

#include <QTcpServer>
#include <QTcpSocket>

TEST_F(MainwinTest, VersionAndNewsDownloadsNeverHoldTheWindow) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    EXPECT_TRUE(
        iniWriteStr("Web", "Host", "http://127.0.0.1:" + QString::number(server.serverPort()))
            .ok());
    QList<QTcpSocket*> waiting;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (server.hasPendingConnections())
            waiting << server.nextPendingConnection();
    });

    verzioKovet();
    hirfolyamMutat();
    // Both calls came back before the host said a word: the requests are
    // still open while this thread goes on handling events.
    ASSERT_TRUE(QTest::qWaitFor([&waiting] { return waiting.size() == 2; }, 20000));

    QString versionTitle;
    onNextModal([&versionTitle](QWidget* dlg) {
        versionTitle = dlg->windowTitle();
        static_cast<QDialog*>(dlg)->reject();
    });
    for (QTcpSocket* s : waiting) {
        QByteArray request = s->readAll(); // what arrived while events ran
        while (!request.contains("\r\n\r\n") && s->waitForReadyRead(5000))
            request += s->readAll();
        const QByteArray body = request.contains("verziokovetes.php")
                                    ? QByteArray("24.0.1.1400|Javítások")
                                    : QByteArray("25|Új hír|A hír szövege");
        s->write("HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                 "\r\n\r\n" + body);
        s->flush();
        s->disconnectFromHost();
    }
    ASSERT_TRUE(QTest::qWaitFor([&versionTitle] { return !versionTitle.isEmpty(); }, 20000));
    EXPECT_EQ(versionTitle, "Verziókövetés: 24.0.1.1400");
    QWidget* news = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&news] {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->objectName() == "frm_Hirfolyam" && t->isVisible())
                    news = t;
            return news != nullptr;
        },
        5000));
    news->close();
}
