#pragma once
// Webshop order lines: rows of table unas, one per ordered item, loaded from
// the webshop's export and invoiced order by order. A line is open ("N")
// until its order is invoiced ("I", with the document). Its store alone
// writes unas.

#include "foundation/db/Table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace interfacesdata {

// The 43 columns of an export line, in the export's order.
const QStringList& unasOszlopok();

class UnasStore {
public:
    explicit UnasStore(QSqlDatabase db = mainDb()) : db_(std::move(db)) {}

    // Inserts the lines (each unasOszlopok().size() values, then the file
    // name) in one unit; a line the table already holds (same order, item
    // and item text) is skipped. Returns how many were new.
    int insertLines(const QList<QVariantList>& lines, const QString& fileName) const;
    // Assigns the customer to every line of the order.
    void setCustomer(const QString& order, int customer) const;
    // Marks the open lines of the order invoiced with Document, inside the
    // caller's unit; returns how many were open.
    int markInvoicedIn(const QString& order, int document) const;
    // Deletes an open line; false when it was invoiced or is gone.
    bool removeOpen(int key) const;
    // The payment methods of the lines that are not payment types yet.
    QStringList newPaymentMethods() const;

private:
    QSqlDatabase db_;
};

} // namespace interfacesdata
