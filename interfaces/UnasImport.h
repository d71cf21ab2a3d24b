#pragma once
// Webshop orders (UNAS export): the TAB-separated export read into the work
// table unas with every value bound, and an order turned into a draft
// invoice with its item lines and its shipping-fee line.

#include "foundation/result/Result.h"

#include <QByteArray>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

// The export's lines as the table's values: UTF-8 repaired into letters, the
// header's "Param" columns left out (never the first or the last), each
// value's enclosing double quotes removed (a doubled quote inside is one),
// numbers with "." or ",". A failure names the line and the reason when a
// line has not 43 columns or a number is not one: then nothing is loaded.
Result<QList<QVariantList>> unasExportOlvas(const QByteArray& bytes);

// Loads the export file into unas (lines already there are skipped) and
// makes every new payment method a payment type. Returns the number of new
// lines, or the message.
Result<int> unasBetolt(const QString& path);

// Invoices the open lines of Order: a draft invoice ("S") for the order's
// customer, one line per item (the gross price of the order; the net from
// the item's own VAT rate, or at 27 % for an item the order brings new,
// which is created first) and the shipping fee, with the lines marked
// invoiced in the same transaction. Returns the document, or the message.
Result<int> unasSzamlaz(const QString& order);

// The item code of an order line, the item created first when it is not an
// item yet (at 27 % from the line's gross price, as invoicing the order
// would). A failure with the message when the line's code cannot be an item
// code; with no message when there is no such line.
Result<QString> unasCikkLetrehoz(int line);

// The 27 TAB-separated fields that start a new customer from an order line.
QString unasUgyfelElotoltes(const QSqlRecord& line);
