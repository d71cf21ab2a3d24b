#pragma once
// The CUPS library's functions that the printing asks the printing system
// with, off the window's thread; the library (the one Qt's printing support
// loads) opened on its first use.

#include "foundation/load/SharedLibrary.h"

// libcups's own declarations (the library's header comes only with its
// development package).
extern "C" {
struct cups_option_s {
    char* name;
    char* value;
};
struct cups_dest_s {
    char* name;
    char* instance;
    int is_default;
    int num_options;
    cups_option_s* options;
};
// The scheduler's address for the calling thread; nullptr goes back to the
// one the environment and the configuration give.
void cupsSetServer(const char* server);
// The destinations (queues and their instances) the scheduler lists, with
// their state among the options; 0 when there are none or the scheduler did
// not answer (cupsLastError tells which).
int cupsGetDests(cups_dest_s** dests);
void cupsFreeDests(int num_dests, cups_dest_s* dests);
// The status of the calling thread's last request (an IPP status code).
int cupsLastError();
// One destination with its options as the scheduler has it now (Http: null
// for the default connection); null when there is none of that name.
cups_dest_s* cupsGetNamedDest(void* http, const char* name, const char* instance);
// The PPD of the printer, fetched into a temporary file whose path is
// returned (the caller removes it); null when it has none.
const char* cupsGetPPD(const char* name);
// The scheduler's address the calling thread's requests go to ("/run/cups/
// cups.sock", "host" or "host:port"), and the port taken when it names none.
const char* cupsServer();
int ippPort();
}

#define PENNAR_CUPS_FUNCTIONS(X)                                                                   \
    X(cupsSetServer)                                                                               \
    X(cupsGetDests)                                                                                \
    X(cupsFreeDests) X(cupsLastError) X(cupsGetNamedDest) X(cupsGetPPD) X(cupsServer) X(ippPort)

struct CupsApi {
    PENNAR_CUPS_FUNCTIONS(PENNAR_SHAREDLIB_MEMBER)
};

// The table, libcups opened on the first call; or the message
// naming the library when it cannot be loaded.
Result<const CupsApi*> cupsApi();
