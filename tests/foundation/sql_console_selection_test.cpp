// The SQL console runs the text the user sees: a selection typed over does
// not narrow it, a real selection does, and an empty script is not reported
// as done.
#include "sql_editor/SqlEditor.h"
#include "tests/support/SqlConsoleFixture.h"

#include <QTest>

namespace {

class SqlConsoleSelection : public SqlConsoleTest {
protected:
    void SetUp() override {
        SqlConsoleTest::SetUp();
        if (HasFailure())
            return;
        edSQL()->widget()->setFocus();
    }
    // Typed as the user types: key by key, Enter for a line break.
    void keys(const QString& text) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(edSQL()->widget(), Qt::Key_Return);
            QTest::keyClicks(edSQL()->widget(), lines[i]);
        }
    }
    void selectAll() { QTest::keyClick(edSQL()->widget(), Qt::Key_A, Qt::ControlModifier); }
    void run() { QTest::keyClick(frm.get(), Qt::Key_F5); }
};

} // namespace

TEST_F(SqlConsoleSelection, TextTypedOverASelectionRunsWhole) {
    sqlExec("CREATE TABLE konz_v (id INT)");
    keys("SELECT 1;");
    selectAll();
    // Typing replaces the selection; what is shown is what runs.
    QTest::keyClicks(edSQL()->widget(), "INSERT INTO konz_v VALUES (1);");
    QTest::keyClick(edSQL()->widget(), Qt::Key_Return);
    QTest::keyClicks(edSQL()->widget(), "INSERT INTO konz_v VALUES (2);");
    ASSERT_EQ(edSQL()->text(), "INSERT INTO konz_v VALUES (1);\nINSERT INTO konz_v VALUES (2);");
    run();
    EXPECT_EQ(firstValue("SELECT GROUP_CONCAT(id ORDER BY id) FROM konz_v"), "1,2");
    EXPECT_EQ(sink.texts(), QStringList{"SQL futtatás kész."});
}

TEST_F(SqlConsoleSelection, ARealSelectionRunsAlone) {
    sqlExec("CREATE TABLE konz_w (id INT)");
    keys("INSERT INTO konz_w VALUES (1);\nINSERT INTO konz_w VALUES (2);");
    // Shift+Home on the second line selects it alone.
    QTest::keyClick(edSQL()->widget(), Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_EQ(edSQL()->selectedText(), "INSERT INTO konz_w VALUES (2);");
    run();
    EXPECT_EQ(firstValue("SELECT GROUP_CONCAT(id) FROM konz_w"), "2");
}

TEST_F(SqlConsoleSelection, EmptyScriptSaysSoAndNothingIsDone) {
    const QStringList scripts = {"", "   ", "\n\n"};
    for (const QString& s : scripts) {
        sink.shown.clear();
        edSQL()->clear();
        keys(s);
        selectAll();
        run();
        ASSERT_EQ(sink.shown.size(), 1) << sink.texts().join(" | ").toStdString();
        EXPECT_TRUE(sink.lastText().contains("Nincs futtatható utasítás"))
            << sink.lastText().toStdString();
        EXPECT_FALSE(sink.texts().contains("SQL futtatás kész."));
    }
    // A statement without its delimiter is not run, and not reported done.
    sink.shown.clear();
    edSQL()->clear();
    keys("CREATE TABLE konz_x (id INT)");
    run();
    EXPECT_EQ(
        firstValue("SELECT COUNT(*) FROM information_schema.tables WHERE table_name = 'konz_x' "
                   "AND table_schema = DATABASE()"),
        "0");
    EXPECT_FALSE(sink.texts().contains("SQL futtatás kész."))
        << sink.texts().join(" | ").toStdString();
}
