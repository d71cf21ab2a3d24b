#pragma once
// Every file the program writes holds customer data or passwords: it is
// readable and writable by the user only (0600), whatever the umask and
// whatever mode an older file of that name had.

#include <QFileDevice>
#include <QString>

// Opens F (a QFile or a QSaveFile, which passes the mode on to the file it
// replaces) and makes it 0600. False when it cannot be opened.
bool openPrivate(QFileDevice& f, QIODevice::OpenMode mode);
// The same for a file written by other means (a library, another
// program): 0600 when it exists.
bool makePrivate(const QString& fileName);
