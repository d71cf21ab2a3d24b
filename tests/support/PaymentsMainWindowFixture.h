#pragma once
// The main window of the payment tests: the row selection and the menu finder of every main
// window test, and what a document editor shows of its document.
#include "documents/Mozgas.h"
#include "foundation/db/ListDataset.h"
#include "main_window/ListController.h"
#include "tests/support/MainWindowFixture.h"

#include <QLabel>

class PaymentsMainwinBase : public MainwinTest {
protected:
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
