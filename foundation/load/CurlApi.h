#pragma once
// libcurl's functions that the transfers call (downloads, FTP, the online
// invoice service), the library opened on their first use.

// The type-checking macros of curl.h would take the table's members for the
// functions themselves.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "foundation/load/SharedLibrary.h"

#define PENNAR_CURL_FUNCTIONS(X)                                                                   \
    X(curl_global_init)                                                                            \
    X(curl_easy_init)                                                                              \
    X(curl_easy_cleanup)                                                                           \
    X(curl_easy_setopt)                                                                            \
    X(curl_easy_perform)                                                                           \
    X(curl_easy_getinfo)                                                                           \
    X(curl_easy_strerror)                                                                          \
    X(curl_slist_append)                                                                           \
    X(curl_slist_free_all)

struct CurlApi {
    PENNAR_CURL_FUNCTIONS(PENNAR_SHAREDLIB_MEMBER)
};

// The table, libcurl opened and curl_global_init run on the first call;
// or the message naming the library when it cannot be loaded.
Result<const CurlApi*> curlApi();
