// The recurring items and the quick invoice open from their real menu commands;
// the quick invoice stores its header and lines together and opens the editor.
// The quick sale of one item (F3), the print of every unprinted invoice
// (Ctrl+F8) and the print of listed invoices through their real entries.
#include "tests/support/MainWindowFixture.h"

#include "documents/Mozgas.h"
#include "documents/Rendszeres.h"
#include "documents/SorImport.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/dialogs/InpMemo.h"
#include "foundation/dialogs/InpRadio.h"
#include "main_window/ActionIds.h"
#include "main_window/ListSql.h"
#include "master_data/UgyfelValaszt.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/ReportsFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

// The command in a menu of the menu bar or in one of their submenus.
QAction* findInMenus(QMenu* m, const QString& name) {
    for (QAction* a : m->actions()) {
        if (a->objectName() == name)
            return a;
        if (a->menu() != nullptr)
            if (QAction* found = findInMenus(a->menu(), name))
                return found;
    }
    return nullptr;
}

} // namespace

TEST_F(MainwinDemoTest, RecurringItemsOpenFromTheirCommand) {
    start();
    QAction* a = menuAction(QStringLiteral("aRendszeres"));
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    int rows = -1;
    QString title;
    onNextModal([&](QWidget* dlg) {
        title = dlg->windowTitle();
        if (auto* w = qobject_cast<Tfrm_Rendszeres*>(dlg))
            rows = w->findChild<QTableView*>(QStringLiteral("DBGrid1"))->model()->rowCount();
        static_cast<QDialog*>(dlg)->reject();
    });
    a->trigger();
    EXPECT_EQ(title, QStringLiteral("Rendszeres tételek"));
    EXPECT_EQ(rows, sqlInt(QStringLiteral("SELECT COUNT(*) FROM rendszeres"), -1));
}

TEST_F(MainwinDemoTest, QuickInvoiceFromItsCommand) {
    start();
    const int before = sqlInt(QStringLiteral("SELECT COALESCE(MAX(szla), 0) FROM szla"), 0);
    const QString item = sqlStr(
        QStringLiteral("SELECT cikkszam FROM cikkszam WHERE torolve = 'N' ORDER BY 1 LIMIT 1"), "");
    QString editor;
    onNextModal([&](QWidget* dlg) {
        auto* w = qobject_cast<Tfrm_MindHozza*>(dlg);
        ASSERT_NE(w, nullptr);
        w->model()->item(0, 5)->setText(QStringLiteral("3"));
        // Then the customer, found in its picker by the start of its name.
        onNextModal(
            [&](QWidget* p) {
                auto* picker = qobject_cast<Tfrm_UgyfelValaszt*>(p);
                ASSERT_NE(picker, nullptr) << p->metaObject()->className();
                onNextModal(
                    [&](QWidget* ed) {
                        editor = ed->metaObject()->className();
                        static_cast<QDialog*>(ed)->reject();
                    },
                    p);
                editorteszt::typeOnFocus(picker->findChild<QLineEdit*>(QStringLiteral("Edit1")),
                                         QStringLiteral("Alfa Iroda"));
                QTest::keyClick(picker->findChild<QLineEdit*>(QStringLiteral("Edit1")),
                                Qt::Key_Return);
            },
            dlg);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Kesz")), Qt::LeftButton);
    });
    QAction* a = nullptr;
    // The drop-down of the tool button "Új számla".
    for (QToolButton* b : win->findChildren<QToolButton*>())
        if (b->menu() != nullptr && b->text() == QStringLiteral("Új számla") && a == nullptr)
            a = findInMenus(b->menu(), QStringLiteral("aMindHozza"));
    ASSERT_NE(a, nullptr) << "no drop-down holds the command";
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    EXPECT_EQ(editor, QStringLiteral("Tfrm_Mozgas"));
    const int key = sqlInt(QStringLiteral("SELECT MAX(szla) FROM szla"), 0);
    ASSERT_GT(key, before);
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(ugyfel, '/', szlatip) FROM szla WHERE szla = ?"),
                     {key}, ""),
              QStringLiteral("1/S"));
    EXPECT_EQ(
        sqlStr(QStringLiteral("SELECT CONCAT(cikkszam, '/', db) FROM szla_sor1 WHERE szla = ?"),
               {key}, ""),
        item + QStringLiteral("/3.000"));
}

