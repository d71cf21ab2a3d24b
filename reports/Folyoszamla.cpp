// The account statement of one customer or of every customer.
#include "reports/Folyoszamla.h"

#include "documents/data/DocumentStore.h"
#include "reports/data/PrintStore.h"

#include <QSet>

std::shared_ptr<rpt::Table> folyoszamlaSorok(int ugyfel) {
    // A negative customer selects every row with ugyfel > -1; otherwise only that customer's rows.
    // The value is bound twice, once for each placeholder. Sorting by vat first keeps each
    // currency together for the vat group.
    return printdata::readTableBound(
        QStringLiteral("SELECT * FROM vw_folyoszamla WHERE (? < 0 AND ugyfel > -1) OR ugyfel = ? "
                       "ORDER BY vat, dat_fizhat, szla;"),
        {ugyfel, ugyfel});
}

TRiportLeiras folyoszamlaLeiras() {
    using O = TRiportOszlop;
    using F = TRiportFormat;
    TRiportLeiras d;
    d.title = QStringLiteral("Ügyfél folyószámla");
    d.name = QStringLiteral("qrFolyoszamla");
    d.captions << QStringLiteral("Nem teljesült kifizetések");
    d.printDate = true;
    d.columns = {
        O{QStringLiteral("szlastr"), QStringLiteral("Számla"), 0, 40},
        O{QStringLiteral("ugyfel_nev"), QString(), 41, 90},
        O{QStringLiteral("fizbiz"), QString(), 132, 58},
        O{QStringLiteral("dat_kiadva"), QStringLiteral("Dátum"), 0, 22, F::Date, 1},
        O{QStringLiteral("dat_fizhat"), QStringLiteral("Fiz.hat"), 23, 22, F::Date, 1},
        O{QStringLiteral("netto"), QStringLiteral("Nettó"), 46, 34, F::Money, 1},
        O{QStringLiteral("brutto"), QStringLiteral("Bruttó"), 81, 36, F::Money, 1, true},
        O{QStringLiteral("penzfizetve"), QStringLiteral("Fizetve"), 118, 36, F::Money, 1, true},
        O{QStringLiteral("hatralek"), QStringLiteral("Hátralék"), 155, 35, F::Money, 1, true}};
    // Only the invoice-number column is printed bold.
    d.columns[0].bold = true;
    // The report breaks on the currency column "vat", and each currency gets its own total titled
    // "Devizanem összesen".
    d.groups << TRiportCsoport{QStringLiteral("grpVat"),
                               QStringLiteral("vat"),
                               {},
                               QString(),
                               QStringLiteral("Devizanem összesen"),
                               {}};
    d.summaryText = QStringLiteral("Mindösszesen");
    return d;
}

void folyoszamlaNyomtat(int ugyfel) {
    // The paid flags are settled for this customer before the rows are read, so the read comes
    // after them.
    docdata::DocumentStore().settlePaidFlags(ugyfel);
    const std::shared_ptr<rpt::Table> rows = folyoszamlaSorok(ugyfel);
    TRiportLeiras d = folyoszamlaLeiras();
    // Amounts of several currencies have no common sum: each currency's total
    // stands under its own heading, and the grand total only when there is
    // one currency.
    QSet<QString> currencies;
    // HUF and EUR rows give two currencies and clear the grand total. One currency, or no rows at
    // all, keeps it.
    for (int r = 0; r < rows->rowCount(); ++r)
        currencies.insert(rows->value(r, QStringLiteral("vat")).toString());
    if (currencies.size() > 1)
        d.summaryText.clear();
    runListaRiport(d, rows);
}
