// libcurl opened on first use: its function table and the one global initialisation.
#include "foundation/load/CurlApi.h"

Result<const CurlApi*> curlApi() {
    static sharedlib::Library<CurlApi> library;
    return library.get([](CurlApi& api) -> Result<void> {
        const Result<void> opened = sharedlib::open(
            "libcurl", {"libcurl.so.4"}, {PENNAR_CURL_FUNCTIONS(PENNAR_SHAREDLIB_SYMBOL)});
        if (!opened.ok())
            return opened;
        // Once per process, before any handle and while no other thread
        // uses the library.
        if (api.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return Failure(sharedlib::loadError("libcurl", QStringLiteral("curl_global_init")));
        return {};
    });
}
