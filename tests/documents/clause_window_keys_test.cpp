// The clause window's current clause key follows the keyboard focus: F2 opens the clause texts on
// the key of the field the user moved to.
#include "documents/Zaradek.h"
#include "master_data/TorzsZaradek.h"
#include "tests/support/DocumentTestSetup.h"
#include "tests/support/ModalWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QtTest/QTest>

using namespace doctest;

namespace {

class ClauseWindowKeys : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        alapadatok();
    }
};

// The field the user moves from, how, the field the focus reaches and the
// clause text the list opens on (the seeded clause texts are keyed by the
// amount column; a check box ending in "in" shares its amount's key).
struct Case {
    const char* what;
    const char* from;
    Qt::Key key; // Qt::Key_unknown: a mouse click on To instead of a key
    Qt::KeyboardModifiers modifiers;
    const char* to;
    const char* clauseKey;
};

const Case kCases[] = {
    {"Tab onto the check box of an amount", "vevo_nem_fizet", Qt::Key_Tab, Qt::NoModifier,
     "reklam_papirin", "reklam_papir"},
    {"Tab from that check box onto its amount", "reklam_papirin", Qt::Key_Tab, Qt::NoModifier,
     "reklam_papir", "reklam_papir"},
    {"Enter moves on to the next field", "penzforgelsz", Qt::Key_Return, Qt::NoModifier, "onszamla",
     "onszamla"},
    {"Shift+Tab moves back", "jov_eng_ker", Qt::Key_Backtab, Qt::ShiftModifier,
     "jovedeki_vamtarifa", "jovedeki_vamtarifa"},
    {"a click on an amount's check box", "penzforgelsz", Qt::Key_unknown, Qt::NoModifier,
     "energia_adoin", "energia_ado"},
    {"a click on an amount", "onszamla", Qt::Key_unknown, Qt::NoModifier, "eng_import_ado",
     "eng_import_ado"},
};

} // namespace

TEST_F(ClauseWindowKeys, F2OpensTheClauseTextsOfTheFieldTheFocusMovedTo) {
    const int key = piszkozat("S", 1, {{"A1", 1, 1000}});
    Tfrm_Zaradek z(key);
    z.show();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The headless platform gives the activation back to no window when
        // the clause texts close; a window manager would give it back here.
        QApplication::setActiveWindow(&z);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&z));
        QWidget* from = z.findChild<QWidget*>(QString::fromLatin1(c.from));
        QWidget* to = z.findChild<QWidget*>(QString::fromLatin1(c.to));
        ASSERT_TRUE(from && to);
        // The user starts in From (a click puts the focus there).
        QTest::mouseClick(from, Qt::LeftButton, {}, QPoint(4, 4));
        ASSERT_TRUE(QTest::qWaitFor([from] { return QApplication::focusWidget() == from; }, 5000));
        if (c.key == Qt::Key_unknown)
            QTest::mouseClick(to, Qt::LeftButton, {}, QPoint(4, 4));
        else
            QTest::keyClick(from, c.key, c.modifiers);
        ASSERT_TRUE(QTest::qWaitFor([to] { return QApplication::focusWidget() == to; }, 5000))
            << "focus on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                            : QStringLiteral("-"))
                   .toStdString();
        QString opened = QStringLiteral("<nem nyílt meg>");
        onModal<Tfrm_TorzsZaradek>([&opened](Tfrm_TorzsZaradek* list) {
            opened = list->panel()->currentKey().toString();
            list->reject();
        });
        QTest::keyClick(to, Qt::Key_F2);
        EXPECT_EQ(opened.toStdString(), c.clauseKey);
    }
}
