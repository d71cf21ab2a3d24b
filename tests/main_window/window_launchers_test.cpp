// Every built window opens through its real menu command of the main window, fits a
// 1366 x 768 screen, and the site and tax-number lists can add a row.
#include "tests/support/MainWindowFixture.h"

#include "master_data/CikkSzerkeszt.h"
#include "master_data/TorzsSzerkeszt.h"
#include "master_data/UgyfelSzerkeszt.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A 1366 x 768 screen less a title bar, frame and a panel.
const QSize kFree(1366 - 16, 768 - 48);

// What the modal handler saw of an opened window, copied out before the window is closed, because
// the window is gone once the menu command's trigger returns.
struct Opened {
    QString objectName;
    QString className;
    QString title;
    QSize hint;
};

// A dialog is rejected so its modal loop ends with a rejected result; any other window is closed.
void closeWindow(QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
    else
        w->close();
}

} // namespace

// Each row pairs a menu command with the object name its window must carry and, optionally, its
// title. The size hint of every window must fit within kFree, and LastAction must record the
// command as the main window's.
TEST_F(MainwinDemoTest, EveryListAndSystemWindowOpensFromItsMenuCommand) {
    struct Row {
        const char* action;
        const char* objectName;
        const char* title; // empty: not checked
    };
    // "aSzarmazas" and "aKategoria" open windows with the same object name, frm_TorzsadatStr, and
    // only their titles tell them apart.
    const Row rows[] = {
        {"aMe", "frm_TorzsMe", "Mértékegységek"},
        {"aTorzsVtsz", "frm_TorzsVtsz", "VTSZ - KN / SZJ"},
        {"aValuta", "frm_TorzsVat", "Devizanemek"},
        {"aTorzsBank", "frm_TorzsBank", "Bankok"},
        {"aOrszag", "frm_TorzsOrszag", "Ország kódok"},
        {"aAfakod", "frm_TorzsAfakod", "Áfa kódok"},
        {"aFuvaros", "frm_TorzsFuvaros", "Fuvarozók"},
        {"aCsoportok", "frm_Torzsadat", "Csoport"},
        {"aLevelSzoveg", "frm_TorzsLevelSzoveg", "Levélszövegek"},
        {"aUzletkoto", "frm_TorzsUzletkoto", "Üzletkötők"},
        {"aSzarmazas", "frm_TorzsadatStr", "Származás"},
        {"aKategoria", "frm_TorzsadatStr", "Termék kategória"},
        {"aFiztip", "frm_TorzsFiztip", "Fizetési módok"},
        {"aSzlaTip", "frm_TorzsSzlaTip", "Számla típusok"},
        {"aZaradekok", "frm_TorzsZaradek", "Záradékok"},
        {"aTelephely", "frm_TorzsTelephely", "Telephelyek"},
        {"aAdoszamok", "frm_TorzsAdoszam", "Adószámok"},
        {"aFelhasznalo", "frm_Felhasznalo", ""},
        {"aAdatbazis", "frm_Adatbazis", ""},
        {"aNyelv", "frm_Forditas", ""},
    };
    start();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.action);
        QAction* a = menuAction(r.action);
        ASSERT_NE(a, nullptr) << "no menu holds the command";
        ASSERT_TRUE(a->isEnabled());
        Opened got;
        // The handler is registered before the trigger so that it runs inside the modal window the
        // command opens.
        onNextModal([&got](QWidget* dlg) {
            got = {dlg->objectName(), dlg->metaObject()->className(), dlg->windowTitle(),
                   dlg->sizeHint()};
            closeWindow(dlg);
        });
        a->trigger();
        EXPECT_EQ(got.objectName, r.objectName);
        // The three system windows have an empty title in their rows, so their titles are not
        // compared.
        if (r.title[0] != '\0') {
            EXPECT_EQ(got.title, QString::fromUtf8(r.title));
        }
        EXPECT_LE(got.hint.width(), kFree.width());
        EXPECT_LE(got.hint.height(), kFree.height());
        // For example, the row for "aMe" expects LastAction to be "frm_Main.aMe".
        EXPECT_EQ(LastAction, "frm_Main." + QString::fromLatin1(r.action));
    }
    // The connection list carries its backup commands.
    onNextModal([](QWidget* dlg) {
        // One matching action among all the children of the connection list is enough. The flag
        // only ever turns on.
        bool backup = false;
        for (QAction* a : dlg->findChildren<QAction*>())
            backup = backup || a->text() == "Biztonsági mentés készítés";
        EXPECT_TRUE(backup);
        closeWindow(dlg);
    });
    menuAction("aAdatbazis")->trigger();
}

