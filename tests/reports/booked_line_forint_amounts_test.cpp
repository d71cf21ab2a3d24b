// The forint net and VAT each line keeps when it is booked, which the sales browser, the
// charts and the VAT summary sum: worked by hand for forint and euro documents (lines
// entered net and gross, exempt and reverse-charge codes, a cancelled euro invoice and its
// cancelling document), the same as the money view works out for every booked line, final
// once booked, empty on draft lines, and filled by the upgrade step of an older database
// exactly as booking writes them.
#include "tests/support/ReportsFixture.h"
#include "tests/support/RoutineInvoice.h"

#include "foundation/db/ListDataset.h"
#include "reports/Bongeszok.h"

#include "PennarPaths.h"

#include <QFile>
#include <QTableView>

namespace {

class BookedLineForintAmounts : public ReportsTest {
protected:
    // A forint invoice of customer 1 made by the routines with its lines, the header
    // changed by Set before booking when given.
    static int document(const std::vector<RoutineLine>& lines, const QString& set,
                        bool book = true) {
        return routineInvoice(1, false, lines, set, book);
    }
    // "net/VAT" of each booked line of the document in line order, as kept.
    static QString kept(int szla) {
        return sqlStr(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(sornettoft, '/', sorafaft) "
                                     "ORDER BY sor SEPARATOR ' ') FROM szla_sor WHERE szla = ?"),
                      {szla}, QString());
    }
    // Every booked line's kept amounts, as the administrator reads them.
    static QString allKept() {
        return testdb::textOf(testdb::adminDb(),
                              "SELECT GROUP_CONCAT(CONCAT(szla, ':', sor, '=', "
                              "COALESCE(sornettoft, '-'), '/', COALESCE(sorafaft, '-')) "
                              "ORDER BY szla, sor SEPARATOR ' ') FROM szla_sor");
    }
    void makeDocuments() {
        huf = document({{"A4-80", "", "2", "1000", 1, false},
                        {"A4-80", "", "1", "1000", 1, true},
                        {"A4-80", "", "3", "100", 6, false},
                        {"A4-80", "", "2", "300", 21, false},
                        {"A4-80", "", "1", "333", 3, false}},
                       {});
        eur = document({{"A4-80", "", "3", "12.34", 1, false},
                        {"A4-80", "", "1", "10", 1, true},
                        {"A4-80", "", "4", "2.5", 5, false}},
                       QStringLiteral("vat = 'EUR', vatszorzo = 395.5"));
        storno = repSztorno(eur);
        ASSERT_GT(storno, 0);
        draft = document({{"A4-80", "", "1", "999", 1, false}}, {}, false);
    }
    int huf = 0, eur = 0, storno = 0, draft = 0;
};

