// A booked invoice on a day of its own for the summary panel's tests, and the panel's cells.
#include "tests/support/SummaryFixture.h"

#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/text/SegedUtil.h"
#include "tests/support/TestDb.h"

#include <QStandardItemModel>

QDate bookedInvoiceAYearBack(const QString& item, const QString& name, int quantity, int price) {
    sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto) VALUES "
            "(?, ?, 1, 27, ?)",
            {item, name, price});
    sqlExec("CALL sp_szlafej(1, 'S', 'N', 'N', 'teszt', 1);");
    const int k = sqlInt("SELECT MAX(szla) FROM szla;", 0);
    docdata::DocumentLine line;
    line.item = item;
    line.quantity = quantity;
    line.unitPrice = price;
    line.vatCode = 1;
    docdata::DocumentStore().appendLines(k, {line});
    sqlExec("CALL sp_konyveles(?);", {k});
    const QDate day = QDate::currentDate().addYears(-1);
    // A booked document's date is the administrator's to move.
    testdb::adminExec("DROP TRIGGER szla_konyvelt_modosit;");
    testdb::adminExec("UPDATE szla SET dat_kiadva = ? WHERE szla = ?;", {day, k});
    return day;
}

QVariant summaryCell(const QStandardItemModel* m, int row, const char* field, int role) {
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal, kFieldNameRole).toString() == QLatin1String(field))
            return m->index(row, c).data(role);
    return QStringLiteral("<nincs>");
}
