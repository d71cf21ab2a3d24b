#pragma once
// The columns of szla that the document record holds, described the way
// every stored table is (foundation/db/Table.h): each with its kind and the
// getter and setter of its record field. DocumentStore reads the header
// through them and writes every one of them it writes by this description
// (it and the server's document routines alone write szla); the editor
// binds its fields to them by name. The columns a window saves together are
// marked with their set.
//
// Values have the columns' shape: text, decimal numbers as exact text
// ("12.500000"), int, "I"/"N" for yes/no columns, QDate, and a null QVariant
// for NULL (and for an optional flag that is neither "I" nor "N").

#include "documents/data/Document.h"
#include "foundation/db/Table.h"

namespace docdata {

// The sets of header columns the store writes together.
struct DocumentColumns {
    // What the header editor saves (the others: numbers, state, totals,
    // report state and print count belong to the routines and commands).
    static constexpr unsigned HeaderEditor = 1u << 0;
    // The clauses the clause editor saves while the document is a draft.
    static constexpr unsigned Clauses = 1u << 1;
    // What a data-modifying document corrects of its original.
    static constexpr unsigned CorrectedData = 1u << 2;
    // The online report's state as the service answered.
    static constexpr unsigned ReportState = 1u << 3;
};

// Every column the record holds, in the order the store reads them.
const db::Table<Document>& documentTable();

} // namespace docdata
