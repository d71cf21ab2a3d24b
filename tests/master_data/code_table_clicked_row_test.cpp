// A code-table list as its menu command opens it: the delete command of the
// tool bar takes the row the user clicked, not the first one.

#include "master_data/Torzsadat.h"
#include "tests/support/CodeTableFixture.h"

#include <QAction>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using CodeTableRows = CodeTableTest;

TEST_F(CodeTableRows, DeleteTakesTheClickedRow) {
    sqlExec(QStringLiteral(
        "INSERT INTO csoport (csoport_nev) VALUES ('Alfa'), ('Béta'), ('Gamma'), ('Delta');"));
    bool ran = false;
    onModal<Tfrm_Torzsadat>([&](Tfrm_Torzsadat* f) {
        ran = true;
        auto* grid = f->findChild<QTableView*>();
        auto* bar = f->findChild<QToolBar*>();
        auto* torol = f->findChild<QAction*>(QStringLiteral("aTorol"));
        ASSERT_TRUE(grid && bar && torol);
        const QAbstractItemModel* m = grid->model();
        ASSERT_EQ(m->rowCount(), 4);
        int gamma = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->index(r, c).data().toString() == QLatin1String("Gamma"))
                    gamma = r;
        ASSERT_GT(gamma, 0) << "Gamma is not the first row";
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(m->index(gamma, 0)).center());
        sink.answers = {IdYes};
        QTest::mouseClick(bar->widgetForAction(torol), Qt::LeftButton);
        EXPECT_EQ(sink.lastText(), QStringLiteral("Valóban töröljem a sort?"));
        EXPECT_EQ(m->rowCount(), 3);
        f->reject();
    });
    // What the "Csoport" menu command runs.
    torzsadatValasztId(0, false, QStringLiteral("csoport"), QStringLiteral("Csoport"));
    ASSERT_TRUE(ran);
    EXPECT_EQ(sink.shown.size(), 1) << sink.lastText().toStdString();
    // The rows still listed: all but the clicked one.
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT GROUP_CONCAT(csoport_nev ORDER BY csoport_nev) FROM "
                                    "csoport WHERE torolve = 'N';"),
                     QString()),
              QStringLiteral("Alfa,Béta,Delta"));
}
