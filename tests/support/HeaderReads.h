#pragma once
// The tests' reads of a document's header as the program reads it: a row
// the program cannot read fails the test where it is read (with the read's
// own text) instead of being taken for a missing one.

#include "documents/data/DocumentStore.h"

#include <QString>
#include <optional>

namespace headerreads {

// The header; nothing for a missing row (and for a failed read).
std::optional<docdata::Document> readHeader(const docdata::DocumentStore& store, int key,
                                            docdata::Lock lock = docdata::Lock::None);
std::optional<docdata::Document> readHeader(int key);
// Whether the document stands booked (szlaKonyvelt's flag).
bool bookedNow(int key);
// The document's number as printed (szlaSzamSzoveg's text).
QString numberNow(int key);
// The document's PDF file name (szlaPdfNev's text).
QString pdfNameNow(int key, bool nameOnly = true);

} // namespace headerreads
