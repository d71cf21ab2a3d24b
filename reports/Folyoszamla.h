#pragma once
// The account statement ("Ügyfél folyószámla", "Nem teljesült kifizetések"):
// the open documents of one customer or of all, grouped by currency, with
// what was paid and the arrears, their sums per currency and in all.

#include "reports/ListaRiport.h"
#include "reports/engine/DataSource.h"

#include <memory>

// The statement's rows: the customer's (-1: every customer's) open
// documents by currency and payment deadline.
std::shared_ptr<rpt::Table> folyoszamlaSorok(int ugyfel);
// The statement's description (bands, columns, groups and sums).
TRiportLeiras folyoszamlaLeiras();
// Marks paid the customer's settled documents (those the statement would
// list), then runs the statement with the print-type dialog.
void folyoszamlaNyomtat(int ugyfel);
