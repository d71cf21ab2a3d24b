// The sums per document and VAT code kept at booking: worked by hand for forint and euro
// documents of every VAT case, the same as their lines after cancelling, modifying and paying,
// what the summaries read from them unchanged, filled by the upgrade step of an older database,
// kept for lines written in bulk, closed to a plain client, and booking under several
// workstations at once still numbers without gaps.
#include "documents/Kozos.h"
#include "foundation/db/KozosDB.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/StoredVatSums.h"
#include "tests/support/TestDb.h"

#include "PennarPaths.h"

#include <QFile>
#include <QSqlQuery>

using namespace numbering;

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

class StoredVatSums : public NumberingDbTest {
protected:
    void SetUp() override {
        NumberingDbTest::SetUp();
        mixedCustomersAndItems();
    }
    // The forint invoice (customer 1) and the euro one (customer 2, at 400) of mixedLines,
    // booked as the editor books them.
    void bookMixed() {
        huf = bookedDocument(newDocument(DocKind::Invoice, 1), mixedLines());
        eur = bookedDocument(newDocument(DocKind::Invoice, 2), mixedLines());
        ASSERT_GT(huf, 0);
        ASSERT_GT(eur, 0);
    }
    // A draft of the kind for the customer with lines of A1 (27 %), M1 (exempt) and F1
    // (reverse charge): 2 x 1 000, 2 x 500, 1 x 800 in the document's currency.
    static int threeCaseDraft(const QString& kind, int customer) {
        const int k = szlaLetrehoz(kind, customer, false);
        EXPECT_GT(k, 0);
        szlaSorHozza(k, 0, QStringLiteral("A1"), QString(), QStringLiteral("N"), 2, 1000, 0,
                     QString());
        szlaSorHozza(k, 0, QStringLiteral("M1"), QString(), QStringLiteral("N"), 2, 500, 0,
                     QString());
        szlaSorHozza(k, 0, QStringLiteral("F1"), QString(), QStringLiteral("N"), 1, 800, 0,
                     QString());
        if (kind == QLatin1String("W"))
            sqlExec(QStringLiteral("UPDATE szla SET elozmenynelkul = 'I', eredetistr = "
                                   "CONCAT('KULSO-', ?) WHERE szla = ?"),
                    {k, k});
        return k;
    }
    static QString today() { return sqlStr(QStringLiteral("SELECT CURDATE()"), QString()); }
    int huf = 0, eur = 0;
};

