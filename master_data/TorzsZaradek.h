#pragma once
// Clauses and their texts, keyed by the clause's column in the document table.

#include "master_data/TorzsLista.h"
#include "master_data/TorzsSzerkeszt.h"

class Tfrm_TorzsZaradek : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    explicit Tfrm_TorzsZaradek(bool pickMode, QWidget* parent = nullptr);
};

TorzsSzerkesztDef zaradekSzerkesztDef();

// Opens on the first clause starting with Current; Clause receives the chosen
// clause on OK, the empty text otherwise.
void zaradekValaszt(const QString& current, bool pickMode, QString& clause);
