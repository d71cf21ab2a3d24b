// The desktop user and the programs of the private database's tests.
#include "tests/support/PrivateServerUser.h"

#include "PennarPaths.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

// Runs Program directly, without a shell. It waits ten seconds for the start and TimeoutMs for the
// finish; when either runs out the process is killed, code stays -1, and err names the command
// line. A crash also gives -1, because only the code of a normal exit is kept.
Futas runProgram(const QString& program, const QStringList& args, int timeoutMs) {
    QProcess p;
    p.start(program, args);
    Futas r;
    if (!p.waitForStarted(10000) || !p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        r.err = QStringLiteral("did not finish: ") + program + QLatin1Char(' ') +
                args.join(QLatin1Char(' '));
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString withoutDiskFlushes() {
    // Looked up once per process: the LD_PRELOAD assignment when eatmydata is on the PATH, empty
    // otherwise.
    static const QString preload =
        QStandardPaths::findExecutable(QStringLiteral("eatmydata")).isEmpty()
            ? QString()
            : QStringLiteral("LD_PRELOAD=libeatmydata.so");
    return preload;
}

void setWithoutDiskFlushes(QProcessEnvironment& env) {
    const QString preload = withoutDiskFlushes();
    if (!preload.isEmpty())
        env.insert(preload.section(QLatin1Char('='), 0, 0), preload.section(QLatin1Char('='), 1));
}

QString ownUserName() {
    const passwd* pw = getpwuid(geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

DesktopUser::DesktopUser() {
    // An unprivileged run uses its own user and creates none, so created_ stays false and the
    // destructor deletes nothing.
    if (geteuid() != 0) {
        name_ = ownUserName();
        return;
    }
    // The name follows the process id, e.g. pnr4321, so that parallel test processes get different
    // users.
    name_ = QStringLiteral("pnr%1").arg(getpid());
    // Parallel tests take the lock of the user files one at a time.
    const Futas r = runProgram(QStringLiteral("flock"),
                               {lockFile(), QStringLiteral("useradd"),
                                QStringLiteral("--no-create-home"), QStringLiteral("--shell"),
                                QStringLiteral("/bin/sh"), QStringLiteral("--user-group"), name_});
    // 9: left by an earlier run whose process had this number.
    created_ = r.code == 0 || r.code == 9;
    error_ = r.err;
}

DesktopUser::~DesktopUser() {
    if (created_)
        runProgram(QStringLiteral("flock"), {lockFile(), QStringLiteral("userdel"), name_});
}

QString DesktopUser::lockFile() {
    return QDir::tempPath() + QStringLiteral("/pennar-useradd.lock");
}

bool DesktopUser::ok() const {
    // Under root the user can be used only once it was created.
    return !name_.isEmpty() && (geteuid() != 0 || created_);
}

uid_t DesktopUser::uid() const {
    const passwd* pw = getpwnam(name_.toLocal8Bit().constData());
    return pw ? pw->pw_uid : uid_t(-1);
}

Futas DesktopUser::as(const QString& home, const QStringList& cmd, const QStringList& env) const {
    // env -i clears the environment, so only these variables, the preload and the caller's Env
    // reach Cmd.
    QStringList full{QStringLiteral("env"), QStringLiteral("-i"), QStringLiteral("HOME=") + home,
                     QStringLiteral("PATH=/usr/local/bin:/usr/bin:/bin"),
                     QStringLiteral("LANG=C.UTF-8")};
    if (!withoutDiskFlushes().isEmpty())
        full << withoutDiskFlushes();
    full += env;
    full += cmd;
    if (created_)
        full = QStringList{QStringLiteral("-u"), name_, QStringLiteral("--")} + full;
    return runProgram(created_ ? QStringLiteral("runuser") : full.takeFirst(), full);
}

bool DesktopUser::prepareFolder(const QString& dir) const {
    const QString src = dir + QStringLiteral("/src");
    // Each step runs only when the step before it exited with 0.
    QDir().mkpath(src);
    // The user may not reach the checkout (a root's home is closed): the
    // scripts and the schema go with the test.
    return runProgram(QStringLiteral("cp"),
                      {QStringLiteral("-r"), QStringLiteral(PENNAR_SOURCE_DIR "/scripts"),
                       QStringLiteral(PENNAR_SOURCE_DIR "/schema"), src})
                   .code == 0 &&
           runProgram(QStringLiteral("chown"),
                      {QStringLiteral("-R"), name_ + QLatin1Char(':'), dir})
                   .code == 0 &&
           runProgram(QStringLiteral("chmod"), {QStringLiteral("755"), dir}).code == 0;
}
