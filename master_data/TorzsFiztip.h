#pragma once
// Payment types: the list and picker, and the edit dialog.

#include "foundation/result/Result.h"
#include "foundation/text/Tipusok.h"
#include "master_data/TorzsLista.h"
#include "master_data/TorzsSzerkeszt.h"

class Tfrm_TorzsFiztip : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    // companyBuyer hides the types reserved for private persons; paidOnly
    // lists only immediate-payment types.
    Tfrm_TorzsFiztip(bool pickMode, bool companyBuyer, bool paidOnly, QWidget* parent = nullptr);
    // The base condition of the list for the two switches.
    static QString baseCondition(bool companyBuyer, bool paidOnly);
    // The current row as a record.
    Result<TFiztip> record() const;
};

TorzsSzerkesztDef fiztipSzerkesztDef();

// The chosen id and the record filled from its row; -1 (Rec untouched) when cancelled.
int fiztipValaszt(int current, bool pickMode, bool companyBuyer, TFiztip& rec,
                  bool paidOnly = false);
int fiztipValasztId(int current, bool pickMode, bool companyBuyer);
// Name receives the chosen name, or the empty text when cancelled.
int fiztipValasztNev(int current, bool pickMode, bool companyBuyer, QString& name);
// The saved id, or -1 when cancelled. -1 as Id opens a new payment type.
int fiztipSzerkeszt(int id, QWidget* parent = nullptr);
