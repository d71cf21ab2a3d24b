// The online taxpayer query for the customer forms.
#include "interfaces/UgyfelAdoszamLekerdez.h"

#include "interfaces/PirelAdoszam.h"

// A failed query's message is passed on unchanged; otherwise the name and each address part of the
// service's taxpayer record are copied one by one into the fields the customer forms read.
Result<UgyfelAdozo> ugyfelAdoszamLekerdez(const QString& adoszam) {
    const Result<TAdoszam> found = pirelAdoszamLekerdez(adoszam);
    if (!found.ok())
        return Failure(found.error());
    const TAdoszam& a = found.value();
    UgyfelAdozo adozo;
    adozo.Nev = a.nev;
    adozo.Orszag = a.orszag;
    adozo.Irsz = a.irsz;
    adozo.Varos = a.varos;
    adozo.Cim = a.cim;
    adozo.Kozterulet = a.kozterulet;
    adozo.Hazszam = a.hazszam;
    adozo.Epulet = a.epulet;
    adozo.Lepcsohaz = a.lepcsohaz;
    adozo.Szint = a.szint;
    adozo.Ajto = a.ajto;
    return adozo;
}
