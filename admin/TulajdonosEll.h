#pragma once
// Checks of the issuer's own identifiers, which every document prints and
// the online invoice service receives: the Hungarian tax number with its
// check digit, the community tax number and the Hungarian bank account
// number with the check digits of its blocks. Each returns the Hungarian
// message of the first fault, or the empty text when the value passes; an
// empty value passes (the fields may be filled later).

#include <QString>

// "12345676-2-41": eight digits of which the last is the check digit of the
// first seven (weights 9, 7, 3, 1, 9, 7, 3), the VAT code (1 to 5) and the
// two-digit county code; dashes and blanks are ignored.
QString adoszamHiba(const QString& adoszam);

// "HU" and the eight digits of the tax number (check digit as above; equal
// to the tax number's first eight when that is given), or another EU
// country's prefix with 2 to 13 letters or digits.
QString kozadoszamHiba(const QString& kozadoszam, const QString& adoszam);

// Two or three blocks of eight digits (16 or 24 in all; dashes and blanks
// ignored). The first block and the rest each check out with the weights 9,
// 7, 3, 1 repeated: their weighted digit sum is a multiple of 10.
QString bankszamlaHiba(const QString& szamla);

// True when the digits' weighted sum (weights 9, 7, 3, 1 repeated) is a
// multiple of 10: the rule of every block of a Hungarian account number and
// of the first eight digits of a tax number.
bool sulyozott9731(const QString& digits);
