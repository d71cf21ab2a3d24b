#pragma once
// The amounts of a document line, the same rule as the database's money
// views (vw_sorosszeg in schema/1100_penz.sql): what the program computes
// is what the server stores, prints and reports.
//
//   net   = quantity x net unit price, rounded to the currency's decimals
//   VAT   = net x rate / 100, rounded to the currency's decimals
//   gross = net + VAT
//
// A line whose price was entered gross keeps the gross:
//
//   gross = quantity x gross unit price, rounded to the currency's decimals
//   VAT   = gross x rate / (100 + rate), rounded to the currency's decimals
//   net   = gross - VAT
//
// Roundings are halves away from zero. Forint documents count in whole
// forints, other currencies in two decimals. The forint amounts of a
// foreign-currency line are its net and its VAT, each multiplied by the
// exchange rate and rounded to the fillér, and their sum as gross; VAT rows
// and totals in forints are sums of these.

#include "foundation/money/Decimal.h"

#include <QString>

struct SorOsszeg {
    Decimal netto;
    Decimal afa;
    Decimal brutto;
};

// Decimals of amounts in a currency: 0 for forints, 2 for the others.
int PenzTizedes(const QString& vat);

SorOsszeg SorOsszegSzamol(const Decimal& db, const Decimal& egysar, const Decimal& afakulcs,
                          int tizedes);
// The amounts of a line entered gross, from its gross unit price.
SorOsszeg SorOsszegBruttobol(const Decimal& db, const Decimal& bruttoEgysar,
                             const Decimal& afakulcs, int tizedes);

// The forint amounts of a line computed in a foreign currency.
SorOsszeg SorForintban(const SorOsszeg& sor, const Decimal& arfolyam);
