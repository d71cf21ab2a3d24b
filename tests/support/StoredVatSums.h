#pragma once
// The per-document VAT sums kept at booking, read back for the tests that
// check them against the lines they sum.

#include <QDate>
#include <QString>
#include <QStringList>

namespace storedsums {

// Every document and VAT code where the kept sums and the booked lines
// disagree ("szla/afakod"; the lines summed by the money views), space
// separated, after "nap " and the days of dayDisagreements() and
// "kategoria " and the rows of categoryDisagreements() when there are any;
// empty when nothing disagrees. Read on the main connection.
QString disagreements();

// Every issue day and kind ("yyyy-mm-dd/kind") where the sums kept per day
// (all slots together) are not the kept sums per document of the booked,
// dated documents of that day and kind, or not their count; a day whose
// slots add up to nothing counts as no row. Empty when none.
QString dayDisagreements();

// Every issue day, kind and category ("yyyy-mm-dd/kind/category") where the
// booked lines' forint net kept per day, kind and category (all slots
// together) is not that of the booked lines of the booked, dated documents
// not cancelled under their item's category now (an empty one for a code
// no item has), or not their count; a row whose slots add up to nothing
// counts as no row. Empty when none.
QString categoryDisagreements();

// An older database's invoice 900001 issued on Day, its lines brought with their forint
// figures before its booked header (as a backup or a bulk load brings them), so nothing was
// kept for it: 10 x 100 of A4-80 ("Papír A4") at 27 % (1 000 + 270). Written by the
// administrator; the upgrade's steps sum it.
void olderInvoice(const QDate& day);

// Runs the upgrade step File of schema/upgrade/ on Database as the administrator.
void runUpgradeStep(const QString& database, const char* file);

// The steps that sum the kept sums of an older database, in the upgrade's order: per
// document, per day, per day and category.
void upgradeKeptSums(const QString& database);

// Runs each of Writes on the main connection in turn (a plain client's
// attempts at the kept sums or at the routines that write them): those the
// server ran without an error, none while the rights hold.
QStringList acceptedWrites(const QStringList& writes);

// The kept rows of one document in VAT code order,
// "afakod:netto/afa/nettoft/afaft/lines" space separated.
QString rowsOf(int szla);

} // namespace storedsums
