#pragma once
// The totals block of the invoice layouts, computed apart from any report so
// that its rules (amount format by currency, the stored five-forint cash
// rounding, the payable amount and its words) are the same in every layout.

#include "foundation/money/Decimal.h"

#include <QString>
#include <vector>

// One row of the VAT breakdown (sp_szlaossz).
struct SzlaAfaSor {
    QString nev; // afakod_nev
    Decimal netto;
    Decimal afa;
    Decimal brutto;
};

struct SzlaVegosszeg {
    int decimals = 0; // 0 for forints, 2 for other currencies
    Decimal netto;    // sums of the rows
    Decimal afa;
    Decimal brutto;
    bool kerekit = false;  // the "Kerekítés" row prints
    int kerekites = 0;     // its amount (-2..+2)
    Decimal fizetendo;     // the payable amount as printed
    QString kerekitesText; // "-2.-"
    QString fizetendoText; // "1 000.-", "1 234.57.- EUR"
    QString betuvel;       // "azaz egyezer forint" for forints, empty otherwise
};

// Vat: currency code; KellKerek: the payment type asks for cash rounding;
// SzlaBrutto: the document's gross total; Kerek: the cash rounding the
// document stored (szla.kerek), printed as it is.
SzlaVegosszeg szlaVegosszegSzamol(const std::vector<SzlaAfaSor>& rows, const Decimal& szlaBrutto,
                                  const QString& vat, bool kellKerek, const Decimal& kerek);

// Display text of an amount in the document's currency.
QString szlaOsszegText(const Decimal& value, int decimals);

// A stored value with the display edit mask of the settings ("mask;save
// literals;blank"): a value that holds only the typed characters gets the
// mask's literals; one that already holds them is shown as it is.
QString maskDisplay(const QString& mask, const QString& value);
