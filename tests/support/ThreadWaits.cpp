// Watches what a thread of the test's process waits on, from what the kernel shows of it.
#include "tests/support/ThreadWaits.h"

#include <QFile>
#include <QHash>

#include <arpa/inet.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// An empty result stands for a file that could not be opened, for example once the thread has
// ended. Callers then read an unknown state: an empty stat gives state '?', and an empty syscall
// line takes the "no call" branch.
QByteArray readProcFile(const QByteArray& path) {
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return f.readAll();
}

// Bytes of this process's memory at Address, read so that memory the
// watched thread gave back meanwhile is an error, not a crash.
bool readOwnMemory(quint64 address, void* out, size_t size) {
    // Reading the process's own memory through process_vm_readv makes an unmapped address fail the
    // call instead of faulting. Only a read of every requested byte counts as success, so a
    // partial read is a failure too.
    iovec local{out, size};
    iovec remote{reinterpret_cast<void*>(address), size};
    return ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) == ssize_t(size);
}

// Reads at most 7 pieces of 64 bytes (offsets 0 to 384), so a path longer than 448 bytes is cut
// short. A piece that fails leaves zeros behind, which ends the string at the last piece that was
// read.
QString readOwnString(quint64 address) {
    char buf[512] = {};
    // The string may end before a page the process does not have: read it
    // in short pieces.
    for (size_t at = 0; at + 64 <= sizeof(buf) - 1; at += 64) {
        if (!readOwnMemory(address + at, buf + at, 64))
            break;
        if (std::memchr(buf + at, '\0', 64) != nullptr)
            break;
    }
    // The buffer starts zeroed and pieces stop short of its last byte, so this terminator holds
    // even when no piece contained a zero.
    buf[sizeof(buf) - 1] = '\0';
    return QString::fromLocal8Bit(buf);
}

// A unix socket's own name and its peer's inode, asked of the kernel's
// socket diagnostics; Found is false for a socket it does not know.
struct UnixEnd {
    bool found = false;
    QString name;
    quint32 peer = 0;
};

// Sends one sock_diag request for a single unix socket inode, in any state, asking for its name
// and its peer. Only the first reply message is read.
UnixEnd unixEnd(quint32 inode) {
    UnixEnd out;
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return out;
    struct {
        nlmsghdr head;
        unix_diag_req req;
    } msg{};
    msg.head.nlmsg_len = sizeof(msg);
    msg.head.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    msg.head.nlmsg_flags = NLM_F_REQUEST;
    msg.req.sdiag_family = AF_UNIX;
    msg.req.udiag_states = ~0U;
    msg.req.udiag_ino = inode;
    msg.req.udiag_show = UDIAG_SHOW_NAME | UDIAG_SHOW_PEER;
    msg.req.udiag_cookie[0] = msg.req.udiag_cookie[1] = ~0U;
    alignas(nlmsghdr) char buf[8192];
    // A one-second receive timeout keeps a lost reply from stalling the watching thread forever.
    timeval wait{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    if (::send(fd, &msg, sizeof(msg), 0) == ssize_t(sizeof(msg))) {
        const ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
        auto* h = reinterpret_cast<nlmsghdr*>(buf);
        // An error reply has another message type, so it fails this check and leaves found false.
        if (n > 0 && NLMSG_OK(h, quint32(n)) && h->nlmsg_type == SOCK_DIAG_BY_FAMILY) {
            auto* m = static_cast<unix_diag_msg*>(NLMSG_DATA(h));
            out.found = m->udiag_ino == inode;
            // Bytes of attributes that follow the fixed unix_diag_msg inside this message.
            int left = int(h->nlmsg_len) - int(NLMSG_LENGTH(sizeof(*m)));
            for (auto* a = reinterpret_cast<rtattr*>(m + 1); RTA_OK(a, left);
                 a = RTA_NEXT(a, left)) {
                const auto* data = static_cast<const char*>(RTA_DATA(a));
                const int size = int(RTA_PAYLOAD(a));
                // The name "\0foo" reads as "@foo". A path name is cut at its first zero byte.
                if (a->rta_type == UNIX_DIAG_NAME && size > 0)
                    // An abstract name starts with a zero byte.
                    out.name = data[0] == '\0' ? QStringLiteral("@") +
                                                     QString::fromLocal8Bit(data + 1, size - 1)
                                               : QString::fromLocal8Bit(data, qstrnlen(data, size));
                else if (a->rta_type == UNIX_DIAG_PEER && size >= int(sizeof(quint32)))
                    std::memcpy(&out.peer, data, sizeof(quint32));
            }
        }
    }
    ::close(fd);
    return out;
}

// The remote port of a TCP socket (0: not found), from the kernel's table.
int tcpRemotePort(quint32 inode) {
    // Row 0 of each table is its header. After simplified(), field 9 is the inode and field 2 is
    // the remote "ADDR:PORT" with the port in hex, so "…:01BB" gives 443. A socket whose remote
    // port is 0, such as a listening one, reads as not found.
    for (const char* table : {"/proc/self/net/tcp", "/proc/self/net/tcp6"}) {
        const QList<QByteArray> lines = readProcFile(table).split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> f = lines.at(i).simplified().split(' ');
            if (f.size() < 10 || f.at(9).toULong() != inode)
                continue;
            const QByteArray remote = f.at(2);
            return remote.mid(remote.indexOf(':') + 1).toInt(nullptr, 16);
        }
    }
    return 0;
}

