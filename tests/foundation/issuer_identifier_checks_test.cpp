// The issuer's identifiers checked by their check digits, and the typed
// values of the settings fields checked against their columns.
#include "admin/TulajdonosEll.h"
#include "foundation/settings/OneRowTable.h"
#include "foundation/settings/TulajdonosTar.h"

#include <gtest/gtest.h>

namespace {

// One input and the message expected for it.
struct Case {
    const char* input;
    const char* message; // empty: accepted
};

// Runs the check on each input and compares the returned message with the expected one. The input
// is printed when they differ.
void expectCases(const std::function<QString(const QString&)>& check,
                 std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_EQ(check(QString::fromUtf8(c.input)), QString::fromUtf8(c.message)) << c.input;
}

} // namespace

// The first seven digits are weighted 9, 7, 3, 1 in turn. The cases expect the eighth digit to
// bring the sum to a multiple of ten, as 144+6 = 150. Dashes are optional, empty text passes, and
// the ninth digit must be 1 to 5.
TEST(AdminSettingsChecks, TaxNumberByItsCheckDigit) {
    // 1*9 + 2*7 + 3*3 + 4*1 + 5*9 + 6*7 + 7*3 = 144: the check digit is 6.
    // 1*9 + 0*7 + 7*3 + 7*1 + 3*9 + 3*7 + 8*3 = 109: the check digit is 1.
    expectCases(adoszamHiba,
                {{"12345676-2-41", ""},
                 {"10773381-2-44", ""},
                 {"12345676241", ""},
                 {"", ""},
                 {"12345677-2-41", "Az adószám ellenőrző számjegye hibás."},
                 {"10773380-2-44", "Az adószám ellenőrző számjegye hibás."},
                 {"12345676-7-41", "Az adószám áfakódja (9. számjegy) csak 1 és 5 között lehet."},
                 {"12345676-0-41", "Az adószám áfakódja (9. számjegy) csak 1 és 5 között lehet."},
                 {"1234567-2-41", "Az adószám 11 számjegyből áll (12345678-1-12 alakban)."},
                 {"1234567A-2-41", "Az adószám 11 számjegyből áll (12345678-1-12 alakban)."}});
}

TEST(AdminSettingsChecks, CommunityTaxNumberFollowsTheTaxNumber) {
    // The issuer's tax number is bound as the second argument. "HU" plus its first eight digits
    // must match it, and the prefix is accepted in lower case. Other country codes are checked
    // only for shape. HU10773381 has a valid check digit but belongs to another tax number.
    const auto withOwn = [](const QString& k) { return kozadoszamHiba(k, "12345676-2-41"); };
    expectCases(withOwn,
                {{"HU12345676", ""},
                 {"hu12345676", ""},
                 {"", ""},
                 {"DE123456789", ""},
                 {"HU12345677", "A közösségi adószám ellenőrző számjegye hibás."},
                 {"HU10773381", "A közösségi adószám nem az adószám első 8 számjegye."},
                 {"HU1234567", "A közösségi adószám HU és 8 számjegy (HU12345678)."},
                 {"D1", "A közösségi adószám két betűs országkód és legfeljebb 13 betű vagy "
                        "számjegy."}});
    // Without a tax number only its own check digit counts.
    EXPECT_EQ(kozadoszamHiba("HU10773381", QString()), QString());
}

