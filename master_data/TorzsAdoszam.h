#pragma once
// The issuer's own tax numbers (legal identities) with their seat, bank
// account and ledger numbers: list and picker, edit dialog.

#include "master_data/TorzsLista.h"
#include "master_data/TorzsSzerkeszt.h"

// One of the issuer's tax numbers, as the picker returns it.
struct TAdoszamRec {
    QString Adoszam;
    QString Irsz;
    QString Varos;
    QString Kerulet;
    QString Cim;
    QString Kozterulet;
    QString Hazszam;
    QString Epulet;
    QString Lepcsohaz;
    QString Szint;
    QString Ajto;
    QString Bankszamla;
};

class Tfrm_TorzsAdoszam : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    explicit Tfrm_TorzsAdoszam(bool pickMode, QWidget* parent = nullptr);
    TAdoszamRec record() const;
};

TorzsSzerkesztDef AdoszamSzerkesztDef();

// The chosen tax number with Rec filled; the empty text (Rec untouched) when cancelled.
QString AdoszamValaszt(const QString& current, bool pickMode, TAdoszamRec& rec);
void AdoszamValaszt(const QString& current, bool pickMode, TAdoszamRec& rec, QString& code);
QString AdoszamValasztKod(const QString& current, bool pickMode);
void AdoszamValasztKod(const QString& current, bool pickMode, QString& code);
// The saved tax number, or the empty text when cancelled; empty: a new one.
QString AdoszamSzerkeszt(const QString& code, QWidget* parent = nullptr);
