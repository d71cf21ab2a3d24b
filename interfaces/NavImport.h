#pragma once
// The tax-audit invoice XML read back: the file is checked against the tax
// authority's schema first, then each "szamla" element becomes one draft
// (kind 1 an invoice, 3 a modifying invoice, 4 a cancelling document copied
// from the invoice it cancels), with its customer and items matched or
// created.

#include "foundation/result/Result.h"
#include "interfaces/SzlaFajl.h"

#include <QByteArray>
#include <QString>

// Whether the text validates against the tax-audit schema: the failure
// holds the first problem the validator names (with its line).
Result<void> navSchemaEll(const QByteArray& xml);

// Reads one file; with OnlyNormal the modifying and cancelling invoices are
// passed over. A file that is not there, cannot be read or does not
// validate saves nothing.
TSzlaBetoltes szlaXmlFajlBetolt(const QString& path, bool onlyNormal);
