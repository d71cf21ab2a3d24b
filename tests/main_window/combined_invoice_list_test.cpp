// The combined invoice window over a customer with more documents than a page of its list, driven
// by keys from the proforma list's drop-down: rows past the first page, marks on rows not held,
// the invoice of the marked rows, and a hostile workstation name and search text that never reach
// the statements' text. Also the advance invoice choice kept to a bounded number of rows.
#include "documents/ElolegKeres.h"
#include "documents/Mozgas.h"
#include "documents/OsszevontSzamla.h"
#include "documents/data/DocumentStore.h"
#include "foundation/app/Munkaallomas.h"
#include "foundation/db/ListDataset.h"
#include "main_window/ListController.h"
#include "master_data/UgyfelValaszt.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/PaymentsMainWindowFixture.h"
#include "tests/support/SessionCounters.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// A workstation name that would end the statement if it were pasted into it.
const QString kGep = QStringLiteral("gép'); DROP TABLE szla; --");

class CombinedInvoiceList : public PaymentsMainwinBase {
protected:
    void SetUp() override {
        PaymentsMainwinBase::SetUp();
        numbering::alapadatok();
        setMunkaallomasNev(kGep);
    }
    void TearDown() override {
        setMunkaallomasNev(QString());
        PaymentsMainwinBase::TearDown();
    }
    static int booked(DocKind kind, int customer, int qty, int price) {
        return numbering::bookedDocument(numbering::newDocument(kind, customer),
                                         {numbering::bookingLine("A1", qty, price)});
    }
};

