#pragma once
// Money shown on screens and prints: the
// display formats of amounts and the amount written out in Hungarian words.
// Every one works on the exact decimal; no binary floating point between.

#include <QChar>
#include <QString>

class Decimal;

// "### ### ### ##0", followed by "." and Decimals zeros when Decimals > 0.
QString numDisplayFormat(int Decimals);

// The amount rounded to whole units (halves away from zero), in Hungarian
// words ("nulla", "tíz", "egyezer húsz", "mínusz huszonöt"...), worked out
// from the decimal's own digits. Magnitudes up to 999 999 999 999 999 999
// (the "billiárd"s, past every amount column) are written in words; larger
// ones come back as digits after the sign word.
QString szamBetuvel(const Decimal& X);

// Formats Value with a number pattern of the settings ("### ### ##0.00",
// "########0.000", "00000", "#,##0.00"...):
//  - "0" is a digit that is always shown, "#" one shown only when it is
//    significant; integer digits beyond the placeholders are all shown;
//  - the first "." marks the decimals (written as "."); the value is
//    rounded to the number of decimal placeholders, halves away from zero;
//    "#" decimals drop trailing zeros;
//  - a "," anywhere turns on grouping by three with a space;
//  - other characters (and text in '...' or "...") are copied; characters
//    between integer placeholders (the usual spaces) are grouping marks and
//    appear only once a digit has been written, so small and negative
//    numbers carry no leading blanks ("5", "-1 234");
//  - up to three sections separated by ";": positive, negative (shown
//    without a sign), zero;
//  - an empty pattern gives the shortest plain form ("1234.5").
// The digits shown are the value's own, rounded half away from zero.
QString formatFloatDelphi(const QString& Format, const Decimal& Value);

// formatFloatDelphi with the pattern's decimals widened to those the value
// carries beyond them, so that nothing is rounded away: "1 234.5" for
// 1234.5 under "### ### ##0", "1 235" for 1235.00.
QString formatFloatWidened(const QString& Format, const Decimal& Value);

// The decimal mark of the numbers the user reads (screens, prints, PDFs):
// the program's language's ("," in Hungarian), set at start-up with the
// language; "." until then. Files for other programs never use it: they go
// through formatFloatDelphi.
QChar shownDecimalMark();
void setShownDecimalMark(QChar mark);
// formatFloatDelphi and formatFloatWidened for the user's eyes: the same
// digits, grouping and rounding, with the shown decimal mark.
QString shownNumber(const QString& Format, const Decimal& Value);
QString shownNumberWidened(const QString& Format, const Decimal& Value);
