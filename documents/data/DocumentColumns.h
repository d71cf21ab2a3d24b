#pragma once
// The columns of szla that the document record holds, described the way
// every stored table is (foundation/db/Table.h): each with its kind and the
// getter and setter of its record field. DocumentStore reads the header
// through them and writes the editable ones back (it and the server's
// document routines alone write szla); the editor binds its fields to them
// by name.
//
// Values have the columns' shape: text, decimal numbers as exact text
// ("12.500000"), int, "I"/"N" for yes/no columns, QDate, and a null QVariant
// for NULL (and for an optional flag that is neither "I" nor "N").

#include "documents/data/Document.h"
#include "foundation/db/Table.h"

namespace docdata {

// Every column the record holds, in the order the store reads them.
const db::Table<Document>& documentTable();

} // namespace docdata
