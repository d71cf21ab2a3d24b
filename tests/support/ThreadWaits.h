#pragma once
// What a thread of this process waits on, as the kernel shows it: a watch
// in a thread of its own looks at the thread every few ms (its state, the
// system call it stands in, the sockets and files that call waits on, the
// peer of each socket) and sums the time by what held it: the printing
// path, the database server, the disk, another thread of the program, its
// own event loop. A test that bounds how long the window waits on a silent
// print service bounds that wait, and reports the rest.
//
//   ThreadWaitWatch watch(currentThreadId(), targets);
//   ... the thread works ...
//   const WaitSpread s = watch.take();
//   EXPECT_LT(s.of(WaitKind::PrintService), 1000) << s.text().toStdString();

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

enum class WaitKind {
    Working,      // on a processor, or ready for one
    PrintService, // a socket or file of the printing path
    Database,     // the database server's socket
    Disk,         // a file, or a page brought in (the kernel's uninterruptible sleep)
    EventLoop,    // the thread's own event loop, waiting for its next event
    OtherThread,  // a lock or condition of another thread of the program
    Other,        // anything else: a sleep, a pipe, a child process, an unknown socket
};
constexpr int kWaitKinds = 7;
QString waitKindName(WaitKind kind);

// The ends that make a wait one of the printing path or of the database.
struct WaitTargets {
    QList<int> printPorts;     // TCP ports of print services
    QStringList printPaths;    // parts of socket and file paths of the printing path
    QList<int> databasePorts;  // TCP ports of the database server
    QStringList databasePaths; // the database server's socket
};

// The time a thread spent in each kind of wait over a stretch, in ms, and
// the waits themselves ("recvfrom unix /…/mysqld.sock": ms).
struct WaitSpread {
    qint64 ms[kWaitKinds] = {};
    QMap<QString, qint64> what;
    qint64 of(WaitKind kind) const { return ms[int(kind)]; }
    // "Database 812 ms, Working 95 ms; recvfrom unix /…/mysqld.sock 812 ms, …"
    QString text() const;
};

// One look at a thread: what kind of wait it stands in, and in words.
struct ThreadLook {
    WaitKind kind = WaitKind::Working;
    QString what;
};
ThreadLook lookAtThread(pid_t tid, const WaitTargets& targets);

// This thread's id as the kernel knows it (/proc/self/task/<id>).
pid_t currentThreadId();

class ThreadWaitWatch {
public:
    ThreadWaitWatch(pid_t tid, WaitTargets targets, int everyMs = 2);
    ~ThreadWaitWatch();
    ThreadWaitWatch(const ThreadWaitWatch&) = delete;
    ThreadWaitWatch& operator=(const ThreadWaitWatch&) = delete;

    // The waits seen since the last call (or the start); a new stretch begins.
    WaitSpread take();

private:
    void run();

    pid_t tid_;
    WaitTargets targets_;
    int everyMs_;
    std::mutex lock_;
    WaitSpread spread_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
