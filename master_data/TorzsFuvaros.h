#pragma once
// Carriers of the CMR consignment notes.

#include "master_data/TorzsLista.h"
#include "master_data/TorzsSzerkeszt.h"

class Tfrm_TorzsFuvaros : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    explicit Tfrm_TorzsFuvaros(bool pickMode, QWidget* parent = nullptr);
};

TorzsSzerkesztDef fuvarosSzerkesztDef();

// The chosen carrier's key and name; -1 when cancelled.
int fuvarosValaszt(int current, bool pickMode, QString& name);
int fuvarosValasztId(int current, bool pickMode);
// The saved key, or -1 when cancelled; -1 as Id: a new carrier.
int fuvarosSzerkeszt(int id, QWidget* parent = nullptr);
