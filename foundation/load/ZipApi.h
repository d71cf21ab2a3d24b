#pragma once
// libzip's functions that the backups call, the library opened on their first use.

#include <zip.h>

#include "foundation/load/SharedLibrary.h"

#define PENNAR_ZIP_FUNCTIONS(X)                                                                    \
    X(zip_open)                                                                                    \
    X(zip_close)                                                                                   \
    X(zip_discard)                                                                                 \
    X(zip_strerror)                                                                                \
    X(zip_error_init_with_code)                                                                    \
    X(zip_error_strerror)                                                                          \
    X(zip_error_fini)                                                                              \
    X(zip_source_file)                                                                             \
    X(zip_source_free)                                                                             \
    X(zip_file_add)                                                                                \
    X(zip_set_file_compression)

struct ZipApi {
    PENNAR_ZIP_FUNCTIONS(PENNAR_SHAREDLIB_MEMBER)
};

// The table, libzip opened on the first call; or the message
// naming the library when it cannot be loaded.
Result<const ZipApi*> zipApi();
