// The revenue by category chart reading the booked lines' forint net kept per issue day, kind
// and item category at booking: its categories for periods of single days, of a whole month
// and past it, against figures worked by hand on forint and euro invoices at 27 %, 5 %,
// exempt and reverse charge, a cancellation and a corrective invoice; the categories as the
// items have them now, after a category change, an item renumbered, removed and made again;
// the chart opened through its menu entry; the kept sums after an older database's upgrade;
// and a plain client on the program's account that can neither write them nor call what
// writes them.
#include "tests/support/ChartWindow.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MenuAction.h"
#include "tests/support/ReportsFixture.h"
#include "tests/support/RoutineInvoice.h"
#include "tests/support/StoredVatSums.h"

#include "charts/ChartPanel.h"
#include "foundation/db/Connection.h"
#include "main_window/ActionIds.h"
#include "reports/Grafikonok.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTest>

namespace {

QDate monthStart(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}

// The days of next month's documents, after every demo document and today's.
QDate nextFirst() {
    return monthStart(QDate::currentDate()).addMonths(1);
}

// Documents are dated when they are numbered, on the counters' last day at the earliest.
void numberFrom(const QDate& day) {
    testdb::adminExec(QStringLiteral("UPDATE szlasorszam SET utolso_datum = ?"), {day});
}

QDate issued(int szla) {
    return testdb::queryDate(QStringLiteral("SELECT dat_kiadva FROM szla WHERE szla = ?"), {szla});
}

// The items' categories the figures below are worked with; EGYEDI is an item of its own.
void itemCategories() {
    testdb::adminExec(QStringLiteral("UPDATE cikkszam SET kategoria = 'PAPIR' "
                                     "WHERE cikkszam IN ('A4-80', 'A3-80')"));
    testdb::adminExec(
        QStringLiteral("UPDATE cikkszam SET kategoria = 'IRODA' WHERE cikkszam = 'TOLL-KEK'"));
    testdb::adminExec(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, kategoria, "
                                     "mert, afakod, afakulcs) VALUES ('EGYEDI', 'Egyedi munka', "
                                     "'MUNKA', 'db', 1, 27)"));
}

// Next month's documents, in forints unless told (categories of itemCategories()):
//  on the 1st:
//   n  2 x 1 000 A4-80 at 27 % (PAPIR 2 000), 1 x 500 TOLL-KEK at 5 % (IRODA 500),
//      1 x 700 EGYEDI at 27 % (MUNKA 700);
//   e  euros at 400: 3 x 12.34 TOLL-KEK at 27 %: 37.02 EUR, so IRODA 14 808;
//  on the 15th:
//   x  3 x 100 A3-80 exempt (PAPIR 300), cancelled by w: neither counts;
//   f  reverse charge: 5 x 200 A4-80 (PAPIR 1 000);
//   j  n corrected (a corrective invoice, of a kind the chart leaves out).
void nextMonthsDocuments() {
    const QDate first = nextFirst();
    const QDate fifteenth = first.addDays(14);
    numberFrom(first);
    const int n = routineInvoice(1, false,
                                 {{"A4-80", "Papír A4", "2", "1000", 1},
                                  {"TOLL-KEK", "Toll", "1", "500", 3},
                                  {"EGYEDI", "Egyedi munka", "1", "700", 1}});
    const int e = routineInvoice(1, false, {{"TOLL-KEK", "Toll", "3", "12.34", 1}},
                                 QStringLiteral("vat = 'EUR', vatszorzo = 400"));
    numberFrom(fifteenth);
    const int x = routineInvoice(2, false, {{"A3-80", "Papír A3", "3", "100", 6}});
    const int w = repSztorno(x);
    const int f = routineInvoice(2, true, {{"A4-80", "Papír A4", "5", "200", 21}});
    const int j = repHelyesbito(n, {{1, 1000, 1}});
    for (int k : {n, e})
        ASSERT_EQ(issued(k), first);
    for (int k : {x, w, f, j})
        ASSERT_EQ(issued(k), fifteenth);
}

// The chart's rows as its "Adatexport" writes them, header first.
QList<QStringList> chartRows(const QList<QStringList>& categories) {
    return QList<QStringList>{{"kategoria", "osszar"}} + categories;
}

class CategoryChartKeptSums : public ReportsTest {
public:
    QDate first() const { return nextFirst(); }
    QDate fifteenth() const { return first().addDays(14); }
    QDate monthEnd() const { return first().addMonths(1).addDays(-1); }
    // The older database's invoice: the 20th of the month after next.
    QDate olderDay() const { return first().addMonths(1).addDays(19); }

