// The window's thread's gate to the printing system: passes questions on, cuts unanswered ones.
#include "foundation/load/PrintServiceGate.h"

#include "foundation/load/CupsApi.h"

#include <QDir>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace {

std::atomic<bool> g_silent{false};

using Clock = std::chrono::steady_clock;

qint64 msSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// Writes all of Data to Fd, waiting for room at most until the limit
// counted from Since; false when the other side took it not in time.
bool writeAll(int fd, const char* data, ssize_t size, Clock::time_point since) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            data += n;
            size -= n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        const qint64 left = kGateAnswerMs - msSince(since);
        if (left <= 0)
            return false;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, int(left)) < 0 && errno != EINTR)
            return false;
    }
    return true;
}

// A socket connected to the scheduler the calling thread's library names
// now ("/path" of a local socket, "host", "host:port" or "[v6]:port"), or -1.
int connectScheduler() {
    const Result<const CupsApi*> api = cupsApi();
    if (!api.ok())
        return -1;
    // This thread is new, so the library reads the address afresh.
    const QByteArray server = QByteArray(api.value()->cupsServer());
    if (server.startsWith('/')) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (size_t(server.size()) >= sizeof(addr.sun_path))
            return -1;
        std::memcpy(addr.sun_path, server.constData(), size_t(server.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    QByteArray host = server;
    QByteArray port = QByteArray::number(api.value()->ippPort());
    if (host.startsWith('[')) {
        const qsizetype end = host.indexOf(']');
        if (end < 0)
            return -1;
        if (host.size() > end + 2 && host.at(end + 1) == ':')
            port = host.mid(end + 2);
        host = host.mid(1, end - 1);
    } else if (host.count(':') == 1) {
        const qsizetype colon = host.indexOf(':');
        port = host.mid(colon + 1);
        host = host.left(colon);
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, SOCK_STREAM | SOCK_CLOEXEC, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    return fd;
}

// The scheduler's socket, connected in a thread of its own (a name to look
// up or a host that does not take the connection may keep it long): -1 when
// it could not be connected within the limit.
int connectSchedulerWithin(int waitMs) {
    struct Attempt {
        std::mutex lock;
        std::condition_variable ready;
        bool done = false;
        bool abandoned = false;
        int fd = -1;
    };
    auto a = std::make_shared<Attempt>();
    std::thread([a] {
        const int fd = connectScheduler();
        const std::lock_guard guard(a->lock);
        if (a->abandoned) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
        a->fd = fd;
        a->done = true;
        a->ready.notify_all();
    }).detach();
    std::unique_lock guard(a->lock);
    if (!a->ready.wait_for(guard, std::chrono::milliseconds(waitMs), [&a] { return a->done; })) {
        a->abandoned = true;
        // A scheduler that stopped taking connections (its queue of waiting
        // ones full) is as silent as one that stopped answering: the next
        // questions are refused at once, not each held for the limit.
        printServiceSilent();
        return -1;
    }
    return a->fd;
}

// One connection of the window's thread: every byte passed on both ways.
// A connection whose last bytes were the client's and that got no answer
// within the limit is cut, and the gate closes; one left idle after the
// scheduler's last bytes is cut too (the library connects again), the gate
// staying open.
void serve(int client) {
    if (g_silent) {
        ::close(client);
        return;
    }
    const int upstream = connectSchedulerWithin(kGateAnswerMs);
    if (upstream < 0) {
        ::close(client);
        return;
    }
    bool clientLast = false;
    Clock::time_point last = Clock::now();
    char buf[65536];
    for (;;) {
        const qint64 left = kGateAnswerMs - msSince(last);
        if (left <= 0) {
            if (clientLast)
                printServiceSilent();
            break;
        }
        pollfd p[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
        if (::poll(p, 2, int(left)) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        bool ended = false;
        if ((p[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t n = ::recv(client, buf, sizeof(buf), 0);
            if (n <= 0)
                ended = true;
            else {
                clientLast = true;
                last = Clock::now();
                if (!writeAll(upstream, buf, n, last)) {
                    printServiceSilent();
                    ended = true;
                }
            }
        }
        if (!ended && (p[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t n = ::recv(upstream, buf, sizeof(buf), 0);
            if (n <= 0)
                ended = true;
            else {
                clientLast = false;
                last = Clock::now();
                if (!writeAll(client, buf, n, last))
                    ended = true;
            }
        }
        if (ended)
            break;
    }
    ::close(upstream);
    ::close(client);
}

struct Gate {
    QByteArray folder;
    QByteArray socket;
    int listener = -1;
};

void removeGate();

// The gate's socket in a folder only this user can enter; the thread that
// takes its connections runs while the program runs.
Gate& gate() {
    static Gate* g = [] {
        auto* out = new Gate;
        QByteArray folder = QDir(QDir::tempPath())
                                .filePath(QStringLiteral("pennar-nyomtatas-XXXXXX"))
                                .toLocal8Bit();
        if (::mkdtemp(folder.data()) == nullptr)
            return out;
        const QByteArray path = folder + "/kapu";
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (size_t(path.size()) >= sizeof(addr.sun_path)) {
            ::rmdir(folder.constData());
            return out;
        }
        std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
            ::listen(fd, 64) != 0) {
            if (fd >= 0)
                ::close(fd);
            ::rmdir(folder.constData());
            return out;
        }
        out->folder = folder;
        out->socket = path;
        out->listener = fd;
        std::atexit(removeGate);
        std::thread([fd] {
            for (;;) {
                const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (client < 0) {
                    if (errno == EINTR || errno == ECONNABORTED)
                        continue;
                    return;
                }
                std::thread(serve, client).detach();
            }
        }).detach();
        return out;
    }();
    return *g;
}

void removeGate() {
    const Gate& g = gate();
    if (g.socket.isEmpty())
        return;
    ::unlink(g.socket.constData());
    ::rmdir(g.folder.constData());
}

} // namespace

void gatePrintServiceQuestions() {
    const Gate& g = gate();
    const Result<const CupsApi*> api = cupsApi();
    if (g.socket.isEmpty() || !api.ok())
        return;
    api.value()->cupsSetServer(g.socket.constData());
}

QByteArray printServiceGateAddress() {
    return gate().socket;
}

void printServiceAnswered() {
    g_silent = false;
}

void printServiceSilent() {
    g_silent = true;
}

bool printServiceTakenForSilent() {
    return g_silent;
}
