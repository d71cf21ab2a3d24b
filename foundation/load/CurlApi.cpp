// libcurl opened on first use: its function table and the one global initialisation.
#include "foundation/load/CurlApi.h"

const CurlApi* curlApi(QString* error) {
    static sharedlib::Library<CurlApi> library;
    return library.get(
        [](CurlApi& api) {
            QString e = sharedlib::open("libcurl", {"libcurl.so.4"},
                                        {PENNAR_CURL_FUNCTIONS(PENNAR_SHAREDLIB_SYMBOL)});
            // Once per process, before any handle and while no other thread
            // uses the library.
            if (e.isEmpty() && api.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
                e = sharedlib::loadError("libcurl", QStringLiteral("curl_global_init"));
            return e;
        },
        error);
}
