// The revenue chart reading the forint sums kept per issue day and kind at booking: its
// months for periods of whole months, of single days and of both, against figures worked by
// hand on forint and euro invoices at 27 %, 5 %, exempt and reverse charge, a cancellation
// and a corrective invoice; the kept sums against the documents after an older database's
// upgrade, and a plain client on the program's account that can neither write them nor call
// what writes them.
#include "tests/support/ChartWindow.h"
#include "tests/support/ReportsFixture.h"
#include "tests/support/RoutineInvoice.h"
#include "tests/support/StoredVatSums.h"

#include "charts/ChartPanel.h"
#include "reports/Grafikonok.h"

namespace {

QDate monthStart(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}

class RevenueChartKeptSums : public ReportsTest {
public:
    // The days of next month's documents, after every demo document and today's.
    QDate first() const { return monthStart(today).addMonths(1); }
    QDate fifteenth() const { return first().addDays(14); }
    QDate monthEnd() const { return first().addMonths(1).addDays(-1); }
    // The older database's invoice: the 20th of the month after next.
    QDate olderDay() const { return first().addMonths(1).addDays(19); }

    // Documents are dated when they are numbered, on the counters' last day at the earliest.
    static void numberFrom(const QDate& day) {
        testdb::adminExec(QStringLiteral("UPDATE szlasorszam SET utolso_datum = ?"), {day});
    }

    static QDate issued(int szla) {
        return testdb::queryDate(QStringLiteral("SELECT dat_kiadva FROM szla WHERE szla = ?"),
                                 {szla});
    }

    // Next month's documents, in forints unless told:
    //  on the 1st:
    //   n  2 x 1 000 at 27 % (2 000 + 540), 1 x 500 at 5 % (500 + 25);
    //   e  euros at 400: 3 x 12.34 at 27 %: 37.02 + 10.00 (9.9954 rounded) EUR, so
    //      14 808 + 4 000 Ft;
    //  on the 15th:
    //   x  3 x 100 exempt (300 + 0), cancelled by w (-300 - 0);
    //   f  reverse charge: 5 x 200 (1 000 + 0);
    //   j  n corrected to 1 x 1 000 at 27 %: -2 000 - 540, -500 - 25 and 1 000 + 270, so
    //      -1 500 - 295.
    void nextMonthsDocuments() {
        numberFrom(first());
        const int n = routineInvoice(
            1, false, {{"A4-80", "Papír A4", "2", "1000", 1}, {"TOLL-KEK", "Toll", "1", "500", 3}});
        const int e = routineInvoice(1, false, {{"TOLL-KEK", "Toll", "3", "12.34", 1}},
                                     QStringLiteral("vat = 'EUR', vatszorzo = 400"));
        numberFrom(fifteenth());
        const int x = routineInvoice(2, false, {{"A3-80", "Papír A3", "3", "100", 6}});
        const int w = repSztorno(x);
        const int f = routineInvoice(2, true, {{"A4-80", "Papír A4", "5", "200", 21}});
        const int j = repHelyesbito(n, {{1, 1000, 1}});
        for (int k : {n, e})
            ASSERT_EQ(issued(k), first());
        for (int k : {x, w, f, j})
            ASSERT_EQ(issued(k), fifteenth());
    }

    // An older database's invoice o (storedsums::olderInvoice(), 1 000 + 270), which the
    // upgrade's steps sum.
    void olderInvoice() { storedsums::olderInvoice(olderDay()); }
    void runStep(const char* file) { storedsums::runUpgradeStep(adminParams.database, file); }
    // The kept sums, as an older database's upgrade runs their steps.
    void upgrade() { storedsums::upgradeKeptSums(adminParams.database); }

