#pragma once
// Whether the process has a shared object mapped: the tests of what is loaded
// at start and what only on first use read the process's own map.

#include <QByteArray>
#include <QFile>

namespace testsupport {

// Whether a shared object whose path contains Name is mapped into this
// process; false when the map cannot be read, so a test that expects a
// library to be there fails rather than passes.
inline bool libraryMapped(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(name);
}

} // namespace testsupport