namespace {

class RecurringQuickMenus : public MainwinDemoTest {
protected:
    void activate() {
        QApplication::setActiveWindow(win.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    }
    // A window the user answers, the text typed into its field or search
    // then Enter (Escape without a text), and the prompt it should show.
    struct Answer {
        const char* window;
        const char* text;
        const char* prompt = nullptr;
    };
    // F3 on the item of the item list, the windows it opens answered in
    // turn; the editor that opens after them is closed. Its class name, or
    // nothing when no editor came.
    QString sellOne(const QString& item, const QList<Answer>& answers) {
        win->lists().selectView(ViewCikk);
        EXPECT_TRUE(win->lists().dataset(ViewCikk)->locateKey(item));
        activate();
        QString editor;
        editorteszt::ModalLepesek steps;
        for (const Answer& a : answers)
            steps.add(QString::fromLatin1(a.window), [a](QDialog& d) {
                if (a.prompt != nullptr) {
                    EXPECT_EQ(d.findChild<QLabel*>()->text(), QString::fromUtf8(a.prompt));
                }
                if (a.text == nullptr)
                    editorteszt::pressKeyOnFocus(Qt::Key_Escape);
                else
                    editorteszt::typeOverAndEnter(QString::fromUtf8(a.text));
            });
        if (answers.isEmpty() || answers.last().text != nullptr)
            steps.add(QStringLiteral("frm_Mozgas"), [&editor](QDialog& ed) {
                editor = ed.metaObject()->className();
                ed.reject();
            });
        steps.start();
        QTest::keyClick(win.get(), Qt::Key_F3);
        EXPECT_TRUE(steps.hibak.isEmpty()) << steps.hibak.join("; ").toStdString();
        EXPECT_TRUE(steps.kesz()) << item.toStdString();
        return editor;
    }
    static QString newLine(int szla) {
        return sqlStr(QStringLiteral("SELECT CONCAT(s.cikkszam, '/', s.db, '/', s.egysar, '/', "
                                     "f.ugyfel, '/', f.szlatip) FROM szla f JOIN szla_sor1 s ON "
                                     "(s.szla = f.szla) WHERE f.szla = ?"),
                      {szla}, "");
    }
};

} // namespace

TEST_F(RecurringQuickMenus, SellOneOfTheCurrentItemWithF3) {
    start();
    Beall.Vanfa = false;
    Beall.Alaparmodosit = false;
    Beall.Alapnetto = false;
    const int before = sqlInt(QStringLiteral("SELECT MAX(szla) FROM szla"), 0);
    // Delta Papír (customer 4) gets 10 %: 3 packs of A4-80 at 1 890 net are
    // 3 x 1 701.
    sqlExec(QStringLiteral("UPDATE ugyfel SET kedvezmeny = 10 WHERE ugyfel = 4"));
    EXPECT_EQ(sellOne(QStringLiteral("A4-80"), {{"frm_UgyfelValaszt", "Delta Papír"},
                                                {"frm_Inp", "3", "Add meg a mennyiséget"}}),
              QStringLiteral("Tfrm_Mozgas"));
    const int key = sqlInt(QStringLiteral("SELECT MAX(szla) FROM szla"), 0);
    ASSERT_EQ(key, before + 1) << sink.lastText().toStdString();
    EXPECT_EQ(newLine(key), QStringLiteral("A4-80/3.000/1701.000000/4/S"));
    // The item list is shown again.
    EXPECT_EQ(win->lists().currentView(), ViewCikk);

    // Sold by its total: 2 047.5 gross at 5 % is 1 950 net, 5 litres of
    // TEJ-1L at 390, without the discount.
    sqlExec(QStringLiteral("UPDATE cikkszam SET osszarmegad = 'I' WHERE cikkszam = 'TEJ-1L'"));
    EXPECT_EQ(sellOne(QStringLiteral("TEJ-1L"), {{"frm_UgyfelValaszt", "Delta Papír"},
                                                 {"frm_Inp", "2047,5", "Add meg a teljes árat"}}),
              QStringLiteral("Tfrm_Mozgas"));
    const int total = sqlInt(QStringLiteral("SELECT MAX(szla) FROM szla"), 0);
    ASSERT_EQ(total, key + 1);
    EXPECT_EQ(newLine(total), QStringLiteral("TEJ-1L/5.000/390.000000/4/S"));

    // A cancelled picker makes nothing.
    EXPECT_EQ(sellOne(QStringLiteral("A4-80"), {{"frm_UgyfelValaszt", nullptr}}), QString());
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT MAX(szla) FROM szla"), 0), total);
}

TEST_F(RecurringQuickMenus, PrintAllUnprintedInvoicesWithCtrlF8) {
    // Booked invoices 1 to 6: 3 (cash) and 5 (card) paid by payment types
    // made postal-cheque ones, the others by transfer; 6 printed once.
    sqlExec(QStringLiteral("UPDATE fiztip SET csekkes = 'I' WHERE fiztip IN (1, 3)"));
    sqlExec(QStringLiteral("UPDATE szla SET nyomtatva = 0 WHERE szla <= 8"));
    sqlExec(QStringLiteral("UPDATE szla SET nyomtatva = 1 WHERE szla = 6"));
    start();
    frm_Main = win.get();
    RecordingPrintOutput out;
    win->lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    win->lists().selectView(ViewSzla);
    activate();
    auto printed = [] {
        return sqlStr(QStringLiteral("SELECT GROUP_CONCAT(szla ORDER BY szla) FROM szla WHERE "
                                     "nyomtatva > 0"),
                      "");
    };
    const struct {
        int choice;
        const char* printed; // afterwards
        size_t jobs;         // this run's
    } cases[] = {{1, "3,5,6", 2}, {0, "1,2,3,4,5,6", 3}, {2, "1,2,3,4,5,6", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        const size_t before = out.docs().size();
        sink.answers = {IdYes};
        onNextModal([&c](QWidget* w) {
            auto* r = qobject_cast<Tfrm_Radio*>(w);
            ASSERT_NE(r, nullptr) << w->metaObject()->className();
            EXPECT_EQ(r->windowTitle(), QStringLiteral("Nyomtatás"));
            r->setChosen(c.choice);
            r->accept();
        });
        sink.shown.clear();
        activate();
        QTest::keyClick(win.get(), Qt::Key_F8, Qt::ControlModifier);
        EXPECT_EQ(sink.shown.value(0).text,
                  QStringLiteral("Valóban nyomtatod az összes könyvelt, és még nem nyomtatott "
                                 "számlát?"));
        EXPECT_EQ(printed(), QString::fromLatin1(c.printed));
        EXPECT_EQ(out.docs().size() - before, c.jobs);
    }
    // "No" to the question prints nothing.
    sqlExec(QStringLiteral("UPDATE szla SET nyomtatva = 0 WHERE szla = 1"));
    sink.answers = {IdNo};
    activate();
    QTest::keyClick(win.get(), Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(printed(), QStringLiteral("2,3,4,5,6"));
}

TEST_F(RecurringQuickMenus, InvoiceListPrintOfTypedNumbers) {
    start();
    frm_Main = win.get();
    RecordingPrintOutput out;
    win->lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    win->lists().selectView(ViewSzla);
    // The numbers 2 and 5 (the first field of each line); a line that is no
    // number is passed by and never reaches the server as text. Number 2 is
    // invoice 2 and offer 12, number 5 invoice 5: three prints in key order.
    onNextModal([](QWidget* w) {
        auto* data = qobject_cast<Tfrm_Radio*>(w);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->windowTitle(), QStringLiteral("Adatok"));
        data->setChosen(0);
        onNextModal(
            [](QWidget* o) {
                auto* output = qobject_cast<Tfrm_Radio*>(o);
                ASSERT_NE(output, nullptr);
                EXPECT_EQ(output->windowTitle(), QStringLiteral("Kimenet"));
                output->setChosen(0);
                onNextModal(
                    [](QWidget* m) {
                        auto* memo = qobject_cast<Tfrm_Memo*>(m);
                        ASSERT_NE(memo, nullptr);
                        memo->findChild<QPlainTextEdit*>(QStringLiteral("edMemo"))
                            ->setPlainText(QStringLiteral(" 2 \n5;x\n');DROP TABLE szla;--\nabc"));
                        memo->accept();
                    },
                    o);
                output->accept();
            },
            w);
        data->accept();
    });
    dropDownCommand(win->lists().panel(ViewSzla), "Nyomtat", Act::aCsopNyomtat);
    ASSERT_EQ(out.docs().size(), 3u) << sink.lastText().toStdString();
    const QStringList numbers =
        sqlStr(QStringLiteral("SELECT GROUP_CONCAT(szlastr ORDER BY szla SEPARATOR '|') FROM szla "
                              "WHERE szla IN (2, 5, 12)"),
               "")
            .split('|');
    ASSERT_EQ(numbers.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(out.docs()[i].title, QString(numbers[i]).replace('/', '-')) << i;
    EXPECT_GT(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla"), 0), 0);
}
