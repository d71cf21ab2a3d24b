// A print service for the tests that lists its printers and answers nothing else.
#include "tests/support/ListOnlyPrintService.h"

#include <QByteArray>
#include <QtEndian>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

// IPP operations the service answers.
constexpr quint16 kGetPrinters = 0x4002; // CUPS-Get-Printers
constexpr quint16 kGetDefault = 0x4001;  // CUPS-Get-Default

// Writes V big-endian, high byte first, as IPP lengths and codes are sent; 0x4002 gives the bytes
// 0x40 then 0x02.
void put16(QByteArray& b, quint16 v) {
    b.append(char(v >> 8)).append(char(v & 0xFF));
}

// One IPP attribute: its tag byte, the name's length and the name, then the value's length and the
// value, each length in two bytes.
void attribute(QByteArray& b, quint8 tag, const QByteArray& name, const QByteArray& value) {
    b.append(char(tag));
    put16(b, quint16(name.size()));
    b.append(name);
    put16(b, quint16(value.size()));
    b.append(value);
}

// The value as four bytes, most significant first; int32(3) gives 00 00 00 03.
QByteArray int32(qint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// The IPP answer to the request Id: the printers (only the first for the
// default printer).
QByteArray ippAnswer(quint32 id, const QStringList& printers) {
    QByteArray b;
    // Version 2.0 comes first, then the status, then the client's own request id so it can match
    // the answer to its question.
    b.append(char(2)).append(char(0));
    put16(b, 0); // successful-ok
    b.append(int32(qint32(id)));
    b.append(char(0x01)); // operation attributes
    attribute(b, 0x47, "attributes-charset", "utf-8");
    attribute(b, 0x48, "attributes-natural-language", "en");
    // Each printer gets its own printer-attributes group; an empty list leaves only the operation
    // attributes.
    for (const QString& p : printers) {
        b.append(char(0x04)); // printer attributes
        const QByteArray name = p.toUtf8();
        attribute(b, 0x42, "printer-name", name);
        attribute(b, 0x45, "printer-uri-supported", "ipp://localhost/printers/" + name);
        attribute(b, 0x45, "device-uri", "ipp://192.0.2.1/ipp/print");
        attribute(b, 0x23, "printer-state", int32(3));
        attribute(b, 0x22, "printer-is-accepting-jobs", QByteArray(1, '\1'));
        attribute(b, 0x44, "printer-state-reasons", "none");
        attribute(b, 0x23, "printer-type", int32(0x100C));
        attribute(b, 0x41, "printer-info", name);
        attribute(b, 0x41, "printer-make-and-model", "Pennar teszt");
    }
    b.append(char(0x03)); // end of attributes
    return b;
}

// Serves one connection until the service stops: the questions it answers
// get their answer, and the first other one is held for good.
void serveConnection(int fd, QStringList printers, std::shared_ptr<std::atomic<bool>> stop,
                     std::shared_ptr<std::atomic<int>> unanswered) {
    // Received bytes not yet used; it may hold part of a request or several whole ones.
    QByteArray in;
    bool holding = false;
    bool continued = false; // "100 Continue" sent for the request being read
    // The 50 ms poll means the stop flag is checked at least that often, even while the client
    // sends nothing.
    while (!*stop) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        char buf[8192];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // Zero means the client closed the connection and below zero a receive error; either ends
        // the connection.
        if (n <= 0)
            break;
        // A held connection still reads and drops what comes, so it stays open without ever
        // answering.
        if (holding)
            continue;
        in.append(buf, int(n));
        // Answers every complete request the buffer holds, one per pass.
        for (;;) {
            const int end = in.indexOf("\r\n\r\n");
            if (end < 0)
                break;
            const QByteArray head = in.left(end).toLower();
            // A request without a Content-Length header is taken to have an empty body.
            int length = 0;
            for (const QByteArray& line : head.split('\n'))
                if (line.startsWith("content-length:"))
                    length = line.mid(15).trimmed().toInt();
            // The headers were lowered, so matching ignores case; Continued keeps the interim
            // answer to one per request when its body arrives in several reads.
            if (head.contains("expect: 100-continue") && !continued) {
                const char cont[] = "HTTP/1.1 100 Continue\r\n\r\n";
                ::send(fd, cont, sizeof cont - 1, MSG_NOSIGNAL);
                continued = true;
            }
            // The body is not all here yet; e.g. headers ending at 100 with length 200 need 304
            // bytes buffered before going on.
            if (in.size() < end + 4 + length)
                break;
            continued = false;
            const QByteArray body = in.mid(end + 4, length);
            in.remove(0, end + 4 + length);
            const bool post = head.startsWith("post ");
            // The operation sits in bytes 2 and 3 of the IPP body, after the version; a body under
            // 8 bytes reads as 0 and so counts as unanswered.
            const quint16 op = body.size() >= 8 ? qFromBigEndian<quint16>(body.constData() + 2) : 0;
            // Any other method or operation is counted once, and the connection then holds, so the
            // client waits for an answer that never comes.
            if (!post || (op != kGetPrinters && op != kGetDefault)) {
                ++*unanswered;
                holding = true;
                break;
            }
            // The body is at least 8 bytes here, because a shorter one gave operation 0 and was
            // held above.
            const quint32 id = qFromBigEndian<quint32>(body.constData() + 4);
            // The default-printer question gets the first printer only; mid(0, 1) of an empty list
            // is empty.
            const QByteArray ipp = ippAnswer(id, op == kGetDefault ? printers.mid(0, 1) : printers);
            const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
                                      "Content-Length: " +
                                      QByteArray::number(ipp.size()) + "\r\n\r\n" + ipp;
            ::send(fd, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
        }
    }
    ::close(fd);
}

} // namespace

// Any failure below returns with port_ still 0, so ok() is false and no thread runs.
ListOnlyPrintService::ListOnlyPrintService(const QStringList& printers) : printers_(printers) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0)
        return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname then reads back.
    addr.sin_port = 0;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::listen(fd_, 128) != 0)
        return;
    socklen_t len = sizeof(addr);
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return;
    port_ = ntohs(addr.sin_port);
    // The thread starts last, once the port is known.
    thread_ = std::thread([this] { serve(); });
}

// Stop is set first so that serve and every connection leave their 50 ms polls; serve is joined
// before the listening socket it polls is closed.
ListOnlyPrintService::~ListOnlyPrintService() {
    *stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (fd_ >= 0)
        ::close(fd_);
}

QString ListOnlyPrintService::address() const {
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

// Each connection thread gets its own copy of the printers and shares only the stop flag and the
// counter, so it does not reach into this object.
void ListOnlyPrintService::serve() {
    std::vector<std::thread> connections;
    while (!*stop_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c >= 0)
            connections.emplace_back(serveConnection, c, printers_, stop_, unanswered_);
    }
    // Connections are joined here, so none outlives the service.
    for (std::thread& t : connections)
        t.join();
}
