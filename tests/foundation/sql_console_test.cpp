// The SQL console driven through its tool bar and keys: scripts cut at
// their delimiters and stopped at the first error with the server's message
// and the statement's line, queries in the grid with the search and the
// copy, table mode, files, and the console refused to anyone the server
// does not know as an administrator.
#include "admin/SqlLekerdezes.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlScript.h"
#include "foundation/settings/Beall.h"
#include "foundation/users/Login.h"
#include "sql_editor/SqlEditor.h"
#include "tests/support/ClerkAndAdministrator.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/ResultValue.h"
#include "tests/support/SqlConsoleFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// One row of the splitter table: the input script, the expected statements with the 1-based line
// each starts on, and the unterminated tail with its starting line. An empty tail has restLine 0.
struct SplitCase {
    const char* what;
    QString script;
    QList<SqlScriptStatement> expected;
    QString rest;
    int restLine;
};

TEST(ConsoleScript, StatementsAreCutAtTheDelimiterInForce) {
    const QList<SplitCase> cases = {
        {"one per line", "SELECT 1;\nSELECT 2;", {{"SELECT 1", 1}, {"SELECT 2", 2}}, "", 0},
        {"several lines, blank lines skipped, line of the start",
         "\n\n  UPDATE t\n   SET a = 1\n\n  WHERE b = 2;  \nDELETE FROM t;",
         {{"UPDATE t\nSET a = 1\nWHERE b = 2", 3}, {"DELETE FROM t", 7}},
         "",
         0},
        {"a body between delimiter lines goes whole",
         "delimiter $$\nCREATE PROCEDURE p()\nBEGIN\n  SELECT 1;\n  SELECT 2;\nEND $$\n"
         "delimiter ;\nCALL p();",
         {{"CREATE PROCEDURE p()\nBEGIN\nSELECT 1;\nSELECT 2;\nEND", 2}, {"CALL p()", 8}},
         "",
         0},
        {"the upper-case word too",
         "DELIMITER //\nSELECT 1; SELECT 2 //",
         {{"SELECT 1; SELECT 2", 2}},
         "",
         0},
        {"the last statement without its delimiter stays",
         "SELECT 1;\nSELECT 2\nFROM t",
         {{"SELECT 1", 1}},
         "SELECT 2\nFROM t",
         2},
        {"a lone delimiter sends nothing", ";\nSELECT 3;", {{"SELECT 3", 2}}, "", 0},
        {"CR LF line ends",
         "SELECT 1;\r\nSELECT 2;\r\n",
         {{"SELECT 1", 1}, {"SELECT 2", 2}},
         "",
         0},
    };
    for (const SplitCase& c : cases) {
        const SqlScript s = sqlScriptSplit(c.script);
        // ASSERT ends the whole test on a count mismatch, so later cases go unchecked, but the
        // index loop below never reads past c.expected.
        ASSERT_EQ(s.statements.size(), c.expected.size()) << c.what;
        for (int i = 0; i < s.statements.size(); ++i) {
            EXPECT_EQ(s.statements[i].text, c.expected[i].text) << c.what;
            EXPECT_EQ(s.statements[i].line, c.expected[i].line) << c.what;
        }
        EXPECT_EQ(s.rest, c.rest) << c.what;
        EXPECT_EQ(s.restLine, c.restLine) << c.what;
    }
}

