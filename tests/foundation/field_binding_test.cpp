// The field <-> widget binding: values shown in each kind of widget, what
// the user types read back as the column's value, and the refusal of
// numbers that are no numbers.

#include "foundation/dialogs/EditMask.h"
#include "foundation/dialogs/FieldBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using Kind = FieldBinding::Kind;

// One top-level window holding a widget for every binding kind, each parented to the window and
// bound to a column name, so the tests drive the binding only through what these widgets show and
// hold.
struct Form {
    QWidget window;
    FieldBinding binding;
    QLineEdit* text = new QLineEdit(&window);
    QPlainTextEdit* memo = new QPlainTextEdit(&window);
    QLineEdit* number = new QLineEdit(&window);
    QLineEdit* money = new QLineEdit(&window);
    QLineEdit* whole = new QLineEdit(&window);
    QCheckBox* flag = new QCheckBox(&window);
    QComboBox* index = new QComboBox(&window);
    QComboBox* choice = new QComboBox(&window);
    QLineEdit* masked = new QLineEdit(&window);
    QDateEdit* date = new QDateEdit(&window);

    // The combo items and the edit mask are set up before the fields are bound, so the Index and
    // Choice fields already have their entries when values are shown into them.
    Form() {
        index->addItems(
            {QStringLiteral("Magyar"), QStringLiteral("Angol"), QStringLiteral("Egyéb")});
        choice->addItems({QString(), QStringLiteral("VTSZ"), QStringLiteral("SZJ")});
        applyEditMask(masked, QStringLiteral("99999999-9-99;1;_"));
        date->setMinimumDate(QDate(1900, 1, 1));
        binding.add(QStringLiteral("nev"), text, Kind::Text);
        binding.add(QStringLiteral("megjegyzes"), memo, Kind::Text);
        binding.add(QStringLiteral("szorzo"), number, Kind::Number);
        binding.add(QStringLiteral("netto"), money, Kind::Number, QStringLiteral("### ### ##0.00"));
        binding.add(QStringLiteral("fizhat"), whole, Kind::Integer);
        binding.add(QStringLiteral("afas"), flag, Kind::Flag);
        binding.add(QStringLiteral("nyelv"), index, Kind::Index);
        binding.add(QStringLiteral("kodtipus"), choice, Kind::Choice);
        binding.add(QStringLiteral("adoszam"), masked, Kind::Masked,
                    QStringLiteral("99999999-9-99;1;_"));
        binding.add(QStringLiteral("ellenorizve"), date, Kind::Date);
        // The window is shown so that setFocus in typeInto takes effect and the key clicks reach
        // the focused widget.
        window.show();
    }
};

// Clears the edit by selecting all and pressing Delete, then types the text as key events, so the
// input passes through the widget's own key handling as a user's would, unlike setText.
void typeInto(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

} // namespace

TEST(MasterBinding, ValuesGoInAndComeBackAsTheColumnsValues) {
    Form f;
    // Quotes, a semicolon, a backslash and non-ASCII letters check that text goes in and out
    // unchanged, with nothing escaped or cut.
    const QString hostile = QStringLiteral("O'Brien \"Kft.\"; \\ őű €");
    const QMap<QString, QVariant> row = {
        {QStringLiteral("nev"), hostile},
        {QStringLiteral("megjegyzes"), QStringLiteral("első sor\nmásodik; sor")},
        {QStringLiteral("szorzo"), QStringLiteral("392.125000")},
        {QStringLiteral("netto"), QStringLiteral("1234567.5")},
        {QStringLiteral("fizhat"), 30},
        {QStringLiteral("afas"), QStringLiteral("I")},
        {QStringLiteral("nyelv"), 2},
        {QStringLiteral("kodtipus"), QStringLiteral("KN")}, // not in the list: kept
        {QStringLiteral("adoszam"), QStringLiteral("12345678-1-42")},
        {QStringLiteral("ellenorizve"), QDate(2026, 2, 28)},
    };
    // showAll asks the lambda for each bound field's value by name; a name missing from row would
    // get an invalid QVariant.
    f.binding.showAll([&](const QString& field) { return row.value(field); });

    // What each widget displays: the unformatted number drops its trailing zeros and shows a
    // decimal comma ("392.125000" becomes "392,125"), the formatted one follows its pattern
    // ("1234567.5" becomes "1 234 567.50"), and the Index value 2 shows the third item.
    struct Shown {
        QString field, text;
    } const shown[] = {
        {"nev", hostile},
        {"megjegyzes", QStringLiteral("első sor\nmásodik; sor")},
        {"szorzo", "392,125"},
        {"netto", "1 234 567.50"},
        {"fizhat", "30"},
        {"afas", "I"},
        {"nyelv", "Egyéb"},
        {"kodtipus", "KN"},
        {"adoszam", "12345678-1-42"},
    };
    // text reads the displayed text by field name; the date is checked on the widget itself below.
    for (const Shown& s : shown)
        EXPECT_EQ(f.binding.text(s.field), s.text) << s.field.toStdString();
    EXPECT_EQ(f.date->date(), QDate(2026, 2, 28));

    QMap<QString, QVariant> out;
    // storeAll hands each bound field and its value to the lambda; the size check below proves all
    // ten fields were stored.
    f.binding.storeAll([&](const QString& field, const QVariant& v) { out.insert(field, v); });
    EXPECT_EQ(out.value("nev").toString(), hostile);
    // Untouched numbers come back with the digits they were shown from.
    EXPECT_EQ(out.value("szorzo").toString(), "392.125000");
    // The formatted field returns its stored digits, not the spaces and the two decimals it
    // displays.
    EXPECT_EQ(out.value("netto").toString(), "1234567.5");
    // The Integer and Index kinds come back as ints, the Index one as the item's position.
    EXPECT_EQ(out.value("fizhat").toInt(), 30);
    EXPECT_EQ(out.value("afas").toString(), "I");
    EXPECT_EQ(out.value("nyelv").toInt(), 2);
    EXPECT_EQ(out.value("kodtipus").toString(), "KN");
    EXPECT_EQ(out.value("adoszam").toString(), "12345678-1-42");
    EXPECT_EQ(out.value("ellenorizve").toDate(), QDate(2026, 2, 28));
    EXPECT_EQ(out.size(), 10);
}

