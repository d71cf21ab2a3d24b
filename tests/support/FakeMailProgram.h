#pragma once
// A stand-in for the desktop's mail composer: while it lives, an "xdg-email"
// first on PATH writes each argument it got, NUL-terminated, into a file,
// and exits with a chosen code. The program finds it as it finds the real one.

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class FakeMailProgram {
public:
    FakeMailProgram();
    ~FakeMailProgram();
    FakeMailProgram(const FakeMailProgram&) = delete;
    FakeMailProgram& operator=(const FakeMailProgram&) = delete;

    // The exit code of the next runs (0: handed over; 3: no mail program).
    void exitWith(int code);
    // The argument lists of the runs so far.
    QList<QStringList> runs() const;

private:
    QString log() const;
    QTemporaryDir dir_;
    QString program_;
    QByteArray oldPath_;
};

// While it lives, PATH holds only an empty folder: no xdg-email is found.
class NoMailProgram {
public:
    NoMailProgram();
    ~NoMailProgram();
    NoMailProgram(const NoMailProgram&) = delete;
    NoMailProgram& operator=(const NoMailProgram&) = delete;

private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};