// One end a system call waits on.
struct End {
    // What an open descriptor turned out to be. Only Tcp uses port, and only Unix, File and
    // Unknown use path.
    enum Type { Tcp, Unix, File, EventFd, Pipe, Unknown } type = Unknown;
    int port = 0; // Tcp: the remote port
    QString path; // Unix: the socket's path (its peer's, for a connected client); File: the path
    // Unknown has no word of its own and shows its path (the fd number or the link target), or "?"
    // when that is empty.
    QString text() const {
        switch (type) {
        case Tcp:
            return QStringLiteral("tcp :%1").arg(port);
        case Unix:
            return QStringLiteral("unix ") + (path.isEmpty() ? QStringLiteral("(no name)") : path);
        case File:
            return QStringLiteral("file ") + path;
        case EventFd:
            return QStringLiteral("eventfd");
        case Pipe:
            return QStringLiteral("pipe");
        case Unknown:
            break;
        }
        return path.isEmpty() ? QStringLiteral("?") : path;
    }
};

// Classifies what a thread is blocked on from /proc and the kernel's socket tables. Settled socket
// ends are cached by inode in sockets_ for as long as this Looker lives. ThreadWaitWatch keeps one
// Looker for its whole run, while lookAtThread makes a new one for each call.
class Looker {
public:
    explicit Looker(const WaitTargets& targets) : targets_(targets) {}

