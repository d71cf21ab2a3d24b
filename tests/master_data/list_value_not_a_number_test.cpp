// A whole number read from a code-table list's current row: the key a pick
// hands back, a decimal amount read whole, and a text that is no number,
// which tells the user the input problem and answers the pick's "nothing
// picked" instead of a guess.
#include "master_data/TorzsCsomanyag.h"
#include "master_data/TorzsLista.h"
#include "tests/support/CodeTableFixture.h"

#include <QTableView>
#include <QtTest/QTest>

using ListNumbers = CodeTableTest;

TEST_F(ListNumbers, AValueThatIsNoNumberIsToldAndPicksNothing) {
    testdb::adminExec(QStringLiteral("INSERT INTO csomanyag (csomanyag, csomanyag_nev, termekdij, "
                                     "csk1) VALUES (907, 'Üveg', 57.5, ''), (908, '12', 3, '4')"));
    Tfrm_TorzsCsomanyag list(true);
    list.open();
    const QString problem = QStringLiteral("Adat beviteli probléma: érvénytelen dátum, vagy idő "
                                           "formátum, nyomja meg az ESC gombot, vagy javítsa.");
    const struct {
        int key; // the row made current
        const char* column;
        int read; // what the list answers, with -1 as the fallback
        bool told;
    } cases[] = {
        {907, "csomanyag", 907, false},    // the key itself
        {907, "termekdij", 58, false},     // 57.5 read whole, rounded to even as before
        {908, "csomanyag_nev", 12, false}, // a name that is a number
        {907, "csomanyag_nev", -1, true},  // "Üveg"
        {907, "csk1", -1, true},           // the empty text
        {908, "csk1", 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " of " + std::to_string(c.key));
        sink.shown.clear();
        ASSERT_TRUE(list.panel()->locateKey(c.key));
        // The row under the mouse, as the user picks it.
        auto* grid = list.panel()->findChild<QTableView*>();
        ASSERT_NE(grid, nullptr);
        const QModelIndex cell = grid->model()->index(list.panel()->currentRow(), 0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        ASSERT_EQ(list.panel()->currentKey().toInt(), c.key);
        EXPECT_EQ(list.panel()->currentInt(QString::fromLatin1(c.column), 0), c.read);
        if (c.told) {
            ASSERT_EQ(sink.shown.size(), 1);
            EXPECT_EQ(sink.lastText(), problem);
        } else {
            EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
        }
    }
    // Nothing was written by the reads.
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM csomanyag WHERE (csomanyag = 907 AND "
                                       "csomanyag_nev = 'Üveg' AND termekdij = 57.5) OR "
                                       "(csomanyag = 908 AND csomanyag_nev = '12')")),
              2);
}
