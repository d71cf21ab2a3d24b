#pragma once
// Customs tariff numbers (VTSZ / KN) and service codes (SZJ): one window
// with a tab for each table.

#include "master_data/TorzsLista.h"
#include "master_data/TorzsSzerkeszt.h"

class Tfrm_TorzsVtsz : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    explicit Tfrm_TorzsVtsz(bool pickMode, QWidget* parent = nullptr);
    // Makes the code current: the VTSZ row equal to its first 8 characters,
    // else the SZJ row equal to the whole code (that tab then comes to the front).
    void locateCode(const QString& code);
    // The code of the current row of the active tab.
    QString chosenCode() const;
};

TorzsSzerkesztDef vtszSzerkesztDef();
TorzsSzerkesztDef szjSzerkesztDef();

// Code receives the chosen VTSZ or SZJ code, or the empty text.
void vtszValaszt(const QString& current, bool pickMode, QString& code);
