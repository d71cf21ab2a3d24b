#pragma once
// A day of its own for the main window's summary panel: a booked invoice of
// one item line moved a year back, where no demo document stands, and the
// panel's cells by their field.

#include <QDate>
#include <QString>
#include <QVariant>

class QStandardItemModel;

// Adds the item (VAT code 1, 27 %) and books an invoice of demo customer 1
// with one line of Quantity x Price of it, then moves the invoice a year
// back; the day. A booked document's dates are final: the trigger that keeps
// them is dropped, so this is for a test's throw-away database only.
QDate bookedInvoiceAYearBack(const QString& item, const QString& name, int quantity, int price);

// The summary model's cell of Row under the column of Field, in Role;
// "<nincs>" when no column holds the field.
QVariant summaryCell(const QStandardItemModel* m, int row, const char* field,
                     int role = Qt::DisplayRole);
