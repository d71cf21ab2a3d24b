// The document kinds and their stored letters.
#include "foundation/codes/DocKind.h"

#include "foundation/codes/CodeTable.h"

#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <array>

namespace {

// The stored letter of each kind; its row order is the order allDocKinds gives. codeToSql throws
// for a kind with no row here, so every enum value needs one.
constexpr std::array<CodeRow<DocKind>, 11> kKinds{{
    {DocKind::Invoice, "S"},
    {DocKind::Cancelling, "W"},
    {DocKind::Corrective, "J"},
    {DocKind::Advance, "E"},
    {DocKind::DataModifying, "X"},
    {DocKind::EditableInvoice, "K"},
    {DocKind::Received, "B"},
    {DocKind::Proforma, "P"},
    {DocKind::Offer, "A"},
    {DocKind::DeliveryNote, "N"},
    {DocKind::Voucher, "D"},
}};

} // namespace

const QList<DocKind>& allDocKinds() {
    // Built once, on the first call, from kKinds; every later call returns the same list.
    static const QList<DocKind> all = [] {
        QList<DocKind> l;
        for (const CodeRow<DocKind>& r : kKinds)
            l << r.value;
        return l;
    }();
    return all;
}

QString toSql(DocKind kind) {
    return codeToSql<DocKind>(kKinds, kind);
}

Result<DocKind> docKindFromSql(const QString& letter) {
    return codeFromSql<DocKind>(kKinds, letter, QStringLiteral("bizonylattípus"));
}

std::optional<DocKind> parseDocKind(const QString& letter) {
    return codeParse<DocKind>(kKinds, letter);
}

bool isKind(const QString& letter, DocKind kind) {
    // An unknown letter parses to nullopt, which equals no kind, so an empty text or a letter
    // kind's letter such as "M" gives false.
    return parseDocKind(letter) == kind;
}

bool isKind(const QVariant& letter, DocKind kind) {
    // NULL is turned away before toString, which would otherwise give an empty text.
    return !letter.isNull() && isKind(letter.toString(), kind);
}

bool isKindIn(const QString& letter, std::initializer_list<DocKind> kinds) {
    const std::optional<DocKind> k = parseDocKind(letter);
    return k && std::find(kinds.begin(), kinds.end(), *k) != kinds.end();
}

QString toSql(LetterKind kind) {
    switch (kind) {
    case LetterKind::ZeroVatLines:
        return QStringLiteral("M");
    case LetterKind::ReportedBooking:
        return QStringLiteral("V");
    case LetterKind::FixedCustomerCash:
        return QStringLiteral("Y");
    }
    return QString();
}

bool isLetterKind(const QString& letter, LetterKind kind) {
    // The empty check keeps an empty letter from matching the empty text that toSql returns for a
    // value outside its switch.
    return !letter.isEmpty() && letter == toSql(kind);
}

std::optional<LetterKind> parseLetterKind(const QString& letter) {
    for (LetterKind k :
         {LetterKind::ZeroVatLines, LetterKind::ReportedBooking, LetterKind::FixedCustomerCash})
        if (isLetterKind(letter, k))
            return k;
    return std::nullopt;
}

DocKind letterKindBase(LetterKind kind) {
    // Each was issued as an invoice: the kind table's flags are those of an
    // invoice; what differs is what its letter says.
    Q_UNUSED(kind);
    return DocKind::Invoice;
}

// Kind letters are tried first, and the letter kinds only when none matches: "S" gives {Invoice,
// none}, and "V" gives {Invoice, ReportedBooking}.
Result<StoredKind> storedKindFromSql(const QString& letter) {
    if (const std::optional<DocKind> k = parseDocKind(letter))
        return StoredKind{*k, std::nullopt};
    if (const std::optional<LetterKind> l = parseLetterKind(letter))
        return StoredKind{letterKindBase(*l), l};
    // The text names the letter as a document kind, as a kind read alone does.
    return Failure(docKindFromSql(letter).error());
}

QString toSql(DocKind kind, const std::optional<LetterKind>& letter) {
    // A letter kind's letter wins over Kind, so Invoice with ReportedBooking is stored as "V", not
    // "S".
    return letter ? toSql(*letter) : toSql(kind);
}
