#pragma once
// The issuer's further bank accounts: list and picker, edit dialog.

#include "master_data/TorzsLista.h"
#include "master_data/TorzsSzerkeszt.h"

// One of the issuer's bank accounts, as the picker returns it.
struct TBank {
    QString Bankszamlaszam;
    QString Vat;
    QString Swift;
    QString Iban;
};

class Tfrm_TorzsBank : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    explicit Tfrm_TorzsBank(bool pickMode, QWidget* parent = nullptr);
    TBank record() const;
};

TorzsSzerkesztDef bankSzerkesztDef();

// Opens at the first bank; the chosen key with Rec filled, -1 (Rec untouched) when cancelled.
int bankValaszt(bool pickMode, TBank& rec);
// The saved key, or -1 when cancelled; -1 as Id: a new account.
int bankSzerkeszt(int id, QWidget* parent = nullptr);
