// Opening a rarely used C library by its soname on first use and resolving its functions.
#include "foundation/load/SharedLibrary.h"

#include <dlfcn.h>

namespace sharedlib {

QString loadError(const char* label, const QString& reason) {
    return QStringLiteral("A(z) %1 könyvtár nem tölthető be: %2")
        .arg(QString::fromUtf8(label), reason);
}

Result<void> open(const char* label, std::initializer_list<const char*> sonames,
                  std::initializer_list<Symbol> symbols) {
    // A failed library leaves every slot empty, none half filled.
    auto clear = [&] {
        for (const Symbol& each : symbols)
            *each.slot = nullptr;
    };
    void* handle = nullptr;
    QString reason;
    for (const char* soname : sonames) {
        // Resolved at once, so a missing symbol of the library shows here and
        // not as a crash in the middle of a transfer; kept local so that its
        // names do not stand in for anyone else's.
        handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr)
            break;
        if (reason.isEmpty()) {
            const char* e = ::dlerror();
            reason = QString::fromUtf8(e != nullptr ? e : soname);
        }
    }
    if (handle == nullptr) {
        clear();
        return Failure(loadError(label, reason));
    }
    for (const Symbol& s : symbols) {
        ::dlerror();
        void* address = ::dlsym(handle, s.name);
        if (address == nullptr) {
            const char* e = ::dlerror();
            const QString why =
                e != nullptr
                    ? QString::fromUtf8(e)
                    : QStringLiteral("hiányzik a(z) %1 függvény").arg(QString::fromUtf8(s.name));
            ::dlclose(handle);
            clear();
            return Failure(loadError(label, why));
        }
        *s.slot = address;
    }
    // The library stays loaded to the end of the process: the table points into it.
    return {};
}

} // namespace sharedlib
