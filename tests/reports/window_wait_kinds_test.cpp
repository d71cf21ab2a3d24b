// What the print tests measure of the window's thread: a thread's wait is
// told by what it waits on (a silent print service, the database server,
// another thread, its own event loop), and a command that holds the
// window's thread on a silent print service shows as a wait on the printing
// path, while one that waits on the database server shows as that.
#include "foundation/db/KozosDB.h"
#include "tests/support/SilentListener.h"
#include "tests/support/TestDb.h"
#include "tests/support/ThreadWaits.h"
#include "tests/support/WindowTurns.h"

#include <QAction>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest/QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// A socket connected to the silent service on the loopback port, or -1.
int connectTcp(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A local socket listening at Path that takes its connections and never
// answers; Take accepts the next one (so its end carries the path).
class SilentLocalService {
public:
    explicit SilentLocalService(const QString& path) : path_(path.toLocal8Bit()) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::memcpy(a.sun_path, path_.constData(), size_t(path_.size()));
        ok_ = listener_ >= 0 && size_t(path_.size()) < sizeof(a.sun_path) &&
              ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
              ::listen(listener_, 8) == 0;
    }
    ~SilentLocalService() {
        for (int fd : accepted_)
            ::close(fd);
        if (listener_ >= 0)
            ::close(listener_);
    }
    bool ok() const { return ok_; }
    // A client connected to the service and accepted by it, or -1.
    int connectClient() {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::memcpy(a.sun_path, path_.constData(), size_t(path_.size()));
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0)
            return -1;
        const int served = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (served < 0) {
            ::close(fd);
            return -1;
        }
        accepted_.push_back(served);
        return fd;
    }

private:
    QByteArray path_;
    int listener_ = -1;
    bool ok_ = false;
    std::vector<int> accepted_;
};

// A thread that stands in one wait until it is let go.
class WaitingThread {
public:
    // Wait runs in the thread; Release ends it from the test's thread.
    WaitingThread(std::function<void()> wait, std::function<void()> release)
        : release_(std::move(release)) {
        thread_ = std::thread([this, wait = std::move(wait)] {
            tid_ = currentThreadId();
            wait();
        });
    }
    ~WaitingThread() {
        release_();
        thread_.join();
    }
    pid_t tid() const { return tid_; }

private:
    std::function<void()> release_;
    std::atomic<pid_t> tid_{0};
    std::thread thread_;
};

} // namespace

// Each wait, looked at while the thread stands in it.
TEST(ThreadWaits, EachWaitIsToldByWhatTheThreadWaitsOn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SilentListener silentTcp;
    ASSERT_TRUE(silentTcp.ok());
    SilentLocalService printSocket(dir.filePath("nyomtatas.sock"));
    ASSERT_TRUE(printSocket.ok());
    SilentLocalService databaseSocket(dir.filePath("adatbazis.sock"));
    ASSERT_TRUE(databaseSocket.ok());
    WaitTargets targets;
    targets.printPorts = {silentTcp.port()};
    targets.printPaths = {dir.filePath("nyomtatas.sock")};
    targets.databasePaths = {dir.filePath("adatbazis.sock")};

    const int tcpClient = connectTcp(silentTcp.port());
    ASSERT_GE(tcpClient, 0);
    const int printClient = printSocket.connectClient();
    ASSERT_GE(printClient, 0);
    const int databaseClient = databaseSocket.connectClient();
    ASSERT_GE(databaseClient, 0);
    std::mutex lock;
    std::condition_variable cv;
    bool let = false;
    std::atomic<bool> stop{false};
    QThread loopThread;
    std::atomic<pid_t> loopTid{0};
    QObject::connect(&loopThread, &QThread::started, [&loopTid] { loopTid = currentThreadId(); });

    struct Case {
        const char* what;
        std::function<void()> wait;
        std::function<void()> release;
        WaitKind kind;
        QString says; // part of the look's words
    };
    const Case cases[] = {
        {"a read from a print service on a TCP port that never answers",
         [&] {
             char c;
             ::recv(tcpClient, &c, 1, 0);
         },
         [&] { ::shutdown(tcpClient, SHUT_RDWR); }, WaitKind::PrintService,
         QStringLiteral("tcp :%1").arg(silentTcp.port())},
        {"a poll on the print service's local socket",
         [&] {
             pollfd p{printClient, POLLIN, 0};
             ::poll(&p, 1, -1);
         },
         [&] { ::shutdown(printClient, SHUT_RDWR); }, WaitKind::PrintService,
         QStringLiteral("poll unix ") + dir.filePath("nyomtatas.sock")},
        {"a read from the database server's socket",
         [&] {
             char c;
             ::recv(databaseClient, &c, 1, 0);
         },
         [&] { ::shutdown(databaseClient, SHUT_RDWR); }, WaitKind::Database,
         QStringLiteral("unix ") + dir.filePath("adatbazis.sock")},
        {"a condition another thread sets",
         [&] {
             std::unique_lock guard(lock);
             cv.wait(guard, [&] { return let; });
         },
         [&] {
             {
                 const std::lock_guard guard(lock);
                 let = true;
             }
             cv.notify_all();
         },
         WaitKind::OtherThread, QStringLiteral("futex")},
        {"a sleep",
         [&] {
             while (!stop)
                 ::usleep(200000);
         },
         [&] { stop = true; }, WaitKind::Other, QStringLiteral("nanosleep")},
        {"work on a processor",
         [&] {
             while (!stop.load(std::memory_order_relaxed)) {
             }
         },
         [&] { stop = true; }, WaitKind::Working, QStringLiteral("working")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stop = false;
        const WaitingThread t(c.wait, c.release);
        ThreadLook seen;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                if (t.tid() == 0)
                    return false;
                seen = lookAtThread(t.tid(), targets);
                return seen.kind == c.kind;
            },
            10000))
            << waitKindName(seen.kind).toStdString() << ": " << seen.what.toStdString();
        EXPECT_TRUE(seen.what.contains(c.says)) << seen.what.toStdString();
    }

    // A thread's own event loop with nothing to do.
    loopThread.start();
    ThreadLook seen;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            if (loopTid == 0)
                return false;
            seen = lookAtThread(loopTid, targets);
            return seen.kind == WaitKind::EventLoop;
        },
        10000))
        << waitKindName(seen.kind).toStdString() << ": " << seen.what.toStdString();
    loopThread.quit();
    loopThread.wait();
    for (int fd : {tcpClient, printClient, databaseClient})
        ::close(fd);
}

