#pragma once
// Currencies (table vat) with their exchange multipliers and the issuer's
// account in each currency: the list and picker, and the edit dialog.

#include "master_data/TorzsLista.h"
#include "master_data/TorzsSzerkeszt.h"

class Tfrm_TorzsVat : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    explicit Tfrm_TorzsVat(bool pickMode, QWidget* parent = nullptr);
};

TorzsSzerkesztDef devizaSzerkesztDef();

// The chosen code with its account, SWIFT and IBAN; the empty text (the
// three left as they were) when cancelled. readOnly hides new, edit, delete.
QString devizaValaszt(const QString& current, bool pickMode, QString& swift, QString& iban,
                      QString& account, bool readOnly = false);
// The same with the code also put into Code (the empty text when cancelled).
void devizaValaszt(const QString& current, bool pickMode, QString& swift, QString& iban,
                   QString& account, bool readOnly, QString& code);
QString devizaValasztKod(const QString& current, bool pickMode, bool readOnly = false);
void devizaValasztKod(const QString& current, bool pickMode, bool readOnly, QString& code);
// The saved code, or the empty text when cancelled; an empty Code opens a new currency.
QString devizaSzerkeszt(const QString& code, QWidget* parent = nullptr);