    // Reads the scheduler state and the current system call with its arguments, then names the
    // ends those arguments point at.
    ThreadLook look(pid_t tid) {
        const QByteArray task = "/proc/self/task/" + QByteArray::number(tid);
        const QByteArray stat = readProcFile(task + "/stat");
        // The thread name in stat may itself contain ')' or spaces, so the state is taken two
        // characters after the last ')'. In "12 (a) b) S 1 …" the state is 'S'.
        const qsizetype close = stat.lastIndexOf(')');
        const char state = close >= 0 && close + 2 < stat.size() ? stat.at(close + 2) : '?';
        // The syscall file holds "running", a negative number when the thread is blocked outside a
        // call, or the call number followed by six hexadecimal arguments.
        const QList<QByteArray> call = readProcFile(task + "/syscall").simplified().split(' ');
        if (state == 'R' || call.value(0) == "running")
            return {WaitKind::Working, QStringLiteral("working")};
        const bool uninterruptible = state == 'D';
        bool ok = false;
        const long nr = call.value(0).toLong(&ok);
        // With no readable call, the kernel function it sleeps in (wchan) is shown instead. An
        // uninterruptible sleep there counts as disk.
        if (!ok || nr < 0) {
            const QString wchan = QString::fromLatin1(readProcFile(task + "/wchan"));
            return {uninterruptible ? WaitKind::Disk : WaitKind::Other,
                    QStringLiteral("no call, %1 (%2)").arg(QChar::fromLatin1(state)).arg(wchan)};
        }
        quint64 arg[6] = {};
        for (int i = 0; i < 6; ++i)
            arg[i] = call.value(i + 1).toULongLong(nullptr, 16);
        ThreadLook out = lookAtCall(nr, arg);
        // An uninterruptible sleep is charged to the disk unless the ends already showed the print
        // service or the database.
        if (uninterruptible && out.kind != WaitKind::PrintService && out.kind != WaitKind::Database)
            out.kind = WaitKind::Disk;
        return out;
    }

private:
    // Futex waits count as waiting on another thread. Sleeps, child waits and epoll count as
    // other, and their descriptors are not examined. Polls, selects, connects, opens and
    // descriptor calls are classified by the ends their arguments name.
    ThreadLook lookAtCall(long nr, const quint64* arg) {
        const QString name = callName(nr);
        switch (nr) {
        case SYS_futex:
#ifdef SYS_futex_waitv
        case SYS_futex_waitv:
#endif
            return {WaitKind::OtherThread, name};
        case SYS_nanosleep:
        case SYS_clock_nanosleep:
        case SYS_wait4:
        case SYS_waitid:
        case SYS_epoll_wait:
        case SYS_epoll_pwait:
            return {WaitKind::Other, name};
        case SYS_poll:
        case SYS_ppoll:
            return onEnds(name, pollEnds(arg[0], arg[1]));
        case SYS_select:
        case SYS_pselect6:
            // Only the read and write sets are examined; the exception set (the fourth argument)
            // is not.
            return onEnds(name, selectEnds(int(arg[0]), arg[1], arg[2]));
        case SYS_connect:
            return onEnds(name, {connectEnd(int(arg[0]), arg[1], arg[2])});
        case SYS_openat:
            // openat takes the path as its second argument, while open takes it as its first.
            return onEnds(name, {End{End::File, 0, readOwnString(arg[1])}});
        case SYS_open:
            return onEnds(name, {End{End::File, 0, readOwnString(arg[0])}});
        case SYS_read:
        case SYS_write:
        case SYS_pread64:
        case SYS_pwrite64:
        case SYS_readv:
        case SYS_writev:
        case SYS_recvfrom:
        case SYS_sendto:
        case SYS_recvmsg:
        case SYS_sendmsg:
        case SYS_fsync:
        case SYS_fdatasync:
        case SYS_ioctl:
        case SYS_fcntl:
        case SYS_flock:
        case SYS_getdents64:
            // Each of these calls takes the descriptor it works on as its first argument.
            return onEnds(name, {endOf(int(arg[0]))});
        default:
            return {WaitKind::Other, name};
        }
    }

    // Unknown call numbers are shown as "call N".
    static QString callName(long nr) {
        static const QHash<long, const char*> names = {
            {SYS_futex, "futex"},
            {SYS_nanosleep, "nanosleep"},
            {SYS_clock_nanosleep, "clock_nanosleep"},
            {SYS_wait4, "wait4"},
            {SYS_waitid, "waitid"},
            {SYS_epoll_wait, "epoll_wait"},
            {SYS_epoll_pwait, "epoll_pwait"},
            {SYS_poll, "poll"},
            {SYS_ppoll, "ppoll"},
            {SYS_select, "select"},
            {SYS_pselect6, "pselect6"},
            {SYS_connect, "connect"},
            {SYS_openat, "openat"},
            {SYS_open, "open"},
            {SYS_read, "read"},
            {SYS_write, "write"},
            {SYS_pread64, "pread64"},
            {SYS_pwrite64, "pwrite64"},
            {SYS_readv, "readv"},
            {SYS_writev, "writev"},
            {SYS_recvfrom, "recvfrom"},
            {SYS_sendto, "sendto"},
            {SYS_recvmsg, "recvmsg"},
            {SYS_sendmsg, "sendmsg"},
            {SYS_fsync, "fsync"},
            {SYS_fdatasync, "fdatasync"},
            {SYS_ioctl, "ioctl"},
            {SYS_fcntl, "fcntl"},
            {SYS_flock, "flock"},
            {SYS_getdents64, "getdents64"},
        };
        // Names are stored as plain Latin-1 C strings; the table is built once, on first use.
        const char* n = names.value(nr, nullptr);
        return n != nullptr ? QString::fromLatin1(n) : QStringLiteral("call %1").arg(nr);
    }

