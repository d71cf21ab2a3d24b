// The main window's command hints: a command whose caption alone does not
// say what it opens ("Történet" twice, "Dokumentáció", "További bankok") tells
// it in its tool tip and on the status bar. The bank statement window's
// status panel sums the loaded lines after "Összesen: ".
#include "interfaces/BankBetolt.h"
#include "tests/support/MainWindowFixture.h"

#include <QStatusBar>
#include <QToolButton>

namespace {

class CommandHints : public MainwinDemoTest {};

} // namespace

TEST_F(CommandHints, HintsOfTheHistoryDocumentationAndBankCommands) {
    start();
    const struct {
        const char* action;
        const char* caption;
        const char* hint;
    } cases[] = {
        {"aCikkKarton", "Történet", "Termék történet"},
        {"aVevoTortenet", "Történet", "Vevőtörténet"},
        {"aFontos", "Dokumentáció", "Fontos információk"},
        {"aTorzsBank", "További bankok", "Bankok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        auto* a = win->findChild<QAction*>(QString::fromLatin1(c.action));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(c.hint));
        // Pointed at, the command tells its hint on the status bar.
        win->statusBar()->clearMessage();
        EXPECT_TRUE(a->showStatusText(win.get()));
        EXPECT_EQ(win->statusBar()->currentMessage(), QString::fromUtf8(c.hint));
        // A tool bar button of the command shows the hint as its tip.
        for (QToolButton* b : win->findChildren<QToolButton*>()) {
            if (b->defaultAction() == a) {
                EXPECT_EQ(b->toolTip(), QString::fromUtf8(c.hint));
            }
        }
    }
}

// Two lines of 1 000 and 700 forints: "Összesen: 1 700" in the money format
// "### ### ##0".
TEST_F(CommandHints, BankStatementStatusShowsTheTotal) {
    testdb::adminExec("UPDATE beallit SET formatft = '### ### ##0'");
    testdb::adminExec("DELETE FROM banktabla");
    testdb::adminExec("INSERT INTO banktabla (erteknap, ugyfel_nev, osszeg, megjegyzes) VALUES "
                      "(CURDATE(), 'Egy Kft', 1000, 'első'), (CURDATE(), 'Kettő Bt', 700, "
                      "'második')");
    start();
    QString status;
    onNextModal([&](QWidget* w) {
        auto* frm = qobject_cast<Tfrm_BankBetolt*>(w);
        ASSERT_NE(frm, nullptr);
        status = frm->statusText(2);
        QTest::keyClick(frm, Qt::Key_Escape);
    });
    QAction* a = menuAction(QStringLiteral("aOTP"));
    ASSERT_NE(a, nullptr);
    a->trigger();
    EXPECT_EQ(status, QStringLiteral("Összesen: 1 700"));
}
