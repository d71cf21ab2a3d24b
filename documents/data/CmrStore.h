#pragma once
// The CMR consignment note's row (table cmr) as its editor reads and writes
// it: the boxes by column name, written back with bound values in one unit
// of the transaction guard while the note is not booked, the charge totals
// of box 19 worked out exactly on the way; booking sets konyvelve once.
// The only writer of table cmr besides the server's routine that makes a
// note from a document (sp_ujcmr).

#include "foundation/db/Connection.h"
#include "foundation/money/Decimal.h"

#include <QStringList>
#include <QVariantMap>

namespace docdata {

// The box-19 balance and total of one payer column (1 sender, 2 consignee):
// balance = carriage - reductions; total = balance + supplementary + other.
struct CmrFizetendo {
    Decimal egyenleg, osszesen;
};
CmrFizetendo cmrOsszesit(const Decimal& fuvardij, const Decimal& kedvezmeny,
                         const Decimal& kiegeszito, const Decimal& egyeb);

class CmrStore {
public:
    explicit CmrStore(QSqlDatabase db = mainDb()) : db_(std::move(db)) {}
    // The columns the editor writes.
    static const QStringList& textColumns();   // long texts and short texts
    static const QStringList& amountColumns(); // rows 1, 2, 4, 5 of box 19, the loads
    // The row by column name (empty when there is none).
    QVariantMap read(int cmr) const;
    // Writes the editor's columns and the box-19 totals; false when the
    // note is booked (nothing written) or missing.
    bool save(int cmr, const QVariantMap& values) const;
    // Books the note; false when it was booked already or is missing.
    bool book(int cmr) const;
    // Cancels the note (a cancelled note counts as booked); false when it
    // was cancelled already or is missing.
    bool cancel(int cmr) const;

    // Why no note can be made from a document (its kind, state or lines);
    // empty when one can.
    QString refusal(int szla) const;
    // The numbers ("CMR0000012") of the notes made from a document and not
    // cancelled, oldest first.
    QStringList notesOf(int szla) const;
    // Makes the note of a booked document for a carrier (boxes and goods
    // lines from the document, numbered from the locked counter) in one
    // transaction of the server; returns its key. Throws with the server's
    // message when the document cannot have one.
    int create(int szla, int fuvaros, const QString& user) const;

private:
    QSqlDatabase db_;
};

} // namespace docdata
