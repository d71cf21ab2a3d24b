#pragma once
// The error log: one line a failure, with the time and the active window,
// in the log file beside the settings.

#include <QDateTime>
#include <QString>

// "<date> <time> : <form> - <msg>".
QString appErrLogLine(const QDateTime& when, const QString& activeForm, const QString& msg);
// DataDir + "/" + the executable's base name + ".log".
QString appErrLogPath();
// Appends the log line; a log that cannot be written is skipped silently.
void appErrLogWrite(const QString& msg);

// Name of the active window (empty when none).
QString activeFormName();
