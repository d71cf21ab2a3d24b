#pragma once
// The main window of the payment tests: a document of a list selected with a click on its row,
// and a command run from the menu bar's menus (also from a submenu) as a user reaches it.
#include "documents/Mozgas.h"
#include "foundation/db/ListDataset.h"
#include "main_window/ListController.h"
#include "tests/support/MainWindowFixture.h"

class PaymentsMainwinBase : public MainwinTest {
protected:
    // Selects the row of the list of View whose Field is Key with a click on it.
    void select(int view, int key, const char* field = "szla") {
        win->lists().selectView(view);
        QTableView* g = win->lists().grid(view);
        TListDataset* list = win->lists().dataset(view);
        list->refresh();
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (list->value(r, QString::fromLatin1(field)).toInt() == key) {
                clickRow(g, r);
                break;
            }
        ASSERT_EQ(list->currentKey().toInt(), key);
    }
    // The action as a menu of the menu bar holds it, also in a submenu.
    QAction* inMenus(const QString& name) {
        std::function<QAction*(QMenu*)> find = [&](QMenu* m) -> QAction* {
            for (QAction* a : m->actions()) {
                if (a->objectName() == name)
                    return a;
                if (a->menu() != nullptr)
                    if (QAction* in = find(a->menu()))
                        return in;
            }
            return nullptr;
        };
        for (QAction* top : win->menuBar()->actions())
            if (top->menu() != nullptr)
                if (QAction* a = find(top->menu()))
                    return a;
        return nullptr;
    }
    // The document editor that opens next (past Skip): its document's key
    // into Key, then it is closed.
    static void closeNextEditor(int& key, QWidget* skip) {
        onNextModal(
            [&key](QWidget* editor) {
                auto* m = qobject_cast<Tfrm_Mozgas*>(editor);
                ASSERT_NE(m, nullptr) << editor->metaObject()->className();
                key = m->szla();
                static_cast<QDialog*>(editor)->reject();
            },
            skip);
    }
    void run(const QString& action) {
        QAction* a = inMenus(action);
        ASSERT_NE(a, nullptr) << action.toStdString() << " is on a menu";
        ASSERT_TRUE(a->isEnabled()) << action.toStdString();
        a->trigger();
    }
};