class Console : public SqlConsoleTest {
protected:
    // A click on a command's tool button, as the user does it.
    void click(const char* action) {
        // Looks the action up by object name, then the tool button the bar made for it, so the
        // click goes through the button as a user's would. The ASSERTs return only from this
        // helper, and the calling test goes on.
        auto* a = frm->findChild<QAction*>(action);
        ASSERT_NE(a, nullptr) << action;
        auto* bar = frm->findChild<QToolBar*>("tbSQL");
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        ASSERT_NE(button, nullptr) << action;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Replaces the editor's whole text in one step.
    void type(const QString& text) { edSQL()->setText(text); }
    // The model the result grid shows.
    QAbstractItemModel* result() const {
        // Tests fetch the model again after each run because a run can put a different model into
        // the grid: a table model in table mode, and something else after a failed one.
        return frm->findChild<QTableView*>("grdEredmeny")->model();
    }
};

TEST_F(Console, ScriptRunsStatementByStatementAndStopsAtTheFirstError) {
    type("CREATE TABLE konz_t (id INT PRIMARY KEY, nev VARCHAR(20));\n"
         "INSERT INTO konz_t VALUES (1, 'egy');\n"
         "\n"
         "delimiter $$\n"
         "CREATE PROCEDURE konz_p()\n"
         "BEGIN\n"
         "  INSERT INTO konz_t VALUES (2, 'kettő');\n"
         "  INSERT INTO konz_t VALUES (3, 'három');\n"
         "END $$\n"
         "delimiter ;\n"
         "CALL konz_p();\n"
         "INSERT INTO konz_t\n"
         "  VALUES (1, 'dupla');\n"
         "INSERT INTO konz_t VALUES (4, 'négy');\n");
    click("aFuttat");
    // What ran before the error stays, the body went whole, nothing after it ran.
    EXPECT_EQ(firstValue("SELECT GROUP_CONCAT(nev ORDER BY id) FROM konz_t"), "egy,kettő,három");
    // Exactly one box, the error, so no completion message follows a failed statement.
    ASSERT_EQ(sink.shown.size(), 1) << sink.texts().join(" | ").toStdString();
    EXPECT_EQ(sink.lastCaption(), "Hiba");
    EXPECT_TRUE(sink.lastText().startsWith("Hiba: Duplicate entry '1'"))
        << sink.lastText().toStdString();
    EXPECT_TRUE(sink.lastText().contains("12. sorban")) << sink.lastText().toStdString();
    EXPECT_FALSE(sink.texts().contains("SQL futtatás kész."));
}

TEST_F(Console, ScriptWithoutErrorsReportsDoneAndWarnsOfAnUnfinishedLastStatement) {
    type("CREATE TABLE konz_u (id INT);\nINSERT INTO konz_u VALUES (1);\n"
         "INSERT INTO konz_u VALUES (2)");
    QTest::keyClick(frm.get(), Qt::Key_F5);
    EXPECT_EQ(firstValue("SELECT COUNT(*) FROM konz_u"), "1");
    ASSERT_EQ(sink.shown.size(), 2) << sink.texts().join(" | ").toStdString();
    EXPECT_TRUE(sink.shown[0].text.contains("3. sorban")) << sink.shown[0].text.toStdString();
    EXPECT_EQ(sink.shown[1].text, "SQL futtatás kész.");
    EXPECT_EQ(sink.shown[1].caption, "Üzenet");
}

TEST_F(Console, SelectFillsTheGridAndTheSearchAndCopyWorkOnIt) {
    // After ORDER BY cikkszam the rows are Alma, Körte, Szilva, Körtelé. Rows 1 and 3 contain
    // "rte", which the search below finds in spite of the upper-case "RTE".
    sqlExec(
        "INSERT INTO cikkszam (cikkszam, cikkszam_nev, netto) VALUES "
        "('K1', 'Alma', 10.5), ('K2', 'Körte', 20), ('K3', 'Szilva', 30), ('K4', 'Körtelé', 1)");
    auto* copy = frm->findChild<QAction*>("aMasol");
    // Copy stays disabled until a query has filled the grid.
    EXPECT_FALSE(copy->isEnabled());
    type("select cikkszam, cikkszam_nev, netto\nFROM cikkszam\nORDER BY cikkszam;");
    click("aFuttat");
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    ASSERT_NE(result(), nullptr);
    ASSERT_EQ(result()->rowCount(), 4);
    ASSERT_EQ(result()->columnCount(), 3);
    EXPECT_EQ(result()->index(1, 1).data().toString(), "Körte");
    // The grid shows netto as text with six decimals, so 10.5 reads "10.500000".
    EXPECT_EQ(result()->index(0, 2).data().toString(), "10.500000");
    auto* grid = frm->findChild<QTableView*>("grdEredmeny");
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(grid->columnWidth(c), 100);
    EXPECT_EQ(frm->findChild<QTabWidget*>("pcSQL")->currentIndex(), 1);
    // The status reads the row count, a colon, then the 1-based current row: 4 rows, row 0
    // current, so "4: 1".
    EXPECT_EQ(frm->statusText(), "4: 1");
    EXPECT_TRUE(copy->isEnabled());

    // "Következő": from the current row (which counts) to the next match.
    auto* search = frm->findChild<QLineEdit*>("edKeres");
    auto* next = frm->findChild<QPushButton*>("bKovetkezo");
    QTest::keyClicks(search, "RTE");
    QTest::mouseClick(next, Qt::LeftButton);
    // From row 0 (Alma, no match) the first match is row 1. The second click stays on row 1
    // because the current row itself is a candidate.
    EXPECT_EQ(frm->currentRow(), 1);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(frm->currentRow(), 1);
    grid->setCurrentIndex(result()->index(2, 0));
    QTest::mouseClick(next, Qt::LeftButton);
    // From row 2 (Szilva) the next match is row 3 (Körtelé), shown 1-based as "4: 4".
    EXPECT_EQ(frm->currentRow(), 3);
    EXPECT_EQ(frm->statusText(), "4: 4");
    search->clear();
    QTest::keyClicks(search, "nincs ilyen");
    grid->setCurrentIndex(result()->index(0, 0));
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(frm->currentRow(), 3);

    QApplication::clipboard()->clear();
    click("aMasol");
    const QString copied = QApplication::clipboard()->text();
    // The copy is tab-separated: a header line of column names, then one line per row. Trimmed,
    // that is 1 + 4 = 5 lines, and numbers keep the grid's six decimals.
    EXPECT_TRUE(copied.startsWith("cikkszam\tcikkszam_nev\tnetto")) << copied.toStdString();
    EXPECT_TRUE(copied.contains("K2\tKörte\t20.000000")) << copied.toStdString();
    EXPECT_EQ(copied.trimmed().split('\n').size(), 5) << copied.toStdString();
}

TEST_F(Console, QueryErrorsAndTheResultCommandUseTheTextBeforeTheFirstSemicolon) {
    // In query mode there is no semicolon here, so the whole text is the query. The server's
    // message follows "SQL hiba:".
    type("SELECT nincs_oszlop FROM cikkszam");
    click("aFuttat");
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.lastText().startsWith("SQL hiba:\nUnknown column 'nincs_oszlop'"))
        << sink.lastText().toStdString();
    // A failed query leaves export disabled.
    EXPECT_FALSE(frm->findChild<QAction*>("aExport")->isEnabled());

