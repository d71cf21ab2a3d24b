#pragma once
// A customer (or supplier): one row of table ugyfel, with its column table
// and its store. Keys above 0 are stored customers; 0 is a customer not
// saved yet. Billing address in szla_*, postal address in cim_*.
// UgyfelStore alone writes table ugyfel.

#include "foundation/db/Table.h"

#include <QDate>
#include <QString>
#include <optional>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

struct Ugyfel {
    int ugyfel = 0;
    int ugyfelkod = 0;
    QString ugyfel_nev;
    QString kapcsolat;
    QString telefon;
    QString fax;
    QString mobil;
    QString emil;
    QString szla_orsz;
    QString szla_irsz;
    QString szla_varos;
    QString szla_kerulet;
    QString szla_cim;
    QString szla_kozterulet;
    QString szla_hazszam;
    QString szla_epulet;
    QString szla_lepcsohaz;
    QString szla_szint;
    QString szla_ajto;
    QString szla_hrsz;
    QString cim_nev;
    QString cim_orsz;
    QString cim_irsz;
    QString cim_varos;
    QString cim_kerulet;
    QString cim_cim;
    QString cim_kozterulet;
    QString cim_hazszam;
    QString cim_epulet;
    QString cim_lepcsohaz;
    QString cim_szint;
    QString cim_ajto;
    QString cim_hrsz;
    QString adoszam;
    QString adoszam2;
    std::optional<QDate> adoszamellenorizve;
    QString kozadoszam;
    QString idegenadoszam;
    QString bankszamla;
    QString engedelyszam;
    bool torolve = false;
    int fiztip = 0;
    Decimal kedvezmeny;
    int arkat = 0;
    QString vat;
    bool afas = false;
    int nyelv = 0;
    bool maganszemely = false;
    bool termekdij_szerzes_atvallalas = false;
    QString bekezdes_pontja;
    QString bekezdes_alpontja;
    QString termdijatvallal;
    QString webuser;
    QString webpwd;
    bool kellvestora = false;
    bool kellszallcim = false;
    bool kellemil = false;
    bool kellsms = false;
    int csoport = 0;
};

const Table<Ugyfel>& ugyfelTable();

class UgyfelStore : public Store<Ugyfel> {
public:
    explicit UgyfelStore(QSqlDatabase db = mainDb())
        : Store(ugyfelTable(), QStringLiteral("az ügyfél"), std::move(db)) {}

    // The deleted mark (torolve): a deleted customer stays for its documents.
    void setDeleted(int ugyfel, bool deleted) const;
    // The private-person mark switched: "N" when it was "I", "I" otherwise.
    void togglePrivatePerson(int ugyfel) const;
    // The tax number counts as checked today by the server's date.
    void markTaxNumberChecked(int ugyfel) const;
    // The billing address the tax authority gave for the tax number (the
    // ugyfel columns named with their values), checked today.
    void setCheckedAddress(int ugyfel, const BoundValues& address) const;
    // The account the customer pays from (bankszamla), so that later bank
    // statements name the customer by it.
    void setBankAccount(int ugyfel, const QString& account) const;
    // The start-up repair of older rows: a country or currency that is not
    // (or no longer) in its code table becomes "HU" or "HUF", a missing
    // price category 0.
    void repairCodes() const;
};

// Gives every customer without a code (0 or none) its key as its code, so
// that exports naming partners by code name each; the customers changed.
int ugyfelKodokKiosztasa(QSqlDatabase db = mainDb());

} // namespace masterdata
