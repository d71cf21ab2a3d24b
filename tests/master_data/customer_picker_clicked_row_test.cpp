// The customer picker as the document editor's customer button opens it:
// its tool-bar commands act on the row the user clicked, not on the first
// one, and Enter hands that row back to the editor.

#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "foundation/app/BeallitBetolt.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "master_data/UgyfelValaszt.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/SettingsDbTest.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class PickerRows : public SettingsDbTest {
protected:
    void SetUp() override {
        SettingsDbTest::SetUp();
        if (HasFailure())
            return;
        beallNoLogin(Beall);
        Beall.Alapvat = QStringLiteral("HUF");
        Beall.Ugyfeltorzslatszik = true;
        sqlExec(QStringLiteral(
            "INSERT INTO ugyfel (ugyfel, ugyfel_nev, szla_orsz, vat, maganszemely, fiztip) "
            "VALUES (1, 'Alfa Kft', 'HU', 'HUF', 'N', 1), (2, 'Béta Kft', 'HU', 'HUF', 'N', 1), "
            "(3, 'Gamma Kft', 'HU', 'HUF', 'N', 1);"));
    }
    void TearDown() override { SettingsDbTest::TearDown(); }
    static QString cell(const QString& sql, const QVariantList& values = {}) {
        return sqlStr(sql, values, QStringLiteral("<nincs>"));
    }
};

// Clicks the grid row that shows Name, as the user picks it with the mouse.
void clickRow(QTableView* grid, const QString& name) {
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex i = m->index(r, 0);
        if (i.data().toString() != name)
            continue;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(i).center());
        return;
    }
    ADD_FAILURE() << "no row " << name.toStdString();
}

void clickTool(QDialog* d, const char* action) {
    auto* a = d->findChild<QAction*>(QString::fromLatin1(action));
    auto* bar = d->findChild<QToolBar*>();
    ASSERT_TRUE(a && bar);
    QTest::mouseClick(bar->widgetForAction(a), Qt::LeftButton);
}

} // namespace

TEST_F(PickerRows, CommandsAndEnterTakeTheClickedRow) {
    TestMsgSink sink;
    const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
    ASSERT_GT(szla, 0);
    Tfrm_Mozgas editor(QStringLiteral("S"), szla);
    EXPECT_TRUE(editor.betolt().ok());
    editor.show();

    bool ran = false;
    onModal<Tfrm_UgyfelValaszt>([&](Tfrm_UgyfelValaszt* p) {
        ran = true;
        auto* grid = p->findChild<QTableView*>();
        ASSERT_TRUE(grid);
        ASSERT_EQ(grid->model()->rowCount(), 3);
        // Opened on the document's customer, the first row.
        EXPECT_EQ(grid->currentIndex().row(), 0);

        clickRow(grid, QStringLiteral("Gamma Kft"));
        clickTool(p, "aMaganszemely");
        clickRow(grid, QStringLiteral("Béta Kft"));
        sink.answers = {IdYes};
        clickTool(p, "aTorol");
        EXPECT_EQ(sink.lastText(), QStringLiteral("Valóban töröljem a sort?"));
        ASSERT_EQ(grid->model()->rowCount(), 2);

        clickRow(grid, QStringLiteral("Gamma Kft"));
        QTest::keyClick(grid, Qt::Key_Return);
    });
    QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("ugyfelGomb")), Qt::LeftButton);
    ASSERT_TRUE(ran);

    // Hand-worked: only Gamma became a private person, only Béta was
    // deleted, and Gamma is the document's customer now.
    EXPECT_EQ(cell(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(ugyfel, maganszemely, torolve) "
                                  "ORDER BY ugyfel SEPARATOR ' ') FROM ugyfel;")),
              QStringLiteral("1NN 2NI 3IN"));
    EXPECT_EQ(editor.findChild<QLineEdit*>(QStringLiteral("ugyfel_nev"))->text(),
              QStringLiteral("Gamma Kft"));
    editor.close();
}