// By hand (mixedLines): the forint document's 27 % lines 3 x 333.33 = 999.99 -> 1 000, VAT
// 270, and 1 000 entered gross, VAT 213, net 787: 1 787 + 483; exempt 1 000; reverse charge
// 800. The euro one at 400: 999.99 + 787.40 = 1 787.39, VAT 270.00 + 212.60 = 482.60; in
// forints 399 996.00 + 314 960.00 = 714 956.00 and 108 000.00 + 85 040.00 = 193 040.00;
// exempt 1 000.00 (400 000.00), reverse charge 800.00 (320 000.00). Cancelled, every row the
// same negative. A modifying invoice of three cases: 2 000 + 540, 1 000, 800 in forints.
TEST_F(StoredVatSums, BookingCancellingModifyingAndPayingKeepTheSumsOfTheLines) {
    bookMixed();
    const int storno = sqlInt(QStringLiteral("CALL sp_szlasztorno(?, 'teszt')"), {eur}, 0);
    ASSERT_GT(storno, 0);
    const int modifying = threeCaseDraft(QStringLiteral("W"), 1);
    ASSERT_EQ(sqlInt(QStringLiteral("CALL sp_konyveles(?)"), {modifying}, 0), 1);
    // A payment moves money, not lines: the sums stay.
    sqlExec(QStringLiteral("CALL sp_kifizet(?, 1000, CURDATE(), 'B-1', 'teszt')"), {huf});
    const struct Case {
        const char* what;
        int szla;
        const char* rows;
    } cases[] = {
        {"forint", huf,
         "1:1787.00/483.00/1787.00/483.00/2 6:1000.00/0.00/1000.00/0.00/1 "
         "21:800.00/0.00/800.00/0.00/1"},
        {"euro", eur,
         "1:1787.39/482.60/714956.00/193040.00/2 6:1000.00/0.00/400000.00/0.00/1 "
         "21:800.00/0.00/320000.00/0.00/1"},
        {"cancelling", storno,
         "1:-1787.39/-482.60/-714956.00/-193040.00/2 6:-1000.00/0.00/-400000.00/0.00/1 "
         "21:-800.00/0.00/-320000.00/0.00/1"},
        {"modifying", modifying,
         "1:2000.00/540.00/2000.00/540.00/1 6:1000.00/0.00/1000.00/0.00/1 "
         "21:800.00/0.00/800.00/0.00/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(storedsums::rowsOf(c.szla), QString::fromLatin1(c.rows));
        // The header's stored totals are the kept rows' sums, and gross = net + VAT.
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(h.netto = SUM(o.netto), h.afa = SUM(o.afa), "
                                        "h.brutto = SUM(o.netto + o.afa), h.afaft = SUM(o.afaft)) "
                                        "FROM szla h JOIN szla_afa_osszeg o ON (o.szla = h.szla) "
                                        "WHERE h.szla = ? GROUP BY h.szla"),
                         {c.szla}, QString()),
                  QStringLiteral("1111"));
    }
    EXPECT_EQ(storedsums::disagreements(), QString());
    // A draft keeps no sums.
    const int draft = threeCaseDraft(QStringLiteral("S"), 1);
    EXPECT_EQ(storedsums::rowsOf(draft), QString());
}

// The summaries read the kept sums and show what they showed when they summed the lines.
TEST_F(StoredVatSums, SummariesShowTheFiguresWorkedByHand) {
    bookMixed();
    const int storno = sqlInt(QStringLiteral("CALL sp_szlasztorno(?, 'teszt')"), {eur}, 0);
    ASSERT_GT(storno, 0);
    // Per document: net, VAT, gross in its currency, then in forints.
    const struct Doc {
        const char* what;
        int szla;
        const char* totals;
    } docs[] = {
        {"forint", huf, "3587.00 483.00 4070.00 3587.00 483.00 4070.00"},
        {"euro", eur, "3587.39 482.60 4069.99 1434956.00 193040.00 1627996.00"},
        {"cancelling", storno, "-3587.39 -482.60 -4069.99 -1434956.00 -193040.00 -1627996.00"},
    };
    for (const Doc& d : docs) {
        SCOPED_TRACE(d.what);
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT_WS(' ', netto, afa, brutto, nettoft, afaft, "
                                        "bruttoft) FROM vw_kimutatas_szla WHERE szla = ?"),
                         {d.szla}, QString()),
                  QString::fromLatin1(d.totals));
    }
    // The VAT summary's columns: net and gross in forints per VAT code.
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT_WS(' ', n1, b1, n6, b6, n21, b21, n5, b5) "
                                    "FROM vw_szlaafa WHERE szla = ?"),
                     {huf}, QString()),
              QStringLiteral("1787.00 2270.00 1000.00 1000.00 800.00 800.00 0.00 0.00"));
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT_WS(' ', n1, b1, n6, b6, n21, b21) "
                                    "FROM vw_szlaafa WHERE szla = ?"),
                     {eur}, QString()),
              QStringLiteral("714956.00 907996.00 400000.00 400000.00 320000.00 320000.00"));
    const QList<QSqlRecord> cols =
        sqlRows(QStringLiteral("CALL sp_szlaafa_oszlopok(?, ?, 'N')"), {today(), today()});
    ASSERT_EQ(cols.size(), 1);
    EXPECT_EQ(cols.first().value(0).toString(), QStringLiteral("1,6,21"));
    EXPECT_EQ(cols.first().value(1).toInt(), 0);
    // The customer history in forints: the forint document's own amounts, the euro one's
    // kept forint sums.
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT_WS(' ', nettoft, bruttoft) FROM "
                                    "vw_vevotortenet WHERE szla = ?"),
                     {eur}, QString()),
              QStringLiteral("1434956.00 1627996.00"));
    // The revenue chart's month: the euro invoice and its cancelling document cancel out.
    sqlExec(QStringLiteral("CALL sp_tmp_nyereseg(?, ?)"), {today(), today()});
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT_WS(' ', netto, brutto) FROM tmp_nyereseg "
                                    "WHERE kapcsolat = CONNECTION_ID()"),
                     QString()),
              QStringLiteral("3587.00 4070.00"));
}

