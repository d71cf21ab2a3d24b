// Input masks of the helper library.
#include "foundation/dialogs/InputQueryMask.h"

#include <QLineEdit>
#include <gtest/gtest.h>

// A mask has the form "mask;save;blank". Digit characters swap between the two notations ('0'
// becomes '9' and '9' becomes '0'), 'L' becomes 'A', 'A' becomes 'N' and 'a' becomes 'n'. A
// literal such as 'H', which has a meaning in Qt masks, is escaped. "<>" becomes '!'. A middle
// field of 1 sets saveLiterals, and the blank character is '_' when it is missing.
TEST(EditMaskTest, ProgramMasksReadForQt) {
    struct Case {
        const char* mask;
        const char* qt;
        bool save;
    } cases[] = {
        {"00000000-0-00;0;_", "99999999-9-99;_", false},
        {"00000000-0-00;1;_", "99999999-9-99;_", true},
        {"99999999\\-99999999;0; ", "00000000-00000000; ", false},
        {">LL-000;1;*", ">AA-999;*", true},
        {"HU00 Aa;0;_", "\\HU99 Nn;_", false},
        {"<>cC\\X;1", "!xX\\X;_", true},
    };
    for (const Case& c : cases) {
        const EditMask m = EditMask::parse(QString::fromUtf8(c.mask));
        EXPECT_EQ(m.qtMask, QString::fromUtf8(c.qt)) << c.mask;
        EXPECT_EQ(m.saveLiterals, c.save) << c.mask;
    }
    EXPECT_TRUE(EditMask::parse(QString()).qtMask.isEmpty());
}

// The value of a line edit that uses a mask, with or without its literals.
TEST(EditMaskTest, ValueWithOrWithoutLiterals) {
    struct Case {
        const char* mask;
        const char* typed;
        const char* shown;
        const char* value;
    } cases[] = {
        {"00000000-0-00;0;_", "12345678242", "12345678-2-42", "12345678242"},
        {"00000000-0-00;1;_", "12345678242", "12345678-2-42", "12345678-2-42"},
        {"", "Nagy Éva", "Nagy Éva", "Nagy Éva"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        const EditMask m = EditMask::parse(QString::fromUtf8(c.mask));
        QLineEdit edit;
        // An empty mask is not applied, so the edit behaves as a plain line edit.
        if (!m.qtMask.isEmpty())
            edit.setInputMask(m.qtMask);
        edit.setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(edit.displayText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(m.valueOf(&edit), QString::fromUtf8(c.value));
    }
}