// By hand, halves away from zero:
//   forint: 2 x 1 000 at 27 %: 2 000, VAT 540; 1 000 entered gross at 27 %: VAT 1 000 x 27 /
//     127 = 212.6: 213, net 787; 3 x 100 subject-exempt: 300, 0; 2 x 300 reverse charge:
//     600, 0; 333 at 5 %: VAT 16.65: 17
//   euro at 395.5: 3 x 12.34 = 37.02 at 27 % (VAT 9.9954: 10.00): 37.02 x 395.5 = 14 641.41,
//     10.00 x 395.5 = 3 955.00; 10 entered gross at 27 % (VAT 2.1259: 2.13, net 7.87):
//     7.87 x 395.5 = 3 112.585: 3 112.59, 2.13 x 395.5 = 842.415: 842.42; 4 x 2.5 exempt:
//     10.00 x 395.5 = 3 955.00, 0
//   its cancelling document: every line reversed, the same amounts negative
TEST_F(BookedLineForintAmounts, BookingKeepsEachLinesForintNetAndVat) {
    makeDocuments();
    const struct Case {
        const char* what;
        int szla;
        QString amounts;
    } cases[] = {
        {"forint", huf, "2000.00/540.00 787.00/213.00 300.00/0.00 600.00/0.00 333.00/17.00"},
        {"euro", eur, "14641.41/3955.00 3112.59/842.42 3955.00/0.00"},
        {"cancelling", storno, "-14641.41/-3955.00 -3112.59/-842.42 -3955.00/0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(kept(c.szla), c.amounts);
        // The header's forint VAT is the sum of its lines' kept VAT, and its net and gross
        // in the document's currency hold gross = net + VAT.
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(h.afaft = s.afaft, h.brutto = h.netto + "
                                        "h.afa) FROM szla h JOIN (SELECT szla, SUM(sorafaft) "
                                        "AS afaft FROM szla_sor GROUP BY szla) s "
                                        "ON (s.szla = h.szla) WHERE h.szla = ?"),
                         {c.szla}, QString()),
                  QStringLiteral("11"));
    }
    // Every booked line keeps what the money view works out for it, and a line's forint
    // gross is its net plus its VAT.
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_sor l "
                                    "JOIN vw_sorosszeg_teljes v ON (v.szla = l.szla AND "
                                    "v.sor = l.sor) WHERE NOT (l.sornettoft <=> v.sornettoft "
                                    "AND l.sorafaft <=> v.sorafaft AND l.sornettoft + "
                                    "l.sorafaft <=> v.sorbruttoft)"),
                     0),
              0);
    EXPECT_GT(
        sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_sor WHERE sornettoft IS NOT NULL"), 0),
        10);
    // A draft line keeps none.
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_sor1 WHERE szla = ? "
                                    "AND sornettoft IS NULL AND sorafaft IS NULL"),
                     {draft}, 0),
              1);
    // Booked, the amounts are final like the rest of the line.
    EXPECT_NE(testdb::errorOf(
                  mainDb(),
                  QStringLiteral("UPDATE szla_sor SET sornettoft = 1 WHERE szla = ? AND sor = 1"),
                  {huf}),
              0);
    EXPECT_EQ(kept(huf), cases[0].amounts);
}

// An older database's booked lines get, from the upgrade step, what booking writes.
TEST_F(BookedLineForintAmounts, UpgradeStepFillsWhatBookingWrites) {
    makeDocuments();
    repDocuments();
    const QString booked = allKept();
    ASSERT_FALSE(booked.contains(QStringLiteral("=-/")));
    // The lines as an older version left them: no kept amounts (the renumbering mark lets
    // the administrator change booked lines).
    QSqlQuery q(testdb::adminDb());
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO eljaras_jel (kapcsolat, jel) "
                                      "VALUES (CONNECTION_ID(), 'atszamoz')")));
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE szla_sor SET sornettoft = NULL, sorafaft = NULL")));
    ASSERT_TRUE(
        q.exec(QStringLiteral("DELETE FROM eljaras_jel WHERE kapcsolat = CONNECTION_ID()")));
    ASSERT_NE(allKept(), booked);
    QFile step(QStringLiteral(PENNAR_SOURCE_DIR "/schema/upgrade/3050_sor_forint_osszegek.sql"));
    ASSERT_TRUE(step.open(QIODevice::ReadOnly));
    testdb::runSqlScript(adminParams.database, QString::fromUtf8(step.readAll()));
    EXPECT_EQ(allKept(), booked);
}

// The sales browser sorted again opens at its first row, the least net value.
TEST_F(BookedLineForintAmounts, SalesBrowserSortedAgainOpensAtItsFirstRow) {
    repDocuments();
    makeDocuments();
    Tfrm_Keszletvaltozas w(today, today);
    w.setGroupByCode(false);
    auto* grid = w.findChild<QTableView*>(QStringLiteral("grdLista"));
    ASSERT_NE(grid, nullptr);
    const int rows = w.list()->rowCount();
    ASSERT_GE(rows, 2);
    grid->setCurrentIndex(w.list()->index(rows - 1, 0));
    ASSERT_EQ(grid->currentIndex().row(), rows - 1);
    w.sortBy(QStringLiteral("netto"));
    EXPECT_EQ(grid->currentIndex().row(), 0);
    const Decimal first = Decimal::fromVariant(w.list()->value(0, QStringLiteral("netto")));
    for (int r = 1; r < w.list()->rowCount(); ++r)
        EXPECT_LE(first, Decimal::fromVariant(w.list()->value(r, QStringLiteral("netto")))) << r;
}

} // namespace
