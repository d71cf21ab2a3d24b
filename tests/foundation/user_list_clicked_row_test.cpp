// The user list as its menu routine opens it: "Töröl" deletes the user whose
// row was clicked, not the first one.
#include "admin/Felhasznalo.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

class UserListRows : public DbTest {
protected:
    // Each test starts from default settings with only the administrator flag set, so nothing an
    // earlier test left in the global Beall reaches the user list.
    void SetUp() override {
        DbTest::SetUp();
        Beall = TBeall{};
        Beall.Rendszergazda = true;
    }
    // Beall is reset before the database fixture goes down, so the administrator flag does not
    // leak into later tests in the same process.
    void TearDown() override {
        Beall = TBeall{};
        DbTest::TearDown();
    }
};

} // namespace

TEST_F(UserListRows, DeleteTakesTheClickedUser) {
    TestMsgSink sink;
    testdb::adminExec(
        QStringLiteral("INSERT INTO felhasznalo (felhasznalo, felhasznalo_nev) VALUES "
                       "('bela', 'Béla'), ('cili', 'Cili');"));
    bool ran = false;
    // The handler runs while felhasznaloLista has the window open modally. `ran` shows that it was
    // reached, and f->reject() at its end closes the window so the call below can return.
    onModal<Tfrm_Felhasznalo>([&](Tfrm_Felhasznalo* f) {
        ran = true;
        auto* grid = f->findChild<QTableWidget*>();
        ASSERT_TRUE(grid);
        int cili = -1;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == QLatin1String("cili"))
                cili = r;
        // The row must be found and must not be row 0. If a delete took the first row instead of
        // the clicked one, it would still pass when "cili" came first.
        ASSERT_GT(cili, 0) << "cili is not the first row";
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(cili, 0)).center());
        QPushButton* torol = nullptr;
        for (QPushButton* b : f->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Töröl"))
                torol = b;
        ASSERT_TRUE(torol);
        // The confirmation question is answered Yes, so the click goes on to delete.
        sink.answers = {IdYes};
        QTest::mouseClick(torol, Qt::LeftButton);
        EXPECT_EQ(sink.lastText(), QStringLiteral("Valóban töröljem a sort?"));
        f->reject();
    });
    // What the "Felhasználók" menu command runs.
    felhasznaloLista(nullptr);
    ASSERT_TRUE(ran);
    // Only "bela" is left of the two users inserted. If the wrong user went, or none went, the
    // concatenation would differ, for example "bela,cili" or "cili".
    EXPECT_EQ(testdb::adminStr(
                  QStringLiteral("SELECT GROUP_CONCAT(felhasznalo ORDER BY felhasznalo) FROM "
                                 "felhasznalo WHERE felhasznalo IN ('bela', 'cili');"),
                  QString()),
              QStringLiteral("bela"));
}
