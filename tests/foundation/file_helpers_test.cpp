// File and folder helpers of the helper library.
#include "foundation/text/Seged.h"
#include "tests/support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// ASSERT_TRUE in a void helper returns from the helper only, so the calling test goes on after a
// failed open.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as an empty array, so a missing target simply compares
// unequal.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A one-thread HTTP server on 127.0.0.1 for the download tests: "/ok" gives
// a body, "/redirect" sends to "/ok", anything else 404.
class TinyHttpServer {
public:
    // Binding to port 0 lets the system choose a free port, which getsockname reads back; listen
    // comes before the thread starts, so connections made before accept runs are queued.
    TinyHttpServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 8);
        thread_ = std::thread([this] { serve(); });
    }
    // stop_ is set first, then shutdown and close make the blocking accept fail, so serve returns
    // and join does not wait forever.
    ~TinyHttpServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
    }
    // The same bytes are served on "/ok" and compared with the downloaded file.
    static QByteArray body() { return QByteArray("Verzió|24.0.1.1400|\xC5\x91\n"); }

private:
    // Serves one request per connection from a single recv, matched on the request line's prefix
    // with its trailing space, so only exactly "/ok" and "/redirect" are known.
    void serve() {
        while (!stop_) {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0)
                return;
            char buf[4096];
            // recv returns -1 on error; the length is clamped to 0, so an empty request falls
            // through to the 404 answer.
            ssize_t n = ::recv(c, buf, sizeof buf - 1, 0);
            QByteArray req(buf, n > 0 ? int(n) : 0);
            QByteArray resp;
            if (req.startsWith("GET /ok "))
                resp = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body().size()) +
                       "\r\nConnection: close\r\n\r\n" + body();
            else if (req.startsWith("GET /redirect "))
                resp = "HTTP/1.1 302 Found\r\nLocation: /ok\r\nContent-Length: 0\r\nConnection: "
                       "close\r\n\r\n";
            else
                resp = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: "
                       "close\r\n\r\nnot found";
            ::send(c, resp.constData(), size_t(resp.size()), 0);
            ::close(c);
        }
    }
    int fd_ = -1;
    int port_ = 0;
    // Atomic because the test thread sets it while the server thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace

// validFileName turns each character a file name may not hold into '-' and keeps spaces and
// accented letters; webFileName also lowercases, turns spaces and punctuation into '-' and a
// non-ASCII letter into '_', keeping parentheses.
TEST(SegedFiles, FileNames) {
    EXPECT_EQ(validFileName(QStringLiteral("a\"b*c/d:e<f>g?h\\i|j.pdf")),
              QStringLiteral("a-b-c-d-e-f-g-h-i-j.pdf"));
    EXPECT_EQ(validFileName(QStringLiteral("Számla 2024-12.pdf")),
              QStringLiteral("Számla 2024-12.pdf"));
    EXPECT_EQ(webFileName(QStringLiteral("Árlista 2024 #1 (B&C).HTML")),
              QStringLiteral("_rlista-2024--1-(b-c).html"));
    EXPECT_EQ(webFileName(QStringLiteral("a!b%c'd*e+f/g:h?i@j\\k\"l")),
              QStringLiteral("a-b-c-d-e-f-g-h-i-j-k-l"));
}

// A leading dot and letter case make no difference; "jpeg", "txt" and an empty extension give an
// empty type.
TEST(SegedFiles, MimeTypes) {
    struct Case {
        const char* ext;
        const char* type;
    } cases[] = {
        {".PDF", "application/pdf"},
        {"pdf", "application/pdf"},
        {"xlsx", "application/vnd.ms-excel"},
        {".doc", "application/msword"},
        {"jpg", "image/jpeg"},
        {"jpeg", ""},
        {".7z", "application/7z"},
        {"mp3", "audio/mpeg"},
        {"zip", "application/zip"},
        {"rar", "application/rar"},
        {"exe", "application/octet-stream"},
        {"txt", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mimeType(QString::fromLatin1(c.ext)), QString::fromLatin1(c.type)) << c.ext;
}

// The download writes the target only from a complete successful answer: a redirect is followed, a
// 404 fails with a message and leaves the earlier file and no other file in the folder, and with
// the last argument true a successful download leaves no file at the target.
TEST(SegedFiles, DownloadWritesTheWholeFileOrNothing) {
    TinyHttpServer server;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Verkov.txt"));

    EXPECT_TRUE(downloadFile(server.url("/ok"), target));
    EXPECT_EQ(readFile(target), TinyHttpServer::body());

    const Result<void> redirected = downloadFileWait(server.url("/redirect"), target, false);
    EXPECT_TRUE(redirected.ok());
    EXPECT_TRUE(redirected.error().isEmpty());
    EXPECT_EQ(readFile(target), TinyHttpServer::body());

    // An error page is a failure, and the earlier file stays as it was.
    writeFile(target, "previous");
    const Result<void> missing = downloadFileWait(server.url("/missing"), target, false);
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().startsWith(QStringLiteral("A letöltés nem sikerült")))
        << missing.error().toStdString();
    EXPECT_EQ(readFile(target), QByteArray("previous"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("Verkov.txt")}));

    EXPECT_TRUE(downloadFileWait(server.url("/ok"), target, true).ok());
    EXPECT_FALSE(QFile::exists(target));
}

