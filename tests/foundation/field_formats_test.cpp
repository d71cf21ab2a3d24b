// The display formats of number fields by their tag and the capital-letter rules of name fields.
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// Beall is saved and set so the tags map onto known formats: tag 0 takes Formatft and -1 takes
// Formatdb, compact drops the spaces, and tags 5 and 3 compact give no format.
TEST(FieldFormats, FloatFormatsFollowTheTags) {
    const TBeall saved = Beall;
    Beall.Formatft = "### ### ##0";
    Beall.Formatdb = "### ### ##0.###";
    struct Case {
        int tag;
        bool compact;
        const char* format;
    } const cases[] = {
        {0, false, "### ### ##0"},
        {-1, false, "### ### ##0.###"},
        {2, false, "### ### ##0.000"},
        {5, false, ""},
        {0, true, "########0"},
        {2, true, "########0.000"},
        {3, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(floatFormatOfTag(c.tag, c.compact), c.format) << c.tag << " " << c.compact;
    // EXPECT_EQ does not return on failure, so the settings are restored even when a case fails.
    Beall = saved;
}

TEST(FieldFormats, NameFieldsCapitaliseTheFirstLetter) {
    // keyCapital uppercases the typed key only when the text is still empty and the key is a to z;
    // accented letters and digits pass unchanged.
    EXPECT_EQ(keyCapital("", 'k'), QChar('K'));
    EXPECT_EQ(keyCapital("", QChar(0x00E1)), QChar(0x00E1)); // á stays: a-z only
    EXPECT_EQ(keyCapital("", '1'), QChar('1'));
    EXPECT_EQ(keyCapital("K", 'o'), QChar('o'));
    // keyCapitalWords uppercases when the character before the insert position is a space: at 4 in
    // "Kis " it is, at 5 in "Kis P" and at 3 in "Kis Pal" it is not.
    EXPECT_EQ(keyCapitalWords("Kis ", 4, 'p'), QChar('P'));
    EXPECT_EQ(keyCapitalWords("Kis P", 5, 'a'), QChar('a'));
    EXPECT_EQ(keyCapitalWords("Kis Pal", 3, 'x'), QChar('x'));

    QLineEdit plain;
    // Once installed, the rule applies to keys typed into the edit: only the first letter, or the
    // first letter of each word.
    dbEditKeyCapital(&plain);
    QTest::keyClicks(&plain, "kovacs janos");
    EXPECT_EQ(plain.text(), "Kovacs janos");

    QLineEdit words;
    dbEditKeyCapitalWords(&words);
    QTest::keyClicks(&words, "kovacs janos");
    EXPECT_EQ(words.text(), "Kovacs Janos");
}
