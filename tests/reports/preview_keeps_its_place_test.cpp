// The print preview opens where and as large as the user left it, like the
// program's other windows.
#include "tests/support/ProgramAccountWindow.h"

#include "tests/support/MenuAction.h"

#include <QPrintPreviewDialog>

using PreviewKeepsItsPlace = ProgramAccountWindow;

TEST_F(PreviewKeepsItsPlace, ThePreviewOpensWhereAndAsLargeAsItWasLeft) {
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    w.lists().selectView(ViewVevo);
    clickRow(w.lists().grid(ViewVevo), 0);
    QAction* envelope = outputMenuAction(&w, "aBoritekNyom");
    ASSERT_NE(envelope, nullptr);
    const QRect left(40, 30, 900, 600);
    QRect first, second;
    for (QRect* seen : {&first, &second}) {
        bool preview = false;
        onNextModal([&, seen](QWidget* dlg) {
            preview = qobject_cast<QPrintPreviewDialog*>(dlg) != nullptr;
            *seen = dlg->geometry();
            // The user moves and sizes the first one.
            if (seen == &first)
                dlg->setGeometry(left);
            static_cast<QDialog*>(dlg)->reject();
        });
        envelope->trigger();
        ASSERT_TRUE(preview) << sink.texts().join(" | ").toStdString();
    }
    EXPECT_NE(first, left);
    EXPECT_EQ(second, left);
}
