// Exact decimals in the main window's lists: a six-decimal price and amounts
// past a double's digits shown as stored, and keyset pages sorted by such a
// price that neither skip nor repeat a row, forwards, backwards and after a
// locate.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SessionCounters.h"
#include "tests/support/TestDb.h"

#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlText.h"
#include "foundation/money/Decimal.h"
#include "main_window/ListSql.h"

#include <gtest/gtest.h>

namespace {

QString cell(QTableView* g, int row, const QString& field) {
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->model()->headerData(c, Qt::Horizontal, kFieldNameRole).toString() == field)
            return g->model()->index(row, c).data(Qt::DisplayRole).toString();
    return "<no column " + field + ">";
}

// 450 items "T0001" .. "T0450"; the price depends on the number's remainder
// by three: 1 gives 1234.123456, 2 gives 123456789012.345678 and 0 gives
// 123456789012.345679, eighteen digits, one millionth apart: the same
// double, so a boundary compared through a double mixes them up.
void insertItems() {
    testdb::adminExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev, netto, brutto) "
                      "SELECT CONCAT('T', LPAD(seq, 4, '0')), CONCAT('Tétel ', seq), "
                      "CASE seq % 3 WHEN 1 THEN 1234.123456 WHEN 2 THEN 123456789012.345678 "
                      "ELSE 123456789012.345679 END, "
                      "CASE seq % 3 WHEN 1 THEN 1567.336790 WHEN 2 THEN 156790122045.679011 "
                      "ELSE 156790122045.679012 END "
                      "FROM seq_1_to_450");
}

QString item(int seq) {
    return QStringLiteral("T%1").arg(seq, 4, 10, QLatin1Char('0'));
}

// The items in the order of their price, then their code: the remainder 1
// ones (1, 4, .. 448), the remainder 2 ones (2, 5, .. 449), then the
// remainder 0 ones (3, 6, .. 450).
QStringList byPrice() {
    QStringList out;
    for (int first : {1, 2, 3})
        for (int seq = first; seq <= 450; seq += 3)
            out << item(seq);
    return out;
}

} // namespace