    // What the call waits on: the printing path or the database before
    // anything else, the thread's own event loop (its wake-up eventfd among
    // the ends), files alone the disk.
    ThreadLook onEnds(const QString& call, const std::vector<End>& ends) {
        // files is true only when there is at least one end and every end is a file. A poll on an
        // eventfd and a database socket counts as database, because print and database are checked
        // first. A call with no ends counts as other.
        QStringList texts;
        bool print = false, database = false, eventFd = false, files = !ends.empty();
        for (const End& e : ends) {
            texts << e.text();
            print = print || isPrint(e);
            database = database || isDatabase(e);
            eventFd = eventFd || e.type == End::EventFd;
            files = files && e.type == End::File;
        }
        texts.removeDuplicates();
        const QString what = call + QLatin1Char(' ') + texts.join(QStringLiteral(", "));
        if (print)
            return {WaitKind::PrintService, what};
        if (database)
            return {WaitKind::Database, what};
        if (eventFd)
            return {WaitKind::EventLoop, what};
        if (files)
            return {WaitKind::Disk, what};
        return {WaitKind::Other, what};
    }

    // A socket or file path matches a print path when it contains that path as a substring. Empty
    // patterns are skipped, since an empty string is contained in every path.
    bool isPrint(const End& e) const {
        if (e.type == End::Tcp)
            return targets_.printPorts.contains(e.port);
        if (e.type != End::Unix && e.type != End::File)
            return false;
        return std::any_of(targets_.printPaths.begin(), targets_.printPaths.end(),
                           [&e](const QString& p) { return !p.isEmpty() && e.path.contains(p); });
    }
    // Only an exact unix socket path or a TCP port counts as database; files never do.
    bool isDatabase(const End& e) const {
        if (e.type == End::Tcp)
            return targets_.databasePorts.contains(e.port);
        if (e.type != End::Unix)
            return false;
        return std::any_of(targets_.databasePaths.begin(), targets_.databasePaths.end(),
                           [&e](const QString& p) { return !p.isEmpty() && e.path == p; });
    }

    // The array is read as pollfd entries (an int and two shorts), at most 64 of them. Negative
    // descriptors, which poll ignores, are skipped.
    std::vector<End> pollEnds(quint64 fds, quint64 count) {
        std::vector<End> out;
        struct PollFd {
            int fd;
            short events, revents;
        };
        std::vector<PollFd> p(std::min<quint64>(count, 64));
        if (p.empty() || !readOwnMemory(fds, p.data(), p.size() * sizeof(PollFd)))
            return out;
        for (const PollFd& f : p)
            if (f.fd >= 0)
                out.push_back(endOf(f.fd));
        return out;
    }

    std::vector<End> selectEnds(int count, quint64 readSet, quint64 writeSet) {
        std::vector<End> out;
        // The buffer below holds 128 bytes, which is 1024 bits, so count is clamped to that range.
        // With count 10, (10+7)/8 = 2 bytes are read, and bit fd%8 of byte fd/8 marks descriptor
        // fd.
        count = std::clamp(count, 0, 1024);
        for (const quint64 set : {readSet, writeSet}) {
            unsigned char bits[128] = {};
            if (set == 0 || count == 0 || !readOwnMemory(set, bits, size_t((count + 7) / 8)))
                continue;
            for (int fd = 0; fd < count; ++fd)
                if ((bits[fd / 8] >> (fd % 8)) & 1)
                    out.push_back(endOf(fd));
        }
        return out;
    }