TEST(MasterBinding, TypedInputIsReadExactly) {
    Form f;
    struct Case {
        // A pointer to member lets one table name any of the Form's line edits; f.*(c.edit) picks
        // that edit of this Form.
        QLineEdit* Form::*edit;
        const char* field;
        QString typed;
        QVariant value;
    } const cases[] = {
        {&Form::number, "szorzo", "1 234,5", QStringLiteral("1234.5")},
        {&Form::number, "szorzo", "0.000001", QStringLiteral("0.000001")},
        {&Form::number, "szorzo", "-7", QStringLiteral("-7")},
        {&Form::number, "szorzo", "", QStringLiteral("0")},
        {&Form::money, "netto", "99999999999.99", QStringLiteral("99999999999.99")},
        {&Form::whole, "fizhat", "8", 8},
        {&Form::whole, "fizhat", "", 0},
        {&Form::text, "nev", "a'b;c\\", QStringLiteral("a'b;c\\")},
    };
    // All cases share one Form, and each typeInto replaces only its own edit's text, so
    // invalidNumber sees every earlier case's text as well.
    for (const Case& c : cases) {
        typeInto(f.*(c.edit), c.typed);
        // Number values come back as strings of digits: "1 234,5" has its space dropped and its
        // comma read as the decimal point, giving "1234.5", and an empty Number reads as "0" while
        // an empty Integer reads as 0.
        EXPECT_EQ(f.binding.value(QString::fromLatin1(c.field)), c.value)
            << c.field << " " << c.typed.toStdString();
        EXPECT_EQ(f.binding.invalidNumber(), QString()) << c.typed.toStdString();
    }

    // Flags and empty dates and masks.
    QTest::mouseClick(f.flag, Qt::LeftButton);
    EXPECT_EQ(f.binding.value("afas").toString(), "I");
    QTest::mouseClick(f.flag, Qt::LeftButton);
    EXPECT_EQ(f.binding.value("afas").toString(), "N");
    // Showing a null value in the date field reads back as null, and an empty masked field reads
    // back as an empty string.
    f.binding.show("ellenorizve", QVariant());
    EXPECT_TRUE(f.binding.value("ellenorizve").isNull());
    f.binding.show("adoszam", QString());
    EXPECT_EQ(f.binding.value("adoszam").toString(), "");
    // A field name that was never bound gives a null QVariant.
    EXPECT_TRUE(f.binding.value("nincs ilyen").isNull());
}

// Each case builds a fresh Form so that only the one typed field can be named: a second decimal
// separator, an exponent, letters, or a fraction in an Integer field are refused, while "1 000,25"
// in the formatted field is accepted.
TEST(MasterBinding, NumbersThatAreNoNumbersAreNamed) {
    struct Case {
        QLineEdit* Form::*edit;
        QString typed;
        QString field; // the field named as wrong, empty when fine
    } const cases[] = {
        {&Form::number, "12,3,4", "szorzo"}, {&Form::number, "1e3", "szorzo"},
        {&Form::number, "abc", "szorzo"},    {&Form::whole, "1,5", "fizhat"},
        {&Form::whole, "x", "fizhat"},       {&Form::money, "1 000,25", ""},
    };
    for (const Case& c : cases) {
        Form f;
        typeInto(f.*(c.edit), c.typed);
        EXPECT_EQ(f.binding.invalidNumber(), c.field) << c.typed.toStdString();
    }
}

TEST(MasterBinding, NumbersLeftAsShownKeepAllTheirDigits) {
    // A price of six decimals under a format of two shows all six (the
    // field shows what is stored), and saving the untouched field keeps them.
    Form f;
    // show keeps the value it was given: the field displays all six decimals in spite of the
    // two-decimal format, and value returns that string as long as the text is not edited.
    f.binding.show("netto", QStringLiteral("10.123456"));
    EXPECT_EQ(f.binding.text("netto"), "10.123456");
    EXPECT_EQ(f.binding.value("netto").toString(), "10.123456");
    typeInto(f.money, QStringLiteral("10,13"));
    // Typing replaces the kept digits with what was typed, the comma read as the decimal point.
    EXPECT_EQ(f.binding.value("netto").toString(), "10.13");
    // A new value shown replaces the remembered one.
    f.binding.show("netto", QStringLiteral("2.5"));
    EXPECT_EQ(f.binding.value("netto").toString(), "2.5");
    f.binding.show("netto", QVariant());
    EXPECT_EQ(f.binding.text("netto"), "");
    // Showing null clears the text, and empty text reads as "0", as typed empty input does.
    EXPECT_EQ(f.binding.value("netto").toString(), "0");
}
