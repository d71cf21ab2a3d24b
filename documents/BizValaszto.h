#pragma once
// The pickers and input dialogs that the document windows open, with the
// settings those windows always open them with.

#include "foundation/money/Decimal.h"
#include "foundation/text/Tipusok.h"
#include "master_data/CikkValaszt.h"
#include "master_data/TorzsAdoszam.h"
#include "master_data/TorzsBank.h"

#include <QString>

// Item picker: 1 and the code in Chosen when an item was chosen, -1 when cancelled.
int valasztCikk(const QString& current, TCikk& item, int level, const QString& vat,
                QString& chosen);
// Customer picker for invoices: key and name, -1 when cancelled.
int valasztUgyfel(int current, QString& name);
// Customer picker with the chosen customer's discount: key, -1 when cancelled.
int valasztUgyfelKedvezmeny(int current, Decimal& discount);
// Payment-type picker: key and record, -1 when cancelled.
int valasztFiztip(int current, bool companyBuyer, bool paidOnly, TFiztip& rec);
// Currency picker: code (empty when cancelled) with its account, SWIFT, IBAN.
QString valasztDeviza(const QString& current, QString& swift, QString& iban, QString& account);
// Invoice remarks: the chosen text, empty when cancelled.
QString valasztSzlaMegj();
// The issuer's tax numbers: the chosen number (empty when cancelled) and its record.
QString valasztAdoszam(const QString& current, TAdoszamRec& rec);
// The issuer's bank accounts: key (-1 when cancelled) and record.
int valasztBank(TBank& rec);
// Number dialog: false when cancelled; the value exact as typed.
bool bekerSzam(const QString& caption, const QString& prompt, Decimal& value);
// Text dialog: false when cancelled; upper case unless caseSensitive; maxLen -1: no limit.
bool bekerSzoveg(const QString& caption, const QString& prompt, QString& text, bool caseSensitive,
                 int maxLen);
