// The common input dialogs driven by keys.
#include "foundation/app/MainShared.h"
#include "foundation/dialogs/Inp.h"
#include "foundation/dialogs/InpDatum.h"
#include "foundation/dialogs/InpIdoszak.h"
#include "foundation/dialogs/InpMemo.h"
#include "foundation/dialogs/InpRadio.h"
#include "foundation/dialogs/InpStr.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "main_window/BizKeres.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QWidget>
#include <gtest/gtest.h>

// ---- period arithmetic --------------------------------------------------------

struct PeriodCase {
    // The quick-period button whose range is computed; today is passed in explicitly so that the
    // expected bounds do not depend on the clock.
    QuickPeriod which;
    QDate today;
    QDate from;
    QDate to;
};

// Lets gtest print a failing parameter readably, as the enum's numeric value and the reference
// date in ISO form.
void PrintTo(const PeriodCase& c, std::ostream* os) {
    *os << int(c.which) << " on " << c.today.toString(Qt::ISODate).toStdString();
}

class QuickPeriods : public ::testing::TestWithParam<PeriodCase> {};

// Both bounds come from quickPeriodRange for the given day, with no dialog involved.
TEST_P(QuickPeriods, ButtonGivesItsPeriod) {
    const PeriodCase c = GetParam();
    const DatePeriod p = quickPeriodRange(c.which, c.today);
    EXPECT_EQ(p.from, c.from);
    EXPECT_EQ(p.to, c.to);
}

// The cases sit on year and month edges. A week runs Monday to Sunday, so Tuesday 2024-12-31 gives
// 2024-12-30 to 2025-01-05. Last month from a 31st does not carry the day over: 2024-03-31 gives
// February 1 to 29 (a leap year), and 2023-03-31 gives February 1 to 28.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuickPeriods,
    ::testing::Values(
        PeriodCase{QuickPeriod::Today, {2024, 5, 17}, {2024, 5, 17}, {2024, 5, 17}},
        // A Monday that opens ISO week 1 of the next year.
        PeriodCase{QuickPeriod::ThisWeek, {2024, 12, 30}, {2024, 12, 30}, {2025, 1, 5}},
        // A Friday in ISO week 53 of the previous year.
        PeriodCase{QuickPeriod::ThisWeek, {2021, 1, 1}, {2020, 12, 28}, {2021, 1, 3}},
        // Sunday ends its week.
        PeriodCase{QuickPeriod::ThisWeek, {2024, 3, 10}, {2024, 3, 4}, {2024, 3, 10}},
        PeriodCase{QuickPeriod::ThisWeek, {2024, 12, 31}, {2024, 12, 30}, {2025, 1, 5}},
        PeriodCase{QuickPeriod::ThisMonth, {2024, 2, 10}, {2024, 2, 1}, {2024, 2, 29}},
        PeriodCase{QuickPeriod::ThisMonth, {2023, 12, 31}, {2023, 12, 1}, {2023, 12, 31}},
        PeriodCase{QuickPeriod::LastMonth, {2024, 3, 31}, {2024, 2, 1}, {2024, 2, 29}},
        PeriodCase{QuickPeriod::LastMonth, {2023, 3, 31}, {2023, 2, 1}, {2023, 2, 28}},
        PeriodCase{QuickPeriod::LastMonth, {2024, 1, 15}, {2023, 12, 1}, {2023, 12, 31}},
        PeriodCase{QuickPeriod::ThisYear, {2024, 7, 1}, {2024, 1, 1}, {2024, 12, 31}},
        PeriodCase{QuickPeriod::LastYear, {2024, 1, 1}, {2023, 1, 1}, {2023, 12, 31}}),
    [](const ::testing::TestParamInfo<PeriodCase>& info) {
        // Parameter names are built from the index (case0, case1, …) because the struct has no
        // field that would make a valid test name.
        return "case" + std::to_string(info.index);
    });

