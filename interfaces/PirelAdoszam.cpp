// The taxpayer query as the customer forms use it.
#include "interfaces/PirelAdoszam.h"

#include "foundation/app/MainWindowServices.h"
#include "foundation/text/Seged.h"
#include "interfaces/Pirel.h"

namespace {

// Each entry of kFormak is paired by position with the entry of kRovid. The fourth entry is the
// spelling with ö and ü and also becomes Kft. The last three entries have empty partners, so those
// words are dropped from the name before it is capitalised.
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
    // When the answer holds no address at all, the record keeps only the name.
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

// Only the first eight of the eleven digits go to the service: "12345678-2-41" becomes
// "12345678241" and is asked as "12345678". The last three digits are not compared with anything
// the service returns.
Result<TAdoszam> pirelAdoszamLekerdez(const PirelBeallitas& b, const QString& taxNumber) {
    const QString digits = onlyDigits(taxNumber);
    if (digits.size() != 11)
        return Failure(adoszamFormatumHiba());
    const Result<PirelAdozo> adozo = pirelAdozoLekerdez(b, digits.left(8));
    if (!adozo.ok())
        return Failure(adozo.error());
    return adoszamRekord(adozo.value());
}

Result<TAdoszam> pirelAdoszamLekerdez(const QString& taxNumber) {
    // The settings are read only for a number worth asking about.
    if (onlyDigits(taxNumber).size() != 11)
        return Failure(adoszamFormatumHiba());
    return pirelAdoszamLekerdez(pirelBeallitasAkt(), taxNumber);
}
