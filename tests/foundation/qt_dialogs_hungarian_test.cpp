// Qt's own dialogs speak the program's language, and a file dialog opens in
// the folder of the setting it serves, else in the user's documents folder,
// never in the program's working folder.
#include "tests/support/ProgramAccountWindow.h"

#include "exports/Hatarolt.h"
#include "foundation/i18n/QtForditas.h"
#include "tests/support/MenuAction.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolBar>

using QtDialogsInHungarian = ProgramAccountWindow;

// The buttons of a message box and the tool bar of the print preview, as
// Qt's Hungarian translation words them.
TEST_F(QtDialogsInHungarian, QtsOwnTextsAreHungarian) {
    ASSERT_TRUE(qtForditasTelepit());
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text(), "&Igen");
    EXPECT_EQ(box.button(QDialogButtonBox::No)->text(), "&Nem");
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), "Mégse");
    QPrinter printer;
    QPrintPreviewDialog preview(&printer);
    QStringList tips;
    for (QToolBar* bar : preview.findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            tips << a->text();
    EXPECT_TRUE(tips.contains("Következő oldal")) << tips.join(" | ").toStdString();
    EXPECT_FALSE(tips.contains("Next page")) << tips.join(" | ").toStdString();
}

// Where a file dialog opens, by the setting it serves.
TEST_F(QtDialogsInHungarian, FileDialogsOpenInTheSettingsFolderElseInTheDocumentsFolder) {
    ASSERT_TRUE(QDir().mkpath(documents_));
    const QString exports = home_ + "/exportok";
    ASSERT_TRUE(QDir().mkpath(exports));
    struct Case {
        const char* what;
        QString setting;
        QString folder;
        QString file;
    };
    const Case cases[] = {
        {"a folder", exports, exports, exports},
        {"a file in a folder", exports + "/lista.csv", exports, exports + "/lista.csv"},
        {"nothing", QString(), documents_, documents_},
        {"a bare file name", "lista.csv", documents_, documents_ + "/lista.csv"},
        {"a missing folder", home_ + "/nincs/lista.csv", documents_, documents_ + "/lista.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fajlDialogusMappa(c.setting), c.folder);
        EXPECT_EQ(fajlDialogusFajl(c.setting), c.file);
    }
    // Without a documents folder, the home folder.
    ASSERT_TRUE(QDir(documents_).removeRecursively());
    EXPECT_EQ(fajlDialogusMappa(), home_);
}

// The export window's "..." opens the file dialog on the export's file in
// the documents folder, not in the working folder.
TEST_F(QtDialogsInHungarian, TheExportsFileDialogOpensInTheDocumentsFolder) {
    ASSERT_TRUE(QDir().mkpath(documents_));
    Tfrm_Main& w = startOnProgramAccount();
    Beall.Excelbe = true;
    w.lists().selectView(ViewSzla);
    QString shown;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<Tfrm_Hatarolt*>(QApplication::activeModalWidget());
        if (f == nullptr)
            return;
        seen = true;
        onNextModal(
            [&](QWidget* dlg) {
                if (auto* fd = qobject_cast<QFileDialog*>(dlg))
                    shown = fd->directory().absolutePath();
                static_cast<QDialog*>(dlg)->reject();
            },
            f);
        QTest::mouseClick(f->findChild<QPushButton*>("bTallozas"), Qt::LeftButton);
        QTest::mouseClick(f->findChild<QPushButton*>("bBezar"), Qt::LeftButton);
    });
    QAction* excel = outputMenuAction(&w, "aExcelbe");
    ASSERT_NE(excel, nullptr);
    excel->trigger();
    ASSERT_TRUE(seen);
    EXPECT_EQ(shown, documents_);
    EXPECT_NE(shown, QDir::currentPath());
}
