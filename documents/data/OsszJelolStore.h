#pragma once
// The marks of the combined invoice (table szla_osszjelol): a workstation's
// own marks on a customer's documents of one kind, apart from every other
// workstation's. Every write is one unit of the transaction guard; values
// travel bound. It alone writes szla_osszjelol (the combining routine
// removes the marks of what it fulfilled).

#include "foundation/codes/DocKind.h"
#include "foundation/db/SqlBuilder.h"

#include <QString>

namespace docdata {

class OsszJelolStore {
public:
    OsszJelolStore(QString gep, int ugyfel, DocKind kind);
    const QString& gep() const { return gep_; }

    // Removes this workstation's marks of documents that can no longer be
    // combined (fulfilled, cancelled or gone).
    void dropStale();
    // Marks the document when unmarked, unmarks it when marked.
    void toggle(int szla);
    // Marks or unmarks every combinable document of the customer and kind
    // that meets Cond (the search words of the list, over vw_osszevontszla).
    void markAll(const SqlCond& cond, bool mark);
    bool isMarked(int szla) const;
    // The marked combinable documents of the customer and kind.
    int markedCount() const;
    // The base condition over vw_osszevontszla: the customer and the kind.
    SqlCond baseCond() const;

private:
    QString gep_;
    int ugyfel_;
    DocKind kind_;
};

} // namespace docdata