// Runs new and edit commands for items and customers on a selected row of each list. The editor's
// key field, its read-only state and its size hint are then compared with that row.
TEST_F(MainwinDemoTest, NewAndEditOfItemsAndCustomersFromTheirLists) {
    Tfrm_Main& w = start();
    // An editor on the selected row shows that row's key in a field the user
    // cannot change; a new item's code field is open for typing. A new
    // customer starts with the start dialog, which has no key field.
    struct Row {
        int view;
        const char* action;
        const char* className;
        const char* keyField; // empty: none
        bool selectedRow;
    };
    const Row rows[] = {
        {ViewCikk, "aUj", "Tfrm_CikkSzerkeszt", "cikkszam", false},
        {ViewCikk, "aSzerkeszt", "Tfrm_CikkSzerkeszt", "cikkszam", true},
        {ViewVevo, "aUj", "Tfrm_UjUgyfel", "", false},
        {ViewVevo, "aSzerkeszt", "Tfrm_TorzsUgyfel", "ugyfel", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.action) + " in view " + std::to_string(r.view));
        // A row is selected even for "aUj", so that a new item's key can be shown to differ from
        // the current row's key.
        w.lists().selectView(r.view);
        clickRow(w.lists().grid(r.view), 1);
        const QString selected = w.lists().currentKey(r.view).toString();
        ASSERT_FALSE(selected.isEmpty());
        const QString keyField = QString::fromLatin1(r.keyField);
        Opened got;
        bool keyShown = false, keyReadOnly = false;
        QString key;
        onNextModal([&](QWidget* dlg) {
            got = {dlg->objectName(), dlg->metaObject()->className(), dlg->windowTitle(),
                   dlg->sizeHint()};
            // An empty name would match any line edit.
            auto* e = keyField.isEmpty() ? nullptr : dlg->findChild<QLineEdit*>(keyField);
            // The pointer is null when the row names no key field or the window has no such field.
            // In that case keyShown stays false, which the check below expects only for the new
            // customer row.
            if (e != nullptr) {
                keyShown = true;
                key = e->text();
                keyReadOnly = e->isReadOnly();
            }
            closeWindow(dlg);
        });
        QAction* a = menuAction(r.action);
        ASSERT_NE(a, nullptr);
        a->trigger();
        EXPECT_EQ(got.className, r.className);
        EXPECT_EQ(keyShown, !keyField.isEmpty());
        // An edit shows the selected row's key and does not let it be changed. A new item shows a
        // different key and leaves the field open.
        if (r.selectedRow) {
            EXPECT_EQ(key, selected);
            EXPECT_TRUE(keyReadOnly);
        } else if (keyShown) {
            EXPECT_NE(key, selected);
            EXPECT_FALSE(keyReadOnly);
        }
        EXPECT_LE(got.hint.width(), kFree.width());
        EXPECT_LE(got.hint.height(), kFree.height());
    }
}

// Opens each list from its menu and adds a row through the list's own "aUj" command. A nested
// handler types the value into the editor and presses Ok, and the matching count must then go from
// 0 to 1.
TEST_F(MainwinDemoTest, ASecondSiteAndANewIssuerTaxNumberAreAdded) {
    start();
    struct Row {
        const char* action;
        const char* field;
        const char* typed;
        const char* countSql;
    };
    const Row rows[] = {
        {"aTelephely", "telephely_nev", "Masodik telep",
         "SELECT COUNT(*) FROM telephely WHERE telephely_nev = 'Masodik telep'"},
        {"aAdoszamok", "adoszam", "12345676241",
         "SELECT COUNT(*) FROM adoszam WHERE adoszam LIKE '12345676%'"},
    };
    const int sites = sqlInt("SELECT COUNT(*) FROM telephely WHERE torolve = 'N'", 0);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.action);
        ASSERT_EQ(sqlInt(r.countSql, -1), 0);
        QSize editorHint;
        QString message;
        // The outer handler runs in the list window. The inner handler, registered with the list
        // as parent, runs in the editor that the list's "aUj" opens.
        onNextModal([&](QWidget* list) {
            onNextModal(
                [&](QWidget* dlg) {
                    auto* ed = qobject_cast<Tfrm_TorzsSzerkeszt*>(dlg);
                    ASSERT_NE(ed, nullptr);
                    editorHint = ed->sizeHint();
                    auto* line = qobject_cast<QLineEdit*>(ed->field(r.field));
                    ASSERT_NE(line, nullptr);
                    line->setFocus();
                    // The cursor moves to the start without selecting anything, so the typed text
                    // goes in front of whatever the field already holds.
                    line->home(false);
                    QTest::keyClicks(line, r.typed);
                    QTest::mouseClick(ed->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
                    // If the editor is still open after Ok, it refused the input. Its last message
                    // is then printed with the failed count check.
                    if (ed->isVisible()) { // refused: note why and leave
                        message = sink.lastText();
                        ed->reject();
                    }
                },
                list);
            // The add command is found by object name among the list's child actions. If more than
            // one matches, the last one found is used.
            QAction* add = nullptr;
            for (QAction* a : list->findChildren<QAction*>())
                if (a->objectName() == "aUj")
                    add = a;
            ASSERT_NE(add, nullptr);
            ASSERT_TRUE(add->isVisible() && add->isEnabled());
            add->trigger();
            // The list is closed only after the editor has finished, so the outer menu trigger can
            // return.
            closeWindow(list);
        });
        menuAction(r.action)->trigger();
        EXPECT_EQ(sqlInt(r.countSql, -1), 1) << message.toStdString();
        EXPECT_LE(editorHint.height(), kFree.height());
    }
    // Only the "aTelephely" row adds a site, so the number of undeleted sites grows by exactly
    // one.
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM telephely WHERE torolve = 'N'", 0), sites + 1);
}

