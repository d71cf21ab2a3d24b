// QScintilla loads with the first SQL editor, not at start: after the main window's start
// neither QScintilla nor the SQL editor module is mapped; the SQL console opened through its
// menu entry loads both, takes a statement typed key by key and shows its rows; a missing or
// broken module is named in Hungarian.
#include "admin/SqlLekerdezes.h"
#include "foundation/load/SqlEditorModule.h"
#include "main_window/ActionIds.h"
#include "sql_editor/SqlEditor.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MappedLibraries.h"

#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>

namespace {

using testsupport::libraryMapped;

class Speed3SqlEditorMenu : public MainwinDemoTest {};

TEST_F(Speed3SqlEditorMenu, TheConsoleOpensFromItsMenuAfterStartAndRunsATypedQuery) {
    start();
    ASSERT_FALSE(libraryMapped("libqscintilla2"));
    ASSERT_FALSE(libraryMapped("libpennar_sqleditor"));
    QAction* a = menuAction(QString::fromLatin1(Act::aSQL));
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    // Typed key by key (the test's keys are ASCII).
    const QString statement =
        QStringLiteral("SELECT 'tukor' AS szo, 12.5 AS ertek UNION ALL SELECT 'fur', -3;");
    QString opened, typed;
    QStringList rows;
    bool editorShown = false;
    onNextModal([&](QWidget* w) {
        opened = w->objectName();
        auto* frm = qobject_cast<Tfrm_SQL*>(w);
        if (frm == nullptr) {
            w->close();
            return;
        }
        auto* editor = frm->findChild<QWidget*>(QStringLiteral("edSQL"));
        if (editor == nullptr) {
            frm->reject();
            return;
        }
        editorShown = editor->isVisible() && editor->inherits("QsciScintilla");
        editor->setFocus();
        QTest::keyClicks(editor, statement);
        // The widget is the editor itself.
        if (auto* sql = dynamic_cast<sqleditor::SqlEditor*>(editor))
            typed = sql->text();
        // "Futtat" on the console's tool bar.
        auto* run = frm->findChild<QAction*>(QStringLiteral("aFuttat"));
        auto* bar = frm->findChild<QToolBar*>(QStringLiteral("tbSQL"));
        if (run == nullptr || bar == nullptr) {
            frm->reject();
            return;
        }
        QTest::mouseClick(bar->widgetForAction(run), Qt::LeftButton);
        if (auto* grid = frm->findChild<QTableView*>(QStringLiteral("grdEredmeny"));
            grid != nullptr && grid->model() != nullptr) {
            QAbstractItemModel* m = grid->model();
            for (int r = 0; r < m->rowCount(); ++r)
                rows << m->index(r, 0).data().toString() + "|" + m->index(r, 1).data().toString();
        }
        frm->reject();
    });
    a->trigger();
    EXPECT_EQ(opened, "frm_SQL");
    EXPECT_TRUE(editorShown);
    EXPECT_EQ(typed, statement);
    // 12.5 and -3 in one column: DECIMAL(3,1), so -3 shows one decimal.
    EXPECT_EQ(rows, QStringList({"tukor|12.5", "fur|-3.0"})) << sink.lastText().toStdString();
    EXPECT_TRUE(libraryMapped("libqscintilla2"));
    EXPECT_TRUE(libraryMapped("libpennar_sqleditor"));
}

TEST(Speed3SqlEditorModuleMissing, NamedInHungarian) {
    QTemporaryDir dir;
    Result<sqleditor::NewSqlEditor> opened = openSqlEditorModule(dir.path());
    EXPECT_FALSE(opened.ok());
    QString error = opened.error();
    EXPECT_TRUE(error.startsWith(
        QString::fromUtf8("Az SQL szerkesztő nem nyitható meg: az SQL szerkesztő modulja "
                          "(libpennar_sqleditor.so) hiányzik a program mappájából")))
        << error.toStdString();
    // A file of that name that is no library.
    QFile broken(dir.filePath("libpennar_sqleditor.so"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("nem könyvtár");
    broken.close();
    opened = openSqlEditorModule(dir.path());
    EXPECT_FALSE(opened.ok());
    error = opened.error();
    EXPECT_TRUE(error.contains(QString::fromUtf8("nem tölthető be"))) << error.toStdString();
    EXPECT_FALSE(libraryMapped("libqscintilla2"));
}

} // namespace
