// A loopback TCP port that takes connections and never answers, for the tests.
#include "tests/support/SilentListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

SilentListener::SilentListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0)
        return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, and getsockname reads the chosen one back.
    addr.sin_port = 0;
    // With a backlog of 128, the system completes that many connections without any accept call.
    // On a failure here, port_ stays 0, so ok() is false; the socket stays open until the
    // destructor.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::listen(fd_, 128) != 0)
        return;
    socklen_t len = sizeof(addr);
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port_ = ntohs(addr.sin_port);
}

SilentListener::~SilentListener() {
    if (fd_ >= 0)
        ::close(fd_);
}

QString SilentListener::address() const {
    // Uses port_ as it is, so a failed listener gives port 0.
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}
