// Typed values are never changed silently: keys on the real fields of the
// invoice editor and the customer editor, each input refused with a message
// or kept as shown.
#include "tests/support/MainWindowFixture.h"

#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "foundation/db/ListDataset.h"
#include "main_window/ListController.h"

#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>

namespace {

// The date field typed into as the user does: the day section selected,
// two digits typed.
struct DateCase {
    const char* what;
    QDate before;
    QDateTimeEdit::Section section;
    const char* keys;
    QDate after;  // the field's date after the keys
    bool refused; // a message says the date does not exist
};

void typeDate(QDateEdit* e, const DateCase& c) {
    e->setDate(c.before);
    e->setFocus();
    QApplication::processEvents();
    e->setSelectedSection(c.section);
    QTest::keyClicks(e, QString::fromLatin1(c.keys));
    QApplication::processEvents();
}

} // namespace

using TypedInputs = MainwinDemoTest;

TEST_F(TypedInputs, ImpossibleDatesInTheInvoiceEditorAreRefusedAloud) {
    const int k = szlaLetrehoz("S", 1, false);
    Tfrm_Main& w = start();
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    ASSERT_TRUE(w.lists().dataset(ViewSzla)->locateKey(k));
    const DateCase cases[] = {
        {"30 February", {2026, 2, 13}, QDateTimeEdit::DaySection, "30", {2026, 2, 13}, true},
        {"31 April", {2026, 4, 10}, QDateTimeEdit::DaySection, "31", {2026, 4, 10}, true},
        {"month 13", {2026, 5, 10}, QDateTimeEdit::MonthSection, "13", {2026, 5, 10}, true},
        {"29 February of a leap year",
         {2028, 2, 10},
         QDateTimeEdit::DaySection,
         "29",
         {2028, 2, 29},
         false},
        {"28 February", {2026, 2, 10}, QDateTimeEdit::DaySection, "28", {2026, 2, 28}, false},
    };
    bool opened = false;
    onNextModal([&](QWidget* dlg) {
        opened = qobject_cast<Tfrm_Mozgas*>(dlg) != nullptr;
        for (const char* name : {"teljesites", "hatarido"}) {
            auto* field = dlg->findChild<QDateEdit*>(name);
            EXPECT_NE(field, nullptr) << name;
            if (field == nullptr)
                continue;
            for (const DateCase& c : cases) {
                SCOPED_TRACE(std::string(name) + ": " + c.what);
                sink.shown.clear();
                typeDate(field, c);
                EXPECT_EQ(field->date(), c.after);
                if (c.refused) {
                    EXPECT_EQ(sink.shown.size(), 1) << sink.texts().join(" | ").toStdString();
                    EXPECT_TRUE(sink.lastText().startsWith("Nincs ilyen dátum: "))
                        << sink.lastText().toStdString();
                    EXPECT_TRUE(sink.lastText().contains(c.before.toString("yyyy.MM.dd")));
                } else {
                    EXPECT_TRUE(sink.shown.isEmpty()) << sink.texts().join(" | ").toStdString();
                }
            }
        }
        static_cast<QDialog*>(dlg)->reject();
    });
    QTableView* g = w.lists().grid(ViewSzla);
    doubleClickRow(g, w.lists().dataset(ViewSzla)->current());
    EXPECT_TRUE(opened);
}

// The customer editor: a text longer than its column stops at the column's
// length while typed; pasted lines arrive as one line, as they are stored.
TEST_F(TypedInputs, CustomerNameStopsAtItsColumnAndPastedLinesBecomeOne) {
    Tfrm_Main& w = start();
    w.lists().selectView(ViewVevo);
    QTableView* g = w.lists().grid(ViewVevo);
    ASSERT_GT(g->model()->rowCount(), 1);
    struct TextCase {
        const char* what;
        QString typed;  // typed key by key
        QString pasted; // then pasted with Ctrl+V
        QString shown;  // what the field holds
    };
    const QString longName = QString(330, QLatin1Char('x'));
    const TextCase cases[] = {
        // The name field capitalises its first letter as typed.
        {"330 characters into a 100-character name", longName, QString(), "X" + QString(99, 'x')},
        {"three pasted lines", QString(), "Első sor\nMásodik sor\r\nHarmadik sor",
         "Első sor Második sor Harmadik sor"},
        {"typed, then a pasted line break", "Teszt", "\nBt.", "Teszt Bt."},
    };
    bool opened = false;
    onNextModal([&](QWidget* dlg) {
        auto* name = dlg->findChild<QLineEdit*>("ugyfel_nev");
        opened = name != nullptr;
        if (name == nullptr) {
            static_cast<QDialog*>(dlg)->reject();
            return;
        }
        EXPECT_EQ(name->maxLength(), 100);
        for (const TextCase& c : cases) {
            SCOPED_TRACE(c.what);
            name->setFocus();
            name->clear();
            QTest::keyClicks(name, c.typed);
            if (!c.pasted.isEmpty()) {
                QGuiApplication::clipboard()->setText(c.pasted);
                QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
            }
            EXPECT_EQ(name->text(), c.shown);
        }
        static_cast<QDialog*>(dlg)->reject();
    });
    doubleClickRow(g, 1);
    EXPECT_TRUE(opened);
}
