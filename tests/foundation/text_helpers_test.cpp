// Text and number helpers of the helper library.
#include "foundation/text/Seged.h"
#include "tests/support/TestMsgSink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A QVariant typed as QString yet holding no value; the conversions treat it like an invalid
// QVariant, which sets a null apart from an empty text.
const QVariant kNull = QVariant(QMetaType(QMetaType::QString));

} // namespace

// ---- Message boxes ------------------------------------------------------------

TEST(SegedMsg, BoxesCarryTheirCaptionIconAndButtons) {
    // The sink records every box request in shown, in call order, so index 0 is the error box, 1
    // the warning and 2 the information box below.
    TestMsgSink sink;
    msgError(QStringLiteral("e"));
    msgWarning(QStringLiteral("w"));
    msgInfo(QStringLiteral("i"));
    ASSERT_EQ(sink.shown.size(), 3);
    EXPECT_EQ(sink.shown[0].caption, QStringLiteral("Hiba"));
    EXPECT_EQ(sink.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(sink.shown[1].caption, QStringLiteral("Figyelmeztetés"));
    EXPECT_EQ(sink.shown[1].icon, MsgIcon::Warning);
    EXPECT_EQ(sink.shown[2].caption, QStringLiteral("Üzenet"));
    EXPECT_EQ(sink.shown[2].icon, MsgIcon::Information);
    for (const MsgRequest& r : sink.shown)
        EXPECT_EQ(r.buttons, MsgButtons::Ok);
    EXPECT_EQ(sink.shown[1].text, QStringLiteral("w"));
}

TEST(SegedMsg, YesNoIsTrueOnlyForYes) {
    TestMsgSink sink;
    // Answers are handed out one per box in queue order, so the three calls below receive Yes, No
    // and Cancel in turn.
    sink.answers = {IdYes, IdNo, IdCancel};
    EXPECT_TRUE(msgYesNo(QStringLiteral("Törli?"), QStringLiteral("Megerősítés")));
    EXPECT_FALSE(msgYesNo(QStringLiteral("Törli?"), QStringLiteral("Megerősítés")));
    // Cancel is neither Yes nor No and so reads as false; the fourth argument replaces the default
    // Question icon, which shown[2] confirms below.
    EXPECT_FALSE(
        msgYesNo(QStringLiteral("Baj"), QStringLiteral("Kérdés"), nullptr, MsgIcon::Error));
    EXPECT_EQ(sink.shown[0].caption, QStringLiteral("Megerősítés"));
    EXPECT_EQ(sink.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(sink.shown[0].defaultButton, IdYes);
    EXPECT_EQ(sink.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(sink.shown[2].icon, MsgIcon::Error);
}

TEST(SegedMsg, YesNoCancelReturnsTheButtonNumbers) {
    TestMsgSink sink;
    // Four answers for four calls; the last, Ok, is not a button of a Yes/No/Cancel box.
    sink.answers = {IdYes, IdNo, IdCancel, IdOk};
    // The return is the button number itself: with the answers queued above it gives 6 for Yes, 7
    // for No and 2 for Cancel.
    EXPECT_EQ(msgYesNoCancel(QStringLiteral("?"), QStringLiteral("Kérdés")), 6);
    EXPECT_EQ(msgYesNoCancel(QStringLiteral("?"), QStringLiteral("Kérdés")), 7);
    EXPECT_EQ(msgYesNoCancel(QStringLiteral("?"), QStringLiteral("Kérdés")), 2);
    // A box closed without a button (Escape) counts as Cancel.
    EXPECT_EQ(msgYesNoCancel(QStringLiteral("?"), QStringLiteral("Kérdés")), 2);
    EXPECT_EQ(sink.shown[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(sink.shown[0].defaultButton, IdYes);
}

// ---- Null-safe conversions -------------------------------------------------------

TEST(SegedConv, NullGivesTheDefaultAndEmptyTextIsAValue) {
    // Both a typed null (kNull) and an invalid QVariant fall back to the default, while an empty
    // QString held in the variant is a value and comes back empty.
    EXPECT_EQ(varStrDef(kNull, QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(varStrDef(QVariant(), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(varStrDef(QVariant(QString()), QStringLiteral("x")), QString());
    EXPECT_EQ(varStrDef(QVariant(42), QStringLiteral("x")), QStringLiteral("42"));
    // The double 0.1 + 0.2 is not exactly 0.3 in binary, yet the text is "0.3", so doubles are
    // written without rounding noise; 1234.5 comes out plainly.
    EXPECT_EQ(varStrDef(QVariant(0.1 + 0.2), QString()), QStringLiteral("0.3"));
    EXPECT_EQ(varStrDef(QVariant(1234.5), QString()), QStringLiteral("1234.5"));
    const struct {
        QVariant value;
        int expected;
    } ints[] = {{kNull, -1},
                {QVariant(QStringLiteral(" 12 ")), 12},
                {QVariant(qlonglong(7)), 7},
                {QVariant(2.0), 2}};
    // Each case must convert: text is trimmed (" 12 " gives 12), a qlonglong and a whole double
    // are accepted, and a null gives the default -1.
    for (const auto& c : ints) {
        SCOPED_TRACE(c.value.toString().toStdString());
        const Result<int> n = varIntDef(c.value, -1);
        ASSERT_TRUE(n.ok()) << n.error().toStdString();
        EXPECT_EQ(n.value(), c.expected);
    }
}

TEST(SegedConv, NonNumbersAnswerTheInputProblem) {
    const QString problem = QStringLiteral("Adat beviteli probléma: érvénytelen dátum, vagy idő "
                                           "formátum, nyomja meg az ESC gombot, vagy javítsa.");
    // Letters, two dots, empty text and "1e30", beyond the int range, all end in the same error
    // text rather than the default, unlike varStrDef, where empty text is a value.
    for (const QVariant& v :
         {QVariant(QStringLiteral("abc")), QVariant(QStringLiteral("1.2.3")),
          QVariant(QStringLiteral("x")), QVariant(QString()), QVariant(QStringLiteral("1e30"))}) {
        SCOPED_TRACE(v.toString().toStdString());
        const Result<int> n = varIntDef(v, 0);
        EXPECT_FALSE(n.ok());
        EXPECT_EQ(n.error(), problem);
    }
}

TEST(SegedConv, TextShapes) {
    EXPECT_EQ(boolToIN(true), QStringLiteral("I"));
    EXPECT_EQ(boolToIN(false), QStringLiteral("N"));
}

// ---- Numbers and dates ----------------------------------------------------------------

TEST(SegedNumbers, CleaningAndKeeping) {
    // Only a leading minus survives: " -12,5.3 " keeps the minus and the comma but drops the dot
    // and spaces, giving "-12,53", and in "12-3" the inner minus is dropped, giving "123".
    EXPECT_EQ(cleanNumber(QStringLiteral(" -12,5.3 ")), QStringLiteral("-12,53"));
    EXPECT_EQ(cleanNumber(QStringLiteral("12-3")), QStringLiteral("123"));
    // keepNumChars keeps the dot as well and drops only the letters and spaces, so "Ft -1 234,50."
    // becomes "-1234,50.".
    EXPECT_EQ(keepNumChars(QStringLiteral("Ft -1 234,50.")), QStringLiteral("-1234,50."));
    EXPECT_EQ(onlyDigits(QStringLiteral("12345678-2-42")), QStringLiteral("12345678242"));
    // Lower-case letters are dropped rather than upper-cased: "hu 12-AB" keeps only "12AB".
    EXPECT_EQ(onlyDigitsUpper(QStringLiteral("hu 12-AB")), QStringLiteral("12AB"));
}

TEST(SegedNumbers, textToInt) {
    // Spaces inside and around the number are ignored ("1 234" gives 1234), but a decimal comma or
    // a value beyond the int range gives 0 instead of a partial number; textToInt64 reads
    // 99999999999 whole.
    EXPECT_EQ(textToInt(QStringLiteral(" 42 ")), 42);
    EXPECT_EQ(textToInt(QStringLiteral("-7")), -7);
    EXPECT_EQ(textToInt(QStringLiteral("1 234")), 1234);
    EXPECT_EQ(textToInt(QStringLiteral("12,5")), 0);
    EXPECT_EQ(textToInt(QString()), 0);
    EXPECT_EQ(textToInt(QStringLiteral("99999999999")), 0);
    EXPECT_EQ(textToInt64(QStringLiteral("99999999999")), Q_INT64_C(99999999999));
}

TEST(SegedDates, textToDate) {
    // Dotted and dashed dates take one- or two-digit parts, eight digits read as year, month, day,
    // and a time after the date is ignored; the slash form reads month first and needs two-digit
    // parts, so "3/5/2024" fails. February 30, year 0, empty text and words give a null QDate;
    // 2024.02.29 passes as 2024 is a leap year.
    struct Case {
        const char* in;
        QDate out;
    } cases[] = {
        {"2024.03.05", QDate(2024, 3, 5)},
        {"2024.3.5", QDate(2024, 3, 5)},
        {"2024-03-05", QDate(2024, 3, 5)},
        {"2024-3-5", QDate(2024, 3, 5)},
        {"20240305", QDate(2024, 3, 5)},
        {"03/05/2024", QDate(2024, 3, 5)},
        {"3/5/2024", QDate()},
        {"2024.02.30", QDate()},
        {"2024.02.29", QDate(2024, 2, 29)},
        {"2024-03-05 10:11:12", QDate(2024, 3, 5)},
        {"2024. 03. 05.", QDate(2024, 3, 5)},
        {"", QDate()},
        {"hétfő", QDate()},
        {"0000.01.01", QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textToDate(QString::fromUtf8(c.in)), c.out) << c.in;
}

TEST(SegedDates, CalendarHelpers) {
    // 2024 is a leap year, so the last day of February is the 29th; 2023 gives the 28th.
    const QDate d(2024, 2, 14);
    EXPECT_EQ(monthFirstDay(d), QDate(2024, 2, 1));
    EXPECT_EQ(monthLastDay(d), QDate(2024, 2, 29));
    EXPECT_EQ(monthLastDay(QDate(2023, 2, 3)), QDate(2023, 2, 28));
    // Both ends are written as yyyy.MM.dd, joined by " - ".
    EXPECT_EQ(periodText(QDate(2024, 1, 1), QDate(2024, 3, 31)),
              QStringLiteral("2024.01.01 - 2024.03.31"));
}

// ---- Texts and lists ---------------------------------------------------------------------

TEST(SegedText, extractField) {
    const QString s = QStringLiteral("a;;c");
    const QString semi = QStringLiteral(";");
    // Fields count from 1; an empty field between two separators is an empty string, and index 0
    // or one past the last field also gives empty.
    EXPECT_EQ(extractField(semi, s, 1), QStringLiteral("a"));
    EXPECT_EQ(extractField(semi, s, 2), QString());
    EXPECT_EQ(extractField(semi, s, 3), QStringLiteral("c"));
    EXPECT_EQ(extractField(semi, s, 4), QString());
    EXPECT_EQ(extractField(semi, s, 0), QString());
    // The separator argument is a set of characters, each one splitting, and the field is trimmed:
    // in " x |y\t z " the third field is " z ", returned as "z".
    EXPECT_EQ(extractField(QStringLiteral(";|\t"), QStringLiteral(" x |y\t z "), 3),
              QStringLiteral("z"));
}

TEST(SegedText, CharacterFilters) {
    EXPECT_EQ(removeSpaces(QStringLiteral(" a b  c ")), QStringLiteral("abc"));
    // The first argument is the set of characters to keep; every other character of the second is
    // dropped.
    EXPECT_EQ(keepChars(QStringLiteral("ab"), QStringLiteral("abcabc")), QStringLiteral("abab"));
    EXPECT_EQ(padLeft(QStringLiteral("7"), 3, QLatin1Char('0')), QStringLiteral("007"));
    // Text already longer than the width is returned whole, not cut.
    EXPECT_EQ(padLeft(QStringLiteral("1234"), 3, QLatin1Char('0')), QStringLiteral("1234"));
}

TEST(SegedText, JoinCountReplace) {
    // A trailing line break adds no empty field, and both \r\n and \n end a line.
    EXPECT_EQ(joinLines(QStringLiteral("a\r\nb\nc\r\n"), QStringLiteral(",")),
              QStringLiteral("a,b,c"));
    EXPECT_EQ(joinLines(QStringLiteral("a\r\nb"), QStringLiteral(", ")), QStringLiteral("a, b,"));
    EXPECT_EQ(joinLines(QString(), QStringLiteral(",")), QString());
    // Patterns and replacements are ';'-separated lists paired by position; patterns are trimmed
    // and matched without regard to case, so "kft." hits "Kft." and "bt" hits both "BT" and "bt".
    EXPECT_EQ(multiReplace(QStringLiteral("Kft. BT bt"), QStringLiteral("kft.; bt"),
                           QStringLiteral("KFT;Bt.")),
              QStringLiteral("KFT Bt. Bt."));
    EXPECT_EQ(multiReplace(QStringLiteral("abc"), QStringLiteral("a;;c"), QStringLiteral("x;y;z")),
              QStringLiteral("xbc"));
    // Each word gets an upper-case first letter and a lower-case rest, accented letters included,
    // and the double space is kept as it is.
    EXPECT_EQ(capitalizeWords(QStringLiteral("kiss ÁRPÁD  és tÁRSA")),
              QStringLiteral("Kiss Árpád  És Társa"));
}

TEST(SegedText, Lists) {
    QStringList list{QStringLiteral(" a "), QStringLiteral("  "), QStringLiteral("b"), QString()};
    // Entries are trimmed in place, and those left empty, whether blank or null, are removed.
    listTrim(list);
    EXPECT_EQ(list, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
}

// ---- Program folders ------------------------------------------------------------------------

TEST(SegedFolders, DataFolderIsTheProgramFolderWhenTheSettingsFileLiesThere) {
    QTemporaryDir prog;
    QTemporaryDir config;
    // The configuration root is pointed at a scratch folder, so the paths expected below are known
    // in advance.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const QString progDir = prog.path() + QStringLiteral("/Pennar Program");
    ASSERT_TRUE(QDir().mkpath(progDir));

    // With no settings file beside the program, the data folder is a folder under the
    // configuration root.
    segedInitFor(progDir + QStringLiteral("/"));
    EXPECT_EQ(ProgDir, progDir) << "letter case is kept, the trailing separator dropped";
    EXPECT_EQ(DataDir, config.path() + QStringLiteral("/Pennar"));
    EXPECT_EQ(IniPath, config.path() + QStringLiteral("/Pennar/Pennar.ini"));
    EXPECT_FALSE(QDir(DataDir).exists()) << "the data folder is not created at start";

    // An empty settings file in the program folder is enough to move the data folder there on the
    // next init.
    QFile ini(progDir + QStringLiteral("/Pennar.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    segedInitFor(progDir);
    EXPECT_EQ(DataDir, progDir);
    EXPECT_EQ(IniPath, progDir + QStringLiteral("/Pennar.ini"));
    EXPECT_EQ(SelColor, QColor(0xFF, 0xFF, 0xB9));
    EXPECT_FALSE(WorkArea.isEmpty());
    // Both lookups follow the redirected configuration root; an unknown folder number gives an
    // empty path.
    EXPECT_EQ(commonAppDataDir(), config.path());
    EXPECT_EQ(specialFolderPath(35), config.path());
    EXPECT_EQ(specialFolderPath(12345), QString());
    // The variable is cleared before the plain init, which takes the program folder from the
    // running executable's folder.
    qunsetenv("XDG_CONFIG_HOME");

    segedInit();
    EXPECT_EQ(ProgDir, QCoreApplication::applicationDirPath());
    EXPECT_EQ(getProgDir(), ProgDir);
}