    // The kept sums per day and kind, the slots added together.
    static QString keptDays() {
        return testdb::textOf(testdb::adminDb(),
                              "SELECT COALESCE(GROUP_CONCAT(CONCAT_WS('/', nap, szlatip, d, n, a) "
                              "ORDER BY nap, szlatip SEPARATOR ' '), '') FROM (SELECT nap, "
                              "szlatip, SUM(bizonylatok) AS d, SUM(nettoft) AS n, SUM(afaft) AS a "
                              "FROM szla_nap_osszeg GROUP BY nap, szlatip) x");
    }
};

struct Period {
    const char* what;
    QDate (RevenueChartKeptSums::*from)() const;
    QDate (RevenueChartKeptSums::*to)() const;
    // "month net gross" rows; "+1" and "+2" stand for next month and the one after it.
    std::vector<std::vector<const char*>> months;
};

TEST_F(RevenueChartKeptSums, MonthsDaysAndBothShowTheDocumentsOfThePeriod) {
    nextMonthsDocuments();
    olderInvoice();
    upgrade();
    ASSERT_EQ(storedsums::disagreements().toStdString(), "");

    using F = RevenueChartKeptSums;
    const Period periods[] = {
        // n and e: 2 500 + 14 808 net, 565 + 4 000 VAT.
        {"the 1st alone", &F::first, &F::first, {{"+1", "17308.00", "21873.00"}}},
        // x and w cancel out; f 1 000; j -1 500 - 295.
        {"from the 15th", &F::fifteenth, &F::monthEnd, {{"+1", "-500.00", "-795.00"}}},
        {"the whole month", &F::first, &F::monthEnd, {{"+1", "16808.00", "21078.00"}}},
        // With o's 1 000 + 270.
        {"to the older invoice's day",
         &F::first,
         &F::olderDay,
         {{"+1", "16808.00", "21078.00"}, {"+2", "1000.00", "1270.00"}}},
        {"days without a document", &F::monthEnd, &F::monthEnd, {}},
    };
    for (const Period& p : periods) {
        SCOPED_TRACE(p.what);
        QList<QStringList> want = {{"idoszak", "netto", "brutto"}};
        for (const auto& m : p.months) {
            const int ahead = QString::fromLatin1(m[0]).toInt();
            want << QStringList({monthStart(today).addMonths(ahead).toString("yyyyMM"),
                                 QString::fromLatin1(m[1]), QString::fromLatin1(m[2])});
        }
        // Opened as the main window opens it: the net chart, then the gross one.
        Tfrm_chArbevetel net(true, (this->*p.from)(), (this->*p.to)());
        EXPECT_EQ(testsupport::exportedRows(&net), want);
        charts::ChartPanel* chart = testsupport::drawnChart(&net);
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->barValues().size(), static_cast<qsizetype>(p.months.size()));
        Tfrm_chArbevetel gross(false, (this->*p.from)(), (this->*p.to)());
        EXPECT_EQ(testsupport::exportedRows(&gross), want);
    }
}

// An older database gets the same sums per day from its upgrade step, and again when it runs
// once more; booking then goes on adding to the table the step made.
TEST_F(RevenueChartKeptSums, TheUpgradeSumsWhatBookingKeeps) {
    nextMonthsDocuments();
    const QString kept = keptDays();
    ASSERT_FALSE(kept.isEmpty());
    testdb::adminExec(QStringLiteral("DROP TABLE szla_nap_osszeg"));
    runStep("4200_szla_nap_osszeg.sql");
    EXPECT_EQ(keptDays().toStdString(), kept.toStdString());
    runStep("4200_szla_nap_osszeg.sql");
    EXPECT_EQ(keptDays().toStdString(), kept.toStdString());
    routineInvoice(1, false, {{"A4-80", "Papír A4", "1", "50", 6}});
    EXPECT_EQ(storedsums::disagreements().toStdString(), "");
}

// The sums are the booking's own: a plain client on the program's account can neither write
// them nor call the routine that writes them, and they stay.
TEST_F(RevenueChartKeptSums, APlainClientCannotWriteTheKeptSums) {
    const int k = routineInvoice(1, false, {{"A4-80", "Papír A4", "2", "1000", 1}});
    const QString before = keptDays();
    ASSERT_FALSE(before.isEmpty());
    const QString day = issued(k).toString(Qt::ISODate);
    const QStringList writes = {
        QStringLiteral("UPDATE szla_nap_osszeg SET nettoft = 0"),
        QStringLiteral("DELETE FROM szla_nap_osszeg"),
        QStringLiteral("INSERT INTO szla_nap_osszeg (nap, szlatip, resz, nettoft, afaft, "
                       "bizonylatok) VALUES ('%1', 'S', 15, 5, 5, 1)")
            .arg(day),
        QStringLiteral("CALL szla_nap_osszeg_ad(%1, '%2', 'S', 1)").arg(k).arg(day),
    };
    EXPECT_EQ(storedsums::acceptedWrites(writes), QStringList());
    EXPECT_EQ(keptDays().toStdString(), before.toStdString());
    EXPECT_EQ(storedsums::disagreements().toStdString(), "");
}

} // namespace
