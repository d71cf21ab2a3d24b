#pragma once
// The private database of the run command as its tests drive it: the
// ordinary desktop user its scripts run as (the test's own user, or, when
// the tests run as root, a user made for the test), programs run as that
// user with a desktop session's bare environment, and a copy of the
// scripts and the schema the user can reach.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// What a program run by a test printed and how it ended (-1: it did not).
struct Futas {
    int code = -1;
    QString out;
    QString err;
};

Futas runProgram(const QString& program, const QStringList& args, int timeoutMs = 280000);

// The private servers a test starts are thrown away with it: as the tests'
// own server, they need not wait for the disk. The variable that has every
// program of a run command or its server skip its flushes to disk
// (eatmydata, where it is installed; empty where not). The servers'
// settings, which the tests check, stay as the run command makes them.
QString withoutDiskFlushes();
// The same set in an environment.
void setWithoutDiskFlushes(QProcessEnvironment& env);

// The login name of the test's own user.
QString ownUserName();

class DesktopUser {
public:
    DesktopUser();
    ~DesktopUser();
    DesktopUser(const DesktopUser&) = delete;
    DesktopUser& operator=(const DesktopUser&) = delete;

    bool ok() const;
    QString error() const { return error_; }
    QString name() const { return name_; }
    uid_t uid() const;
    // Root may act as another local user for the closed-socket check.
    bool canActAsOthers() const { return created_; }

    // Runs Cmd as this user with nothing of the test's environment but
    // HOME and a PATH without the sbin folders, as a desktop session has.
    Futas as(const QString& home, const QStringList& cmd, const QStringList& env = {}) const;

    // Copies the tree's scripts and schema into Dir/src and hands Dir over
    // to the user; false when that failed.
    bool prepareFolder(const QString& dir) const;

private:
    static QString lockFile();
    QString name_;
    QString error_;
    bool created_ = false;
};
