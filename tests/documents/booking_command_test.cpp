// The main window's booking command books the document the user selected on the document list,
// and that one only.
#include "documents/Kozos.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/ListDataset.h"
#include "main_window/ListController.h"
#include "main_window/ListSql.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/OutputScriptedOutput.h"

namespace {

using DocsBookingCommand = MainwinDemoTest;

TEST_F(DocsBookingCommand, BookingBooksTheSelectedDraftOnly) {
    // Three drafts of one line each, made before the window reads its list.
    QList<int> drafts;
    for (int price : {1000, 2000, 3000})
        drafts << docdata::DocumentStore().create(
            numbering::newDocument(), {numbering::bookingLine(QStringLiteral("A3-80"), 1, price)});
    const int chosen = drafts[1];

    Tfrm_Main& w = start();
    // Online reporting as the document layer does it on its own, and the
    // pre-send check recording which document it was asked about.
    ScriptedOutput out;
    QList<int> checked;
    out.onPirelEllenoriz = [&checked](int szla) -> Result<void> {
        checked << szla;
        return {};
    };
    w.lists().selectView(ViewSzla);
    QTableView* g = w.lists().grid(ViewSzla);
    TListDataset* list = w.lists().dataset(ViewSzla);
    int row = -1;
    for (int r = 0; r < g->model()->rowCount() && row < 0; ++r)
        if (list->value(r, QStringLiteral("szla")).toInt() == chosen)
            row = r;
    ASSERT_GE(row, 0) << "the draft is on the document list";
    ASSERT_NE(list->value(0, QStringLiteral("szla")).toInt(), chosen)
        << "the chosen draft is not the list's first row";
    clickRow(g, row);
    ASSERT_EQ(list->currentKey().toInt(), chosen);

    QAction* book = menuAction(QStringLiteral("aKonyvel"));
    ASSERT_NE(book, nullptr) << "booking is on a menu";
    book->trigger();

    EXPECT_EQ(checked, QList<int>{chosen});
    EXPECT_TRUE(headerreads::bookedNow(chosen));
    for (int other : {drafts[0], drafts[2]})
        EXPECT_FALSE(headerreads::bookedNow(other)) << other;
    EXPECT_EQ(list->currentKey().toInt(), chosen) << "the list stays on the booked document";
}

} // namespace
