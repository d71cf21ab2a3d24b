#pragma once
// The main window of the payment tests: a document of a list selected with a click on its row,
// and a command run from the menu bar's menus (also from a submenu) as a user reaches it.
#include "documents/Mozgas.h"
#include "foundation/db/ListDataset.h"
#include "main_window/ListController.h"
#include "tests/support/MainWindowFixture.h"

#include <QLabel>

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
    // What a document editor shows of its document: its kind, its number
    // (empty while unnumbered), its net and gross totals.
    static QStringList editorShows(QWidget* editor) {
        QStringList shown;
        for (const char* name : {"tipNev", "szlastr", "nettoOsszeg", "bruttoOsszeg"}) {
            auto* label = editor->findChild<QLabel*>(QString::fromLatin1(name));
            shown << (label != nullptr ? label->text() : QStringLiteral("(no %1)").arg(name));
        }
        return shown;
    }
    // The document editor that opens next (past Skip): what it shows of its
    // document into Shown, then it is closed.
    static void closeNextEditor(QStringList& shown, QWidget* skip) {
        onNextModal(
            [&shown](QWidget* editor) {
                ASSERT_NE(qobject_cast<Tfrm_Mozgas*>(editor), nullptr)
                    << editor->metaObject()->className();
                shown = editorShows(editor);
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
