#pragma once
// The program's own files as its start-up and error tests write and read
// them: the settings file in the program's folder and the error log.

#include "foundation/app/ErrLog.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Writes Text as the settings file "Pennar.ini" of the program's folder Dir.
inline void writeProgramIni(const QTemporaryDir& dir, const QByteArray& text) {
    QFile f(dir.filePath("Pennar.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// The error log's text; empty when there is none.
inline QString errorLogText() {
    QFile f(appErrLogPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
