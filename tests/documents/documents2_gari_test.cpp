// Warranty serial numbers: added to draft and booked lines, removed, counted
// per line, and found again by the serial-number search.
#include "documents/Gari.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/dialogs/InpMemo.h"
#include "tests/foundation/codetables_modal.h"
#include "tests/support/TestDb.h"
#include "tests/support/numbering_seged.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQueryModel>
#include <QTableView>

namespace {

class GariTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        numbering::Alapadatok();
    }
    static QString Szamok(int szla) {
        return SqlStr(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(sor, ':', gyszam) ORDER BY sor, "
                                     "gyszam SEPARATOR ',') FROM szla_sor_gyszam WHERE szla = ?"),
                      {szla}, QString());
    }
};

} // namespace

TEST_F(GariTest, NumbersOnDraftAndBookedLinesAndTheSearch) {
    docdata::DocumentStore store;
    const int draft = store.create(numbering::newDocument(), {numbering::bookingLine("A1", 2, 100),
                                                              numbering::bookingLine("A1", 1, 50)});
    {
        Tfrm_Gari w(draft);
        // A draft lists its draft lines.
        ASSERT_EQ(w.sorok()->model()->rowCount(), 2);
        // Three typed lines, one empty: two numbers, in the typed order; a
        // hostile number is only a value.
        OnModal<Tfrm_Memo>([](Tfrm_Memo* m) {
            m->editor()->setPlainText(QStringLiteral("SN-1\n\n'); DELETE FROM szla; --"));
            m->accept();
        });
        w.findChild<QAction*>(QStringLiteral("aHozzaad"))->trigger();
        EXPECT_EQ(Szamok(draft), QStringLiteral("1:'); DELETE FROM szla; --,1:SN-1"));
        EXPECT_EQ(w.sorok()->model()->index(0, 3).data().toInt(), 2);
        // Removing the current number of line 1.
        w.szamok()->setCurrentIndex(w.szamok()->model()->index(0, 0));
        w.findChild<QAction*>(QStringLiteral("aTorol"))->trigger();
        EXPECT_EQ(Szamok(draft), QStringLiteral("1:SN-1"));
        // Line 2.
        w.sorok()->setCurrentIndex(w.sorok()->model()->index(1, 1));
        w.hozzaadSorok({QStringLiteral("SN-2")});
        EXPECT_EQ(Szamok(draft), QStringLiteral("1:SN-1,2:SN-2"));
    }
    EXPECT_GT(SqlInt(QStringLiteral("SELECT COUNT(*) FROM szla"), 0), 0);
    // A booked document lists its booked lines.
    ASSERT_TRUE(store.book(draft));
    {
        Tfrm_Gari w(draft);
        ASSERT_EQ(w.sorok()->model()->rowCount(), 2);
        w.hozzaadSorok({QStringLiteral("SN-3")});
        EXPECT_EQ(Szamok(draft), QStringLiteral("1:SN-1,1:SN-3,2:SN-2"));
    }
    // The search moves to the number typed and returns its document.
    int found = 0;
    OnModal<Tfrm_GariKeres>([](Tfrm_GariKeres* k) {
        k->kereso()->setText(QStringLiteral("sn-2"));
        k->findChild<QAction*>(QStringLiteral("aUgrik"))->trigger();
    });
    found = GyszamKeres();
    EXPECT_EQ(found, draft);
    OnModal<Tfrm_GariKeres>([](Tfrm_GariKeres* k) { k->reject(); });
    EXPECT_EQ(GyszamKeres(), -1);
}
