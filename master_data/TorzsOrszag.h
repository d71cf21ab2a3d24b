#pragma once
// Countries: the list and picker, and the edit dialog. The code "HU" is fixed.

#include "master_data/TorzsLista.h"
#include "master_data/TorzsSzerkeszt.h"

class Tfrm_TorzsOrszag : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    explicit Tfrm_TorzsOrszag(bool pickMode, QWidget* parent = nullptr);
};

TorzsSzerkesztDef orszagSzerkesztDef();

// The chosen code, or the empty text when cancelled. Opens on the first
// code that begins with Current.
QString orszagValaszt(const QString& current, bool pickMode);
// The saved code, or the empty text when cancelled; empty Code: a new country.
QString orszagSzerkeszt(const QString& code, QWidget* parent = nullptr);
