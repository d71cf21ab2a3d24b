#pragma once
// A recurring item: one row of table rendszeres, with its column table and
// store, and the invoice run of a period (the document store runs it).

#include "foundation/db/Table.h"

#include <QDate>
#include <QString>
#include <optional>

namespace docdata {

struct Rendszeres {
    int rendszeres = 0;
    int sor = 1;
    int ugyfel = 0;
    QString cikkszam;
    Decimal netto;
    Decimal db;
    std::optional<QDate> dat_legutobb;
    QString legutobb;
    QString kovetkezo;
    int intervallum = 1;
    QString megjegyzes;
    QString sormegj;
    int adatb = 0;
    int uzletkoto = 0;
    Decimal jutalek;
    int reszlet = 0;
    int reszletmost = 0;
    bool kesz = false;
};

const db::Table<Rendszeres>& rendszeresTable();

class RendszeresStore : public db::Store<Rendszeres> {
public:
    explicit RendszeresStore(QSqlDatabase db = mainDb())
        : Store(rendszeresTable(), QStringLiteral("a rendszeres tétel"), db), db_(db) {}

    // The order number of a new row of the customer: one after its last.
    int nextSor(int ugyfel) const;
    // Invoices the customer's rows due in the period ending on EndDate (with
    // Key -1 all of them in one document, else that row alone), in the
    // routine's one transaction. A row is advanced to its next period in the
    // transaction that invoices it, so a second run for the period (here or
    // on another workstation) finds it no longer due. The new document's
    // key, 0 when nothing was due.
    int generate(int ugyfel, const QString& kind, const QDate& endDate, const QString& user,
                 int key) const;

private:
    QSqlDatabase db_;
};

} // namespace docdata