// An older database gets from its upgrade step what booking keeps.
TEST_F(StoredVatSums, UpgradeStepFillsWhatBookingKeeps) {
    bookMixed();
    const int storno = sqlInt(QStringLiteral("CALL sp_szlasztorno(?, 'teszt')"), {huf}, 0);
    ASSERT_GT(storno, 0);
    const auto all = [] {
        return testdb::textOf(testdb::adminDb(),
                              "SELECT GROUP_CONCAT(CONCAT_WS('/', szla, afakod, netto, afa, "
                              "nettoft, afaft, sorok) ORDER BY szla, afakod SEPARATOR ' ') "
                              "FROM szla_afa_osszeg");
    };
    const QString booked = all();
    ASSERT_EQ(booked.count(QLatin1Char(' ')), 8) << booked.toStdString();
    testdb::adminExec(QStringLiteral("DROP TABLE szla_afa_osszeg"));
    QFile step(QStringLiteral(PENNAR_SOURCE_DIR "/schema/upgrade/3500_szla_afa_osszeg.sql"));
    ASSERT_TRUE(step.open(QIODevice::ReadOnly));
    const QString sql = QString::fromUtf8(step.readAll());
    testdb::runSqlScript(adminParams.database, sql);
    EXPECT_EQ(all(), booked);
    // Run again over rows it made itself, it makes the same.
    testdb::runSqlScript(adminParams.database, sql);
    EXPECT_EQ(all(), booked);
    // Booking goes on adding to the table the step made.
    const int more = bookedDocument(newDocument(DocKind::Invoice, 1), mixedLines());
    EXPECT_EQ(storedsums::rowsOf(more), QStringLiteral("1:1787.00/483.00/1787.00/483.00/2 "
                                                       "6:1000.00/0.00/1000.00/0.00/1 "
                                                       "21:800.00/0.00/800.00/0.00/1"));
    EXPECT_EQ(storedsums::disagreements(), QString());
}

// Lines written in bulk (INSERT ... SELECT, as the data generator writes them) under a
// header already in place are summed as they go in, whatever the session left in the variable
// through which a line's triggers pass the booking's mark; a line whose header is not there (a
// backup coming back) adds nothing.
TEST_F(StoredVatSums, BulkWrittenLinesAreSummedAsTheyGoIn) {
    bookMixed();
    const int copy = threeCaseDraft(QStringLiteral("S"), 2);
    testdb::adminExec(QStringLiteral("DELETE FROM szla_sor1 WHERE szla = ?"), {copy});
    testdb::adminExec(QStringLiteral("UPDATE szla SET vat = 'EUR', vatszorzo = 400 WHERE szla = ?"),
                      {copy});
    testdb::adminExec(QStringLiteral("SET @pennar_sor_jel = 1"));
    testdb::adminExec(QStringLiteral("INSERT INTO szla_sor (szla, sor, cikkszam, cikkszam_nev, db, "
                                     "egysar, netto, afa, brutto, afakod, afakulcs, bruttoalap) "
                                     "SELECT ?, sor, cikkszam, cikkszam_nev, db, egysar, netto, "
                                     "afa, brutto, afakod, afakulcs, bruttoalap FROM szla_sor "
                                     "WHERE szla = ?"),
                      {copy, eur});
    EXPECT_EQ(storedsums::rowsOf(copy), storedsums::rowsOf(eur));
    testdb::adminExec(QStringLiteral("INSERT INTO szla_sor (szla, sor, cikkszam, db, egysar, "
                                     "afakod, afakulcs, sornettoft, sorafaft) VALUES "
                                     "(999999, 1, 'A1', 1, 100, 1, 27, 100, 27)"));
    EXPECT_EQ(storedsums::rowsOf(999999), QString());
    // A line removed while its document is not booked takes its part away.
    testdb::adminExec(QStringLiteral("DELETE FROM szla_sor WHERE szla = ? AND afakod = 6"), {copy});
    EXPECT_EQ(storedsums::rowsOf(copy), QStringLiteral("1:1787.39/482.60/714956.00/193040.00/2 "
                                                       "21:800.00/0.00/320000.00/0.00/1"));
    testdb::adminExec(QStringLiteral("DELETE FROM szla_sor WHERE szla = 999999"));
    EXPECT_EQ(storedsums::disagreements(), QString());
}

