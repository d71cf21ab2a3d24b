#pragma once
// The SQL of the lists and outputs that read documents, which the document
// store owns and hands out whole: the main window's document lists, the
// search's bound on the keys, the day's list of the document store
// (Vestora), the item history, the VAT summary's rows and the buyer's data
// copied to the clipboard. Values travel beside the text, bound.

#include "foundation/db/SqlBuilder.h"
#include "foundation/result/Result.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace docdata {

// The SQL lines of the main window's document lists (a condition of the
// view replaces their WHERE line before a list opens): every header column,
// the payment type's method (pirelfiztip) and what is still owed
// (hatralek).
QStringList documentListLines();

// The highest key that a document found by Text at the start of its number
// can have, for a list of the search pieces of List read newest first; empty
// when the text gives no such bound.
SqlCond numberStartBound(const QString& list, const QString& text);

// The SQL lines of the list of the documents that go to the document store
// (Vestora): its select, from, where and order lines; the day is the list's
// search condition on szla.dat_kiadva.
QStringList storeUploadLines();

// One row per booked line of the documents (kulcs: the document's key times
// 100 000 plus the line), with the document's number, kind, customer, date
// and site, and the line's item, quantity, unit price and amounts as the
// money views give them: a derived table named x.
QString itemHistorySource();

// The VAT summary's rows of the booked documents of the invoice list's kinds
// that have stored VAT sums, issued (ByFulfilment: fulfilled) in the period,
// in Currency and of Payment when given: Columns of the header (h), one row
// per document, as a derived table named x. It reads the header table alone
// and groups nothing, so the order and the limit of the statement around it
// reach its rows: a column that reads the stored sums is a subquery of its
// own, worked out for the rows the order needs it for. A failure names a kind
// without its row in the kinds table.
Result<SqlCond> vatSummarySource(const QStringList& columns, bool byFulfilment, const QDate& from,
                                 const QDate& to, const QString& currency, const QString& payment);

// The buyer's data of a document with its customer's contacts, one row; the
// document's key is its one value.
QString buyerCopyQuery();

// The least and the greatest key of the headers issued from First to Last;
// two empty values when none was.
std::pair<QVariant, QVariant> keysIssuedBetween(const QDate& first, const QDate& last);

} // namespace docdata
