#pragma once
// Letter texts: subject lines and bodies of the document store's e-mails.

#include "master_data/TorzsLista.h"
#include "master_data/TorzsSzerkeszt.h"

class Tfrm_TorzsLevelSzoveg : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    explicit Tfrm_TorzsLevelSzoveg(bool pickMode, QWidget* parent = nullptr);
};

TorzsSzerkesztDef levelSzovegSzerkesztDef();

// The chosen key with its title, subject and body; -1 (texts untouched) when cancelled.
int levelSzovegValaszt(int current, bool pickMode, QString& title, QString& subject, QString& body);
int levelSzovegValasztId(int current, bool pickMode);
// The saved key, or -1 when cancelled; -1 as Id: a new letter text.
int levelSzovegSzerkeszt(int id, QWidget* parent = nullptr);
