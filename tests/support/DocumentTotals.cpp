// Reads a document's header totals and its draft lines' sums back as exact decimals.
#include "tests/support/DocumentTotals.h"

#include "foundation/db/KozosDB.h"

#include <QSqlRecord>

std::optional<DocumentTotals> headerTotals(int key) {
    // Exactly one header row is required, so a missing key gives nullopt. Columns 0 to 3 fill
    // netto, afa, brutto and afaft in that order.
    const QList<QSqlRecord> head =
        sqlRows(QStringLiteral("SELECT netto, afa, brutto, afaft FROM szla WHERE szla = ?"), {key});
    if (head.size() != 1)
        return std::nullopt;
    const QSqlRecord& r = head.first();
    return DocumentTotals{Decimal::fromVariant(r.value(0)), Decimal::fromVariant(r.value(1)),
                          Decimal::fromVariant(r.value(2)), Decimal::fromVariant(r.value(3))};
}

std::optional<DocumentTotals> draftLineSums(int key) {
    // An aggregate without GROUP BY gives one row even for a document with no lines, whose sums
    // are SQL NULL. What Decimal::fromVariant makes of NULL then sets the values.
    const QList<QSqlRecord> sums =
        sqlRows(QStringLiteral("SELECT SUM(sornetto), SUM(sorafa), SUM(sorbrutto) "
                               "FROM vw_sorosszeg1 WHERE szla = ?"),
                {key});
    if (sums.size() != 1)
        return std::nullopt;
    const QSqlRecord& r = sums.first();
    // afaft stays a default Decimal, since the lines carry no forint VAT sum.
    return DocumentTotals{Decimal::fromVariant(r.value(0)), Decimal::fromVariant(r.value(1)),
                          Decimal::fromVariant(r.value(2)), Decimal()};
}
