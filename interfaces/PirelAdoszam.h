#pragma once
// The taxpayer query as the customer forms use it: a Hungarian tax number in,
// the taxpayer's name and registered address out, shaped for the customer
// record.

#include "interfaces/PirelKeres.h"

#include <QString>

class QWidget;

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

// True when the service confirms the tax number; only then is Adoszam
// filled. A number that does not hold exactly 11 digits gets the error box
// "Hibás adószám formátum." (owner Owner) and nothing is sent; Msg stays.
// Otherwise Msg is emptied, or holds the transport's no-answer message.
bool pirelAdoszamLekerdez(const QString& taxNumber, TAdoszam& adoszam, QString& msg,
                          QWidget* owner);
bool pirelAdoszamLekerdez(const PirelBeallitas& b, const QString& taxNumber, TAdoszam& adoszam,
                          QString& msg, QWidget* owner);
