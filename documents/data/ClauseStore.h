#pragma once
// The clause columns of a document header (cash accounting, self-billing,
// product fee, excise goods, the obliged party's address ...), read with the
// header's state. The document store writes them (DocumentStore::saveClauses),
// only while the document is a draft.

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

// What the clause editor reads: each clause column's value as the row holds
// it (amounts as exact text, dates as QDate, NULL as a null QVariant), the
// reverse-charge flag, which only shows, and whether the row is a draft.
struct Clauses {
    QHash<QString, QVariant> values;
    bool reverseCharge = false;
    bool draft = false;
};

class ClauseStore {
public:
    explicit ClauseStore(QSqlDatabase db = mainDb());

    // The clause columns a user may set: those the document's column table
    // marks as clauses.
    static const QStringList& columns();

    // Nothing when there is no such document.
    std::optional<Clauses> read(int key) const;
    // The widths of the text columns among them, as the table declares them.
    QHash<QString, int> textWidths() const;

private:
    QSqlDatabase db_;
};

} // namespace docdata
