// The keypad's Enter opens a row wherever Enter does, and a date typed
// half-way into an impossible one goes back whole to the date the field had
// before the typing began.
#include "tests/support/ProgramAccountWindow.h"

#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "foundation/db/ListDataset.h"
#include "main_window/ListController.h"

#include <QDateEdit>
#include <QLineEdit>

using KeypadEnterAndDates = ProgramAccountWindow;

// Return and the keypad's Enter (which carries the keypad modifier) open
// the current row of the item, customer and invoice lists, as a double
// click does.
TEST_F(KeypadEnterAndDates, BothEnterKeysOpenTheRowOfEveryMainList) {
    Tfrm_Main& w = startOnProgramAccount();
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    struct Case {
        const char* what;
        int view;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"items, Return", ViewCikk, Qt::Key_Return, Qt::NoModifier},
        {"items, keypad Enter", ViewCikk, Qt::Key_Enter, Qt::KeypadModifier},
        {"customers, keypad Enter", ViewVevo, Qt::Key_Enter, Qt::KeypadModifier},
        {"invoices, keypad Enter", ViewSzla, Qt::Key_Enter, Qt::KeypadModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.lists().selectView(c.view);
        QTableView* g = w.lists().grid(c.view);
        ASSERT_GT(g->model()->rowCount(), 1);
        clickRow(g, 1);
        LastAction.clear();
        QString opened;
        onNextModal([&opened](QWidget* dlg) {
            opened = QString::fromLatin1(dlg->metaObject()->className());
            static_cast<QDialog*>(dlg)->reject();
        });
        g->setFocus();
        QTest::keyClick(g, c.key, c.modifiers);
        QTRY_VERIFY_WITH_TIMEOUT(!opened.isEmpty(), 5000);
        EXPECT_EQ(LastAction, "frm_Main.aSzerkeszt");
    }
}

// 2026.02.30 typed month first or day first: refused, and the field holds
// the date it had before the typing began, not the typed month with the
// old day (nor the typed day with the old month).
TEST_F(KeypadEnterAndDates, AnImpossibleDateLeavesTheFieldAsItWasBeforeTheTyping) {
    const int k = szlaLetrehoz("S", 1, false);
    Tfrm_Main& w = startOnProgramAccount();
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    ASSERT_TRUE(w.lists().dataset(ViewSzla)->locateKey(k));
    struct Step {
        QDateTimeEdit::Section section;
        const char* keys;
    };
    struct Case {
        const char* what;
        QDate before;
        std::vector<Step> steps;
        QDate after;
        bool refused;
    };
    const Case cases[] = {
        {"month 02, then day 30",
         {2026, 1, 14},
         {{QDateTimeEdit::MonthSection, "02"}, {QDateTimeEdit::DaySection, "30"}},
         {2026, 1, 14},
         true},
        {"day 30, then month 02",
         {2026, 1, 14},
         {{QDateTimeEdit::DaySection, "30"}, {QDateTimeEdit::MonthSection, "02"}},
         {2026, 1, 14},
         true},
        {"year 2027, month 02, then day 29",
         {2028, 3, 10},
         {{QDateTimeEdit::YearSection, "2027"},
          {QDateTimeEdit::MonthSection, "02"},
          {QDateTimeEdit::DaySection, "29"}},
         {2028, 3, 10},
         true},
        {"month 02, then day 28: kept as typed",
         {2026, 1, 14},
         {{QDateTimeEdit::MonthSection, "02"}, {QDateTimeEdit::DaySection, "28"}},
         {2026, 2, 28},
         false},
    };
    bool opened = false;
    onNextModal([&](QWidget* dlg) {
        opened = qobject_cast<Tfrm_Mozgas*>(dlg) != nullptr;
        auto* field = dlg->findChild<QDateEdit*>("teljesites");
        EXPECT_NE(field, nullptr);
        if (field != nullptr) {
            for (const Case& c : cases) {
                SCOPED_TRACE(c.what);
                // The field takes the focus anew for each case.
                dlg->findChild<QDateEdit*>("hatarido")->setFocus();
                field->setDate(c.before);
                field->setFocus();
                QApplication::processEvents();
                sink.shown.clear();
                for (const Step& s : c.steps) {
                    field->setSelectedSection(s.section);
                    QTest::keyClicks(field, QString::fromLatin1(s.keys));
                    QApplication::processEvents();
                }
                EXPECT_EQ(field->date(), c.after);
                if (c.refused) {
                    ASSERT_EQ(sink.shown.size(), 1) << sink.texts().join(" | ").toStdString();
                    EXPECT_TRUE(sink.lastText().startsWith("Nincs ilyen dátum: "));
                    EXPECT_TRUE(sink.lastText().endsWith("A mező a korábbi dátumot tartja meg (" +
                                                         c.before.toString("yyyy.MM.dd") + ")."))
                        << sink.lastText().toStdString();
                } else {
                    EXPECT_TRUE(sink.shown.isEmpty()) << sink.texts().join(" | ").toStdString();
                }
            }
        }
        static_cast<QDialog*>(dlg)->reject();
    });
    doubleClickRow(w.lists().grid(ViewSzla), w.lists().dataset(ViewSzla)->current());
    EXPECT_TRUE(opened);
}
