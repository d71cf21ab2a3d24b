// Edit masks: values in and out of masked line edits.
#include "foundation/dialogs/EditMask.h"

#include <QLineEdit>
#include <gtest/gtest.h>

struct MaskCase {
    const char* stored;
    const char* qt;
    bool saveLiterals;
};

void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << '"' << c.stored << '"';
}

class EditMaskTranslation : public ::testing::TestWithParam<MaskCase> {};

TEST_P(EditMaskTranslation, StoredMaskBecomesQtMask) {
    const MaskCase c = GetParam();
    const EditMask m = EditMask::parse(QString::fromUtf8(c.stored));
    EXPECT_EQ(m.qtMask.toStdString(), c.qt) << c.stored;
    EXPECT_EQ(m.saveLiterals, c.saveLiterals) << c.stored;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditMaskTranslation,
    ::testing::Values(
        // Hungarian tax number: optional digits, literals kept.
        MaskCase{"99999999-9-99;1;_", "00000000-0-00;_", true},
        // EU VAT number: upper case, two letters then letters or digits.
        MaskCase{">llaaaaaaaaaaaaa;0;_", ">aannnnnnnnnnnnn;_", false},
        // Required digits and a space as the blank.
        MaskCase{"00000000-00000000;0; ", "99999999-99999999; ", false},
        // Required letters and any characters; "<>" switches case conversion off.
        MaskCase{"LL<>CCcc;1;*", "AA!XXxx;*", true},
        // "!" has no counterpart and goes; "_" is a space literal.
        MaskCase{"!000_000;1;_", "999 999;_", true},
        // A literal that Qt reads as a mask character is escaped, so is an escaped one.
        MaskCase{"HU00\\0;1;_", "\\HU99\\0;_", true},
        // No second field: literals are kept; no third: "_" is the blank.
        MaskCase{"00/00", "99/99;_", true},
        // Signs and digits.
        MaskCase{"#99", "#00;_", true},
        // Lower case section.
        MaskCase{"<lll", "<aaa;_", true}, MaskCase{"", "", true}),
    [](const ::testing::TestParamInfo<MaskCase>& info) {
        return "mask" + std::to_string(info.index);
    });

TEST(EditMaskValue, LiteralsAreStoredOnlyWhenTheMaskSaysSo) {
    const QString keep = QStringLiteral("99999999-9-99;1;_");
    const QString drop = QStringLiteral("99999999-9-99;0;_");
    EXPECT_EQ(editMaskDisplayValue(EditMask::parse(drop), QStringLiteral("12345678912")),
              "12345678-9-12");
    EXPECT_EQ(editMaskDisplayValue(EditMask::parse(keep), QStringLiteral("12345678-9-12")),
              "12345678-9-12");
    QLineEdit e;
    for (const QString& mask : {keep, drop}) {
        applyEditMask(&e, mask);
        // A field left empty is stored empty, not as its bare separators.
        e.clear();
        EXPECT_EQ(editMaskText(&e, mask), "") << mask.toStdString();
        editMaskSetText(&e, mask,
                        mask == keep ? QStringLiteral("12345678-9-12")
                                     : QStringLiteral("12345678912"));
        EXPECT_EQ(e.displayText(), "12345678-9-12");
        EXPECT_EQ(editMaskText(&e, mask), mask == keep ? "12345678-9-12" : "12345678912");
    }
}

TEST(EditMaskValue, LineEditRoundTrip) {
    const QString stored = QStringLiteral("00000000-00000000-00000000;0;_");
    QLineEdit e;
    applyEditMask(&e, stored);
    EXPECT_EQ(e.inputMask(), "99999999-99999999-99999999;_");
    editMaskSetText(&e, stored, QStringLiteral("117730161111111100000000"));
    EXPECT_EQ(e.displayText(), "11773016-11111111-00000000");
    EXPECT_EQ(editMaskText(&e, stored), "117730161111111100000000");

    const QString upper = QStringLiteral(">llaaaaaaaaaaaaa;0;_");
    applyEditMask(&e, upper);
    e.clear();
    e.setFocus();
    e.insert(QStringLiteral("de123456789"));
    EXPECT_EQ(editMaskText(&e, upper), "DE123456789");

    applyEditMask(&e, QString());
    EXPECT_TRUE(e.inputMask().isEmpty());
    e.setText(QStringLiteral("szabad szöveg"));
    EXPECT_EQ(editMaskText(&e, QString()), "szabad szöveg");
}
