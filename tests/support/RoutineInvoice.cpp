// Invoices made and booked through the server's document routines for the tests.
#include "tests/support/RoutineInvoice.h"

#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

// One store adds every line. Each line is appended on its own, so its row number comes back, and a
// gross line's row is then marked with the typed price as its gross. Qty and price are
// dereferenced after Decimal::parse, so they must be valid decimals.
void appendRoutineLines(int szla, const std::vector<RoutineLine>& lines) {
    docdata::DocumentStore store;
    for (const RoutineLine& l : lines) {
        docdata::DocumentLine line;
        line.item = QString::fromUtf8(l.code);
        line.name = QString::fromUtf8(l.name);
        line.quantity = *Decimal::parse(QString::fromLatin1(l.qty));
        line.unitPrice = *Decimal::parse(QString::fromLatin1(l.price));
        line.vatCode = l.afakod;
        const int sor = store.appendLines(szla, {line});
        if (l.gross)
            testdb::adminExec(QStringLiteral("UPDATE szla_sor1 SET bruttoalap = 'I', brutto = ? "
                                             "WHERE szla = ? AND sor = ?;"),
                              {QString::fromLatin1(l.price), szla, sor});
    }
}

// The header has kind S, with "I" or "N" for reverse charge. The SET list is applied before
// sp_szlaosszar works out the totals again, and booking must return 1. The key is returned even
// when it was not positive.
int routineInvoice(int customer, bool reverseCharge, const std::vector<RoutineLine>& lines,
                   const QString& set, bool book) {
    const int k = sqlInt(QStringLiteral("CALL sp_szlafej(?, 'S', ?, 'N', 'teszt', 1);"),
                         {customer, reverseCharge ? QStringLiteral("I") : QStringLiteral("N")}, 0);
    EXPECT_GT(k, 0);
    appendRoutineLines(k, lines);
    if (!set.isEmpty())
        sqlExec(QStringLiteral("UPDATE szla SET ") + set + QStringLiteral(" WHERE szla = ?;"), {k});
    sqlExec(QStringLiteral("CALL sp_szlaosszar(?);"), {k});
    if (book) {
        EXPECT_EQ(sqlInt(QStringLiteral("CALL sp_konyveles(?);"), {k}, 0), 1);
    }
    return k;
}