// The number is read in blocks of 8 digits, with dashes, spaces or nothing between them. The
// weighted sum of each checked part, counting its last digit at weight 1, must end in zero, as in
// 80, 150 and 300 above. Any length other than 16 or 24 digits, or any non-digit, gives the format
// message.
TEST(AdminSettingsChecks, BankAccountByTheCheckDigitsOfItsBlocks) {
    // First block 1*9 + 1*7 + 7*3 + 7*1 + 3*9 + 0*7 + 1*3 + 6*1 = 80; the
    // rest 1*9 + 2*7 + 3*3 + 4*1 + 5*9 + 6*7 + 7*3 + 6*1 = 150, and for the
    // 24-digit number 1234567812345674 the sum is 300.
    expectCases(bankszamlaHiba,
                {{"11773016-12345676", ""},
                 {"11773016-12345678-12345674", ""},
                 {"11773016 12345678 12345674", ""},
                 {"1177301612345676", ""},
                 {"", ""},
                 {"11773017-12345676", "A bankszámlaszám ellenőrző számjegye hibás."},
                 {"11773016-12345677", "A bankszámlaszám ellenőrző számjegye hibás."},
                 {"11773016-12345678-12345675", "A bankszámlaszám ellenőrző számjegye hibás."},
                 {"11773016-1234567", "A bankszámlaszám 2×8 vagy 3×8 számjegyből áll."},
                 {"11773016-12345676-1", "A bankszámlaszám 2×8 vagy 3×8 számjegyből áll."},
                 {"11773016-1234567X", "A bankszámlaszám 2×8 vagy 3×8 számjegyből áll."}});
}

TEST(AdminSettingsChecks, TypedValuesAgainstTheirColumns) {
    using onerow::Column;
    // Column builders: whole takes optional lower and upper bounds, decimal takes the number of
    // places and a maximum, and text takes a maximum length.
    const Column days = onerow::whole("arajanlatlejar");
    const Column length = onerow::whole("autocikkszamhossz", 1, 15);
    const Column rate = onerow::decimal("alapafakulcs", 2, 999);
    const Column letters = onerow::text("szlabetu", 3);
    struct Row {
        const Column* column;
        const char* text;
        QVariant value;      // when accepted
        const char* message; // empty: accepted
    };
    const Row rows[] = {
        {&days, "12", 12, ""},
        {&days, " 7 ", 7, ""},
        {&days, "", 0, ""},
        {&days, "abc", {}, "„Mező”: egész számot kell megadni."},
        {&days, "1.5", {}, "„Mező”: egész számot kell megadni."},
        {&days, "99999999999", {}, "„Mező”: túl nagy szám."},
        {&days, "-3", {}, "„Mező”: az érték nem lehet negatív."},
        {&length, "15", 15, ""},
        {&length, "16", {}, "„Mező”: az érték 1 és 15 között lehet."},
        {&length, "0", {}, "„Mező”: az érték 1 és 15 között lehet."},
        {&rate, "27", QStringLiteral("27.00"), ""},
        {&rate, "5,5", QStringLiteral("5.50"), ""},
        {&rate, "12.345", {}, "„Mező”: legfeljebb 2 tizedesjegy adható meg."},
        {&rate, "sok", {}, "„Mező”: számot kell megadni."},
        {&rate, "-1", {}, "„Mező”: az érték nem lehet negatív."},
        {&rate, "1000", {}, "„Mező”: az érték legfeljebb 999 lehet."},
        {&letters, "ŐÉÁ", QStringLiteral("ŐÉÁ"), ""},
        {&letters, "ABCD", {}, "„Mező”: legfeljebb 3 karakter adható meg."},
    };
    // parse returns an empty message when it accepts the text and then fills value. "Mező" is the
    // label quoted in each message.
    for (const Row& r : rows) {
        QVariant value;
        const QString message =
            onerow::parse(*r.column, QStringLiteral("Mező"), QString::fromUtf8(r.text), value);
        EXPECT_EQ(message, QString::fromUtf8(r.message))
            << r.column->name.toStdString() << " " << r.text;
        // The value is compared only for accepted text. Accepted decimals come back as strings
        // with exactly two places ("5,5" gives "5.50"), and an empty whole number is 0.
        if (message.isEmpty()) {
            EXPECT_EQ(value, r.value) << r.column->name.toStdString() << " " << r.text;
        }
    }
}

TEST(AdminSettingsChecks, PasswordDigestIsTheServicesSha512) {
    // SHA-512 of "abc" (FIPS 180-2 example), upper case as the service wants it.
    EXPECT_EQ(tulajdonos::jelszoKivonat("abc"),
              "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A"
              "2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F");
}
