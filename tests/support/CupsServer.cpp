// A private CUPS scheduler for the printing tests.
#include "tests/support/CupsServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <dlfcn.h>
#include <signal.h>

namespace {

const char kCupsd[] = "/usr/sbin/cupsd";

bool writeWholeFile(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Success needs only that the write reported no error; an empty text writes zero bytes and
    // still counts.
    return f.write(text.toUtf8()) >= 0;
}

// Points the printing library already in the process at Socket (null: back
// to what the environment says). The library keeps the server it read first
// from the environment, so a process that printed before the scheduler
// started would otherwise keep asking the system's.
void setCupsServer(const QByteArray* socket) {
    using SetServer = void (*)(const char*);
    // When the library cannot be opened or lacks cupsSetServer, nothing is changed and no error is
    // reported.
    void* lib = dlopen("libcups.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (lib == nullptr)
        return;
    if (auto set = reinterpret_cast<SetServer>(dlsym(lib, "cupsSetServer")))
        set(socket ? socket->constData() : nullptr);
}

} // namespace

// Each failed stage stores its reason in error_ and returns; cupsd_ stays null for failures before
// the scheduler is started, and the destructor checks it before restoring CUPS_SERVER.
CupsServer::CupsServer() {
    if (!QFileInfo(QString::fromLatin1(kCupsd)).isExecutable()) {
        error_ = QStringLiteral("cupsd is not installed (Debian package cups-daemon)");
        return;
    }
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return;
    }
    const QString root = dir_.path();
    QDir d(root);
    // spool, cache, state and log are the folders cups-files.conf below points at.
    for (const char* sub : {"spool", "cache", "state", "log", "ppd"})
        d.mkpath(QString::fromLatin1(sub));
    // The scheduler's helpers run as user lp; they read the spool.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
    // PageLogFormat writes queue, job id, copies, media and job name separated by '|', the order
    // jobs() parses; PreserveJobFiles keeps each document in the spool for jobsReceived() and the
    // file paths in jobs().
    const QString conf =
        QStringLiteral("Listen %1/cups.sock\n"
                       "LogLevel debug\n"
                       "WebInterface No\n"
                       "Browsing No\n"
                       "DefaultAuthType None\n"
                       "PreserveJobFiles Yes\n"
                       "PreserveJobHistory Yes\n"
                       "MaxJobs 0\n"
                       "PageLogFormat %p|%j|%{copies}|%{media}|%{job-name}\n"
                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                       "</Policy>\n")
            .arg(root);
    const QString files = QStringLiteral("ServerRoot %1\n"
                                         "RequestRoot %1/spool\n"
                                         "TempDir %1/spool\n"
                                         "CacheDir %1/cache\n"
                                         "StateDir %1/state\n"
                                         "AccessLog %1/log/access_log\n"
                                         "ErrorLog %1/log/error_log\n"
                                         "PageLog %1/log/page_log\n"
                                         "ServerBin /usr/lib/cups\n"
                                         "DataDir /usr/share/cups\n")
                              .arg(root);
    if (!writeWholeFile(root + QStringLiteral("/cupsd.conf"), conf) ||
        !writeWholeFile(root + QStringLiteral("/cups-files.conf"), files)) {
        error_ = QStringLiteral("cannot write the scheduler's configuration");
        return;
    }
    cupsd_ = std::make_unique<QProcess>();
    cupsd_->setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground, so the QProcess is the scheduler itself and can be
    // stopped, paused and killed through its process id.
    cupsd_->start(QString::fromLatin1(kCupsd),
                  {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                   QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
    if (!cupsd_->waitForStarted(10000)) {
        error_ = QStringLiteral("cupsd did not start");
        return;
    }
    // Presence and value are saved apart, so the destructor can tell an unset variable from one
    // set to an empty value.
    hadServer_ = qEnvironmentVariableIsSet("CUPS_SERVER");
    savedServer_ = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", socket().toLocal8Bit());
    const QByteArray server = socket().toLocal8Bit();
    // The environment, inherited by child tools such as lpstat and lpadmin, and the library
    // already loaded in this process both point at the socket.
    setCupsServer(&server);
    QElapsedTimer t;
    t.start();
    // Waits for the socket file at most 10 s, polling every 20 ms, and only while cupsd still
    // runs.
    while (!QFileInfo::exists(socket()) && t.elapsed() < 10000 &&
           cupsd_->state() == QProcess::Running)
        QThread::msleep(20);
    QString out;
    // The same timer keeps counting, so the socket wait and the lpstat polling share one 10 s
    // budget; out holds the output of the last finished attempt.
    while (t.elapsed() < 10000 && !run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &out))
        QThread::msleep(50);
    if (!out.contains(QStringLiteral("is running")))
        error_ =
            QStringLiteral("cupsd does not answer: ") + QString::fromLocal8Bit(cupsd_->readAll());
}

CupsServer::~CupsServer() {
    // Resumed first, since a stopped process does not act on SIGTERM until it is continued.
    resume();
    if (cupsd_ && cupsd_->state() != QProcess::NotRunning) {
        cupsd_->terminate();
        // terminate sends SIGTERM; after 10 s without exit, kill sends SIGKILL and waits up to 5 s
        // more.
        if (!cupsd_->waitForFinished(10000)) {
            cupsd_->kill();
            cupsd_->waitForFinished(5000);
        }
    }
    if (cupsd_) {
        if (hadServer_)
            qputenv("CUPS_SERVER", savedServer_);
        else
            qunsetenv("CUPS_SERVER");
        setCupsServer(nullptr);
    }
}

void CupsServer::pause() {
    if (cupsd_ && cupsd_->state() == QProcess::Running && !paused_)
        paused_ = ::kill(pid_t(cupsd_->processId()), SIGSTOP) == 0;
}

void CupsServer::resume() {
    if (paused_ && cupsd_ && ::kill(pid_t(cupsd_->processId()), SIGCONT) == 0)
        paused_ = false;
}

QString CupsServer::socket() const {
    return dir_.path() + QStringLiteral("/cups.sock");
}

// A timeout returns false without touching error_ or out; otherwise out gets the merged output,
// and a crash or non-zero exit also stores program and output in error_.
bool CupsServer::run(const QString& program, const QStringList& args, QString* out) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(20000))
        return false;
    const QString text = QString::fromLocal8Bit(p.readAll());
    if (out)
        *out = text;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error_ = program + QStringLiteral(": ") + text;
        return false;
    }
    return true;
}

