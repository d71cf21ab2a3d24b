// The recurring items and the quick invoice open from their real menu commands;
// the quick invoice stores its header and lines together and opens the editor.
#include "tests/main_window/mainroad_mainwin_seged.h"

#include "documents/BizValaszto.h"
#include "documents/Mozgas.h"
#include "documents/Rendszeres.h"
#include "documents/SorImport.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

// The command in a menu of the menu bar or in one of their submenus.
QAction* InMenus(QMenu* m, const QString& name) {
    // The search is depth-first. Each action of this menu is compared by object name before its
    // own submenu is searched, so a match on this level wins over a deeper one, and the first
    // match found is returned.
    for (QAction* a : m->actions()) {
        if (a->objectName() == name)
            return a;
        if (a->menu() != nullptr)
            if (QAction* found = InMenus(a->menu(), name))
                return found;
    }
    // Null when neither this menu nor any submenu below it holds an action of that name.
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
    // The handler reads the next modal dialog's title, and its list's row count only when it is
    // the recurring-items window. It then rejects the dialog so that trigger() returns. For any
    // other dialog, rows stays -1 and fails the count check below.
    OnNextModal([&](QWidget* dlg) {
        title = dlg->windowTitle();
        if (auto* w = qobject_cast<Tfrm_Rendszeres*>(dlg))
            rows = w->lista()->rowCount();
        static_cast<QDialog*>(dlg)->reject();
    });
    a->trigger();
    EXPECT_EQ(title, QStringLiteral("Rendszeres tételek"));
    // The window's list must hold exactly as many rows as the table, so the count is compared with
    // a direct query.
    EXPECT_EQ(rows, SqlInt(QStringLiteral("SELECT COUNT(*) FROM rendszeres"), -1));
}

TEST_F(MainwinDemoTest, QuickInvoiceFromItsCommand) {
    start();
    // COALESCE gives 0 on an empty table, so even a first invoice with key 1 passes the
    // greater-than check below.
    const int before = SqlInt(QStringLiteral("SELECT COALESCE(MAX(szla), 0) FROM szla"), 0);
    const QString item = SqlStr(
        QStringLiteral("SELECT cikkszam FROM cikkszam WHERE torolve = 'N' ORDER BY 1 LIMIT 1"), "");
    // Stands in for the customer chooser so no dialog asks for one: it sets the name and returns
    // key 1, which the header check expects as "1/S". ValasztokAlap() puts the default chooser
    // back once the command has run.
    Valasztok().ugyfel = [](int, QString& nev) {
        nev = QStringLiteral("teszt");
        return 1;
    };
    QString editor;
    // The handlers are nested in the order the dialogs open. In the quick invoice dialog the first
    // line's quantity is set, then the editor's handler is registered, and only then is "Kesz"
    // clicked, which opens that editor.
    OnNextModal([&](QWidget* dlg) {
        auto* w = qobject_cast<Tfrm_MindHozza*>(dlg);
        ASSERT_NE(w, nullptr);
        // Column 5 of the first row is the quantity; the 3 typed here is read back as "3.000" from
        // szla_sor1 at the end.
        w->model()->item(0, 5)->setText(QStringLiteral("3"));
        OnNextModal([&](QWidget* ed) {
            editor = ed->metaObject()->className();
            static_cast<QDialog*>(ed)->reject();
        });
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Kesz")), Qt::LeftButton);
    });
    // The command is reached through a tool button's drop-down, as a user reaches it; a == nullptr
    // keeps the first match found.
    QAction* a = nullptr;
    // The drop-down of the tool button "Új számla".
    for (QToolButton* b : win->findChildren<QToolButton*>())
        if (b->menu() != nullptr && b->text() == QStringLiteral("Új számla") && a == nullptr)
            a = InMenus(b->menu(), QStringLiteral("aMindHozza"));
    ASSERT_NE(a, nullptr) << "no drop-down holds the command";
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    ValasztokAlap();
    EXPECT_EQ(editor, QStringLiteral("Tfrm_Mozgas"));
    const int key = SqlInt(QStringLiteral("SELECT MAX(szla) FROM szla"), 0);
    // A key above the highest one before the command shows that the quick invoice saved a new
    // header.
    ASSERT_GT(key, before);
    EXPECT_EQ(SqlStr(QStringLiteral("SELECT CONCAT(ugyfel, '/', szlatip) FROM szla WHERE szla = ?"),
                     {key}, ""),
              QStringLiteral("1/S"));
    // The first line holds the item chosen above and the typed quantity, e.g. "X1" gives
    // "X1/3.000".
    EXPECT_EQ(
        SqlStr(QStringLiteral("SELECT CONCAT(cikkszam, '/', db) FROM szla_sor1 WHERE szla = ?"),
               {key}, ""),
        item + QStringLiteral("/3.000"));
}
