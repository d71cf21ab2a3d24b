// The exact decimal type and the exact number patterns.
#include "foundation/db/ListDataset.h"
#include "foundation/money/Amounts.h"
#include "foundation/money/Decimal.h"
#include "main_window/ListSql.h"

#include <gtest/gtest.h>
#include <ostream>

// Readable texts in failure messages.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

Decimal decimalFrom(const char* text) {
    const auto d = Decimal::parse(QString::fromLatin1(text));
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal());
}

} // namespace

TEST(DecimalMoney, ParsesDatabaseTextAndRefusesTheRest) {
    struct Case {
        const char* in;
        const char* out; // nullptr: refused
    };
    const Case cases[] = {
        {"0", "0"},
        {"1234.50", "1234.50"},
        {"-0.005", "-0.005"},
        {"+7.", "7"},
        {" 12,5 ", "12.5"},
        {".25", "0.25"},
        {"1e3", nullptr},
        {"1 000", nullptr},
        {"12.3.4", nullptr},
        {"", nullptr},
        {"-", nullptr},
        {"abc", nullptr},
        // A sum of products as the server writes it: zeros past the 18 decimals a value
        // can hold are dropped; any other digit there is refused, not rounded away.
        {"22301.000000000000000000000", "22301.000000000000000000"},
        {"-0.5000000000000000000000", "-0.500000000000000000"},
        {"1.0000000000000000000001", nullptr},
    };
    for (const Case& c : cases) {
        const auto d = Decimal::parse(QString::fromLatin1(c.in));
        if (!c.out) {
            EXPECT_FALSE(d.has_value()) << c.in;
            continue;
        }
        ASSERT_TRUE(d.has_value()) << c.in;
        EXPECT_EQ(d->toString(), QString::fromLatin1(c.out)) << c.in;
    }
    bool ok = true;
    EXPECT_EQ(Decimal::fromVariant(QVariant(), &ok), Decimal());
    EXPECT_TRUE(ok);
    EXPECT_EQ(Decimal::fromVariant(QVariant(QStringLiteral("19.990000"))).toString(2),
              QStringLiteral("19.99"));
    Decimal::fromVariant(QVariant(QStringLiteral("x")), &ok);
    EXPECT_FALSE(ok);
    // A DECIMAL read as a floating-point number: round amounts whose shortest text has an
    // exponent, and fractions, keep their value.
    for (const auto& [in, out] :
         {std::pair{100000.0, "100000.00"}, std::pair{200000.0, "200000.00"},
          std::pair{-1e6, "-1000000.00"}, std::pair{23927.75, "23927.75"},
          std::pair{1234.56, "1234.56"}, std::pair{0.0, "0.00"}}) {
        EXPECT_EQ(Decimal::fromVariant(QVariant(in), &ok).toString(2), QString::fromLatin1(out))
            << in;
        EXPECT_TRUE(ok) << in;
    }
}

TEST(DecimalMoney, RoundsHalvesAwayFromZero) {
    struct Case {
        const char* in;
        int decimals;
        const char* out;
    };
    const Case cases[] = {
        {"2.675", 2, "2.68"},  {"-2.675", 2, "-2.68"}, {"2.665", 2, "2.67"},
        {"0.5", 0, "1"},       {"-0.5", 0, "-1"},      {"1.5", 0, "2"},
        {"2.5", 0, "3"},       {"0.0049", 2, "0.00"},  {"-0.004", 2, "0.00"},
        {"9.995", 2, "10.00"}, {"3", 2, "3.00"},       {"10.9999995", 2, "11.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decimalFrom(c.in).rounded(c.decimals).toString(), QString::fromLatin1(c.out))
            << c.in << " to " << c.decimals;
}

TEST(DecimalMoney, TenThousandTimesTenFillerIsExactlyOneThousand) {
    Decimal sum;
    double binary = 0;
    for (int i = 0; i < 10000; ++i) {
        sum += decimalFrom("0.10");
        binary += 0.10;
    }
    EXPECT_EQ(sum.toString(), QStringLiteral("1000.00"));
    EXPECT_EQ(sum, Decimal(1000));
    // What the same sum gives in binary floating point: not 1000.
    EXPECT_NE(binary, 1000.0);
}

TEST(DecimalMoney, ArithmeticAndComparison) {
    EXPECT_EQ((decimalFrom("1.10") + decimalFrom("2.205")).toString(), QStringLiteral("3.305"));
    EXPECT_EQ((decimalFrom("1.10") - decimalFrom("2.205")).toString(), QStringLiteral("-1.105"));
    EXPECT_EQ((decimalFrom("1.5") * decimalFrom("-0.25")).toString(), QStringLiteral("-0.375"));
    EXPECT_EQ(decimalFrom("1.50"), decimalFrom("1.5"));
    EXPECT_LT(decimalFrom("-0.01"), Decimal());
    EXPECT_GT(decimalFrom("0.001"), Decimal());
    EXPECT_EQ(decimalFrom("-12.300").toShortString(), QStringLiteral("-12.3"));
    EXPECT_EQ(decimalFrom("27.00").toShortString(), QStringLiteral("27"));
    // Amounts far beyond any invoice stay exact.
    EXPECT_EQ((decimalFrom("99999999999999.99") * decimalFrom("1000.000001")).toString(),
              QStringLiteral("100000000099999989.99999999"));
}

// The settings' number patterns show the decimal's own digits.
TEST(DecimalMoney, PatternsShowTheExactDigits) {
    struct Case {
        const char* format;
        const char* value;
        const char* out;
    };
    const Case cases[] = {
        {"### ### ##0", "152146.00", "152 146"},
        {"### ### ##0", "-1234.5", "-1 235"},
        {"### ### ##0.00", "1234.565", "1 234.57"},
        {"### ### ##0.00", "0.005", "0.01"},
        {"### ### ##0.##", "2.000", "2"},
        {"########0.000", "392.1234565", "392.123"},
        {"##########0.00", "-0.004", "0.00"},
        {"#########0.0000000", "100.500000000000", "100.5000000"},
        {"", "27.00", "27"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFloatDelphi(QString::fromLatin1(c.format), decimalFrom(c.value)),
                  QString::fromUtf8(c.out))
            << c.format << " " << c.value;
}

// A binary number in a list (a FLOAT column, a computed double) is shown
// through the shortest decimal that reads back as it, never its 17 binary
// digits; integers as their digits, however many.
TEST(DecimalMoney, ListNumbersOfEveryTypeGoThroughADecimal) {
    struct Case {
        QVariant value;
        const char* shown;
    };
    const Case cases[] = {
        {QVariant(0.1), "0.10"},
        {QVariant(152146.37), "152 146.37"},
        {QVariant(-1234.5), "-1 234.50"},
        {QVariant(0.123456789), "0.123456789"},
        {QVariant(qlonglong(1234567890123)), "1234567 890 123.00"},
        {QVariant(7), "7.00"},
        {QVariant(QString("nem szám")), "nem szám"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listNumberText(c.value, "### ### ##0.00", 2), QString::fromUtf8(c.shown))
            << c.shown;
}