// Refused without a running scheduler; -E enables the queue and lets it accept jobs, and
// file:/dev/null discards what it prints.
bool CupsServer::addQueue(const QString& name) {
    if (!ok())
        return false;
    // A queue without a driver takes the document as sent ("raw").
    return run(QStringLiteral("lpadmin"),
               {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("file:/dev/null"), QStringLiteral("-m"), QStringLiteral("raw")});
}

bool CupsServer::setDefault(const QString& name) {
    if (!ok())
        return false;
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name});
}

// Counts documents that arrived, finished or not, since PreserveJobFiles keeps them in the spool.
int CupsServer::jobsReceived() const {
    // The spool keeps each job's document as d<job>-001 from the moment it
    // arrived.
    return QDir(dir_.path() + QStringLiteral("/spool"))
        .entryList({QStringLiteral("d*-001")}, QDir::Files)
        .size();
}

std::vector<CupsServer::Job> CupsServer::jobs() const {
    std::vector<Job> out;
    QFile f(dir_.path() + QStringLiteral("/log/page_log"));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('|'));
        // Lines with fewer than five fields, such as the empty piece after the final newline, are
        // skipped.
        if (parts.size() < 5)
            continue;
        Job j;
        j.queue = parts[0];
        j.id = parts[1].toInt();
        j.copies = parts[2].toInt();
        j.media = parts[3];
        // The job name is the rest of the line rejoined, so a name containing '|' survives:
        // "q|3|1|A4|a|b" gives title "a|b".
        j.title = parts.mid(4).join(QLatin1Char('|'));
        // Job ids are padded to five digits to match the spool's names: id 7 gives d00007-001.
        j.file = dir_.path() + QStringLiteral("/spool/d%1-001").arg(j.id, 5, 10, QLatin1Char('0'));
        out.push_back(j);
    }
    return out;
}

// Rereads the whole page log every 50 ms; n of zero or less returns true at once, and false comes
// only after timeoutMs has passed.
bool CupsServer::waitForJobs(int n, int timeoutMs) const {
    QElapsedTimer t;
    t.start();
    while (static_cast<int>(jobs().size()) < n) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

QString CupsServer::log() const {
    QFile f(dir_.path() + QStringLiteral("/log/error_log"));
    // Empty when the error log is missing or unreadable.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
