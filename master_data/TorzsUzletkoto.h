#pragma once
// Salesmen and their commission.

#include "master_data/TorzsLista.h"
#include "master_data/TorzsSzerkeszt.h"

class Tfrm_TorzsUzletkoto : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    explicit Tfrm_TorzsUzletkoto(bool pickMode, QWidget* parent = nullptr);
};

TorzsSzerkesztDef uzletkotoSzerkesztDef();

// The chosen salesman and his name; -1 and the empty name when cancelled.
int uzletkotoValaszt(int current, bool pickMode, QString& name);
int uzletkotoValasztId(int current, bool pickMode);
