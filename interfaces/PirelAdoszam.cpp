// The taxpayer query as the customer forms use it.
#include "interfaces/PirelAdoszam.h"

#include "foundation/text/Seged.h"
#include "interfaces/Pirel.h"

namespace {

const char* const kFormak =
    "Zártkörűen Működő Részvénytársaság;Korlátolt Felelősségű Társaság;Betéti Társaság;"
    "Korlátolt Felelösségü Társaság;Szolgáltató És Kereskedelmi ;Kereskedelmi És Szolgáltató ;"
    " Ipari Szolgáltató";
const char* const kRovid = "Zrt;Kft;Bt;Kft;;;";

} // namespace

TAdoszam adoszamRekord(const PirelAdozo& adozo) {
    TAdoszam a;
    a.nev = capitalizeWords(
        multiReplace(adozo.name, QString::fromUtf8(kFormak), QString::fromUtf8(kRovid)));
    const PirelCim* c = adozo.seat();
    if (!c)
        return a;
    a.orszag = c->countryCode;
    a.irsz = c->postalCode;
    a.varos = capitalizeWords(c->city);
    a.cim = capitalizeWords(c->streetName);
    a.kozterulet = c->publicPlaceCategory.toLower();
    a.hazszam = c->number;
    a.epulet = c->building.toLower();
    a.lepcsohaz = capitalizeWords(c->staircase);
    a.szint = capitalizeWords(c->floor);
    a.ajto = c->door;
    return a;
}

bool pirelAdoszamLekerdez(const PirelBeallitas& b, const QString& taxNumber, TAdoszam& adoszam,
                          QString& msg, QWidget* owner) {
    const QString digits = onlyDigits(taxNumber);
    if (digits.size() != 11) {
        msgError(QStringLiteral("Hibás adószám formátum."), owner);
        return false;
    }
    const Result<PirelAdozo> adozo = pirelAdozoLekerdez(b, digits.left(8));
    msg = adozo.error();
    if (!adozo.ok())
        return false;
    adoszam = adoszamRekord(adozo.value());
    return true;
}

bool pirelAdoszamLekerdez(const QString& taxNumber, TAdoszam& adoszam, QString& msg,
                          QWidget* owner) {
    // The settings are read only for a number worth asking about.
    if (onlyDigits(taxNumber).size() != 11) {
        msgError(QStringLiteral("Hibás adószám formátum."), owner);
        return false;
    }
    return pirelAdoszamLekerdez(pirelBeallitasAkt(), taxNumber, adoszam, msg, owner);
}
