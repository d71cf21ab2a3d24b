// The stand-in mail composer of the tests, found on PATH.
#include "tests/support/FakeMailProgram.h"

#include <QFile>
#include <gtest/gtest.h>

// The old PATH is saved before any change, so the destructor puts it back as it was. The script is
// written before PATH points at its folder.
FakeMailProgram::FakeMailProgram() : oldPath_(qgetenv("PATH")) {
    program_ = dir_.filePath(QStringLiteral("xdg-email"));
    exitWith(0);
    // The temporary folder comes first, so this xdg-email is found before any other.
    qputenv("PATH", QFile::encodeName(dir_.path()) + ':' + oldPath_);
}

FakeMailProgram::~FakeMailProgram() {
    qputenv("PATH", oldPath_);
}

void FakeMailProgram::exitWith(int code) {
    QFile f(program_);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Each argument is appended followed by a NUL, then a newline closes the run; arguments "a"
    // and "b" log "a\0b\0\n". The log path sits inside single quotes in the script.
    f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done >> "
                           "'%1'\nprintf '\\n' >> '%1'\nexit %2\n")
                .arg(log(), QString::number(code))
                .toUtf8());
    f.close();
    // Only the owner's bits are set; the execute bit lets PATH lookup run the script.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QList<QStringList> FakeMailProgram::runs() const {
    QFile f(log());
    QList<QStringList> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& run : f.readAll().split('\n')) {
        if (run.isEmpty())
            continue;
        QStringList args;
        for (const QByteArray& a : run.split('\0'))
            args << QString::fromUtf8(a);
        // "a\0b\0" splits into "a", "b" and a trailing empty piece, which is dropped here.
        args.removeLast(); // after the last NUL
        out << args;
    }
    return out;
}

QString FakeMailProgram::log() const {
    return dir_.filePath(QStringLiteral("args"));
}

NoMailProgram::NoMailProgram() : oldPath_(qgetenv("PATH")) {
    // PATH is replaced, not extended, so no program at all is found through it while this object
    // lives.
    qputenv("PATH", QFile::encodeName(dir_.path()));
}

NoMailProgram::~NoMailProgram() {
    qputenv("PATH", oldPath_);
}