TEST_F(CombinedInvoiceList, RowsPastTheFirstPageAreMarkedByKeysAndCombined) {
    // 205 proformas of no amount, numbered first, then the two to combine:
    // in the number order of the list these two are rows 205 and 206, past
    // the first page of 200.
    docdata::DocumentStore store;
    for (int i = 0; i < 205; ++i)
        ASSERT_GT(store.create(numbering::newDocument(DocKind::Proforma, 1), {}), 0);
    const int p1 = booked(DocKind::Proforma, 1, 3, 1000);
    const int p2 = booked(DocKind::Proforma, 1, 2, 157);
    // Another customer's proforma is not listed.
    sqlExec("INSERT INTO ugyfel (ugyfel, ugyfel_nev, szla_orsz, fiztip) VALUES (2, 'Béta Bt', "
            "'HU', 2)");
    const int other = booked(DocKind::Proforma, 2, 1, 1000);
    start();
    select(ViewProforma, p2);

    struct Seen {
        int rows = 0, farReadsAfterF8 = 0, lastKey = 0, beforeLastKey = 0;
        int farReadsAfterTop = 0;
        bool farRowsMarkedByF7 = false, farRowsMarkedAfterTop = false;
        bool topMarked = true;
        QString allMarked, noneMarked, twoMarked, hostileRows, numberRows;
        int numberKey = 0;
        QStringList sent;
    } seen;
    QStringList editorShown;
    onNextModal([&](QWidget* dlg) {
        auto* picker = qobject_cast<Tfrm_UgyfelValaszt*>(dlg);
        ASSERT_NE(picker, nullptr) << dlg->metaObject()->className();
        onNextModal([&](QWidget* dlg2) {
            auto* w = qobject_cast<Tfrm_OsszevontSzamla*>(dlg2);
            ASSERT_NE(w, nullptr) << dlg2->metaObject()->className();
            TListDataset* list = w->list();
            auto* grid = w->findChild<QTableView*>("grid");
            auto* box = w->findChild<QLineEdit*>("edKeres");
            ASSERT_TRUE(grid && box);
            list->onSql = [&](const QString& s) { seen.sent << s; };
            w->activateWindow();
            grid->setFocus();
            QTRY_VERIFY(w->isActiveWindow());
            auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = {}) {
                QTest::keyClick(grid, k, m);
            };
            auto totals = [&] { return w->findChild<QLabel*>("lbSzamlazasra")->text(); };
            // The first page shows at once; the count arrives from the server
            // (after every re-read of the list around a row of the first
            // page too).
            auto counted = [&] { QTRY_COMPARE(w->rowCount(), 207); };
            counted();
            seen.rows = w->rowCount();

            // "Összes" at the top marks the rows not read yet too.
            key(Qt::Key_F7);
            counted();
            seen.allMarked = totals();
            seen.farRowsMarkedByF7 = w->marked(205) && w->marked(206);
            key(Qt::Key_F8);
            counted();
            seen.noneMarked = totals();
            // The list read again around its first row holds the second page
            // no more: a far row takes a page read.
            seen.farReadsAfterF8 = pageReadsOf(list, [&] { w->marked(205); });

            // To the last row, one up, and Enter twice: both marked.
            key(Qt::Key_End, Qt::ControlModifier);
            seen.lastKey = w->currentSzla();
            key(Qt::Key_Up);
            seen.beforeLastKey = w->currentSzla();
            key(Qt::Key_Return);
            key(Qt::Key_Return);
            seen.twoMarked = totals();

            // Back at the top a mark on and off re-reads the list around the
            // first row: the far rows are read again and keep their marks.
            key(Qt::Key_Home, Qt::ControlModifier);
            key(Qt::Key_Return);
            key(Qt::Key_Up);
            key(Qt::Key_Return);
            counted();
            seen.topMarked = w->marked(0);
            seen.farReadsAfterTop = pageReadsOf(
                list, [&] { seen.farRowsMarkedAfterTop = w->marked(205) && w->marked(206); });

            // A hostile search text lists nothing and is bound, as is the
            // number of a document, which finds it.
            QTest::keyClicks(box, QStringLiteral("' OR '1'='1"));
            seen.hostileRows = QString::number(w->rowCount());
            box->clear();
            const QString number =
                sqlStr("SELECT szlastr FROM szla WHERE szla = ?", {p1}, QString());
            QTest::keyClicks(box, number);
            seen.numberRows = QString::number(w->rowCount());
            seen.numberKey = w->currentSzla();
            box->clear();
            list->onSql = nullptr;

            closeNextEditor(editorShown, w);
            sink.answers = {IdYes};
            grid->setFocus();
            key(Qt::Key_Return, Qt::ControlModifier);
        });
        picker->findChild<QAction*>("aElfogad")->trigger();
    });
    dropDownCommand(win->lists().panel(ViewProforma), "Teljesült", "aTeljesult2");

    EXPECT_EQ(seen.rows, 207) << "the customer's proformas only";
    EXPECT_EQ(seen.farReadsAfterF8, 1) << "the second page is not read before it is needed";
    // 3 x 1000 + 2 x 157 = 3314 net; VAT 810 + 84.78 -> 85 = 895; gross 4209.
    EXPECT_EQ(seen.allMarked, "Számlázásra kerül: nettó 3 314, bruttó 4 209");
    EXPECT_TRUE(seen.farRowsMarkedByF7);
    EXPECT_EQ(seen.noneMarked, "Számlázásra kerül: nettó 0, bruttó 0");
    EXPECT_EQ(seen.lastKey, p2);
    EXPECT_EQ(seen.beforeLastKey, p1);
    EXPECT_EQ(seen.twoMarked, "Számlázásra kerül: nettó 3 314, bruttó 4 209");
    EXPECT_FALSE(seen.topMarked);
    EXPECT_EQ(seen.farReadsAfterTop, 1);
    EXPECT_TRUE(seen.farRowsMarkedAfterTop);
    EXPECT_EQ(seen.hostileRows, "0");
    EXPECT_EQ(seen.numberRows, "1");
    EXPECT_EQ(seen.numberKey, p1);
    ASSERT_FALSE(seen.sent.isEmpty());
    for (const QString& s : seen.sent) {
        EXPECT_FALSE(s.contains("gép") || s.contains("DROP") || s.contains("'1'='1"))
            << s.toStdString();
    }

    const int made = sqlInt("SELECT MAX(szla) FROM szla WHERE szlatip = 'S'", 0);
    ASSERT_GT(made, 0);
    // The new invoice, not numbered yet, opens in the editor.
    EXPECT_EQ(editorShown, QStringList({"Számla", "", "3 314", "4 209"}));
    EXPECT_EQ(
        sqlStr("SELECT CONCAT(netto, ' ', afa, ' ', brutto) FROM szla WHERE szla = ?", {made}, ""),
        "3314.00 895.00 4209.00");
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM szla WHERE szlatip = 'P' AND teljesult = 'I'", 0), 2);
    EXPECT_EQ(
        sqlInt("SELECT COUNT(*) FROM szla WHERE szla IN (?, ?) AND teljesult = 'I'", {p1, p2}, 0),
        2);
    EXPECT_EQ(sqlInt("SELECT teljesult = 'N' FROM szla WHERE szla = ?", {other}, 0), 1);
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM szla_jelol", 0), 0) << "the marks went with them";
}