    sink.shown.clear();
    // F9 runs only the text before the first semicolon, the SHOW TABLES. The DELETE after it is
    // not part of the query.
    type("SHOW TABLES LIKE 'cikk%'; DELETE FROM cikkszam;");
    QTest::keyClick(frm.get(), Qt::Key_F9);
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    ASSERT_NE(result(), nullptr);
    // At least three tables whose names start with "cikk".
    EXPECT_GE(result()->rowCount(), 3); // cikkszam, cikkszam_epr_dijkat, cikkcsom...
}

TEST_F(Console, TableModeOpensTheNamedTableForEditing) {
    sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev) VALUES ('T1', 'Régi név')");
    // The "Table" keyword is matched regardless of case and of the blanks around the colon. The
    // name is lowered to cikkszam, and the second line is ignored.
    type("Table : CIKKSZAM\nezt a sort nem nézi");
    click("aFuttat");
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    // The named table, open for editing in the grid.
    auto* model = qobject_cast<QSqlTableModel*>(result());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->tableName(), "cikkszam");
    ASSERT_EQ(model->rowCount(), 1);
    auto* grid = frm->findChild<QTableView*>("grdEredmeny");
    // In table mode the columns are at most 100 wide, where query mode sets each to exactly 100.
    for (int c = 0; c < model->columnCount(); ++c)
        EXPECT_LE(grid->columnWidth(c), 100);
    // An edit in the grid reaches the table.
    const int name = model->fieldIndex("cikkszam_nev");
    EXPECT_TRUE(model->setData(model->index(0, name), "Új név"));
    EXPECT_TRUE(model->submitAll());
    EXPECT_EQ(firstValue("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam = 'T1'"), "Új név");

    // The lower-case "table:" with no blanks is recognised too. An unknown name gives the message
    // shown, and the grid then holds no table model.
    type("table:nincs_ilyen_tabla");
    click("aFuttat");
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.lastText(), "SQL hiba:\nNincs ilyen tábla: nincs_ilyen_tabla");
    EXPECT_EQ(qobject_cast<QSqlTableModel*>(result()), nullptr);
}

TEST_F(Console, FilesAreSavedAndLoadedAndNewEmptiesTheEditor) {
    // The directory and the files in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath("proba.sql");
    type("SELECT 'árvíztűrő';");
    // Mentes returns true on success. The file must hold the editor text as UTF-8 exactly, with no
    // line end added.
    ASSERT_TRUE(frm->Mentes(path));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), "SELECT 'árvíztűrő';");
    // The next "Mentés" offers the file saved last.
    QString offered;
    // Handles the next modal file dialog: it records the preselected file, then rejects so nothing
    // is written.
    onModal<QFileDialog>([&](QFileDialog* d) {
        offered = d->selectedFiles().value(0);
        d->reject();
    });
    QTest::keyClick(frm.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(offered, path);
    // The console has the keys again once the file dialog is gone.
    frm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    QTest::keyClick(frm.get(), Qt::Key_N, Qt::ControlModifier);
    // Ctrl+N empties the editor, which shows that the key reached the console.
    EXPECT_EQ(edSQL()->text(), "");
    ASSERT_TRUE(frm->Megnyit(path));
    EXPECT_EQ(edSQL()->text(), "SELECT 'árvíztűrő';");
    // Opening a missing file returns false and shows a message that names the file.
    EXPECT_FALSE(frm->Megnyit(dir.filePath("nincs.sql")));
    EXPECT_TRUE(sink.lastText().contains("nincs.sql"));
}

