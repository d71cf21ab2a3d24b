#pragma once
// Units of measure: list and picker, edit dialog.

#include "master_data/TorzsLista.h"
#include "master_data/TorzsSzerkeszt.h"

class Tfrm_TorzsMe : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    explicit Tfrm_TorzsMe(bool pickMode, QWidget* parent = nullptr);
};

// The unit codes of the online invoice data, in the order the dialog offers them.
QStringList navMertekegysegek();
TorzsSzerkesztDef meSzerkesztDef();

// Unit receives the chosen unit, or the empty text when closed without a choice.
void meValaszt(const QString& current, bool pickMode, QString& unit);
// The saved unit, or the empty text when cancelled; empty Unit: a new one.
QString meSzerkeszt(const QString& unit, QWidget* parent = nullptr);
