#pragma once
// Invoices numbered in key order, for the tests that walk a long list: Count
// booked invoices issued today, "N-0000" on, for ten customers in turn
// ("Vevő 0" .. "Vevő 9").

#include "tests/support/TestDb.h"

#include <QString>

inline void insertNumberedInvoices(int count) {
    testdb::adminExec(QString("INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr, "
                              "ugyfel_nev) SELECT 'S', 'I', CURDATE(), CONCAT('N-', LPAD(seq, 4, "
                              "'0')), CONCAT('Vevő ', seq MOD 10) FROM seq_0_to_%1 ORDER BY seq")
                          .arg(count - 1));
}

// The number of the I-th of them.
inline QString numberedInvoice(int i) {
    return QString("N-%1").arg(i, 4, 10, QChar('0'));
}