// The console's commands, by key or from the tool bar, leave their name as
// the last action, as every other window's commands do.
TEST_F(Console, CommandsRecordTheLastAction) {
    // Cleared first so the check proves this key press set it. The name is "frm_SQL." followed by
    // the action's object name.
    LastAction.clear();
    QTest::keyClick(frm.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(LastAction, "frm_SQL.aUj");
    auto* bar = frm->findChild<QToolBar*>("tbSQL");
    ASSERT_NE(bar, nullptr);
    auto* tables = frm->findChild<QListWidget*>("lbTablak");
    ASSERT_NE(tables, nullptr);
    // aTablak toggles the table list. Comparing with the state before the click keeps the test
    // independent of how the list starts.
    const bool shown = tables->isVisible();
    QTest::mouseClick(bar->widgetForAction(frm->findChild<QAction*>("aTablak")), Qt::LeftButton);
    EXPECT_EQ(LastAction, "frm_SQL.aTablak");
    EXPECT_NE(tables->isVisible(), shown);
}

// Logins required: the administrator flag of the workstation is not
// enough, the server must know the session's user as an administrator.
using ConsoleRight = ClerkAndAdministratorTest;

TEST_F(ConsoleRight, NobodyWithoutTheAdministratorRightReachesTheConsole) {
    // One login situation and whether the console must open for it.
    struct Case {
        const char* what;
        const char* login; // nullptr: nobody logged in
        bool flag;         // the workstation's administrator flag
        bool allowed;
    };
    const Case cases[] = {
        {"clerk", "kata", false, false},
        {"clerk whose workstation claims the right", "kata", true, false},
        {"no login, flag set by hand", nullptr, true, false},
        {"administrator", "fonok", false, true},
    };
    for (const Case& c : cases) {
        // The connection is reopened and the settings reset for each case, so the previous case's
        // login and workstation flag do not carry over.
        closeMainConnection();
        openMainConnection(params);
        Beall = TBeall{};
        if (c.login != nullptr) {
            // The password follows the user's first letter: "kata" logs in with "k1", "fonok" with
            // "f1".
            ASSERT_EQ(loginBelep(c.login, c.login[0] == 'k' ? "k1" : "f1"), LoginEredmeny::Sikeres)
                << c.what;
        }
        if (c.flag)
            Beall.Rendszergazda = true;
        EXPECT_EQ(sqlKonzolJog(), c.allowed) << c.what;
        // For the administrator only the right check is tested; the console is not opened.
        if (c.allowed)
            continue;
        sink.shown.clear();
        // A refused call shows one message and leaves no modal window open.
        sqlLekerdezes();
        ASSERT_EQ(sink.shown.size(), 1) << c.what;
        EXPECT_EQ(sink.lastText(), "Nincs jogosultság a művelethez.") << c.what;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.what;
    }
}

TEST_F(ConsoleRight, AnOpenConsoleSendsNothingOnceTheRightIsGone) {
    // The console opens under a valid administrator session.
    ASSERT_EQ(loginBelep("fonok", "f1"), LoginEredmeny::Sikeres);
    ASSERT_TRUE(sqlKonzolJog());
    Tfrm_SQL frm;
    frm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm));
    // The session ends (another login on the connection, or the row removed).
    testdb::adminExec("DELETE FROM munkamenet");
    sqleditor::SqlEditor* editor = consoleEditor(&frm);
    ASSERT_NE(editor, nullptr);
    // The session rows are already gone here, so the run must check the right again when it
    // executes rather than rely on the check at opening.
    editor->setText("CREATE TABLE konz_tilos (id INT);");
    auto* bar = frm.findChild<QToolBar*>("tbSQL");
    QTest::mouseClick(bar->widgetForAction(frm.findChild<QAction*>("aFuttat")), Qt::LeftButton);
    EXPECT_EQ(sink.lastText(), "Nincs jogosultság a művelethez.");
    // The CREATE never reached the server: the table does not exist.
    EXPECT_EQ(
        firstValue("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                   "AND TABLE_NAME = 'konz_tilos'"),
        "0");
}

} // namespace