// The program's account reads the sums and cannot write them: only the lines' triggers do.
TEST_F(StoredVatSums, APlainClientOnTheProgramsAccountCannotWriteTheSums) {
    bookMixed();
    const QString before = storedsums::rowsOf(huf);
    const QStringList writes = {
        QStringLiteral("UPDATE szla_afa_osszeg SET nettoft = 0 WHERE szla = %1").arg(huf),
        QStringLiteral("DELETE FROM szla_afa_osszeg WHERE szla = %1").arg(huf),
        QStringLiteral("INSERT INTO szla_afa_osszeg (szla, afakod) VALUES (%1, 9)").arg(huf),
        QStringLiteral("CALL szla_afa_osszeg_ujra(%1)").arg(huf),
    };
    EXPECT_EQ(storedsums::acceptedWrites(writes), QStringList());
    EXPECT_EQ(storedsums::rowsOf(huf), before);
    EXPECT_EQ(
        sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_afa_osszeg WHERE szla = ?"), {huf}, -1),
        3);
}

// Six workstations book forint and euro invoices and advances at once: every series is
// numbered without gaps or duplicates, and every document's sums are its lines'.
TEST_F(StoredVatSums, SixWorkstationsBookingAtOnceKeepNumbersAndSums) {
    sqlExec(QStringLiteral("UPDATE beallit SET szlabetu = 'DK', folytsorszam = 'N', "
                           "ujsorszam = 'N'"));
    QList<QList<int>> drafts(6);
    for (int w = 0; w < 6; ++w)
        drafts[w] << threeCaseDraft(QStringLiteral("S"), 1)
                  << threeCaseDraft(QStringLiteral("E"), 2)
                  << threeCaseDraft(QStringLiteral("S"), 2)
                  << threeCaseDraft(QStringLiteral("E"), 1);
    const QStringList errors =
        parhuzamosan(params, 6, [&](int w, QSqlDatabase& db, QStringList& h) {
            for (int szla : drafts[w])
                hivas(db, QStringLiteral("CALL sp_konyveles(?)"), {szla}, h);
        });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    const QString year = QString::number(yearNow());
    QStringList expected = szovegek(QStringLiteral("DK-S-%1/").arg(year), 1, 12) +
                           szovegek(QStringLiteral("DK-E-%1/").arg(year), 1, 12);
    expected.sort();
    EXPECT_EQ(szamok(QStringLiteral("szlabetu = 'DK'")), expected);
    EXPECT_EQ(storedsums::disagreements(), QString());
    // Twelve forint documents of 3 800 + 540 and twelve euro ones of 3 800.00 + 540.00 at
    // 400: 12 x 3 800 + 12 x 1 520 000 = 18 285 600, VAT 12 x 540 + 12 x 216 000 = 2 598 480.
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT_WS(' ', COUNT(*), SUM(nettoft), SUM(afaft)) "
                                    "FROM szla_afa_osszeg"),
                     QString()),
              QStringLiteral("72 18285600.00 2598480.00"));
}

} // namespace
