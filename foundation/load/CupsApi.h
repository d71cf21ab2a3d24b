#pragma once
// The CUPS library's function that the printing uses to keep the window's
// thread from waiting on a printing scheduler that does not answer; the
// library (the one Qt's printing support loads) opened on its first use.

#include "foundation/load/SharedLibrary.h"

// libcups's own declaration (the library's header comes only with its
// development package): the scheduler's address for the calling thread;
// nullptr goes back to the one the environment and the configuration give.
extern "C" void cupsSetServer(const char* server);

#define PENNAR_CUPS_FUNCTIONS(X) X(cupsSetServer)

struct CupsApi {
    PENNAR_CUPS_FUNCTIONS(PENNAR_SHAREDLIB_MEMBER)
};

// The table, libcups opened on the first call; or the message
// naming the library when it cannot be loaded.
Result<const CupsApi*> cupsApi();
