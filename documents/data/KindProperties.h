#pragma once
// What each document kind does, as one set of yes/no columns of the kind
// table szlatip. The server's routines and views read the same columns, so
// a set of kinds ("reportable", "numbered at creation" ...) is written down
// once, in the table's rows, for the program and the server alike.

#include "foundation/codes/DocKind.h"
#include "foundation/db/SqlBuilder.h"

#include <QList>
#include <QString>
#include <optional>

enum class KindFlag {
    Reportable,         // pirelkell: reported to the online invoice service
    NumberedAtCreation, // szamozas_letrehozaskor: numbered when created, not when booked
    InvoiceList,        // szamlalista: shown in the invoice list
    SharedSeries,       // kozos_sorozat: numbered in the continuous series when it is on
    Modifying,          // modosito: modifies an issued invoice
    ModifiesItems,      // tetelmodosito: modifies its items and amounts (lines negated)
    OriginalInvoice,    // eredeti_szamla: an invoice that can be cancelled and modified
    Arrears,            // hatralek: counts in a customer's arrears
    ProformaPrinter,    // proformanyomtato: printed on the proforma printer
    OfferLike,          // ajanlat: sent as a draft, never booked in the editor
    BookedSameDay,      // aznapi_lezaras: booked the day it is issued
    Sales,              // ertekesites: its booked lines count in the sales by item
    CategoryRevenue,    // bevetel_kategoria: counts in the revenue by item category
    StoredWhenBooked,   // dokutar_konyvelve: sent to the document store once booked
    StoredInAnyState,   // dokutar_mindig: sent to the document store in any state
};

// The szlatip column that holds the flag.
QString kindFlagColumn(KindFlag flag);

// One kind's flags, as its row of szlatip holds them.
class KindFlags {
public:
    KindFlags() = default;
    explicit KindFlags(quint32 bits) : bits_(bits) {}
    bool has(KindFlag flag) const;

private:
    quint32 bits_ = 0;
};

// The kind's flags, from the rows of szlatip on the main connection, read at
// the first question and kept for the connection; a failure naming the kind
// when the table has no row for it.
Result<KindFlags> kindFlags(DocKind kind);
// Whether the kind of a stored letter has the flag (named apart: its answer
// is a result, whose truth tells success, not the flag); false for the empty
// text of a document that is not there, a failure naming any other letter
// that is no kind or a kind without its row.
Result<bool> letterKindHas(const QString& letter, KindFlag flag);
// The kinds with the flag, in the order of DocKind; a failure naming the
// first kind the table has no row for.
Result<QList<DocKind>> kindsWith(KindFlag flag);

// "(Column IN (?, ?))" with the kinds' letters bound; "(1 = 0)" for no kind.
// With notIn, "(Column NOT IN (?, ?))", "(1 = 1)" for no kind.
SqlCond sqlKindIn(const QString& column, const QList<DocKind>& kinds, bool notIn = false);
// The same for the kinds with the flag; a failure as kindsWith's.
Result<SqlCond> sqlKindWith(const QString& column, KindFlag flag, bool notIn = false);

// Whether a document is booked through the online report's path: for one
// holding an older letter (Letter) the reported-booking letter is and the
// others are not; for any other its kind's Reportable flag (of Flags) says.
bool bookedAsReported(const std::optional<LetterKind>& letter, const KindFlags& flags);
