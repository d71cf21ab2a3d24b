#pragma once
// Defaults of a new customer, the taxpayer query they may use, and the
// tax-number form the settings' mask stores. Services of the document
// routines kept in the master data library (its editor calls them; the
// document and import code calls them from here).

#include <QString>
#include <functional>

class QWidget;

namespace masterdata {
struct Ugyfel;
}

// Answer of the online taxpayer query as the customer forms copy it (the
// online client's own record is converted into this one when it registers).
struct UgyfelAdozo {
    QString Nev;
    QString Orszag;
    QString Irsz;
    QString Varos;
    QString Cim;        // street name
    QString Kozterulet; // public-place kind
    QString Hazszam;
    QString Epulet;
    QString Lepcsohaz;
    QString Szint;
    QString Ajto;
};

// The online invoice client registers its taxpayer query at start-up
// (it lives in a library linked after this one). The query returns true for
// a valid taxpayer and fills the record; false with the reason in Uzenet.
using AdoszamLekerdezFn = std::function<bool(const QString& adoszam, UgyfelAdozo& adozo,
                                             QString& uzenet, QWidget* owner)>;
void SetAdoszamLekerdez(AdoszamLekerdezFn fn);
bool AdoszamLekerdezElerheto();
// Runs the registered query; without one: false with a message that names
// the query as not available.
bool AdoszamLekerdez(const QString& adoszam, UgyfelAdozo& adozo, QString& uzenet, QWidget* owner);

// The tax number as the settings' mask stores it: digits only when the
// mask's second ";" field is "0", else unchanged.
QString AdoszamMaszkol(const QString& adoszam);

// The document-store password new customers start with (a setting of the
// shared settings row); empty when none is set.
QString UgyfelWebJelszoAlap();
// Its stored form: lower-case hexadecimal MD5, as the document store checks
// it; empty for an empty password.
QString UgyfelWebJelszoDigest(const QString& jelszo);

// Fills the defaults of a new customer into the record. Tipus: -1
// private-person mark from the settings, 0 domestic taxpayer (queried by
// Adoszam), 1 company without query, 2 private person. Orszag may be empty
// ("HU"). False only when the query reported a bad number or failed other
// than by the service not answering: the record is then left as it was.
bool UgyfelAlapBeallit(masterdata::Ugyfel& u, int tipus, const QString& adoszam,
                       const QString& orszag);
