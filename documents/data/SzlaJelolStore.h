#pragma once
// The document marks (table szla_jelol) that the combined invoice, group
// printing and the courier export share: a workstation's own marks on
// documents, set, cleared and inverted singly, over a condition or by
// imported keys. Every write is one unit of the transaction guard; values
// travel bound. It alone writes szla_jelol (the combining routine removes
// the marks of what it fulfilled).

#include "foundation/app/Munkaallomas.h"
#include "foundation/db/SqlBuilder.h"

#include <QList>
#include <QString>

namespace docdata {

class SzlaJelolStore {
public:
    explicit SzlaJelolStore(QString gep) : gep_(std::move(gep)) {}
    const QString& gep() const { return gep_; }

    // Clears every mark of this workstation.
    void clearAll();
    // Marks the document when unmarked, unmarks it when marked.
    void toggle(int szla);
    // Over the documents (table szla) meeting Cond: mark all, unmark all,
    // or invert each.
    void markAll(const SqlCond& cond);
    void unmarkAll(const SqlCond& cond);
    void invert(const SqlCond& cond);
    // Marks the documents of these keys that exist; the number marked.
    int markKeys(const QList<int>& keys);
    bool isMarked(int szla) const;

private:
    QString gep_;
};

// The name of this workstation: its machine and its login.
using ::munkaallomasNev;
using ::setMunkaallomasNev;

} // namespace docdata