TEST_F(MainwinDemoTest, TheMainWindowAndTheItemAndCustomerEditorsFitTheScreen) {
    Tfrm_Main& w = start();
    // No settings file: the first show placed the window over most of the screen.
    EXPECT_EQ(shownGeometry, defaultPlacement(w.screen()->availableGeometry()));
    EXPECT_LE(w.sizeHint().width(), kFree.width());
    EXPECT_LE(w.sizeHint().height(), kFree.height());
    EXPECT_LE(w.minimumSizeHint().height(), kFree.height());
    // The editors are built and loaded directly with the smallest key, without going through a
    // menu, and only their size hints are checked.
    Tfrm_TorzsUgyfel customer;
    ASSERT_TRUE(customer.load(sqlInt("SELECT MIN(ugyfel) FROM ugyfel WHERE ugyfel > 0", 0)));
    EXPECT_LE(customer.sizeHint().width(), kFree.width());
    EXPECT_LE(customer.sizeHint().height(), kFree.height());
    Tfrm_CikkSzerkeszt item;
    ASSERT_TRUE(item.load(sqlStr("SELECT MIN(cikkszam) FROM cikkszam", "")));
    EXPECT_LE(item.sizeHint().width(), kFree.width());
    EXPECT_LE(item.sizeHint().height(), kFree.height());
}

// The examples show a margin of about 5 % on each side and about 90 % of the size. For 1400 x 900
// that gives a 70, 45 offset and 1260 x 810. For 1366 x 738 starting at y 30 it gives 68 and 30 +
// 37 = 67, with 1229 x 664.
TEST(MainwinPlacement, WithoutASavedPlacementTheWindowTakesMostOfTheWorkArea) {
    EXPECT_EQ(defaultPlacement(QRect(0, 0, 1400, 900)), QRect(70, 45, 1260, 810));
    EXPECT_EQ(defaultPlacement(QRect(0, 30, 1366, 738)), QRect(68, 67, 1229, 664));
}

// Every top-level menu whose title appears in the welcome text must hold at least one visible,
// enabled action that is not a separator. Exactly two menus must be named, and "Tulajdonos" must
// not appear in the text.
TEST_F(MainwinDemoTest, TheWelcomeNoticePointsOnlyAtMenusThatExist) {
    Tfrm_Main& w = start();
    ASSERT_TRUE(w.findChild<QFrame*>("pUzenet")->isVisible());
    const QString text = w.findChild<QLabel*>("LblUzenet")->text();
    int named = 0;
    for (QAction* top : w.menuBar()->actions()) {
        if (top->menu() == nullptr || !text.contains(top->text()))
            continue;
        ++named;
        bool usable = false;
        for (QAction* a : top->menu()->actions())
            usable = usable || (a->isVisible() && a->isEnabled() && !a->isSeparator());
        EXPECT_TRUE(usable) << top->text().toStdString();
    }
    EXPECT_EQ(named, 2) << text.toStdString(); // "Törzsadattárak" and "Rendszer"
    EXPECT_FALSE(text.contains("Tulajdonos"));
}