    // An older database's invoice o (storedsums::olderInvoice(): 10 x 100 A4-80 at 27 %,
    // PAPIR 1 000), which the upgrade's steps sum.
    void olderInvoice() { storedsums::olderInvoice(olderDay()); }
    void runStep() {
        storedsums::runUpgradeStep(adminParams.database, "4500_szla_kategoria_nap.sql");
    }
    // The kept sums, as an older database's upgrade runs their steps.
    void upgrade() { storedsums::upgradeKeptSums(adminParams.database); }

    // The kept rows per day, kind and category, the slots added together.
    static QString keptRows() {
        return testdb::textOf(testdb::adminDb(),
                              "SELECT COALESCE(GROUP_CONCAT(CONCAT_WS('/', nap, szlatip, "
                              "kategoria, s, n) ORDER BY nap, szlatip, kategoria SEPARATOR ' '), "
                              "'') FROM (SELECT nap, szlatip, kategoria, SUM(sorok) AS s, "
                              "SUM(nettoft) AS n FROM szla_kategoria_nap GROUP BY nap, szlatip, "
                              "kategoria HAVING s <> 0 OR n <> 0) x");
    }

    // The chart over a period, opened as the main window opens it.
    static QList<QStringList> shown(const QDate& from, const QDate& to) {
        Tfrm_chMegoszlas pie(from, to);
        return testsupport::exportedRows(&pie);
    }
};

struct Period {
    const char* what;
    QDate (CategoryChartKeptSums::*from)() const;
    QDate (CategoryChartKeptSums::*to)() const;
    QList<QStringList> categories;
};

TEST_F(CategoryChartKeptSums, DaysMonthsAndBothShowTheLinesOfThePeriod) {
    itemCategories();
    nextMonthsDocuments();
    olderInvoice();
    upgrade();
    ASSERT_EQ(storedsums::disagreements().toStdString(), "");

    using F = CategoryChartKeptSums;
    const Period periods[] = {
        // n and e: IRODA 500 + 14 808, MUNKA 700, PAPIR 2 000.
        {"the 1st alone",
         &F::first,
         &F::first,
         {{"IRODA", "15308.00"}, {"MUNKA", "700.00"}, {"PAPIR", "2000.00"}}},
        // x cancelled, w and j of kinds left out: f alone.
        {"from the 15th", &F::fifteenth, &F::monthEnd, {{"PAPIR", "1000.00"}}},
        {"the whole month",
         &F::first,
         &F::monthEnd,
         {{"IRODA", "15308.00"}, {"MUNKA", "700.00"}, {"PAPIR", "3000.00"}}},
        // With o's 1 000.
        {"to the older invoice's day",
         &F::first,
         &F::olderDay,
         {{"IRODA", "15308.00"}, {"MUNKA", "700.00"}, {"PAPIR", "4000.00"}}},
        {"days without a document", &F::monthEnd, &F::monthEnd, {}},
    };
    for (const Period& p : periods) {
        SCOPED_TRACE(p.what);
        Tfrm_chMegoszlas pie((this->*p.from)(), (this->*p.to)());
        EXPECT_EQ(testsupport::exportedRows(&pie), chartRows(p.categories));
        charts::ChartPanel* chart = testsupport::drawnChart(&pie);
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->sliceLabels().size(), static_cast<qsizetype>(p.categories.size()));
    }
}

// The chart's category is the one each item has now: the program's user changes an item's
// category, renumbers an item, and the administrator removes an item and makes it again;
// the month's lines follow each step, and the kept sums stay those of the lines.
TEST_F(CategoryChartKeptSums, LinesCountUnderTheCategoryTheirItemHasNow) {
    itemCategories();
    nextMonthsDocuments();
    struct Step {
        const char* what;
        bool admin;
        const char* sql;
        QList<QStringList> categories;
    };
    const Step steps[] = {
        {"TOLL-KEK moves to TOLL",
         false,
         "UPDATE cikkszam SET kategoria = 'TOLL' WHERE cikkszam = 'TOLL-KEK'",
         {{"MUNKA", "700.00"}, {"PAPIR", "3000.00"}, {"TOLL", "15308.00"}}},
        // The renamed item keeps its category, and so do its lines.
        {"A4-80 renumbered",
         false,
         "CALL sp_cikkszamjavit('A4-80', 'A4-80-UJ')",
         {{"MUNKA", "700.00"}, {"PAPIR", "3000.00"}, {"TOLL", "15308.00"}}},
        // A line whose code no item has counts under an empty category.
        {"EGYEDI removed",
         true,
         "DELETE FROM cikkszam WHERE cikkszam = 'EGYEDI'",
         {{"", "700.00"}, {"PAPIR", "3000.00"}, {"TOLL", "15308.00"}}},
        {"EGYEDI made again",
         true,
         "INSERT INTO cikkszam (cikkszam, cikkszam_nev, kategoria, mert) "
         "VALUES ('EGYEDI', 'Egyedi munka', 'SZOLG', 'db')",
         {{"PAPIR", "3000.00"}, {"SZOLG", "700.00"}, {"TOLL", "15308.00"}}},
        {"A4-80-UJ moves to IRODA",
         false,
         "UPDATE cikkszam SET kategoria = 'IRODA' WHERE cikkszam = 'A4-80-UJ'",
         {{"IRODA", "3000.00"}, {"SZOLG", "700.00"}, {"TOLL", "15308.00"}}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.admin)
            testdb::adminExec(QString::fromLatin1(s.sql));
        else
            EXPECT_EQ(testdb::errorOf(mainDb(), QString::fromLatin1(s.sql)), 0);
        EXPECT_EQ(shown(first(), monthEnd()), chartRows(s.categories));
        EXPECT_EQ(storedsums::disagreements().toStdString(), "");
    }
}

