#pragma once
// The clauses of a document header (cash accounting, self-billing, product
// fee, excise goods, the obliged party's address ...), read with the
// header's state. The document store writes them (DocumentStore::saveClauses),
// only while the document is a draft.

#include "documents/data/Document.h"
#include "foundation/db/Connection.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace docdata {

// What the clause editor reads: the clauses, the reverse-charge flag, which
// only shows, and whether the row is a draft.
struct Clauses {
    DocumentClauses values;
    bool reverseCharge = false;
    bool draft = false;
};

class ClauseStore {
public:
    explicit ClauseStore(QSqlDatabase db = mainDb());

    // Nothing when there is no such document.
    std::optional<Clauses> read(int key) const;
    // The widths of the clause text columns by column name, as the table
    // declares them.
    QHash<QString, int> textWidths() const;

private:
    QSqlDatabase db_;
};

} // namespace docdata
