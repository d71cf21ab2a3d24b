#pragma once
// The taxpayer query as the customer forms use it: a Hungarian tax number in,
// the taxpayer's name and registered address out, shaped for the customer
// record.

#include "foundation/result/Result.h"
#include "interfaces/PirelKeres.h"

#include <QString>

// Name, country code, postal code, city, street name, public-place kind,
// house number, building, staircase, floor, door: the order in which callers
// copy them into ugyfel_nev, szla_orsz, szla_irsz, szla_varos, szla_cim,
// szla_kozterulet, szla_hazszam, szla_epulet, szla_lepcsohaz, szla_szint,
// szla_ajto.
struct TAdoszam {
    QString nev;
    QString orszag;
    QString irsz;
    QString varos;
    QString cim;
    QString kozterulet;
    QString hazszam;
    QString epulet;
    QString lepcsohaz;
    QString szint;
    QString ajto;
};

struct PirelAdozo;

// The record made of a taxpayer answer: company forms shortened and words
// capitalised in the name; the registered seat's address (the first address
// when no seat is listed) with city, street, staircase and floor
// capitalised, public-place kind and building in lower case.
TAdoszam adoszamRekord(const PirelAdozo& adozo);

// The taxpayer's record when the service confirms the tax number. A number
// that does not hold exactly 11 digits is not sent: its failure is
// adoszamFormatumHiba() (foundation/app/MainWindowServices.h). Otherwise a
// failure holds the transport's no-answer message, or is empty when the
// service knows no valid taxpayer of the number.
Result<TAdoszam> pirelAdoszamLekerdez(const QString& taxNumber);
Result<TAdoszam> pirelAdoszamLekerdez(const PirelBeallitas& b, const QString& taxNumber);
