#pragma once
// VAT codes: list and picker; the edit dialog changes only the codes that
// outside parties need.

#include "foundation/money/Decimal.h"
#include "master_data/TorzsLista.h"
#include "master_data/TorzsSzerkeszt.h"

class Tfrm_TorzsAfakod : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    explicit Tfrm_TorzsAfakod(bool pickMode, QWidget* parent = nullptr);
};

TorzsSzerkesztDef afakodSzerkesztDef();

// The chosen code; on OK also its tax-exempt flag, name and rate. -1 (the
// three untouched) when closed without a choice.
int afakodValaszt(int current, bool pickMode, QString& tm, QString& name, Decimal& rate);
int afakodValasztKod(int current, bool pickMode);
// The code after saving, or -1 when cancelled (or when the code is withdrawn).
int afakodSzerkeszt(int code, QWidget* parent = nullptr);
