#pragma once
// libxlsxwriter's functions that the Excel export calls, the library opened
// on their first use.

#include <xlsxwriter.h>

#include "foundation/load/SharedLibrary.h"

#define PENNAR_XLSX_FUNCTIONS(X)                                                                   \
    X(workbook_new_opt)                                                                            \
    X(workbook_add_worksheet)                                                                      \
    X(workbook_add_format)                                                                         \
    X(workbook_close)                                                                              \
    X(worksheet_write_string)                                                                      \
    X(worksheet_write_number)                                                                      \
    X(format_set_bold)                                                                             \
    X(format_set_font_name)                                                                        \
    X(format_set_font_size)                                                                        \
    X(lxw_strerror)

struct XlsxApi {
    PENNAR_XLSX_FUNCTIONS(PENNAR_SHAREDLIB_MEMBER)
};

// The table, libxlsxwriter opened on the first call; or the message naming
// the library when it cannot be loaded.
Result<const XlsxApi*> xlsxApi();