// A non-http scheme, text that is no address, a closed port and a folder that does not exist each
// fail with a message and create no file.
TEST(SegedFiles, DownloadRefusesOtherSchemesAndReportsUnreachableHosts) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("x.txt"));
    const Result<void> otherScheme =
        downloadFileWait(QStringLiteral("file:///etc/hostname"), target, false);
    EXPECT_FALSE(otherScheme.ok());
    EXPECT_FALSE(otherScheme.error().isEmpty());
    const Result<void> noAddress = downloadFileWait(QStringLiteral("nincs cím"), target, false);
    EXPECT_FALSE(noAddress.ok());
    EXPECT_FALSE(noAddress.error().isEmpty());
    // A port nobody listens on.
    int port = 0;
    {
        TinyHttpServer probe;
        // The probe's port is read while it listens; after the block closes it, nothing listens on
        // that port.
        port = QUrl(probe.url("/")).port();
    }
    const Result<void> unreachable =
        downloadFileWait(QStringLiteral("http://127.0.0.1:%1/ok").arg(port), target, false);
    EXPECT_FALSE(unreachable.ok());
    EXPECT_FALSE(unreachable.error().isEmpty());
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(downloadFile(QStringLiteral("http://127.0.0.1:1/ok"),
                              dir.filePath(QStringLiteral("nincs/x.txt"))));
}

// The field names sit in the source model's header under kFieldNameRole, and the grid sees them
// through a proxy, so marking must map through the proxy to the source.
TEST(SegedGrid, MarkingAColumnOrAField) {
    QStandardItemModel model(2, 3);
    model.setHeaderData(0, Qt::Horizontal, QStringLiteral("cikkszam"), kFieldNameRole);
    model.setHeaderData(1, Qt::Horizontal, QStringLiteral("cikkszam_nev"), kFieldNameRole);
    model.setHeaderData(2, Qt::Horizontal, QStringLiteral("Cikkszam"), kFieldNameRole);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    QTableView grid;
    grid.setModel(&proxy);
    const QColor window = grid.palette().color(QPalette::Base);

    // Marking a column paints it SelColor, leaves the others the Base colour and installs a
    // GridMarkDelegate; marking a field afterwards moves the mark to the column with exactly that
    // name.
    gridMarkColumn(&grid, 1);
    EXPECT_EQ(gridColumnColor(&grid, 1), SelColor);
    EXPECT_EQ(gridColumnColor(&grid, 0), window);
    ASSERT_NE(dynamic_cast<GridMarkDelegate*>(grid.itemDelegate()), nullptr);

    gridMarkField(&grid, QStringLiteral("cikkszam"));
    EXPECT_EQ(gridColumnColor(&grid, 0), SelColor);
    EXPECT_EQ(gridColumnColor(&grid, 1), window);
    EXPECT_EQ(gridColumnColor(&grid, 2), window) << "field names compare with letter case";

    // The delegate paints the marked column, unless the row has a colour of its own.
    QStyleOptionViewItem opt;
    // The subclass only exposes the protected initStyleOption, so the background can be checked
    // without painting.
    struct Probe : GridMarkDelegate {
        using GridMarkDelegate::GridMarkDelegate;
        using GridMarkDelegate::initStyleOption;
    };
    Probe probe(&grid);
    probe.initStyleOption(&opt, proxy.index(0, 0));
    EXPECT_EQ(opt.backgroundBrush.color(), SelColor);
    // A row's own BackgroundRole colour takes precedence over the mark in the marked column.
    model.setData(model.index(1, 0), QColor(Qt::red), Qt::BackgroundRole);
    QStyleOptionViewItem opt2;
    probe.initStyleOption(&opt2, proxy.index(1, 0));
    EXPECT_EQ(opt2.backgroundBrush.color(), QColor(Qt::red));
}

using SegedGridDbTest = DbTest;

// Here the field names come from the query's column aliases behind the proxy instead of header
// data.
TEST_F(SegedGridDbTest, FieldNamesComeFromTheQueryBehindProxies) {
    QSqlQueryModel sqlModel;
    sqlModel.setQuery(QStringLiteral("SELECT 1 AS ugyfel, 'x' AS ugyfel_nev"), mainDb());
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&sqlModel);
    QTableView grid;
    grid.setModel(&proxy);
    EXPECT_EQ(gridFieldName(&grid, 1), QStringLiteral("ugyfel_nev"));
    gridMarkField(&grid, QStringLiteral("ugyfel_nev"));
    EXPECT_EQ(gridColumnColor(&grid, 1), SelColor);
    EXPECT_NE(gridColumnColor(&grid, 0), SelColor);
}
