// libsecret opened on first use: its function table.
#include "foundation/load/SecretApi.h"

Result<const SecretApi*> secretApi() {
    static sharedlib::Library<SecretApi> library;
    return library.get([](SecretApi& api) {
        return sharedlib::open("libsecret", {"libsecret-1.so.0"},
                               {PENNAR_SECRET_FUNCTIONS(PENNAR_SHAREDLIB_SYMBOL)});
    });
}
