// The error log file and its lines.
#include "foundation/app/ErrLog.h"

#include "foundation/text/PrivateFile.h"
#include "foundation/text/ProcessValues.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

// The line has a dotted date, " : ", the form name (empty when none), " - " and the message. It
// carries no line ending; appErrLogWrite adds one.
QString appErrLogLine(const QDateTime& when, const QString& activeForm, const QString& msg) {
    return when.toString(QStringLiteral("yyyy.MM.dd. HH:mm:ss")) + QStringLiteral(" : ") +
           activeForm + QStringLiteral(" - ") + msg;
}

QString appErrLogPath() {
    // completeBaseName drops only the last suffix, so "prog.exe" gives "prog.log".
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return QDir(DataDir).filePath(base + QStringLiteral(".log"));
}

void appErrLogWrite(const QString& msg) {
    try {
        // With no data folder nothing is written, rather than a log landing in the current
        // directory.
        if (DataDir.isEmpty())
            return;
        QFile f(appErrLogPath());
        if (!openPrivate(f, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            return;
        f.write(
            (appErrLogLine(QDateTime::currentDateTime(), activeFormName(), msg) + QLatin1Char('\n'))
                .toUtf8());
    } catch (...) {
        // The handler must not fail because of its log.
    }
}

QString activeFormName() {
    QWidget* w = QApplication::activeWindow();
    return w ? w->objectName() : QString();
}
