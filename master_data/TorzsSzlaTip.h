#pragma once
// Document kinds: their names and print titles. Kinds are fixed: they are
// only edited, never created or deleted here.

#include "master_data/TorzsLista.h"
#include "master_data/TorzsSzerkeszt.h"

class Tfrm_TorzsSzlaTip : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    explicit Tfrm_TorzsSzlaTip(bool pickMode, QWidget* parent = nullptr);
};

TorzsSzerkesztDef szlaTipSzerkesztDef();

// Letter receives the chosen kind's letter on OK, the empty text otherwise.
void szlaTipValaszt(const QString& current, bool pickMode, QString& letter);
