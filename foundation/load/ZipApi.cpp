// libzip opened on first use: its function table.
#include "foundation/load/ZipApi.h"

Result<const ZipApi*> zipApi() {
    static sharedlib::Library<ZipApi> library;
    return library.get([](ZipApi& api) {
        return sharedlib::open("libzip", {"libzip.so.4"},
                               {PENNAR_ZIP_FUNCTIONS(PENNAR_SHAREDLIB_SYMBOL)});
    });
}
