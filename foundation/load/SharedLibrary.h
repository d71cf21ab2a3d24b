#pragma once
// The C libraries that only some commands need (transfers, archives,
// spreadsheets, the desktop's secret store, cryptography) are not linked into
// the program: each is opened by its soname the first time one of its
// functions is needed, so a start loads and relocates none of them. Every
// such library has a table of its functions (FooApi.h beside this file) filled
// here once; the library's own header still gives the types and the
// functions' signatures.

#include "foundation/result/Result.h"

#include <QString>

#include <initializer_list>
#include <mutex>

namespace sharedlib {

// A function of the library by its name and the table's slot for it.
struct Symbol {
    const char* name;
    void** slot;
};

// Opens the first of Sonames that loads and fills every slot. A failure
// names the library by Label ("A(z) libcurl könyvtár nem tölthető be: …");
// a library missing any function is closed again and reported the same way.
Result<void> open(const char* label, std::initializer_list<const char*> sonames,
                  std::initializer_list<Symbol> symbols);

// The message for Label and the loader's reason.
QString loadError(const char* label, const QString& reason);

// One table of functions, filled on its first use (from any thread, once).
// Fill opens the library into the table and returns open()'s result.
template <class Api> class Library {
public:
    template <class Fill> Result<const Api*> get(Fill fill) {
        std::call_once(once_, [&] {
            const Result<void> opened = fill(api_);
            failed_ = !opened.ok();
            error_ = opened.error();
        });
        if (failed_)
            return Failure(error_);
        return &api_;
    }

private:
    std::once_flag once_;
    Api api_{};
    bool failed_ = false;
    QString error_;
};

} // namespace sharedlib

// A member of a function table: the pointer type of the C function.
#define PENNAR_SHAREDLIB_MEMBER(fn) decltype(&::fn) fn;
// The table entry that open() fills; `api` is the table being filled.
#define PENNAR_SHAREDLIB_SYMBOL(fn) sharedlib::Symbol{#fn, reinterpret_cast<void**>(&api.fn)},
