// The one result shape of the layers below the windows: a value or a Hungarian error.
#include "foundation/result/Result.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable texts in failure messages.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Builds a Result<int> either from the parsed number, converted implicitly, or from a Failure
// text; toInt fails on '4x' and on the empty text, the latter giving 'Hibás szám: ' with nothing
// after it.
Result<int> parsed(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok)
        return Failure(QStringLiteral("Hibás szám: %1").arg(text));
    return n;
}

Result<void> checked(int n) {
    if (n < 0)
        return Failure(QStringLiteral("A szám nem lehet negatív."));
    // Success without a value is spelled as empty braces.
    return {};
}

} // namespace

TEST(ResultShape, AValueOrAHungarianError) {
    struct Case {
        const char* text;
        bool ok;
        int value;
        const char* error;
    };
    const Case cases[] = {
        {"42", true, 42, ""},
        {"-7", true, -7, ""},
        {"4x", false, 0, "Hibás szám: 4x"},
        {"", false, 0, "Hibás szám: "},
    };
    for (const Case& c : cases) {
        const Result<int> r = parsed(QString::fromUtf8(c.text));
        EXPECT_EQ(r.ok(), c.ok) << c.text;
        EXPECT_EQ(bool(r), c.ok) << c.text;
        EXPECT_EQ(r.error(), QString::fromUtf8(c.error)) << c.text;
        // valueOr yields the fallback -1 only for the failing cases; value() is read only when the
        // case succeeded.
        EXPECT_EQ(r.valueOr(-1), c.ok ? c.value : -1) << c.text;
        if (c.ok) {
            EXPECT_EQ(r.value(), c.value) << c.text;
        }
    }
}

// Value and error are both QString here, so only the Failure wrapper makes an error; a plain
// string, even one that reads like a message, stays a value.
TEST(ResultShape, ATextValueIsNotTakenForAnError) {
    const Result<QString> value(QStringLiteral("Nincs hiba"));
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(value.value(), QStringLiteral("Nincs hiba"));
    EXPECT_TRUE(value.error().isEmpty());

    const Result<QString> failed = Failure(QStringLiteral("Nincs hiba"));
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), QStringLiteral("Nincs hiba"));
    EXPECT_EQ(failed.valueOr(QStringLiteral("alap")), QStringLiteral("alap"));

    // An empty value is still a value; an empty error is still a failure.
    EXPECT_TRUE(Result<QString>(QString()).ok());
    EXPECT_FALSE(Result<QString>(Failure()).ok());
    EXPECT_FALSE(Result<QStringList>(Failure()).ok());
}

TEST(ResultShape, WithoutAValue) {
    const Result<void> good = checked(3);
    EXPECT_TRUE(good.ok());
    EXPECT_TRUE(good.error().isEmpty());

    const Result<void> bad = checked(-3);
    EXPECT_FALSE(bad.ok());
    // The bool conversion agrees with ok() for the valueless Result as well.
    EXPECT_FALSE(bool(bad));
    EXPECT_EQ(bad.error(), QStringLiteral("A szám nem lehet negatív."));

    // A failure with nothing to tell (the user cancelled) is a failure all the same.
    EXPECT_FALSE(Result<void>(Failure()).ok());
}

// For a move-only value, value() on the moved-from rvalue Result hands the pointer out, and
// Failure converts to this Result type too.
TEST(ResultShape, AValueThatOnlyMoves) {
    Result<std::unique_ptr<int>> r(std::make_unique<int>(5));
    ASSERT_TRUE(r.ok());
    const std::unique_ptr<int> taken = std::move(r).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 5);

    Result<std::unique_ptr<int>> none = Failure(QStringLiteral("Nem nyitható meg."));
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(none.error(), QStringLiteral("Nem nyitható meg."));
}