// A watch sums a thread's waits by kind: while the thread waits on the
// silent print service the printing path's share grows and nothing goes to
// the database server or to another thread.
TEST(ThreadWaits, AWatchSumsTheWaitOnThePrintService) {
    SilentListener silent;
    ASSERT_TRUE(silent.ok());
    const int client = connectTcp(silent.port());
    ASSERT_GE(client, 0);
    WaitTargets targets;
    targets.printPorts = {silent.port()};
    {
        const WaitingThread t(
            [client] {
                char c;
                ::recv(client, &c, 1, 0);
            },
            [client] { ::shutdown(client, SHUT_RDWR); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return t.tid() != 0; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return lookAtThread(t.tid(), targets).kind == WaitKind::PrintService; }, 10000));
        ThreadWaitWatch watch(t.tid(), targets);
        WaitSpread sum;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const WaitSpread s = watch.take();
                for (int k = 0; k < kWaitKinds; ++k)
                    sum.ms[k] += s.ms[k];
                return sum.of(WaitKind::PrintService) >= 300;
            },
            10000))
            << sum.text().toStdString();
        EXPECT_EQ(sum.of(WaitKind::Database), 0);
        EXPECT_EQ(sum.of(WaitKind::OtherThread), 0);
    }
    ::close(client);
}

// Commands run as the menu runs them on the window's thread, each holding
// the thread 1.5 s: on the silent print service (directly, or through a
// thread of its own that it waits for), or on the database server. The
// print tests bound the first two at a second; the third is the program's
// own read, which they only report.
class WindowTurnsTest : public DbTest {};

TEST_F(WindowTurnsTest, AWaitOnTheSilentPrintServiceIsTheWindowsOwnAndADatabaseWaitIsNot) {
    SilentListener silent;
    ASSERT_TRUE(silent.ok());
    WaitTargets targets;
    targets.printPorts = {silent.port()};
    targets.databasePaths = {params.host};
    targets.databasePorts = {params.port};
    // Waits on the silent service for up to 1.5 s, on the calling thread.
    const auto askSilentService = [&silent] {
        const int fd = connectTcp(silent.port());
        if (fd < 0)
            return;
        timeval limit{1, 500000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        char c;
        ::recv(fd, &c, 1, 0);
        ::close(fd);
    };
    struct Case {
        const char* what;
        std::function<void()> command;
        bool printWait; // the printing path's share passes the bound
        bool ownWait;   // the window's own share passes the bound
    };
    const Case cases[] = {
        {"a wait on the silent print service", askSilentService, true, true},
        {"a wait on a thread that waits on the silent print service",
         [&] { std::thread(askSilentService).join(); }, false, true},
        {"a wait on the database server", [] { sqlExec(QStringLiteral("SELECT SLEEP(1.5)")); },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QAction command;
        QObject::connect(&command, &QAction::triggered, c.command);
        const WindowTurns t = turnsWhile(&command, targets, [](QWidget*) {});
        // Held for the whole wait, whatever it waited on.
        EXPECT_GE(t.longest, 1000) << t.longestWhat.toStdString();
        EXPECT_EQ(t.longestPrintWait >= 1000, c.printWait) << t.longestWhat.toStdString();
        EXPECT_EQ(t.longestOwnWait >= 1000, c.ownWait) << t.longestWhat.toStdString();
    }
}
