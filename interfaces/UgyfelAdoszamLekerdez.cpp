// The online taxpayer query for the customer forms.
#include "interfaces/UgyfelAdoszamLekerdez.h"

#include "interfaces/PirelAdoszam.h"

bool ugyfelAdoszamLekerdez(const QString& adoszam, UgyfelAdozo& adozo, QString& uzenet,
                           QWidget* owner) {
    TAdoszam a;
    if (!pirelAdoszamLekerdez(adoszam, a, uzenet, owner))
        return false;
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
    return true;
}
