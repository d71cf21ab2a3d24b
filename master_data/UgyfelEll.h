#pragma once
// Checks of customer data that need no window and no database: the Hungarian
// tax number, the EU VAT number, the start dialog's rules and the one-line
// customer text that can be pasted from the clipboard.

#include <QString>
#include <QStringList>

// Customer types of the new-customer start dialog.
enum UgyfelTipus {
    UgyfelTipusNincs = -1,   // no type asked (editing, prefill text)
    UgyfelTipusBelfoldi = 0, // domestic taxpayer: queried by tax number
    UgyfelTipusKulfoldi = 1, // foreign buyer without a Hungarian tax number
    UgyfelTipusMagan = 2,    // private person
};

// True when the eighth digit of a Hungarian tax number (digits only, at least
// eight of them) is the check digit of the first seven: weights 9, 7, 3, 1,
// 9, 7, 3, and the digit that completes the weighted sum to a multiple of 10.
bool adoszamCdvOk(const QString& adoszam);

// True when the ninth digit (digits only) is "5": a VAT group's identifier,
// whose registered address is not the member's.
bool adoszamCsoportAzonosito(const QString& adoszam);

// An EU VAT number as the field's mask admits it: a two-letter country prefix
// and 2 to 13 letters or digits. An empty text passes (the field is optional).
bool kozadoszamAlakOk(const QString& kozadoszam);

// The start dialog's OK rules, in order; an empty text when they pass.
// adoszamHiba is set when the tax number field should take the focus.
QString ujUgyfelHiba(int tipus, const QString& adoszam, const QString& orszag, bool orszagLetezik,
                     bool* adoszamHiba = nullptr);

// Number of fields of a customer line.
inline constexpr int UgyfelSorMezoSzam = 28;

// Splits a customer line at ";", "|" and TAB (two delimiters in a row give an
// empty field; line breaks are no delimiters) into exactly 28 trimmed fields;
// missing fields are empty, extra ones are dropped.
QStringList ugyfelSorMezok(const QString& sor);
