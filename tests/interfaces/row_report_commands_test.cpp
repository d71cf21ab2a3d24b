// The main window's online report commands read the report state of the document the user
// clicked in the invoice list, through their menu entries.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MenuAction.h"

namespace {

void setReport(int szla, const char* nav1, const char* nav2) {
    sqlExec(QStringLiteral("UPDATE szla SET nav1 = ?, nav2 = ? WHERE szla = ?"),
            {QString::fromLatin1(nav1), QString::fromLatin1(nav2), szla});
}

} // namespace

TEST_F(MainwinDemoTest, OnlineCommandsReadTheClickedDocumentsReport) {
    Tfrm_Main& w = start();
    // The program's one window, as the program body sets it: the registered
    // commands find the current row through it.
    frm_Main = &w;
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    QTableView* g = w.lists().grid(ViewSzla);
    ASSERT_GE(g->model()->rowCount(), 2);
    clickRow(g, 0);
    const int first = w.lists().dataset(ViewSzla)->currentKey().toInt();
    clickRow(g, 1);
    const int second = w.lists().dataset(ViewSzla)->currentKey().toInt();
    ASSERT_NE(first, second);
    // Only the second row's report is processed; the first was never sent.
    setReport(first, "", "");
    setReport(second, "OK", "DONE");

    QAction* status = outputMenuAction(w.menuBar(), QStringLiteral("aPirelStatusz"));
    QAction* upload = outputMenuAction(w.menuBar(), QStringLiteral("aPirel"));
    ASSERT_NE(status, nullptr);
    ASSERT_NE(upload, nullptr);
    Beall.Rendszergazda = true;

    struct Case {
        int row;
        QAction* action;
        const char* message;
    };
    const Case cases[] = {
        {1, status, "Ez a számla már fel lett dolgozva."},
        {0, status, "Ez a számla még nincs feltöltve."},
        {1, upload, "A számla már fel lett töltve, be lett fogadva."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        clickRow(g, c.row);
        sink.shown.clear();
        c.action->trigger();
        EXPECT_EQ(sink.lastText(), QString::fromUtf8(c.message));
    }
}
