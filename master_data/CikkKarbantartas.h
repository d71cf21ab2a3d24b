#pragma once
// The data of the bulk item maintenance windows: deleted items and
// customers restored or deleted for good (only when nothing uses them),
// the VAT rate of every item of a rate changed in one transaction, and the
// new codes of the renumbering entered and run in one transaction. What it
// reads is its own; what it writes goes through the stores of the tables
// (masterdata::CikkStore, UgyfelStore).
//
// Server errors are thrown as SqlError.

#include "foundation/money/Decimal.h"
#include "foundation/result/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace cikkkarb {

// ---- deleted items and customers ----

void cikkHelyreallit(const QString& cikkszam);
void ugyfelHelyreallit(int ugyfel);

// Deletes a deleted item for good, with its packaging and EPR rows and the
// products left without an item, unless something still uses it. Returns
// what uses it ("számlák tételei", ...); empty when it was deleted.
QStringList cikkVeglegesTorol(const QString& cikkszam);
// The same for a deleted customer.
QStringList ugyfelVeglegesTorol(int ugyfel);

// ---- VAT rate of the items ----

enum class AfaModszer { NettoMarad = 0, BruttoMarad = 1 };

struct AfakulcsTerv {
    Decimal regi;
    Decimal uj;
    // The VAT code the changed items get: an item whose rate changed but
    // whose code still named the old rate would be invoiced and reported
    // at a rate its code contradicts.
    int afakod = 0;
    int valtozik = 0;   // items whose rate changes
    int ujraszamol = 0; // items already at the new rate, recomputed too
};

// Checks the two rates as typed and finds the VAT code of the new rate.
// The failure says why when they cannot be used.
Result<AfakulcsTerv> afakulcsTervez(const QString& regi, const QString& uj);
// Changes the rate and recomputes the five price levels of every item at
// the new rate in one transaction: with NettoMarad VAT = net x rate / 100
// and gross = net + VAT; with BruttoMarad net = gross x 100 / (100 + rate)
// and VAT = gross - net (prices kept to six decimals). Returns the items
// whose rate changed.
int afakulcsValt(const AfakulcsTerv& terv, AfaModszer modszer);

// ---- renumbering ----

struct Atszamozas {
    QString regi;
    QString uj;
};

// Empties every entered new code.
void ujCikkszamAlaphelyzet();
// "code: name" of the item (also a deleted one) that already has Code;
// empty when none.
QString cikkszamFoglalo(const QString& code);
// Stores an entered new code (empty: none).
void ujCikkszamBeallit(const QString& cikkszam, const QString& uj);
// The items with a new code other than their own.
QList<Atszamozas> atszamozandok();
// New codes given to more than one item: one text per code, "code: item, item".
QStringList atszamozasUtkozesek(const QList<Atszamozas>& lista);
// Renumbers every item of the list through sp_cikkszamjavit and empties
// the new codes, all in one transaction: a failure changes nothing and is
// thrown naming the item. Lepes is called before each item with the items
// done.
void atszamoz(const QList<Atszamozas>& lista, const std::function<void(int)>& lepes = {});

} // namespace cikkkarb
