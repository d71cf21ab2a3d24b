// Files readable and writable by the user only.
#include "foundation/text/PrivateFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr QFileDevice::Permissions kPrivate = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

bool openPrivate(QFileDevice& f, QIODevice::OpenMode mode) {
    // Permissions are set only after a successful open, so the file exists; if they cannot be set,
    // the file is closed and the call fails.
    if (!f.open(mode))
        return false;
    if (!f.setPermissions(kPrivate)) {
        f.close();
        return false;
    }
    return true;
}

bool makePrivate(const QString& fileName) {
    // A missing file counts as success.
    return !QFileInfo::exists(fileName) || QFile::setPermissions(fileName, kPrivate);
}