// An older database gets the same rows from its upgrade step, and again when it runs once
// more; booking then goes on adding to the table the step made.
TEST_F(CategoryChartKeptSums, TheUpgradeSumsWhatBookingKeeps) {
    itemCategories();
    nextMonthsDocuments();
    const QString kept = keptRows();
    ASSERT_FALSE(kept.isEmpty());
    testdb::adminExec(QStringLiteral("DROP TABLE szla_kategoria_nap"));
    runStep();
    EXPECT_EQ(keptRows().toStdString(), kept.toStdString());
    runStep();
    EXPECT_EQ(keptRows().toStdString(), kept.toStdString());
    routineInvoice(1, false, {{"TOLL-KEK", "Toll", "1", "50", 6}});
    EXPECT_EQ(storedsums::disagreements().toStdString(), "");
}

// The sums are the booking's own: a plain client on the program's account can neither write
// them nor call the routines that write them, and they stay.
TEST_F(CategoryChartKeptSums, APlainClientCannotWriteTheKeptSums) {
    const int k = routineInvoice(1, false, {{"A4-80", "Papír A4", "2", "1000", 1}});
    const QString before = keptRows();
    ASSERT_FALSE(before.isEmpty());
    const QString day = issued(k).toString(Qt::ISODate);
    const QStringList writes = {
        QStringLiteral("UPDATE szla_kategoria_nap SET nettoft = 0"),
        QStringLiteral("DELETE FROM szla_kategoria_nap"),
        QStringLiteral("INSERT INTO szla_kategoria_nap (nap, szlatip, kategoria, resz, nettoft, "
                       "sorok) VALUES ('%1', 'S', 'PAPIR', 15, 5, 1)")
            .arg(day),
        QStringLiteral("CALL szla_kategoria_nap_ad(%1, '%2', 'S', 1)").arg(k).arg(day),
        QStringLiteral("CALL szla_kategoria_nap_sor(%1, 'A4-80', 1000, 1)").arg(k),
        QStringLiteral("CALL szla_kategoria_nap_cikk('A4-80', '', 'PAPIR')"),
    };
    EXPECT_EQ(storedsums::acceptedWrites(writes), QStringList());
    EXPECT_EQ(keptRows().toStdString(), before.toStdString());
    EXPECT_EQ(storedsums::disagreements().toStdString(), "");
}

class CategoryChartMenu : public MainwinDemoTest {};

// Opened through its menu entry with next month typed into the period dialog and OK clicked.
TEST_F(CategoryChartMenu, OpensThroughItsEntryForThePeriodTyped) {
    itemCategories();
    nextMonthsDocuments();
    start();
    Beall.Nyomtathat = true;
    QAction* a = outputMenuAction(win.get(), QString::fromLatin1(Act::aChMegoszlas));
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    QList<QStringList> rows;
    onNextModal([&rows](QWidget* period) {
        const QList<QDateEdit*> dates = period->findChildren<QDateEdit*>();
        ASSERT_EQ(dates.size(), 2);
        dates[0]->setDate(nextFirst());
        dates[1]->setDate(nextFirst().addMonths(1).addDays(-1));
        onNextModal(
            [&rows](QWidget* w) {
                rows = testsupport::exportedRows(w);
                qobject_cast<QDialog*>(w)->reject();
            },
            period);
        auto* ok = period->findChild<QPushButton*>(QStringLiteral("btnOk"));
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    a->trigger();
    EXPECT_EQ(rows, chartRows({{"IRODA", "15308.00"}, {"MUNKA", "700.00"}, {"PAPIR", "3000.00"}}));
}

} // namespace
