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

TorzsSzerkesztDef adoszamSzerkesztDef();

// The chosen tax number with Rec filled; the empty text (Rec untouched) when cancelled.
QString adoszamValaszt(const QString& current, bool pickMode, TAdoszamRec& rec);
void adoszamValaszt(const QString& current, bool pickMode, TAdoszamRec& rec, QString& code);
QString adoszamValasztKod(const QString& current, bool pickMode);
void adoszamValasztKod(const QString& current, bool pickMode, QString& code);
// The saved tax number, or the empty text when cancelled; empty: a new one.
QString adoszamSzerkeszt(const QString& code, QWidget* parent = nullptr);
