#pragma once
// The combined invoice's view of the document marks (table szla_jelol, the
// marks group printing and the courier export share): a workstation's own
// marks on a customer's documents of one kind, apart from every other
// workstation's. The marks are written through SzlaJelolStore.

#include "foundation/codes/DocKind.h"
#include "foundation/db/SqlBuilder.h"

#include <QString>

namespace docdata {

class OsszJelolStore {
public:
    OsszJelolStore(QString gep, int ugyfel, DocKind kind);
    const QString& gep() const { return gep_; }

    // Removes this workstation's marks of documents of a combinable kind
    // that can no longer be combined (fulfilled or cancelled); the marks of
    // other documents stay.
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
