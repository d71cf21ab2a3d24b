#pragma once
// Defaults of a new customer, the taxpayer query they may use, and the
// tax-number form the settings' mask stores. Services of the document
// routines kept in the master data library (its editor calls them; the
// document and import code calls them from here).

#include "foundation/app/MainWindowServices.h"
#include "foundation/result/Result.h"

#include <QString>

class QWidget;

namespace masterdata {
struct Ugyfel;
}

// Whether the program has the online taxpayer query (the main window's
// services answer it).
bool adoszamLekerdezElerheto();
// Runs the query: the taxpayer's data, or why there are none (without a query
// a message that names it as not available).
Result<UgyfelAdozo> adoszamLekerdez(const QString& adoszam);
// Shows why a query failed, as every command that runs one does: "Hibás
// adószám, vagy hiba a lekérdezés közben." with the reason; a number of the
// wrong form gets "Hibás adószám formátum." in a box of its own first.
void adoszamHibaMutat(const QString& hiba, QWidget* owner);

// The tax number as the settings' mask stores it: digits only when the
// mask's second ";" field is "0", else unchanged.
QString adoszamMaszkol(const QString& adoszam);

// The document-store password a customer's reset gives (a setting of the
// shared settings row); empty when none is set.
QString ugyfelWebJelszoAlap();
// Its stored form: lower-case hexadecimal MD5, as the document store checks
// it; empty for an empty password.
QString ugyfelWebJelszoDigest(const QString& jelszo);

// Fills the defaults of a new customer into the record. Tipus: -1
// private-person mark from the settings, 0 domestic taxpayer (queried by
// Adoszam), 1 company without query, 2 private person. Orszag may be empty
// ("HU"). False only when the query reported a bad number or failed other
// than by the service not answering: the record is then left as it was.
bool ugyfelAlapBeallit(masterdata::Ugyfel& u, int tipus, const QString& adoszam,
                       const QString& orszag);
