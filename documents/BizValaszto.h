#pragma once
// The pickers and input dialogs that the document windows open, in one
// replaceable table: the real ones by default, scripted ones in tests.

#include "foundation/money/Decimal.h"
#include "foundation/text/Tipusok.h"
#include "master_data/CikkValaszt.h"
#include "master_data/TorzsAdoszam.h"
#include "master_data/TorzsBank.h"

#include <QString>
#include <functional>

struct BizValasztok {
    // Item picker: 1 and the code in Chosen when an item was chosen, -1 when cancelled.
    std::function<int(const QString& current, TCikk& item, int level, const QString& vat,
                      QString& chosen)>
        cikk;
    // Customer picker for invoices: key and name, -1 when cancelled.
    std::function<int(int current, QString& name)> ugyfel;
    // Customer picker with the chosen customer's discount: key, -1 when cancelled.
    std::function<int(int current, Decimal& discount)> ugyfelKedvezmeny;
    // Payment-type picker: key and record, -1 when cancelled.
    std::function<int(int current, bool companyBuyer, bool paidOnly, TFiztip& rec)> fiztip;
    // Currency picker: code (empty when cancelled) with its account, SWIFT, IBAN.
    std::function<QString(const QString& current, QString& swift, QString& iban, QString& account)>
        deviza;
    // Invoice remarks: the chosen text, empty when cancelled.
    std::function<QString()> szlaMegj;
    // The issuer's tax numbers: the chosen number (empty when cancelled) and its record.
    std::function<QString(const QString& current, TAdoszamRec& rec)> adoszam;
    // The issuer's bank accounts: key (-1 when cancelled) and record.
    std::function<int(TBank& rec)> bank;
    // Number dialog: false when cancelled; the value exact as typed.
    std::function<bool(const QString& caption, const QString& prompt, Decimal& value)> szam;
    // Text dialog: false when cancelled; upper case unless caseSensitive; maxLen -1: no limit.
    std::function<bool(const QString& caption, const QString& prompt, QString& text,
                       bool caseSensitive, int maxLen)>
        szoveg;
};

BizValasztok& valasztok();
// Puts the real pickers and dialogs back (tests call it when they finish).
void valasztokAlap();
