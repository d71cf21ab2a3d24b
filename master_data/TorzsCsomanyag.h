#pragma once
// Packaging materials with their product fee per kilogram and the parts of
// their fee codes.

#include "foundation/money/Decimal.h"
#include "foundation/result/Result.h"
#include "master_data/TorzsLista.h"
#include "master_data/TorzsSzerkeszt.h"

class Tfrm_TorzsCsomanyag : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    explicit Tfrm_TorzsCsomanyag(bool pickMode, QWidget* parent = nullptr);
};

TorzsSzerkesztDef csomanyagSzerkesztDef();

// The chosen material's key and name; -1 when cancelled (or nothing chosen).
int csomanyagValaszt(int current, bool pickMode, QString& name, QWidget* parent = nullptr);
int csomanyagValasztId(int current, bool pickMode, QWidget* parent = nullptr);
// The saved key, or -1 when cancelled; -1 as Id: a new material.
int csomanyagSzerkeszt(int id, QWidget* parent = nullptr);

// A fee or weight typed by the user: a number ("," or "." as decimal mark,
// spaces allowed) that is not negative. Empty text is 0. Anything else fails
// with the reason.
Result<Decimal> nemNegativSzam(const QString& text, const QString& label);
