#pragma once
// Document kinds: the one letter each kind is stored under in szla.szlatip
// and in the kind table szlatip.

#include "foundation/result/Result.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// In the order of the main window's lists: the invoice list's kinds first,
// then received invoices, proformas, offers, delivery notes and vouchers.
enum class DocKind {
    Invoice,         // "Számla"
    Cancelling,      // cancels an invoice
    Corrective,      // modifies an invoice's items and amounts
    Advance,         // advance invoice
    DataModifying,   // corrects a data item of an invoice, no amounts
    EditableInvoice, // an invoice whose dates stay editable after booking
    Received,        // a supplier's invoice
    Proforma,
    Offer,
    DeliveryNote,
    Voucher, // accounting voucher
};

// Every kind, in the order above.
const QList<DocKind>& allDocKinds();

QString toSql(DocKind kind);
// The kind of a stored letter; a letter that is no kind (an empty text too)
// is a failure naming it.
Result<DocKind> docKindFromSql(const QString& letter);
std::optional<DocKind> parseDocKind(const QString& letter);

// True when Letter is the letter of Kind.
bool isKind(const QString& letter, DocKind kind);
bool isKind(const QVariant& letter, DocKind kind);
// True when Letter is the letter of one of Kinds.
bool isKindIn(const QString& letter, std::initializer_list<DocKind> kinds);

// Letters that older data may hold in szla.szlatip and that name no kind of
// the kind table; the editor and the lists still act on them, each as its
// entry says. A document record holding one has the kind an invoice has
// (letterKindBase) for the flags the program asks of it, apart from what the
// letter decides: how it is booked (bookedAsReported) and that it is no
// original invoice to cancel or modify. A query that compares the stored
// letter with a set of kinds leaves it out.
enum class LetterKind {
    ZeroVatLines,      // "M": the price dialog of a new line offers the VAT rate 0
    ReportedBooking,   // "V": booked through the online report's path, coloured as cancelling
    FixedCustomerCash, // "Y": the customer stays, only payment types paid at once
};

QString toSql(LetterKind kind);
// True when Letter is the letter of Kind.
bool isLetterKind(const QString& letter, LetterKind kind);
std::optional<LetterKind> parseLetterKind(const QString& letter);
// The kind a letter kind acts as wherever the kind table decides.
DocKind letterKindBase(LetterKind kind);

// A stored szlatip letter read into the kind it names and, for a letter
// kind, the letter kind itself (its kind then the one it acts as). A letter
// that is neither (an empty text too) is a failure naming it as a kind.
struct StoredKind {
    DocKind kind = DocKind::Invoice;
    std::optional<LetterKind> letter;
};
Result<StoredKind> storedKindFromSql(const QString& letter);
// The letter stored for them: the letter kind's when there is one.
QString toSql(DocKind kind, const std::optional<LetterKind>& letter);