TEST_F(CombinedInvoiceList, TheAdvanceChoiceShowsABoundedNumberOfRows) {
    // Two advance invoices of customer 1, the first of 201 lines: one row
    // more than the window shows before the second's.
    QList<docdata::DocumentLine> lines;
    for (int i = 0; i < 201; ++i)
        lines << numbering::bookingLine("A1", 1, 100 + i);
    ASSERT_GT(numbering::bookedDocument(numbering::newDocument(DocKind::Advance, 1), lines), 0);
    const int last = booked(DocKind::Advance, 1, 1, 7);
    ASSERT_GT(last, 0);
    // A draft invoice deducting an advance.
    sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto, eloleg) "
            "VALUES ('EL', 'Előleg', 1, 27, 0, 'I')");
    const int s = docdata::DocumentStore().create(numbering::newDocument(DocKind::Invoice, 1),
                                                  {numbering::bookingLine("EL", -1, 7)});
    ASSERT_GT(s, 0);
    const QString number = sqlStr("SELECT szlastr FROM szla WHERE szla = ?", {last}, QString());

    int rows = 0, found = 0;
    bool cutFirst = false, cutAfter = true;
    QString hint, chosen;
    editorteszt::ModalLepesek lepesek;
    lepesek.add(QStringLiteral("frm_ElolegKeres"), [&](QDialog& w) {
        auto* grid = w.findChild<QTableView*>("grid");
        const auto shown = [grid] {
            int n = 0;
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                n += grid->isRowHidden(r) ? 0 : 1;
            return n;
        };
        rows = shown();
        auto* label = w.findChild<QLabel*>("lbKorlat");
        cutFirst = label != nullptr && label->isVisible();
        if (cutFirst)
            hint = label->text();
        // The search reaches the rows past the bound: the second invoice's
        // number finds its one line.
        QTest::keyClicks(w.findChild<QLineEdit*>("search"), number);
        found = shown();
        cutAfter = label != nullptr && label->isVisible();
        // The invoice number in the current row (the number column).
        chosen = grid->currentIndex().siblingAtColumn(2).data().toString();
        QTest::mouseClick(w.findChild<QPushButton*>("btRendben"), Qt::LeftButton);
    });
    lepesek.start();
    EXPECT_TRUE(elolegSzlaValaszt(s));
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
    EXPECT_TRUE(lepesek.kesz());
    EXPECT_EQ(rows, 200);
    EXPECT_TRUE(cutFirst);
    EXPECT_EQ(hint, "Csak az első 200 sor látszik, a keresés szűkíti a listát.");
    EXPECT_EQ(found, 1);
    EXPECT_FALSE(cutAfter);
    EXPECT_EQ(chosen, number);
    EXPECT_EQ(sqlInt("SELECT elolegszla FROM szla_sor1 WHERE szla = ?", {s}, 0), last);
}

} // namespace
