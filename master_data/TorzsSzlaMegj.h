#pragma once
// Ready-made invoice remarks.

#include "master_data/TorzsLista.h"
#include "master_data/TorzsSzerkeszt.h"

class Tfrm_TorzsSzlaMegj : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    explicit Tfrm_TorzsSzlaMegj(bool pickMode, QWidget* parent = nullptr);
};

TorzsSzerkesztDef szlaMegjSzerkesztDef();

// Text receives the chosen remark's text (not its key), or the empty text.
void szlaMegjValaszt(bool pickMode, QString& text);
// The saved id, or -1 when cancelled; -1 as Id: a new remark.
int szlaMegjSzerkeszt(int id, QWidget* parent = nullptr);
