#pragma once
// EPR fee categories: a code, a name and the fees per kilogram (the total is
// the concession fee plus the local-authority fee).

#include "master_data/TorzsLista.h"
#include "master_data/TorzsSzerkeszt.h"

class Tfrm_TorzsEPR : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    explicit Tfrm_TorzsEPR(bool pickMode, QWidget* parent = nullptr);
};

TorzsSzerkesztDef eprDijkatSzerkesztDef();

// On OK the chosen code (also in Code), otherwise the empty text.
QString eprDijkatValaszt(const QString& current, bool pickMode, QString& code,
                         QWidget* parent = nullptr);
// The saved code, or the empty text when cancelled; an empty Key: a new one.
QString eprDijkatSzerkeszt(const QString& key, QWidget* parent = nullptr);
