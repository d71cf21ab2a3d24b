// libcups opened on first use: its function table.
#include "foundation/load/CupsApi.h"

Result<const CupsApi*> cupsApi() {
    static sharedlib::Library<CupsApi> library;
    return library.get([](CupsApi& api) {
        return sharedlib::open("libcups", {"libcups.so.2"},
                               {PENNAR_CUPS_FUNCTIONS(PENNAR_SHAREDLIB_SYMBOL)});
    });
}