    // The address a connect() names (the socket has no peer yet).
    End connectEnd(int fd, quint64 address, quint64 size) {
        sockaddr_storage a{};
        if (size < sizeof(sa_family_t) || size > sizeof(a) || !readOwnMemory(address, &a, size))
            return endOf(fd);
        if (a.ss_family == AF_UNIX) {
            const auto* un = reinterpret_cast<const sockaddr_un*>(&a);
            // The path may fill the given size without a terminating zero, so qstrnlen is bounded
            // by the bytes that follow the family field.
            const size_t max = size - offsetof(sockaddr_un, sun_path);
            return End{
                End::Unix, 0,
                QString::fromLocal8Bit(un->sun_path, qsizetype(qstrnlen(un->sun_path, max)))};
        }
        if (a.ss_family == AF_INET || a.ss_family == AF_INET6) {
            const quint16 port = a.ss_family == AF_INET
                                     ? reinterpret_cast<const sockaddr_in*>(&a)->sin_port
                                     : reinterpret_cast<const sockaddr_in6*>(&a)->sin6_port;
            // Ports in a sockaddr are in network byte order.
            return End{End::Tcp, int(ntohs(port)), {}};
        }
        return endOf(fd);
    }

    End endOf(int fd) {
        char link[512] = {};
        const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd);
        // The link target reads as "/path" for a file, "pipe:[…]" for a pipe, a name containing
        // "eventfd" for an eventfd, or "socket:[N]" for a socket. One byte is kept free in the
        // buffer.
        const ssize_t n = ::readlink(path.constData(), link, sizeof(link) - 1);
        if (n <= 0)
            return End{End::Unknown, 0, QStringLiteral("fd %1").arg(fd)};
        const QByteArray target(link, n);
        if (target.startsWith('/'))
            return End{End::File, 0, QString::fromLocal8Bit(target)};
        if (target.startsWith("pipe:"))
            return End{End::Pipe, 0, {}};
        if (target.contains("eventfd"))
            return End{End::EventFd, 0, {}};
        if (!target.startsWith("socket:["))
            return End{End::Unknown, 0, QString::fromLocal8Bit(target)};
        // Strips "socket:[" and "]": "socket:[12345]" has size 14, and mid(8, 5) gives "12345".
        const quint32 inode = target.mid(8, target.size() - 9).toUInt();
        if (const auto known = sockets_.constFind(inode); known != sockets_.constEnd())
            return *known;
        End e{End::Unknown, 0, QString::fromLocal8Bit(target)};
        bool settled = false;
        if (const int port = tcpRemotePort(inode); port > 0) {
            e = End{End::Tcp, port, {}};
            settled = true;
        } else if (const UnixEnd own = unixEnd(inode); own.found) {
            e = End{End::Unix, 0, own.name};
            // A connected client usually has no name of its own, so it takes its peer's name, the
            // path the server bound.
            if (e.path.isEmpty() && own.peer != 0)
                e.path = unixEnd(own.peer).name;
            // A client that is still connecting has no peer yet.
            settled = own.peer != 0 || !own.name.isEmpty();
        }
        // Only settled ends are cached, so a socket still connecting is looked up again on the
        // next look.
        if (settled)
            sockets_.insert(inode, e);
        return e;
    }

    // A copy of the targets, so the Looker never depends on the caller's object living on.
    WaitTargets targets_;
    QHash<quint32, End> sockets_;
};

} // namespace

// Used in the spread's text; a value outside the enum gives "?".
QString waitKindName(WaitKind kind) {
    switch (kind) {
    case WaitKind::Working:
        return QStringLiteral("working");
    case WaitKind::PrintService:
        return QStringLiteral("print service");
    case WaitKind::Database:
        return QStringLiteral("database");
    case WaitKind::Disk:
        return QStringLiteral("disk");
    case WaitKind::EventLoop:
        return QStringLiteral("event loop");
    case WaitKind::OtherThread:
        return QStringLiteral("other thread");
    case WaitKind::Other:
        return QStringLiteral("other");
    }
    return QStringLiteral("?");
}