TEST_F(MainwinTest, TheItemListShowsEveryStoredDecimalOfAPrice) {
    insertItems();
    testdb::adminExec(
        "INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr, ugyfel_nev, netto, afa, "
        "brutto) VALUES ('S', 'I', CURDATE(), 'NAGY-1', 'Nagy Kft', 972100700097.99, "
        "262467189026.46, 1234567889124.45)");
    Tfrm_Main& w = start();
    w.lists().selectView(ViewCikk);
    QTableView* items = w.lists().grid(ViewCikk);
    ASSERT_GT(items->model()->rowCount(), 2);
    // Sorted by code: T0001 (remainder 1), T0002 (remainder 2), T0003 (0);
    // a price's trailing zero is no stored decimal.
    // The money format "### ### ##0.00" groups three times; the digits
    // beyond stand ungrouped before them.
    struct Row {
        int row;
        const char* netto;
        const char* brutto;
    };
    const Row rows[] = {
        {0, "1 234.123456", "1 567.33679"},
        {1, "123456 789 012.345678", "156790 122 045.679011"},
        {2, "123456 789 012.345679", "156790 122 045.679012"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(cell(items, r.row, "netto"), r.netto) << r.row;
        EXPECT_EQ(cell(items, r.row, "brutto"), r.brutto) << r.row;
    }

    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    QTableView* invoices = w.lists().grid(ViewSzla);
    ASSERT_EQ(invoices->model()->rowCount(), 1);
    EXPECT_EQ(cell(invoices, 0, "netto"), "972100 700 097.99");
    EXPECT_EQ(cell(invoices, 0, "brutto"), "1234567 889 124.45");
}

TEST_F(MainwinTest, PagesSortedByAPriceNeitherSkipNorRepeatARow) {
    insertItems();
    Tfrm_Main& w = start();
    // The item list of the main window, sorted by price, with small pages
    // and few of them held: every boundary lies between equal prices
    // somewhere, and going back reads the pages again from the other side.
    TListDataset list(QStringLiteral("TblCikkszam"), cikkSqlLines(), QStringLiteral("cikkszam"),
                      QString(), &w, TListPaging{40, 2});
    TListDataset* d = &list;
    sqlSetOrder(d->sql(), orderColumns(ViewCikk, "netto"));
    d->open();
    QTRY_VERIFY_WITH_TIMEOUT(d->countExact(), 20000);
    ASSERT_EQ(d->rowCount(), 450);
    const QStringList expected = byPrice();

    QStringList forwards;
    const int readsForwards = pageReadsOf(d, [&] {
        for (int r = 0; r < 450; ++r)
            forwards << d->value(r, "cikkszam").toString();
    });
    EXPECT_EQ(forwards, expected);
    // The first page was read by the opening, the 11 after it on the way.
    EXPECT_EQ(readsForwards, 11);

    // Two pages held: going back, every page but the last two is read again.
    QStringList backwards;
    const int readsBackwards = pageReadsOf(d, [&] {
        for (int r = 449; r >= 0; --r)
            backwards.prepend(d->value(r, "cikkszam").toString());
    });
    EXPECT_EQ(backwards, expected);
    EXPECT_EQ(readsBackwards, 10);

    // A located row sits at its place with its neighbours around it, the
    // pages around it read by the price it has.
    struct Locate {
        int seq;
        int row;
    };
    const Locate locates[] = {{3, 300},   {449, 299}, {448, 149}, {2, 150},
                              {450, 449}, {1, 0},     {225, 374}};
    for (const Locate& l : locates) {
        ASSERT_TRUE(d->locateKey(item(l.seq))) << l.seq;
        EXPECT_EQ(d->current(), l.row) << l.seq;
        for (int r = qMax(0, l.row - 45); r < qMin(450, l.row + 45); ++r)
            EXPECT_EQ(d->value(r, "cikkszam").toString(), expected[r]) << l.seq << " row " << r;
    }
    // Exact prices as the anchors carry them.
    EXPECT_EQ(Decimal::fromVariant(d->value(149, "netto")).toString(), "1234.123456");
    EXPECT_EQ(Decimal::fromVariant(d->value(150, "netto")).toString(), "123456789012.345678");
    EXPECT_EQ(Decimal::fromVariant(d->value(300, "netto")).toString(), "123456789012.345679");
}

TEST_F(MainwinTest, ALocatedTextTravelsBoundAndMatchesItself) {
    sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev) VALUES "
            "('A1', 'Alma'), ('B1', 'O''Brien %_ x'), ('C1', 'O''Brien zz'), ('D1', 'Obrien')");
    Tfrm_Main& w = start();
    // The item list of the main window with pages of one row, so that no
    // held rows answer a locate and every one reaches the server.
    TListDataset list(QStringLiteral("TblCikkszam"), cikkSqlLines(), QStringLiteral("cikkszam"),
                      QString(), &w, TListPaging{1});
    TListDataset* d = &list;
    QStringList sent;
    d->onSql = [&sent](const QString& sql) { sent << sql; };
    d->open();
    struct Case {
        QString text;
        bool found;
        QString key;
    };
    const QList<Case> cases = {
        {"O'Brien %", true, "B1"},   // the quote and the wildcard as typed
        {"o'brien z", true, "C1"},   // case ignored
        {"O'Brien _x", false, ""},   // "_" matches itself only
        {"x' OR '1'='1", false, ""}, // text, never SQL
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        d->setCurrent(0);
        EXPECT_EQ(d->locatePrefix("cikkszam_nev", c.text), c.found);
        if (c.found) {
            EXPECT_EQ(d->currentKey().toString(), c.key);
        }
        EXPECT_EQ(d->locateEqual("cikkszam_nev", c.text), false);
    }
    EXPECT_TRUE(d->locateEqual("cikkszam_nev", "O'Brien zz"));
    EXPECT_EQ(d->currentKey().toString(), "C1");
    for (const QString& s : sent)
        EXPECT_FALSE(s.contains("Brien")) << s.toStdString();
}
