// The tests' header reads that fail the test on a row the program cannot read.
#include "tests/support/HeaderReads.h"

#include "documents/Kozos.h"

#include <gtest/gtest.h>

namespace headerreads {

namespace {

// The value of a read; a failure is reported and Fallback answered.
template <class T> T valueOf(const Result<T>& read, int key, T fallback) {
    if (read.ok())
        return read.value();
    ADD_FAILURE() << "the header of " << key << " was not read: " << read.error().toStdString();
    return fallback;
}

} // namespace

std::optional<docdata::Document> readHeader(const docdata::DocumentStore& store, int key,
                                            docdata::Lock lock) {
    return valueOf(store.read(key, lock), key, std::optional<docdata::Document>());
}

std::optional<docdata::Document> readHeader(int key) {
    return readHeader(docdata::DocumentStore(), key);
}

bool bookedNow(int key) {
    return valueOf(szlaKonyvelt(key), key, false);
}

QString numberNow(int key) {
    return valueOf(szlaSzamSzoveg(key), key, QString());
}

QString pdfNameNow(int key, bool nameOnly) {
    return valueOf(szlaPdfNev(key, nameOnly), key, QString());
}

} // namespace headerreads