// Kinds with time appear in the order of their enum values. They are followed by at most six of
// the longest individual waits, sorted by time and then by text, both descending.
QString WaitSpread::text() const {
    QStringList kinds;
    for (int k = 0; k < kWaitKinds; ++k)
        if (ms[k] > 0)
            kinds << QStringLiteral("%1 %2 ms").arg(waitKindName(WaitKind(k))).arg(ms[k]);
    QList<std::pair<qint64, QString>> waits;
    for (auto it = what.constBegin(); it != what.constEnd(); ++it)
        waits.append({it.value(), it.key()});
    std::sort(waits.begin(), waits.end(), [](const auto& a, const auto& b) { return a > b; });
    QStringList top;
    for (qsizetype i = 0; i < std::min<qsizetype>(waits.size(), 6); ++i)
        top << QStringLiteral("%1: %2 ms").arg(waits.at(i).second).arg(waits.at(i).first);
    return kinds.join(QStringLiteral(", ")) + QStringLiteral(" [") +
           top.join(QStringLiteral("; ")) + QLatin1Char(']');
}

// A fresh Looker each time, so no socket cache survives between calls.
ThreadLook lookAtThread(pid_t tid, const WaitTargets& targets) {
    return Looker(targets).look(tid);
}

// The kernel thread id, the number /proc/self/task lists, taken by a direct system call.
pid_t currentThreadId() {
    return pid_t(::syscall(SYS_gettid));
}

// thread_ is started in the body, after every member the loop reads has been initialised.
ThreadWaitWatch::ThreadWaitWatch(pid_t tid, WaitTargets targets, int everyMs)
    : tid_(tid), targets_(std::move(targets)), everyMs_(everyMs) {
    thread_ = std::thread([this] { run(); });
}

// The loop only sees stop_ after its current sleep and look, so destruction can take up to
// everyMs_ plus one look.
ThreadWaitWatch::~ThreadWaitWatch() {
    stop_ = true;
    thread_.join();
}

// Takes and resets what has been gathered, under the lock that run holds while adding.
WaitSpread ThreadWaitWatch::take() {
    const std::lock_guard guard(lock_);
    // Kept in microseconds, handed out in ms.
    WaitSpread out = spread_;
    spread_ = WaitSpread{};
    // Each entry is truncated separately (1999 µs becomes 1 ms). The "what" totals therefore need
    // not add up to the kind totals.
    for (qint64& ms : out.ms)
        ms /= 1000;
    for (qint64& ms : out.what)
        ms /= 1000;
    return out;
}

void ThreadWaitWatch::run() {
    // Ahead of the loaded machine's other work where the system allows it,
    // so that the looks come as often as asked.
    ::setpriority(PRIO_PROCESS, id_t(currentThreadId()), -10);
    using Clock = std::chrono::steady_clock;
    Looker looker(targets_);
    // A first look as the baseline, so the first interval has something to compare against.
    ThreadLook last = looker.look(tid_);
    Clock::time_point lastAt = Clock::now();
    while (!stop_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(everyMs_));
        const ThreadLook now = looker.look(tid_);
        const Clock::time_point at = Clock::now();
        // The interval covers the sleep and the look itself, so the reported time follows real
        // time even when looks run late.
        const qint64 us =
            std::chrono::duration_cast<std::chrono::microseconds>(at - lastAt).count();
        const std::lock_guard guard(lock_);
        // The time between two looks goes to what both saw, or half to each.
        auto add = [this](const ThreadLook& l, qint64 part) {
            spread_.ms[int(l.kind)] += part;
            // Working time is counted only per kind, never per wait.
            if (l.kind != WaitKind::Working)
                spread_.what[l.what] += part;
        };
        if (now.kind == last.kind && now.what == last.what) {
            add(now, us);
        } else {
            // An odd interval is split with the extra microsecond going to the newer look, so no
            // time is lost: 7 µs gives 3 to the last look and 4 to this one.
            add(last, us / 2);
            add(now, us - us / 2);
        }
        last = now;
        lastAt = at;
    }
}
