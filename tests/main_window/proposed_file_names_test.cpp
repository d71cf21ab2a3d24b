// Files the program proposes to a new user are named as the user reads
// them and go where the program's PDF copies go, the documents folder: the
// web page export of the shown list, and Qt's print dialog opened from a
// preview, which leaves the program's working folder as it found it.
#include "tests/support/ProgramAccountWindow.h"

#include "main_window/ActionIds.h"
#include "main_window/ListController.h"
#include "reports/GridHtml.h"
#include "tests/support/MenuAction.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/RecordingPrintOutput.h"

#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

namespace {

class ProposedFileNames : public ProgramAccountWindow {};

} // namespace

TEST_F(ProposedFileNames, TheWebPageExportProposesTheDocumentsFolderWithTheTitlesAccents) {
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    Beall.Excelbe = true;
    Beall.Html.clear(); // a fresh desktop: no export made yet
    struct Case {
        int view;
        const char* file; // in the documents folder
    };
    for (const Case& c : {Case{ViewSzla, "Kiadott számlák.htm"}, Case{ViewCikk, "Cikktörzs.htm"}}) {
        SCOPED_TRACE(c.file);
        w.lists().selectView(c.view);
        QAction* a = outputMenuAction(&w, QStringLiteral("aHtml"));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        QString proposed;
        onNextModal([&](QWidget* d) {
            auto* dlg = qobject_cast<Tfrm_Grid2Html*>(d);
            ASSERT_NE(dlg, nullptr);
            proposed = dlg->path();
            dlg->reject();
        });
        a->trigger();
        EXPECT_EQ(proposed, QDir(documents_).filePath(QString::fromUtf8(c.file)));
    }
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.texts().join(" | ").toStdString();
}

TEST_F(ProposedFileNames, ThePrintDialogOfAPreviewProposesThePdfInTheDocumentsFolder) {
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    w.lists().selectView(ViewVevo);
    ASSERT_TRUE(w.lists().dataset(ViewVevo)->locateKey(1));
    const QString started = QDir::currentPath();
    ASSERT_NE(QDir(started), QDir(documents_));
    RecordingPrintOutput out;
    QString proposed;
    out.onPreview = [&](QPrintPreviewDialog& preview) {
        // The dialog behind the preview's print button, on its printer.
        QPrintDialog dialog(preview.printer(), &preview);
        for (QLineEdit* e : dialog.findChildren<QLineEdit*>())
            if (e->objectName() == QLatin1String("filename"))
                proposed = e->text();
    };
    QAction* a = outputMenuAction(&w, QStringLiteral("aBoritekNyom"));
    ASSERT_NE(a, nullptr);
    a->trigger();
    ASSERT_EQ(out.docs().size(), 1u);
    EXPECT_EQ(out.docs().back().title, QStringLiteral("Boríték"));
    EXPECT_TRUE(QDir::cleanPath(proposed).startsWith(QDir::cleanPath(documents_)))
        << proposed.toStdString();
    EXPECT_EQ(QDir::currentPath(), started);
}
