#pragma once
// The clause columns of a document header (cash accounting, self-billing,
// product fee, excise goods, the obliged party's address ...): read with the
// header's state, written with bound values over one fixed list of columns,
// only while the document is a draft. It alone writes these columns of szla
// (the list of columns()).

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

    // The clause columns a user may set, the one list any write is checked
    // against.
    static const QStringList& columns();

    // Nothing when there is no such document.
    std::optional<Clauses> read(int key) const;
    // The widths of the text columns among them, as the table declares them.
    QHash<QString, int> textWidths() const;
    // Writes the given clause columns while the document, read locked in the
    // same unit of work, is a draft; false when it is booked or missing and
    // nothing was written. A column outside the list is a programming error.
    bool save(int key, const QList<QPair<QString, QVariant>>& values) const;

private:
    QSqlDatabase db_;
};

} // namespace docdata