// The dialog's button with the caption the user reads on it; null when it
// has none.
template <class T> T* captioned(QWidget* w, const QString& caption) {
    // findChildren searches the whole widget tree, so a button nested in a panel is found; the
    // first match in child order wins.
    for (T* b : w->findChildren<T*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

TEST(PeriodDialog, QuickButtonsAndBasis) {
    Tfrm_Idoszak f;
    for (const char* caption :
         {"Csak a mai nap", "Ez a hét", "Ez a hónap", "Múlt hónap", "Idén", "Tavaly"})
        ASSERT_NE(captioned<QPushButton>(&f, QString::fromUtf8(caption)), nullptr) << caption;
    // Clicking "Tavaly" fills the bounds with the whole calendar year before the current one.
    captioned<QPushButton>(&f, "Tavaly")->click();
    const int y = QDate::currentDate().year() - 1;
    EXPECT_EQ(f.from(), QDate(y, 1, 1));
    EXPECT_EQ(f.to(), QDate(y, 12, 31));

    // The fulfilment variant has no today-only button but keeps the week button, and it starts in
    // issue-date mode.
    Tfrm_IdoszakTelj t;
    EXPECT_EQ(captioned<QPushButton>(&t, "Csak a mai nap"), nullptr);
    EXPECT_NE(captioned<QPushButton>(&t, "Ez a hét"), nullptr);
    EXPECT_TRUE(t.byIssueDate());
    // A lower bound after the upper one is returned as given.
    t.setPeriod({2024, 5, 31}, {2024, 5, 1});
    EXPECT_EQ(t.from(), QDate(2024, 5, 31));
    EXPECT_EQ(t.to(), QDate(2024, 5, 1));
}

TEST(PeriodDialog, OkReturnsBoundsCancelKeepsThem) {
    QDate from(2024, 1, 1), to(2024, 1, 31);
    // The callback is set before inpPeriod, which runs the dialog. It acts on the shown dialog in
    // place of the user.
    onModal<Tfrm_Idoszak>([](Tfrm_Idoszak* f) {
        // With 2024-02-14 as today, ThisMonth gives February 1 to 29.
        f->applyQuick(QuickPeriod::ThisMonth, {2024, 2, 14});
        f->findChild<QPushButton*>("btnOk")->click();
    });
    // On OK, inpPeriod returns true and writes both bounds back through its reference arguments.
    ASSERT_TRUE(inpPeriod(from, to, QStringLiteral("Lista időszaka")));
    EXPECT_EQ(from, QDate(2024, 2, 1));
    EXPECT_EQ(to, QDate(2024, 2, 29));

    onModal<Tfrm_Idoszak>([](Tfrm_Idoszak* f) {
        // With no date given, the range is taken from the current date. Cancelling discards it, so
        // the February bounds from the first run stay.
        f->applyQuick(QuickPeriod::LastYear);
        f->reject();
    });
    EXPECT_FALSE(inpPeriod(from, to));
    EXPECT_EQ(from, QDate(2024, 2, 1));
    EXPECT_EQ(to, QDate(2024, 2, 29));

    // byIssue starts true. Picking the "Teljesítés dátuma" radio and confirming writes false back.
    bool byIssue = true;
    onModal<Tfrm_IdoszakTelj>([](Tfrm_IdoszakTelj* f) {
        // When no title is passed, the dialog shows its default title.
        EXPECT_EQ(f->windowTitle(), "Időszak megadása");
        captioned<QRadioButton>(f, "Teljesítés dátuma")->click();
        f->findChild<QPushButton*>("btnOk")->click();
    });
    ASSERT_TRUE(inpPeriodTelj(from, to, byIssue));
    EXPECT_FALSE(byIssue);
}

// ---- date ---------------------------------------------------------------------

TEST(DateDialog, OkReturnsDateCancelKeepsIt) {
    QDate d(2024, 3, 5);
    onModal<Tfrm_Datumbe>([](Tfrm_Datumbe* f) {
        // No QTimeEdit is present, so this dialog asks for a date only. It opens on the caller's
        // date.
        EXPECT_EQ(f->findChild<QTimeEdit*>(), nullptr);
        EXPECT_EQ(f->windowTitle(), "Dátum megadása");
        EXPECT_EQ(f->date(), QDate(2024, 3, 5));
        f->setDate({2024, 4, 6});
        f->reject();
    });
    EXPECT_FALSE(inpDate(d));
    EXPECT_EQ(d, QDate(2024, 3, 5));

    onModal<Tfrm_Datumbe>([](Tfrm_Datumbe* f) {
        // A title passed to inpDate replaces the default one.
        EXPECT_EQ(f->windowTitle(), "Kezdés");
        f->setDate({2024, 4, 6});
        f->findChild<QPushButton*>("btnOk")->click();
    });
    ASSERT_TRUE(inpDate(d, QStringLiteral("Kezdés")));
    EXPECT_EQ(d, QDate(2024, 4, 6));
}

// ---- text ---------------------------------------------------------------------

TEST(TextDialog, UpperCasesTypingAndRefusesShortText) {
    // The sink captures the text and caption of messages that would otherwise be shown to the
    // user, so the refusal can be checked.
    TestMsgSink sink;
    QString text = QStringLiteral("régi");
    onModal<Tfrm_InpStr>([&sink](Tfrm_InpStr* f) {
        EXPECT_EQ(f->height(), 297);
        // The field opens holding the preset "régi"; it is cleared so that the typed keys make up
        // the whole text.
        f->field()->clear();
        QTest::keyClicks(f->field(), QStringLiteral("ab"));
        // The fourth argument of inpString is false here, so typed letters are upper-cased as they
        // are entered.
        EXPECT_EQ(f->text(), "AB");
        // With two characters against a minimum of 3 (the sixth argument), OK shows an error and
        // the dialog stays open. The added "c" makes "ABC", which is accepted.
        f->okClick();
        EXPECT_EQ(sink.lastText(), "Túl rövid. Legalább 3 karakter kell.");
        EXPECT_EQ(sink.lastCaption(), "Hiba");
        EXPECT_TRUE(f->isVisible());
        QTest::keyClicks(f->field(), QStringLiteral("c"));
        f->okClick();
    });
    ASSERT_TRUE(inpString(QStringLiteral("Kód"), QStringLiteral("Új kód:"), text, false, 10, 3));
    EXPECT_EQ(text, "ABC");
}

TEST(TextDialog, KeepsCaseAndCancelLeavesText) {
    QString text = QStringLiteral("eredeti");
    onModal<Tfrm_InpStr>([](Tfrm_InpStr* f) {
        // The fifth argument of inpString becomes the field's maxLength.
        EXPECT_EQ(f->field()->maxLength(), 5);
        f->field()->setText(QStringLiteral("más"));
        f->reject();
    });
    // Cancel returns false and leaves the caller's text as it was.
    EXPECT_FALSE(inpString(QStringLiteral("Név"), QString(), text, true, 5, 0));
    EXPECT_EQ(text, "eredeti");

    onModal<Tfrm_InpStr>([](Tfrm_InpStr* f) {
        f->field()->clear();
        QTest::keyClicks(f->field(), QStringLiteral("Kis"));
        f->okClick();
    });
    // With the fourth argument true, "Kis" is stored as typed. The length limits are left at their
    // defaults.
    ASSERT_TRUE(inpString(QStringLiteral("Név"), QString(), text, true));
    EXPECT_EQ(text, "Kis");
}

// ---- numbers ------------------------------------------------------------------

class NumberDialog : public ::testing::Test {
protected:
    // The global settings are saved and the two number formats are pinned, so the shown text is
    // predictable. Prices use two decimals ("0.00") and quantities three ("0.000").
    void SetUp() override {
        saved_ = Beall;
        Beall.Formatft = QStringLiteral("### ### ##0.00");
        Beall.Formatdb = QStringLiteral("### ### ##0.000");
    }
    // The saved settings are restored so that later tests see the original formats.
    void TearDown() override { Beall = saved_; }
    // Messages raised while a dialog runs land here, where test bodies can read them.
    TestMsgSink sink;

private:
    TBeall saved_;
};

TEST_F(NumberDialog, KeyFilterTakesDigitsCommaAndMinus) {
    // Each character is typed into a fresh edit so that no earlier key can change what the filter
    // accepts.
    for (QChar c : QStringLiteral("0123456789,-")) {
        TNumEdit typed;
        QTest::keyClicks(&typed, QString(c));
        EXPECT_EQ(typed.text(), QString(c)) << int(c.unicode());
    }
    // Letters, the dot, the plus sign and the space are each dropped by the key filter.
    for (QChar c : QStringLiteral("a.+ e")) {
        TNumEdit typed;
        QTest::keyClicks(&typed, QString(c));
        EXPECT_EQ(typed.text(), "") << int(c.unicode());
    }
    TNumEdit e;
    // Refused keys are skipped without affecting the rest: "1a2.5,7-" keeps "125,7-". A minus is
    // accepted even at the end.
    QTest::keyClicks(&e, QStringLiteral("1a2.5,7-"));
    EXPECT_EQ(e.text(), "125,7-");
    EXPECT_EQ(e.alignment(), Qt::AlignLeft | Qt::AlignVCenter);
}

TEST_F(NumberDialog, IntegerOnlyRefusesFraction) {
    Decimal qty = 1;
    // The last argument of inpQty is true, so only whole numbers are accepted, and the preset 1 is
    // shown without decimals.
    onModal<Tfrm_Inp>([this](Tfrm_Inp* f) {
        EXPECT_EQ(f->field()->text(), "1");
        f->field()->setText(QStringLiteral("2,5"));
        // "2,5" is refused with a message and the dialog stays open until the whole number 3 is
        // entered.
        f->okClick();
        EXPECT_EQ(sink.lastText(), "Ehhez a mértékegységhez csak egész szám adható.");
        EXPECT_TRUE(f->isVisible());
        f->field()->setText(QStringLiteral("3"));
        f->okClick();
    });
    ASSERT_TRUE(inpQty(QStringLiteral("Mennyiség"), QStringLiteral("db:"), qty, true));
    EXPECT_EQ(qty, Decimal(3));

    onModal<Tfrm_Inp>([](Tfrm_Inp* f) {
        // In fractional mode, the preset 3 is shown through the quantity format as "3.000". The
        // comma typed afterwards is read as the decimal point, giving 2.5.
        EXPECT_EQ(f->field()->text(), "3.000");
        f->field()->setText(QStringLiteral("2,5"));
        f->okClick();
    });
    ASSERT_TRUE(inpQty(QStringLiteral("Mennyiség"), QStringLiteral("kg:"), qty, false));
    EXPECT_EQ(qty, *Decimal::parse("2.5"));
}

TEST_F(NumberDialog, PresetsReadingAndCancel) {
    // Confirmed unchanged: the preset shows every decimal it has and stays.
    Decimal money = *Decimal::parse("1234.567");
    onModal<Tfrm_Inp>([](Tfrm_Inp* f) {
        // Thousands are grouped with a space, and the dot is the decimal sign in the shown text.
        EXPECT_EQ(f->field()->text(), "1 234.567");
        f->okClick();
    });
    ASSERT_TRUE(inpFloat(QStringLiteral("Ár"), QStringLiteral("Nettó:"), money));
    EXPECT_EQ(money, *Decimal::parse("1234.567"));

    int n = 7;
    onModal<Tfrm_Inp>([](Tfrm_Inp* f) {
        // The space between digit groups is ignored when the field is read, so "12 000" stores
        // 12000.
        f->field()->setText(QStringLiteral("12 000"));
        f->okClick();
    });
    ASSERT_TRUE(inpInt(QStringLiteral("Darab"), QString(), n));
    EXPECT_EQ(n, 12000);
    onModal<Tfrm_Inp>([](Tfrm_Inp* f) {
        f->field()->setText(QStringLiteral("5"));
        f->reject();
    });
    // Cancel returns false and keeps the earlier 12000.
    EXPECT_FALSE(inpInt(QStringLiteral("Darab"), QString(), n));
    EXPECT_EQ(n, 12000);
    // An unreadable field reads as 0.
    onModal<Tfrm_Inp>([](Tfrm_Inp* f) {
        f->field()->setText(QStringLiteral("-"));
        f->okClick();
    });
    // The dialog still reports OK, even though the field could not be read.
    ASSERT_TRUE(inpFloat(QStringLiteral("Ár"), QString(), money));
    EXPECT_EQ(money, Decimal(0));
}

// Typed by keys into the price and quantity dialogs: the number is kept to
// its last decimal.
struct TypedNumberCase {
    bool quantity; // inpQty, else inpFloat
    // Parsed into the Decimal the dialog opens with.
    const char* preset;
    const char* shown; // the preset as the field shows it
    const char* keys;  // typed over the selected preset; "" confirms it
    // Expected Decimal::toString of the result, which uses a dot and no grouping.
    const char* stored;
};

// Each case types over the preset and presses Return, which confirms like OK. "12 345,678901"
// stores 12345.678901: the space disappears, the comma becomes the point, and all six decimals
// survive, although the quantity format shows only three.
TEST_F(NumberDialog, TypedNumbersKeepEveryDecimal) {
    const TypedNumberCase cases[] = {
        {true, "0", "0.000", "1,123456", "1.123456"},
        {true, "0", "0.000", "12 345,678901", "12345.678901"},
        {true, "1.123456", "1.123456", "", "1.123456"},
        {true, "2", "2.000", "-0,000001", "-0.000001"},
        {false, "0", "0.00", "1 234 567,654321", "1234567.654321"},
        {false, "999.999999", "999.999999", "", "999.999999"},
        {false, "5", "5.00", "0,1", "0.1"},
    };
    for (const TypedNumberCase& c : cases) {
        SCOPED_TRACE(c.keys);
        Decimal value = *Decimal::parse(QString::fromLatin1(c.preset));
        QString shown;
        onModal<Tfrm_Inp>([&](Tfrm_Inp* f) {
            // The field text is captured before typing, to check how the preset is displayed.
            shown = f->field()->text();
            // Empty keys mean Return alone, which confirms the preset. A preset such as 1.123456
            // is shown with all its decimals rather than cut to the format.
            if (*c.keys)
                QTest::keyClicks(f->field(), QString::fromLatin1(c.keys));
            QTest::keyClick(f->field(), Qt::Key_Return);
        });
        const bool ok =
            c.quantity ? inpQty(QStringLiteral("Mennyiség"), QStringLiteral("kg:"), value, false)
                       : inpFloat(QStringLiteral("Ár"), QStringLiteral("Nettó:"), value);
        // ASSERT stops the loop at the first dialog that fails to confirm.
        ASSERT_TRUE(ok);
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        EXPECT_EQ(value.toString(), QString::fromLatin1(c.stored));
    }
}

// ---- choice -------------------------------------------------------------------

TEST(ChoiceDialog, ItemsFromTextAndResult) {
    // Items are split on semicolons and on commas, surrounding spaces are trimmed, and empty
    // fields are dropped, so "A;B;;C" gives three items.
    EXPECT_EQ(Tfrm_Radio::splitItems(QStringLiteral("A;B;;C")), QStringList({"A", "B", "C"}));
    EXPECT_EQ(Tfrm_Radio::splitItems(QStringLiteral(" Egy , Kettő;Három ")),
              QStringList({"Egy", "Kettő", "Három"}));
    // At most twenty fields are read.
    QStringList many;
    for (int i = 1; i <= 25; ++i)
        many << QString::number(i);
    // 25 fields in, only the first 20 items out.
    EXPECT_EQ(Tfrm_Radio::splitItems(many.join(QLatin1Char(';'))).size(), 20);

    QString chosen = QStringLiteral("változatlan");
    onModal<Tfrm_Radio>([](Tfrm_Radio* f) {
        QStringList shown;
        for (const QRadioButton* rb : f->findChildren<QRadioButton*>())
            shown << rb->text();
        EXPECT_EQ(shown, QStringList({"A", "B", "C"}));
        // The first argument of inpRadioText is the initially checked index.
        EXPECT_EQ(f->chosen(), 0);
        // The height comes from the rows of buttons, with integer division: 3 items in 1 column
        // give 3*48+120 = 264.
        EXPECT_EQ(f->designHeight(), 3 / 1 * 48 + 120);
        f->setChosen(2);
        f->findChild<QPushButton*>("btnOk")->click();
    });
    // The return value is the index among the kept items, so "C" is 2 even though it is the fourth
    // field in the text. Its caption is written back to chosen.
    EXPECT_EQ(inpRadioText(0, QStringLiteral("A;B;;C"), QStringLiteral("Válasszon"), chosen), 2);
    EXPECT_EQ(chosen, "C");

    onModal<Tfrm_Radio>([](Tfrm_Radio* f) {
        EXPECT_EQ(f->chosen(), 1);
        // The last argument of inpRadioListText, 2, sets the columns: 4 items in 2 columns give
        // 2*48+120 = 216.
        EXPECT_EQ(f->designHeight(), 4 / 2 * 48 + 120);
        f->setChosen(3);
        f->reject();
    });
    // Cancel returns -1 and leaves the chosen text unchanged.
    EXPECT_EQ(inpRadioListText(1, {"a", "b", "c", "d"}, QStringLiteral("Lista"), chosen, 2), -1);
    EXPECT_EQ(chosen, "C");
}

// ---- memo ---------------------------------------------------------------------

TEST(MemoDialog, RangeGeneratorStatusAndResult) {
    Tfrm_Memo f;
    f.setup(QStringLiteral("Sorszámok"), {"első"}, QString(), true, true);
    // With an empty prompt, the prompt panel is hidden, while the range panel is shown.
    EXPECT_FALSE(!f.findChild<QWidget*>("pnlPrompt")->isHidden());
    EXPECT_TRUE(!f.findChild<QWidget*>("pnlTartomany")->isHidden());
    // Each integer from 5 to 7 is appended as its own line after the existing lines.
    f.generateRange(QStringLiteral("5"), QStringLiteral("7"));
    EXPECT_EQ(f.lines(), QStringList({"első", "5", "6", "7"}));
    // A range that runs backwards adds nothing; unreadable bounds read as 0.
    f.generateRange(QStringLiteral("9"), QStringLiteral("8"));
    f.generateRange(QStringLiteral("x"), QStringLiteral("0"));
    EXPECT_EQ(f.lines(), QStringList({"első", "5", "6", "7", "0"}));
    // The count includes the line breaks: "első", "5", "6", "7" and "0" make 4+1+1+1+1 = 8
    // characters, plus 4 newlines, for 12.
    EXPECT_EQ(f.findChild<QLabel*>("lbHossz")->text(), "12 karakter");
    auto* editor = f.findChild<QPlainTextEdit*>(QStringLiteral("edMemo"));
    ASSERT_NE(editor, nullptr);
    QTextCursor c = editor->textCursor();
    c.setPosition(6);
    editor->setTextCursor(c);
    EXPECT_EQ(f.findChild<QLabel*>("lbPozicio")->text(), "2:2");

    QStringList lines = {"marad"};
    onModal<Tfrm_Memo>([](Tfrm_Memo* m) {
        // A non-empty prompt makes the prompt panel visible.
        EXPECT_TRUE(!m->findChild<QWidget*>("pnlPrompt")->isHidden());
        m->findChild<QPlainTextEdit*>(QStringLiteral("edMemo"))
            ->setPlainText(QStringLiteral("más"));
        m->reject();
    });
    // Cancel returns false and leaves the caller's lines untouched.
    EXPECT_FALSE(getMemoLines(QStringLiteral("Szöveg"), lines, QStringLiteral("Írja be:")));
    EXPECT_EQ(lines, QStringList({"marad"}));

    onModal<Tfrm_Memo>([](Tfrm_Memo* m) {
        m->findChild<QPlainTextEdit*>(QStringLiteral("edMemo"))
            ->setPlainText(QStringLiteral("egy\nkettő"));
        // Triggering the aRendben action confirms just like OK. The editor text is split at
        // newlines into the result lines.
        m->findChild<QAction*>(QStringLiteral("aRendben"))->trigger();
    });
    ASSERT_TRUE(getMemoLines(QStringLiteral("Szöveg"), lines));
    EXPECT_EQ(lines, QStringList({"egy", "kettő"}));
    // The triggered action is recorded as the form name and the action name joined by a dot.
    EXPECT_EQ(LastAction, "frm_Memo.aRendben");
}

// ---- document search ------------------------------------------------------------

using DocSearchDialog = DbTest;

TEST_F(DocSearchDialog, TypesFromTableAndNumberRules) {
    // The DbTest fixture supplies the database. Items come from it as "code:name" entries.
    const QStringList items = Tfrm_BizKeres::loadItems();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_TRUE(items.contains(QStringLiteral("S:Számla")));

    Tfrm_BizKeres f(items);
    // docType is the part of the chosen item before the colon, and the first item is chosen
    // initially.
    EXPECT_EQ(f.docType(), items.first().section(QLatin1Char(':'), 0, 0));
    f.setChosen(int(items.indexOf(QStringLiteral("S:Számla"))));
    EXPECT_EQ(f.docType(), "S");
    struct {
        const char* typed;
        int number;
    } cases[] = {{"", -1}, {"0", -1}, {"abc", -1}, {"1234", 1234}, {" 12 ", 12}};
    for (const auto& c : cases) {
        f.findChild<QLineEdit*>("edSzam")->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(f.number(), c.number) << c.typed;
    }

    QString type = QStringLiteral("P");
    onModal<Tfrm_BizKeres>([](Tfrm_BizKeres* d) {
        d->setChosen(1);
        d->reject();
    });
    // Cancel returns -1 and leaves the type as the caller passed it.
    EXPECT_EQ(bizKeresValaszt(type), -1);
    EXPECT_EQ(type, "P");

    // An empty number still sets the type.
    onModal<Tfrm_BizKeres>([](Tfrm_BizKeres* d) {
        d->setChosen(0);
        d->findChild<QLineEdit*>("edSzam")->setText(QString());
        d->findChild<QPushButton*>("btnOk")->click();
    });
    // OK with an empty number also returns -1 but writes the chosen type, so -1 alone does not
    // tell a cancel from an empty number.
    EXPECT_EQ(bizKeresValaszt(type), -1);
    EXPECT_EQ(type, items.first().section(QLatin1Char(':'), 0, 0));
}

// ---- rendering ------------------------------------------------------------------

TEST(InputDialogsRender, EveryFormTypeDrawsOffscreen) {
    // Each form is set up with sample content, rendered offscreen under its form name, and checked
    // for a non-empty image.
    Tfrm_InpStr s;
    s.setup(QStringLiteral("Szöveg"), QStringLiteral("Adja meg:"), QStringLiteral("abc"), true, -1,
            0);
    EXPECT_TRUE(hasContent(renderForm(&s, QStringLiteral("frm_InpStr"))));
    Tfrm_Inp n;
    n.setup(QStringLiteral("Szám"), QStringLiteral("Mennyiség:"), QStringLiteral("12,5"), false);
    EXPECT_TRUE(hasContent(renderForm(&n, QStringLiteral("frm_Inp"))));
    Tfrm_Memo m;
    m.setup(QStringLiteral("Memo"), {"egy", "kettő"}, QStringLiteral("Sorok"), true, true);
    EXPECT_TRUE(hasContent(renderForm(&m, QStringLiteral("frm_Memo"))));
    Tfrm_Radio r;
    r.setup(0, {"Egy", "Kettő", "Három"}, QStringLiteral("Választás"), 1);
    EXPECT_TRUE(hasContent(renderForm(&r, QStringLiteral("frm_Radio"))));
    Tfrm_Datumbe d;
    EXPECT_TRUE(hasContent(renderForm(&d, QStringLiteral("frm_Datumbe"))));
    Tfrm_IdoszakTelj p;
    EXPECT_TRUE(hasContent(renderForm(&p, QStringLiteral("frm_IdoszakTelj"))));
    // The items are passed in directly, so this form needs no database here.
    Tfrm_BizKeres b({"S:Számla", "P:Díjbekérő"});
    EXPECT_TRUE(hasContent(renderForm(&b, QStringLiteral("frm_BizKeres"))));
}
