// Price levels (by the server's line rule), automatic item codes and the
// customer checks that need no database.

#include "master_data/CikkArak.h"
#include "master_data/UgyfelEll.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

namespace {
// Dereferences the parse result without checking it, so every string in the tables below must be a
// decimal that Decimal::parse accepts; they all use a point as the separator.
Decimal decimalFrom(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

// The levels ask the server for the VAT of one unit.
using ItemPriceLevels = DbTest;
} // namespace

// The VAT is that of a forint document line of one unit (the typed price
// rounded to the forint, the VAT rounded from it); the typed price stays and
// gross = net + VAT.
TEST_F(ItemPriceLevels, NetMasterGivesVatAndGrossOfOneUnitOnEveryLevel) {
    // Each row is net, rate, the expected VAT of one unit and the expected gross. Traced for
    // 1234.5 at 5 %: the price rounds to 1235 forints, whose VAT is 61.75, rounded to 62, so gross
    // = 1234.5 + 62 = 1296.5. For 1234.4 it is 1234 forints and 61.7, which also rounds to 62. The
    // rows for 10 at 12.5 % (1.25 to 1) and -1234.5 (-61.75 to -62) pin the rounding of a half and
    // of a negative price.
    struct Case {
        const char *netto, *kulcs, *afa, *brutto;
    } cases[] = {
        {"1000", "27", "270", "1270"},   {"100", "5", "5", "105"},
        {"200", "18", "36", "236"},      {"0", "27", "0", "0"},
        {"99.5", "0", "0", "99.5"},      {"-400", "27", "-108", "-508"},
        {"10", "12.5", "1", "11"},       {"1234.5", "5", "62", "1296.5"},
        {"1234.4", "5", "62", "1296.4"}, {"-1234.5", "5", "-62", "-1296.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.netto);
        CikkArak arak;
        // All five levels get the same net, so the inner loop proves that each index 0 to 4 is
        // computed alike.
        for (int i = 0; i < 5; ++i)
            arak[i].Netto = decimalFrom(c.netto);
        // Fills Afa and Brutto of every level in place from its Netto and the one rate.
        pricesFromNet(arak, decimalFrom(c.kulcs));
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(arak[i].Afa, decimalFrom(c.afa)) << "level " << i;
            EXPECT_EQ(arak[i].Brutto, decimalFrom(c.brutto)) << "level " << i;
            EXPECT_EQ(arak[i].Netto, decimalFrom(c.netto)) << "the typed price stays";
        }
    }
}

TEST_F(ItemPriceLevels, GrossMasterGivesNetAndVatOfOneUnitOnEveryLevel) {
    // Each row is gross, rate, the expected net and the expected VAT. With 1000 at 27 %, the VAT
    // is 1000 x 27 / 127 = 212.6, rounded to 213, and net = 1000 - 213 = 787. With 99.5 the VAT is
    // 21 and net keeps the fraction: 99.5 - 21 = 78.5.
    struct Case {
        const char *brutto, *kulcs, *netto, *afa;
    } cases[] = {
        {"1270", "27", "1000", "270"}, {"105", "5", "100", "5"}, {"236", "18", "200", "36"},
        {"1000", "27", "787", "213"},  {"50", "0", "50", "0"},   {"0", "27", "0", "0"},
        {"99.5", "27", "78.5", "21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brutto);
        CikkArak arak;
        for (int i = 0; i < 5; ++i)
            arak[i].Brutto = decimalFrom(c.brutto);
        pricesFromGross(arak, decimalFrom(c.kulcs));
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(arak[i].Netto, decimalFrom(c.netto)) << "level " << i;
            EXPECT_EQ(arak[i].Afa, decimalFrom(c.afa)) << "level " << i;
            EXPECT_EQ(arak[i].Brutto, decimalFrom(c.brutto)) << "the typed price stays";
        }
    }
}

// Only levels 0 and 3 are given a price. Level 3 works out 40 x 0.27 = 10.8, rounded to 11, giving
// gross 51. Level 1, left at zero, stays at a gross of 0 and takes nothing from its neighbours.
TEST_F(ItemPriceLevels, LevelsAreIndependent) {
    CikkArak arak;
    arak[0].Netto = Decimal(100);
    arak[3].Netto = Decimal(40);
    pricesFromNet(arak, Decimal(27));
    EXPECT_EQ(arak[3].Brutto, Decimal(51));
    EXPECT_EQ(arak[1].Brutto, Decimal(0));
    EXPECT_EQ(arak[0].Brutto, Decimal(127));
}

// Level 0 uses the bare column name, and any other level appends its index to it.
TEST(ItemPriceLevelColumns, Names) {
    EXPECT_EQ(cikkNettoMezo(0), "netto");
    EXPECT_EQ(cikkAfaMezo(0), "afa");
    EXPECT_EQ(cikkBruttoMezo(0), "brutto");
    EXPECT_EQ(cikkNettoMezo(4), "netto4");
    EXPECT_EQ(cikkAfaMezo(2), "afa2");
    EXPECT_EQ(cikkBruttoMezo(1), "brutto1");
}

// The next code is max + 1, padded with zeros to the given length, for example 41 to "042". When
// max + 1 needs more digits than the length allows (999999 + 1 has seven digits for a length of
// six, 9 + 1 has two for a length of one), the call returns false.
TEST(ItemAutomaticCode, PaddingAndOverflow) {
    struct Case {
        qint64 max;
        int length;
        bool ok;
        const char* code;
    } cases[] = {
        {123, 6, true, "000124"}, {0, 6, true, "000001"}, {999998, 6, true, "999999"},
        {999999, 6, false, ""},   {9, 1, false, ""},      {8, 1, true, "9"},
        {41, 3, true, "042"},     {99, 2, false, ""},
    };
    for (const Case& c : cases) {
        // A sentinel text, so the failing rows prove that the output argument is left untouched
        // rather than cleared.
        QString code = QStringLiteral("unchanged");
        EXPECT_EQ(kovetkezoCikkszam(c.max, c.length, code), c.ok) << c.max << "/" << c.length;
        if (c.ok)
            EXPECT_EQ(code, QString::fromLatin1(c.code));
        else
            EXPECT_EQ(code, "unchanged");
    }
}

// Both the hyphenated form and the eleven bare digits are accepted. Changing a single digit of a
// valid number, or swapping its first two digits, makes the check fail, as do short and empty
// input.
TEST(CustomerTaxNumber, CheckDigit) {
    struct Case {
        const char* number;
        bool ok;
    } cases[] = {
        {"10773381-2-44", true},
        {"10625790-4-44", true},
        {"10537914-4-44", true},
        {"10773381244", true},
        {"12345676-1-42", true},
        {"00000000-0-00", true},
        {"10773382-2-44", false},
        {"10625791-4-44", false},
        {"12345678-1-42", false},
        {"1077338", false},
        {"", false},
        {"01773381-2-44", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(adoszamCdvOk(QString::fromUtf8(c.number)), c.ok) << c.number;
}

// The hyphens do not matter: the ninth digit is found in both "17781774-5-44" and "177817745". A
// string too short to have a ninth digit is rejected rather than read past its end.
TEST(CustomerTaxNumber, GroupIdentifierIsTheNinthDigitFive) {
    EXPECT_TRUE(adoszamCsoportAzonosito("17781774-5-44"));
    EXPECT_TRUE(adoszamCsoportAzonosito("177817745"));
    EXPECT_FALSE(adoszamCsoportAzonosito("10773381-2-44"));
    EXPECT_FALSE(adoszamCsoportAzonosito("12345"));
    EXPECT_FALSE(adoszamCsoportAzonosito(""));
}

// Empty input is accepted. Otherwise the cases require two capital letters first, with no space.
// The body may hold letters (FRXX, NL...B01), but a single character or fourteen characters after
// the prefix are rejected.
TEST(CustomerEuVatNumber, Shape) {
    struct Case {
        const char* number;
        bool ok;
    } cases[] = {
        {"", true},
        {"HU10773381", true},
        {"DE123456789", true},
        {"ATU12345678", true},
        {"FRXX999999999", true},
        {"NL123456789B01", true},
        {"HU1", false},
        {"H10773381", false},
        {"hu10773381", false},
        {"HU 10773381", false},
        {"12345678", false},
        {"DE12345678901234", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kozadoszamAlakOk(QString::fromUtf8(c.number)), c.ok) << c.number;
}

// The rules are checked in a fixed order, and the first one hit gives the message. A HU country
// code without a tax number fails even for a foreign customer. A domestic type with a country
// other than HU gets that same message. An unknown country comes before any tax number check. Only
// tax number errors set the flag.
TEST(CustomerStartDialog, RulesInOrder) {
    const QString kotelezo = QStringLiteral("Magyar országkód mellett adószám megadása kötelező.");
    struct Case {
        int tipus;
        const char* adoszam;
        const char* orszag;
        bool letezik;
        QString hiba;
        bool adoszamHiba;
    } cases[] = {
        {UgyfelTipusKulfoldi, "", "HU", true, kotelezo, false},
        {UgyfelTipusBelfoldi, "10773381-2-44", "DE", true, kotelezo, false},
        {UgyfelTipusKulfoldi, "", "XX", false, QStringLiteral("Érvénytelen országkód."), false},
        {UgyfelTipusMagan, "", "XX", false, QStringLiteral("Érvénytelen országkód."), false},
        {UgyfelTipusBelfoldi, "10773381-2-4_", "HU", true, QStringLiteral("Érvénytelen adószám."),
         true},
        {UgyfelTipusBelfoldi, "________-_-__", "HU", true, QStringLiteral("Érvénytelen adószám."),
         true},
        {UgyfelTipusBelfoldi, "10773382-2-44", "HU", true, QStringLiteral("Érvénytelen adószám."),
         true},
        {UgyfelTipusBelfoldi, "10773381-2-44", "HU", true, QString(), false},
        {UgyfelTipusKulfoldi, "", "DE", true, QString(), false},
        {UgyfelTipusMagan, "", "HU", true, QString(), false},
        {UgyfelTipusMagan, "", "AT", true, QString(), false},
    };
    for (const Case& c : cases) {
        // Starts each flag at the opposite of the expected value, so the test proves the function
        // writes the flag in every case, not only on error.
        bool adoszamHiba = !c.adoszamHiba;
        EXPECT_EQ(ujUgyfelHiba(c.tipus, QString::fromUtf8(c.adoszam), QString::fromUtf8(c.orszag),
                               c.letezik, &adoszamHiba),
                  c.hiba)
            << c.tipus << " " << c.adoszam << " " << c.orszag;
        EXPECT_EQ(adoszamHiba, c.adoszamHiba) << c.adoszam;
    }
}

// Semicolons, vertical bars and tabs all split, even mixed in one line. Each field is trimmed, and
// the list is padded with empty strings to UgyfelSorMezoSzam.
TEST(CustomerClipboardLine, SplitsAtEveryDelimiterIntoTwentyEightTrimmedFields) {
    const QStringList semi = ugyfelSorMezok(QStringLiteral(" Kovács Kft ;12;EUR; ;Átutalás"));
    ASSERT_EQ(semi.size(), UgyfelSorMezoSzam);
    EXPECT_EQ(semi[0], QStringLiteral("Kovács Kft"));
    EXPECT_EQ(semi[1], "12");
    EXPECT_EQ(semi[2], "EUR");
    EXPECT_EQ(semi[3], "");
    EXPECT_EQ(semi[4], QStringLiteral("Átutalás"));
    for (int i = 5; i < UgyfelSorMezoSzam; ++i)
        EXPECT_TRUE(semi[i].isEmpty()) << i;

    EXPECT_EQ(ugyfelSorMezok(QStringLiteral(" Kovács Kft |12|EUR| |Átutalás")), semi);
    EXPECT_EQ(ugyfelSorMezok(QStringLiteral(" Kovács Kft \t12\tEUR\t \tÁtutalás")), semi);
    EXPECT_EQ(ugyfelSorMezok(QStringLiteral(" Kovács Kft ;12|EUR\t |Átutalás")), semi);
}

// Thirty fields are cut to the first twenty-eight, so the last field kept is "28". Consecutive
// delimiters give empty fields. CR LF is not a delimiter and stays inside the field. A null string
// still yields the full count of fields.
TEST(CustomerClipboardLine, EmptyFieldsExtraFieldsAndLineBreaks) {
    QStringList full;
    for (int i = 1; i <= 30; ++i)
        full << QString::number(i);
    const QStringList f = ugyfelSorMezok(full.join(QLatin1Char(';')));
    ASSERT_EQ(f.size(), UgyfelSorMezoSzam);
    EXPECT_EQ(f[27], "28");

    const QStringList gaps = ugyfelSorMezok(QStringLiteral("Név;;;;;tel"));
    EXPECT_EQ(gaps[0], QStringLiteral("Név"));
    EXPECT_EQ(gaps[1], "");
    EXPECT_EQ(gaps[5], "tel");

    const QStringList lines = ugyfelSorMezok(QStringLiteral("Első\r\nMásodik;kód"));
    EXPECT_EQ(lines[0], QStringLiteral("Első\r\nMásodik"));
    EXPECT_EQ(lines[1], QStringLiteral("kód"));

    EXPECT_EQ(ugyfelSorMezok(QString()).size(), UgyfelSorMezoSzam);
}
