// Money shown on screens and prints: amounts in words, number patterns.
#include "foundation/money/Amounts.h"
#include "foundation/money/Decimal.h"

#include <gtest/gtest.h>

namespace {

// Parses a table literal into a Decimal and takes its value unchecked, so every literal in the
// tables below must be a valid number.
Decimal dec(const char* text) {
    return Decimal::parse(QString::fromLatin1(text)).value();
}

// ---------------------------------------------------------------------------
// Display format of amounts

TEST(numDisplayFormat, DecimalsAfterThePoint) {
    // The integer part is the same for every count: groups of three separated by spaces, with a
    // single 0 for the units digit. The count only sets how many zeros follow the point.
    EXPECT_EQ(numDisplayFormat(0), "### ### ### ##0");
    EXPECT_EQ(numDisplayFormat(2), "### ### ### ##0.00");
    EXPECT_EQ(numDisplayFormat(4), "### ### ### ##0.0000");
    // A negative count gives the same pattern as zero, with no point and no decimals.
    EXPECT_EQ(numDisplayFormat(-1), "### ### ### ##0");
}

// ---------------------------------------------------------------------------
// Amount in words

TEST(szamBetuvel, WordsOfAmounts) {
    // The expected texts keep the separators the function writes even when lower groups are zero:
    // "1000" gives "egyezer " with a trailing space, and "100000001" gives two spaces after
    // "millió" because the empty thousands group still adds its own. Fractions are rounded first,
    // so 0.4 and -0.4 both give "nulla" without a minus.
    const std::pair<const char*, const char*> cases[] = {
        {"0.4", "nulla"},
        {"-0.4", "nulla"},
        {"1", "egy"},
        {"2", "kettő"},
        {"2.5", "három"},
        {"10", "tíz"},
        {"11", "tizenegy"},
        {"20", "húsz"},
        {"22", "huszonkettő"},
        {"99", "kilencvenkilenc"},
        {"100", "egyszáz"},
        {"110", "egyszáztíz"},
        {"120", "egyszázhúsz"},
        {"999", "kilencszázkilencvenkilenc"},
        {"1000", "egyezer "},
        {"1010", "egyezer tíz"},
        {"1020", "egyezer húsz"},
        {"2000", "kettőezer "},
        {"10000", "tízezer "},
        {"12345", "tizenkettőezer háromszáznegyvenöt"},
        {"20000", "húszezer "},
        {"100000", "egyszázezer "},
        {"120000", "egyszázhúszezer "},
        {"305000", "háromszázötezer "},
        {"1000000", "egymillió  "},
        {"1234567", "egymillió kettőszázharmincnégyezer ötszázhatvanhét"},
        {"10000000", "tízmillió  "},
        {"20000000", "húszmillió  "},
        {"100000001", "egyszázmillió  egy"},
        {"1000000000", "egymilliárd  "},
        {"2147483647", "kettőmilliárdegyszáznegyvenhétmillió négyszáznyolcvanháromezer "
                       "hatszáznegyvenhét"},
        {"-10", "mínusz tíz"},
        {"-20", "mínusz húsz"},
        {"-25", "mínusz huszonöt"},
        {"-1000", "mínusz egyezer "},
    };
    for (const auto& [x, expected] : cases) {
        // The input literal is streamed on failure so that a broken row names its input.
        EXPECT_EQ(szamBetuvel(dec(x)), QString::fromUtf8(expected)) << "X = " << x;
    }
}

// The amounts start at 2147483648, one past the largest 32-bit signed integer and one more than
// the last row of the previous table. They must still be spelled in full.
TEST(szamBetuvel, AmountsBeyondTheOldThirtyTwoBitLimit) {
    // -999999999999 is the largest magnitude below a billió, and it is still written in words.
    // From 10^12 the word "billió" comes with three trailing spaces. At 10^18 the digits are
    // written out, and a negative sign is still given as the word "mínusz".
    const std::pair<const char*, const char*> cases[] = {
        {"2147483648.0", "kettőmilliárdegyszáznegyvenhétmillió négyszáznyolcvanháromezer "
                         "hatszáznegyvennyolc"},
        {"10000000000.0", "tízmilliárd  "},
        {"20000000000.0", "húszmilliárd  "},
        {"25000000000.0", "huszonötmilliárd  "},
        {"100000000000.0", "egyszázmilliárd  "},
        {"123456789012.0", "egyszázhuszonhárommilliárdnégyszázötvenhatmillió "
                           "hétszáznyolcvankilencezer tizenkettő"},
        {"-999999999999.0",
         "mínusz kilencszázkilencvenkilencmilliárdkilencszázkilencvenkilencmillió "
         "kilencszázkilencvenkilencezer kilencszázkilencvenkilenc"},
        // Past any invoice: the digits, never a wrapped-around amount.
        // A billion is a "billió"; past the "billiárd"s, the digits, never
        // a wrapped-around amount.
        {"1000000000000", "egybillió   "},
        {"-3000000000000", "mínusz hárombillió   "},
        {"1000000000000000000", "1000000000000000000"},
        {"-3000000000000000000", "mínusz 3000000000000000000"},
    };
    for (const auto& [x, expected] : cases) {
        EXPECT_EQ(szamBetuvel(dec(x)), QString::fromUtf8(expected)) << "X = " << x;
    }
}

// Halves go away from zero rather than to even, so 2.5 gives three and -2.5 gives minus three.
// -0.5 keeps its sign because it rounds to a non-zero value, unlike -0.4, which becomes "nulla".
TEST(szamBetuvel, HalvesRoundAwayFromZeroForBothSigns) {
    const std::pair<const char*, const char*> cases[] = {
        {"0.5", "egy"},
        {"-0.5", "mínusz egy"},
        {"2.5", "három"},
        {"-2.5", "mínusz három"},
        {"3.5", "négy"},
        {"-3.5", "mínusz négy"},
        {"-1234.5", "mínusz egyezer kettőszázharmincöt"},
    };
    for (const auto& [x, expected] : cases) {
        EXPECT_EQ(szamBetuvel(dec(x)), QString::fromUtf8(expected)) << "X = " << x;
    }
}

// ---------------------------------------------------------------------------
// Number patterns

struct FormatCase {
    // Pattern text in the Delphi-style syntax that formatFloatDelphi reads.
    const char* format;
    // Decimal literal, parsed through dec().
    const char* value;
    const char* expected;
};

// 1234567.891 rounds to two decimals, and each space in the pattern separates a group of three.
// "1234567890.5" under a pattern of three groups keeps the leftover "1234" together in the
// leftmost group. "00000" pads 42 to five digits but never cuts 123456 short.
TEST(formatFloatDelphi, PatternsOfTheSettingsAndLayouts) {
    const FormatCase cases[] = {
        {"### ### ##0.00", "1234567.891", "1 234 567.89"},
        {"### ### ##0.00", "5", "5.00"},
        {"### ### ##0.00", "0", "0.00"},
        {"### ### ##0.00", "-1234.5", "-1 234.50"},
        {"### ### ##0.00", "-5", "-5.00"},
        {"### ### ##0.00", "1234567890.5", "1234 567 890.50"},
        {"### ### ### ##0", "1234567890.5", "1 234 567 891"},
        {"### ### ### ##0", "999", "999"},
        {"### ### ### ##0", "1000", "1 000"},
        {"### ### ##0", "2.5", "3"},
        {"### ### ##0", "-2.5", "-3"},
        {"### ### ##0.000", "0.0005", "0.001"},
        {"########0.000", "1234.5678", "1234.568"},
        {"### ### ##0.00000", "1.5", "1.50000"},
        {"00000", "42", "00042"},
        {"00000", "123456", "123456"},
        {"####0.00", "380.1234", "380.12"},
        {"##0.00", "0.5", "0.50"},
        {"##########0.00", "-0.75", "-0.75"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(formatFloatDelphi(QString::fromUtf8(c.format), dec(c.value)),
                  QString::fromUtf8(c.expected))
            << c.format << " / " << c.value;
    }
}

// Rounding works on the decimal value, so 0.125 is exactly half and goes to 0.13. A carry can add
// a digit (999.5 gives 1000) and, under "# ##0", a new group (9999.5 gives "10 000"). -0.004 shows
// as 0.00 and loses its minus.
TEST(formatFloatDelphi, RoundingHalvesAwayFromZeroWithCarry) {
    const FormatCase cases[] = {
        {"0.00", "0.125", "0.13"}, // exactly half: up, not to even
        {"0.00", "-0.125", "-0.13"},   {"0.00", "99.875", "99.88"}, {"0", "999.5", "1000"},
        {"# ##0", "9999.5", "10 000"}, {"0.00", "-0.004", "0.00"}, // rounds to zero: no minus sign
        {"0.0", "0.96", "1.0"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(formatFloatDelphi(QString::fromUtf8(c.format), dec(c.value)),
                  QString::fromUtf8(c.expected))
            << c.format << " / " << c.value;
    }
}

// "#" digits are optional, so "#.##" drops the leading zero of 0.25 and "#" turns 0 into an empty
// string. A comma asks for grouping, written as a space. Text in single or double quotes is copied
// as it stands, and a semicolon inside quotes does not split sections. The negative section adds
// no minus of its own. 0.001, which shows as zero at two decimals, takes the zero section. An
// empty negative section falls back to the first one with a minus.
TEST(formatFloatDelphi, OptionalDecimalsGroupingLiteralsAndSections) {
    const FormatCase cases[] = {
        {"0.##", "1.5", "1.5"},
        {"0.##", "2", "2"},
        {"0.0#", "2", "2.0"},
        {"#.##", "0.25", ".25"},
        {"#", "0", ""},
        {"#,##0.00", "1234567.5", "1 234 567.50"},
        {"#,##0", "999", "999"},
        {"0 Ft", "1500", "1500 Ft"},
        {"'Ft' 0", "5", "Ft 5"},
        {"\"db\"0", "3", "db3"},
        {"#,##0.00;(#,##0.00);nulla", "-12.5", "(12.50)"},
        {"#,##0.00;(#,##0.00);nulla", "12.5", "12.50"},
        {"#,##0.00;(#,##0.00);nulla", "0", "nulla"},
        {"#,##0.00;(#,##0.00);nulla", "0.001", "nulla"},
        {"0.00;;nulla", "-1", "-1.00"},
        {"'a;b' 0", "7", "a;b 7"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(formatFloatDelphi(QString::fromUtf8(c.format), dec(c.value)),
                  QString::fromUtf8(c.expected))
            << c.format << " / " << c.value;
    }
}

// With no pattern, the shortest form is used: trailing zeros are dropped, there is no grouping,
// and a 21-digit value is written in full.
TEST(formatFloatDelphi, EmptyPatternGivesTheShortestForm) {
    EXPECT_EQ(formatFloatDelphi(QString(), dec("1234.50")), "1234.5");
    EXPECT_EQ(formatFloatDelphi(QString(), dec("-0.25")), "-0.25");
    EXPECT_EQ(formatFloatDelphi(QString(), dec("100000000000000000000")), "100000000000000000000");
}

TEST(formatFloatDelphi, FollowsNumDisplayFormat) {
    // The zero-decimal pattern rounds 1234567.4 down to "1 234 567".
    EXPECT_EQ(formatFloatDelphi(numDisplayFormat(0), dec("1234567.4")), "1 234 567");
    EXPECT_EQ(formatFloatDelphi(numDisplayFormat(2), dec("1234567.456")), "1 234 567.46");
    EXPECT_EQ(formatFloatDelphi(numDisplayFormat(2), dec("-12.5")), "-12.50");
}

} // namespace
