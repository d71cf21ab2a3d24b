// libxlsxwriter opened on first use: its function table.
#include "foundation/load/XlsxApi.h"

Result<const XlsxApi*> xlsxApi() {
    static sharedlib::Library<XlsxApi> library;
    return library.get([](XlsxApi& api) {
        return sharedlib::open("libxlsxwriter", {"libxlsxwriter.so.4"},
                               {PENNAR_XLSX_FUNCTIONS(PENNAR_SHAREDLIB_SYMBOL)});
    });
}
