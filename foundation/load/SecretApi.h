#pragma once
// libsecret's functions that the connection passwords use (and glib's
// g_error_free, reached through it), the library opened on their first use.

// glib's headers use the names Qt defines as macros (signals, slots).
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include "foundation/load/SharedLibrary.h"

#define PENNAR_SECRET_FUNCTIONS(X)                                                                 \
    X(secret_password_store_sync)                                                                  \
    X(secret_password_lookup_sync)                                                                 \
    X(secret_password_clear_sync)                                                                  \
    X(secret_password_free)                                                                        \
    X(g_error_free)

struct SecretApi {
    PENNAR_SECRET_FUNCTIONS(PENNAR_SHAREDLIB_MEMBER)
};

// The table, libsecret opened on the first call; or the message
// naming the library when it cannot be loaded.
Result<const SecretApi*> secretApi();
