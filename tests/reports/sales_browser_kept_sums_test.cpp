// The sales browser reading the sums kept per month and item at booking: its figures for
// periods of whole months, of days only and of both, against figures worked by hand on
// forint and euro documents with exempt and reverse-charge lines, a cancellation and a
// corrective invoice, by item code also over pages of items read one page at a time; the kept sums
// against the lines after every way a document is booked or changed and after the upgrade of an
// older database; and a plain client on the program's account that can neither write them nor call
// what writes them.
#include "tests/support/ReportsFixture.h"
#include "tests/support/RoutineInvoice.h"
#include "tests/support/StoredVatSums.h"

#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/money/Decimal.h"
#include "reports/Bongeszok.h"
#include "tests/support/TestDb.h"

#include "PennarPaths.h"

#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QStringList>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

// A line: item, name, quantity, net unit price in the document's currency, VAT code
// (1: 27 %, 3: 5 %, 6: exempt (AAM), 21: reverse charge (FA)).
using Line = RoutineLine;

void addLines(int szla, const std::vector<Line>& lines) {
    appendRoutineLines(szla, lines);
}

// A draft of kind S as the editor makes it; Set changes its header (an SQL SET list).
int draft(int customer, const std::vector<Line>& lines, const QString& set = {}) {
    const int k =
        sqlInt(QStringLiteral("CALL sp_szlafej(?, 'S', 'N', 'N', 'teszt', 1)"), {customer}, 0);
    EXPECT_GT(k, 0);
    addLines(k, lines);
    if (!set.isEmpty())
        sqlExec(QStringLiteral("UPDATE szla SET ") + set + QStringLiteral(" WHERE szla = ?;"), {k});
    sqlExec(QStringLiteral("CALL sp_szlaosszar(?);"), {k});
    return k;
}

int book(int k) {
    EXPECT_EQ(sqlInt(QStringLiteral("CALL sp_konyveles(?)"), {k}, 0), 1);
    return k;
}

int invoice(int customer, const std::vector<Line>& lines, const QString& set = {}) {
    return book(draft(customer, lines, set));
}

// The corrective invoice of a booked one: its lines reversed plus the new ones, booked.
int corrective(int szla, const std::vector<Line>& lines) {
    const int j = sqlInt(QStringLiteral("CALL sp_szlamasol(?, 'J', -1, 'teszt')"), {szla}, 0);
    EXPECT_GT(j, 0);
    addLines(j, lines);
    sqlExec(QStringLiteral("CALL sp_szlaosszar(?);"), {j});
    return book(j);
}

int cancelled(int szla) {
    const int w = sqlInt(QStringLiteral("CALL sp_szlasztorno(?, 'teszt')"), {szla}, 0);
    EXPECT_GT(w, 0);
    return w;
}

// One line of szla_sorok_beir's array.
QString jsonLine(const char* item, const char* name, const char* qty, const char* price) {
    return QStringLiteral("[\"%1\",\"%2\",\"\",\"%3\",\"%4\",1,\"\",null,\"\",null,\"N\"]")
        .arg(QString::fromUtf8(item), QString::fromUtf8(name), QString::fromLatin1(qty),
             QString::fromLatin1(price));
}

QDate monthStart(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}

// The kept rows of this test's items ("KH-" codes), "kind item name qty/net/VAT/lines"
// joined with "; ", ordered by month, kind, item and name.
QString keptRows() {
    return testdb::textOf(
        mainDb(),
        QStringLiteral("SELECT COALESCE(GROUP_CONCAT(CONCAT(DATE_FORMAT(honap, '%Y-%m'), ' ', "
                       "szlatip, ' ', cikkszam, ' ', cikkszam_nev, ' ', db, '/', nettoft, '/', "
                       "afaft, '/', sorok) ORDER BY honap, szlatip, cikkszam, cikkszam_nev "
                       "SEPARATOR '; '), '') FROM szla_cikk_honap WHERE cikkszam LIKE 'KH-%'"));
}

// Every month, kind, site, item and name where the kept sums and the booked documents'
// lines disagree, space separated; empty when none does. The lines are summed here as
// the browser sums them, straight from szla_sor and the headers.
QString disagreements() {
    const QString lines = QStringLiteral(
        "(SELECT h.dat_kiadva - INTERVAL (DAYOFMONTH(h.dat_kiadva) - 1) DAY AS honap, "
        "h.szlatip, h.telephely, l.cikkszam, l.cikkszam_nev, SUM(l.db) AS db, "
        "COALESCE(SUM(l.sornettoft), 0) AS n, COALESCE(SUM(l.sorafaft), 0) AS a, COUNT(*) AS c "
        "FROM szla_sor l JOIN szla h ON (h.szla = l.szla) "
        "WHERE h.konyvelve = 'I' AND h.dat_kiadva IS NOT NULL "
        "GROUP BY 1, h.szlatip, h.telephely, l.cikkszam, l.cikkszam_nev)");
    const QString same = QStringLiteral("k.honap = l.honap AND k.szlatip = l.szlatip AND "
                                        "k.telephely = l.telephely AND k.cikkszam = l.cikkszam "
                                        "AND k.cikkszam_nev = l.cikkszam_nev");
    return testdb::textOf(
        mainDb(),
        QStringLiteral("SELECT COALESCE(GROUP_CONCAT(x.t SEPARATOR ' '), '') FROM ("
                       "SELECT CONCAT(k.honap, '/', k.szlatip, '/', k.cikkszam) AS t "
                       "FROM szla_cikk_honap k LEFT JOIN %1 l ON (%2) WHERE NOT (k.db <=> l.db "
                       "AND k.nettoft <=> l.n AND k.afaft <=> l.a AND k.sorok <=> l.c) "
                       "UNION ALL SELECT CONCAT(l.honap, '/', l.szlatip, '/', l.cikkszam) "
                       "FROM %1 l LEFT JOIN szla_cikk_honap k ON (%2) WHERE k.honap IS NULL) x")
            .arg(lines, same));
}

std::string money(const QVariant& v) {
    bool ok = false;
    const Decimal d = Decimal::fromVariant(v, &ok);
    return ok ? d.toString(2).toStdString() : "<" + v.toString().toStdString() + ">";
}

// The browser's rows of this test's items, "item|name|qty|net|gross" joined with "; ";
// each row's net and gross are checked to be numbers.
QString shownRows(Tfrm_Keszletvaltozas& w) {
    TListDataset* list = w.list();
    QStringList out;
    for (int r = 0; r < list->rowCount(); ++r) {
        const QString item = list->value(r, "cikkszam").toString();
        if (!item.startsWith(QLatin1String("KH-")))
            continue;
        out << item + QLatin1Char('|') + list->value(r, "cikkszam_nev").toString() +
                   QLatin1Char('|') + QString::fromStdString(money(list->value(r, "odb"))) +
                   QLatin1Char('|') + QString::fromStdString(money(list->value(r, "netto"))) +
                   QLatin1Char('|') + QString::fromStdString(money(list->value(r, "brutto")));
    }
    return out.join(QStringLiteral("; "));
}

class SalesBrowserKeptSums : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // The test's own items, so the demo's documents of these months add nothing to
        // the rows checked; the renumbering wants them in the item table.
        for (const char* item : {"KH-PAPIR", "KH-TOLL", "KH-SZOLG"})
            testdb::adminExec(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, "
                                             "afakod) VALUES (?, ?, 1)"),
                              {QString::fromLatin1(item), QString::fromLatin1(item)});
    }

    // Today's documents, by hand in forints (the lines' own figures):
    //  a  2 x 1 000 KH-PAPIR at 27 % (2 000 + 540), 1 x 500 KH-TOLL at 5 % (500 + 25),
    //     3 x 100 KH-SZOLG exempt (300);
    //  b  1 x 10 000 KH-PAPIR at 27 % (10 000 + 2 700), cancelled by w (-10 000 - 2 700);
    //  d  4 x 250 KH-SZOLG at 27 % (1 000 + 270), corrected by j to 3 pieces: -1 000 - 270
    //     and 750 + 203 (202.5 rounded), so j is -250 - 67;
    //  e  euros at 400: 3 x 12.34 KH-TOLL at 27 %: 37.02 + 10.00 (9.9954 rounded) EUR,
    //     14 808 + 4 000 Ft;
    //  f  reverse charge: 5 x 200 KH-PAPIR on FA (1 000 + 0);
    //  h  a draft that held a booked line (1 x 100 KH-TOLL at 27 %) when a draft line
    //     (1 x 200) joined it, then booked: 300 + 81;
    //  a draft of 99 999 that counts nowhere.
    void todaysDocuments() {
        invoice(1, {{"KH-PAPIR", "Papír", "2", "1000", 1},
                    {"KH-TOLL", "Toll", "1", "500", 3},
                    {"KH-SZOLG", "Szolgáltatás", "3", "100", 6}});
        cancelled(invoice(2, {{"KH-PAPIR", "Papír", "1", "10000", 1}}));
        corrective(invoice(1, {{"KH-SZOLG", "Szolgáltatás", "4", "250", 1}}),
                   {{"KH-SZOLG", "Szolgáltatás", "3", "250", 1}});
        invoice(1, {{"KH-TOLL", "Toll", "3", "12.34", 1}},
                QStringLiteral("vat = 'EUR', vatszorzo = 400"));
        invoice(2, {{"KH-PAPIR", "Papír", "5", "200", 21}}, QStringLiteral("fa = 'I'"));
        draftWithBookedLine(true);
        draft(1, {{"KH-PAPIR", "Papír", "1", "99999", 1}});
    }

    int draftWithBookedLine(bool bookIt) {
        const int k = draft(1, {});
        sqlExec(QStringLiteral("CALL szla_sorok_beir(?, 1, ?, 'I')"),
                {k, QLatin1Char('[') + jsonLine("KH-TOLL", "Toll", "1", "100") + QLatin1Char(']')});
        sqlExec(QStringLiteral("CALL szla_sorok_beir(?, 2, ?, 'N')"),
                {k, QLatin1Char('[') + jsonLine("KH-TOLL", "Toll", "1", "200") + QLatin1Char(']')});
        if (bookIt)
            book(k);
        return k;
    }

    // The first day of next month's invoice n, booked after the counters were moved on to
    // that day (a draft is dated when it is numbered): 1 x 400 KH-PAPIR "Papír" and
    // 1 x 100 KH-PAPIR "Másolópapír", both at 27 % (400 + 108, 100 + 27).
    void nextMonthsInvoice() {
        const QDate next = monthStart(today).addMonths(1);
        testdb::adminExec(QStringLiteral("UPDATE szlasorszam SET utolso_datum = ?"), {next});
        const int n = invoice(
            1, {{"KH-PAPIR", "Papír", "1", "400", 1}, {"KH-PAPIR", "Másolópapír", "1", "100", 1}});
        ASSERT_EQ(
            testdb::queryDate(QStringLiteral("SELECT dat_kiadva FROM szla WHERE szla = ?"), {n}),
            next);
    }

    // An older database's invoice o of the 20th of last month, its lines brought with
    // their forint figures before its booked header (as a backup or a bulk load brings
    // them): 10 x 100 KH-SZOLG at 27 % (1 000 + 270).
    void lastMonthsInvoice() {
        const QDate date = monthStart(today).addMonths(-1).addDays(19);
        testdb::adminExec(QStringLiteral("INSERT INTO szla_sor (szla, sor, cikkszam, "
                                         "cikkszam_nev, db, egysar, netto, afa, brutto, afakod, "
                                         "afakulcs, sornettoft, sorafaft) VALUES (900001, 1, "
                                         "'KH-SZOLG', 'Szolgáltatás', 10, 100, 100, 27, 127, 1, "
                                         "27, 1000, 270)"));
        testdb::adminExec(QStringLiteral("INSERT INTO szla (szla, szlatip, szlaszam, szlabetu, "
                                         "szlastr, ugyfel, konyvelve, vat, vatszorzo, "
                                         "dat_kiadva, dat_szallhat, dat_fizhat, dat_konyvelve, "
                                         "telephely, netto, afa, brutto, afaft) VALUES (900001, "
                                         "'S', 900001, 'SA', 'SA-S-REGI/900001', 1, 'I', 'HUF', "
                                         "1, ?, ?, ?, ?, 1, 1000, 270, 1270, 270)"),
                          {date, date, date, QDateTime(date, QTime(10, 0))});
    }

    void runUpgradeStep() {
        QFile step(QStringLiteral(PENNAR_SOURCE_DIR "/schema/upgrade/3810_szla_cikk_honap.sql"));
        ASSERT_TRUE(step.open(QIODevice::ReadOnly));
        testdb::runSqlScript(adminParams.database, QString::fromUtf8(step.readAll()));
    }
};

struct Period {
    const char* what;
    QDate from, to;
    const char* byCode;
    const char* byName; // nullptr: as by code
};

TEST_F(SalesBrowserKeptSums, WholeMonthsDaysAndBothShowTheSameFigures) {
    todaysDocuments();
    nextMonthsInvoice();
    lastMonthsInvoice();
    // The older invoice's lines count once its month is summed by the upgrade.
    runUpgradeStep();
    ASSERT_EQ(disagreements().toStdString(), "");

    const QDate m0 = monthStart(today), next = m0.addMonths(1), last = m0.addMonths(-1);
    // Today: KH-PAPIR 2 + 1 - 1 + 5 pieces, 2 000 + 10 000 - 10 000 + 1 000 net and 540 +
    // 2 700 - 2 700 VAT; KH-SZOLG 3 + 4 - 4 + 3 pieces, 300 + 1 000 - 1 000 + 750 net and
    // 270 - 270 + 203 VAT; KH-TOLL 1 + 3 + 2 pieces, 500 + 14 808 + 300 net and 25 + 4 000
    // + 81 VAT.
    const char* today_ = "KH-PAPIR|Papír|7.00|3000.00|3540.00; "
                         "KH-SZOLG|Szolgáltatás|6.00|1050.00|1253.00; "
                         "KH-TOLL|Toll|6.00|15608.00|19714.00";
    // With last month's 10 pieces of KH-SZOLG (1 000 + 270) and next month's 2 pieces of
    // KH-PAPIR (500 + 135), shown by code under the least of its names.
    const char* all = "KH-PAPIR|Másolópapír|9.00|3500.00|4175.00; "
                      "KH-SZOLG|Szolgáltatás|16.00|2050.00|2523.00; "
                      "KH-TOLL|Toll|6.00|15608.00|19714.00";
    const char* allByName = "KH-PAPIR|Másolópapír|1.00|100.00|127.00; "
                            "KH-PAPIR|Papír|8.00|3400.00|4048.00; "
                            "KH-SZOLG|Szolgáltatás|16.00|2050.00|2523.00; "
                            "KH-TOLL|Toll|6.00|15608.00|19714.00";
    const Period periods[] = {
        {"today alone, from the lines", today, today, today_, nullptr},
        {"this month, from the kept sums", m0, next.addDays(-1), today_, nullptr},
        {"three whole months", last, next.addMonths(1).addDays(-1), all, allByName},
        {"from the 15th of last month to the 1st of next month", last.addDays(14), next, all,
         allByName},
        {"last month", last, m0.addDays(-1), "KH-SZOLG|Szolgáltatás|10.00|1000.00|1270.00",
         nullptr},
        {"the days of last month after its invoice", last.addDays(20), m0.addDays(-1), "", nullptr},
        {"the 1st of next month", next, next, "KH-PAPIR|Másolópapír|2.00|500.00|635.00",
         "KH-PAPIR|Másolópapír|1.00|100.00|127.00; "
         "KH-PAPIR|Papír|1.00|400.00|508.00"},
        {"next month", next, next.addMonths(1).addDays(-1),
         "KH-PAPIR|Másolópapír|2.00|500.00|635.00",
         "KH-PAPIR|Másolópapír|1.00|100.00|127.00; "
         "KH-PAPIR|Papír|1.00|400.00|508.00"},
    };
    Tfrm_Keszletvaltozas w(today, today);
    for (const Period& p : periods) {
        SCOPED_TRACE(p.what);
        w.setPeriod(p.from, p.to);
        w.setGroupByCode(true);
        EXPECT_EQ(shownRows(w).toStdString(), p.byCode);
        w.setGroupByCode(false);
        EXPECT_EQ(shownRows(w).toStdString(), p.byName ? p.byName : p.byCode);
        w.setGroupByCode(true);
    }
}

// A period of the paged list, and how its rows of the "KP-" items differ from the rule
// of the case below (each item 1 piece, 100 net, 127 gross).
struct PagedPeriod {
    const char* what;
    QDate from, to;
    const char* item3;    // KP-003's row
    const char* leastNet; // the first row by the net amount
};

// By item code in the order of the code over a period with whole months, the list reads a
// page of items at a time: 450 items on three pages, read forward, from the end and
// searched, sorted by an amount and back, and counted, against figures worked by hand.
TEST_F(SalesBrowserKeptSums, ItemsPagedInTheOrderOfTheCodeShowTheSameFigures) {
    // A draft made before every other document of the case, so its key is the least; it
    // is booked on the 1st of next month at the end: 1 x 1 000 KP-003 at 27 % (1 000 + 270).
    const int early = draft(1, {{"KP-003", "Cikk 003", "1", "1000", 1}});
    // Today: KP-001 .. KP-450, 1 x 100 each at 27 % (100 + 27), on one invoice.
    std::vector<QByteArray> texts;
    texts.reserve(900);
    std::vector<Line> many;
    for (int i = 1; i <= 450; ++i) {
        texts.push_back(QStringLiteral("KP-%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8());
        texts.push_back(QStringLiteral("Cikk %1").arg(i, 3, 10, QLatin1Char('0')).toUtf8());
        many.push_back(
            {texts[texts.size() - 2].constData(), texts.back().constData(), "1", "100", 1});
    }
    invoice(1, many);
    // KP-001: 2 x 100 exempt (200 + 0), corrected to 1 piece: -200 + 100, so 2 pieces,
    // 100 + 200 - 100 = 200 net, 27 + 0 VAT: 227 gross.
    corrective(invoice(1, {{"KP-001", "Cikk 001", "2", "100", 6}}),
               {{"KP-001", "Cikk 001", "1", "100", 6}});
    // KP-002: reverse charge, 5 x 20 (100 + 0): 6 pieces, 200 net, 227 gross.
    invoice(2, {{"KP-002", "Cikk 002", "5", "20", 21}}, QStringLiteral("fa = 'I'"));
    // KP-449: 1 x 300 at 27 % cancelled (300 + 81 - 300 - 81): the row stays 1 | 100 | 127.
    cancelled(invoice(2, {{"KP-449", "Cikk 449", "1", "300", 1}}));
    // KP-450: euros at 400, 2 x 1.50 at 5 % (3.00 + 0.15 EUR, 1 200 + 60 Ft): 3 pieces,
    // 1 300 net, 1 387 gross.
    invoice(1, {{"KP-450", "Cikk 450", "2", "1.50", 3}},
            QStringLiteral("vat = 'EUR', vatszorzo = 400"));
    const QDate m0 = monthStart(today), next = m0.addMonths(1), last = m0.addMonths(-1);
    testdb::adminExec(QStringLiteral("UPDATE szlasorszam SET utolso_datum = ?"), {next});
    book(early);
    ASSERT_EQ(
        testdb::queryDate(QStringLiteral("SELECT dat_kiadva FROM szla WHERE szla = ?"), {early}),
        next);
    ASSERT_EQ(disagreements().toStdString(), "");

    const auto expected = [](const char* item3) {
        QStringList rows;
        for (int i = 1; i <= 450; ++i) {
            const QString code = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            QString figures = QStringLiteral("1.00|100.00|127.00");
            if (i == 1)
                figures = QStringLiteral("2.00|200.00|227.00");
            else if (i == 2)
                figures = QStringLiteral("6.00|200.00|227.00");
            else if (i == 3)
                figures = QString::fromLatin1(item3);
            else if (i == 450)
                figures = QStringLiteral("3.00|1300.00|1387.00");
            rows << QStringLiteral("KP-") + code + QStringLiteral("|Cikk ") + code +
                        QLatin1Char('|') + figures;
        }
        return rows;
    };
    const auto kpRows = [](Tfrm_Keszletvaltozas& w) {
        TListDataset* list = w.list();
        QStringList out;
        for (int r = 0; r < list->rowCount(); ++r)
            out << list->value(r, "cikkszam").toString() + QLatin1Char('|') +
                       list->value(r, "cikkszam_nev").toString() + QLatin1Char('|') +
                       QString::fromStdString(money(list->value(r, "odb"))) + QLatin1Char('|') +
                       QString::fromStdString(money(list->value(r, "netto"))) + QLatin1Char('|') +
                       QString::fromStdString(money(list->value(r, "brutto")));
        return out;
    };
    // The whole months are this month alone; then this month with the days around it,
    // the 1st of next month bringing the early draft from the lines; then last month as a
    // whole month with this month's days from the lines (today's documents read from
    // their lines, unless today ends the month).
    const PagedPeriod periods[] = {
        {"this month", m0, next.addDays(-1), "1.00|100.00|127.00", "KP-003"},
        {"from the 15th of last month to the 1st of next month", last.addDays(14), next,
         "2.00|1100.00|1397.00", "KP-004"},
        {"last month and this month up to today", last, today, "1.00|100.00|127.00", "KP-003"},
    };
    Tfrm_Keszletvaltozas w(today, today);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* search = w.findChild<QLineEdit*>(QStringLiteral("edKeres"));
    ASSERT_NE(search, nullptr);
    QHeaderView* header = w.grid()->horizontalHeader();
    const auto clickColumn = [header](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, 5));
    };
    for (const PagedPeriod& p : periods) {
        SCOPED_TRACE(p.what);
        w.setPeriod(p.from, p.to);
        search->clear();
        QTest::keyClicks(search, "KP-");
        TListDataset* list = w.list();
        QTRY_VERIFY_WITH_TIMEOUT(list->countExact(), 30000);
        ASSERT_EQ(list->rowCount(), 450);
        const QStringList rows = expected(p.item3);
        // The last row first: the last page read from the end of the list.
        EXPECT_EQ(list->value(449, "cikkszam").toString().toStdString(), "KP-450");
        EXPECT_EQ(kpRows(w).join(QStringLiteral("; ")).toStdString(),
                  rows.join(QStringLiteral("; ")).toStdString());
        // By the net amount: 100s first (in the order of the code), KP-450 last.
        clickColumn(3);
        QTRY_VERIFY_WITH_TIMEOUT(list->countExact(), 30000);
        ASSERT_EQ(list->rowCount(), 450);
        EXPECT_EQ(list->value(0, "cikkszam").toString().toStdString(), p.leastNet);
        EXPECT_EQ(list->value(449, "cikkszam").toString().toStdString(), "KP-450");
        // Back to the code: the same rows as before.
        clickColumn(0);
        QTRY_VERIFY_WITH_TIMEOUT(list->countExact(), 30000);
        EXPECT_EQ(kpRows(w).join(QStringLiteral("; ")).toStdString(),
                  rows.join(QStringLiteral("; ")).toStdString());
        // The mail reads the whole list in one statement: its lines are the list's rows.
        const QStringList mail = w.mailText().split(QLatin1Char('\n'));
        ASSERT_EQ(mail.size(), 4 + 450);
        EXPECT_TRUE(mail[4].startsWith(QLatin1String("KP-001"))) << mail[4].toStdString();
        EXPECT_TRUE(mail.last().startsWith(QLatin1String("KP-450"))) << mail.last().toStdString();
    }
}

struct Step {
    const char* what;
    std::function<void()> run;
    const char* kept; // this month's kept rows of the test's items after the step
};

TEST_F(SalesBrowserKeptSums, KeptSumsFollowEveryWayOfBooking) {
    int b = 0, d = 0;
    // The rows once the editable kind's document has moved to last month.
    const char* const movedToLastMonth =
        "L K KH-PAPIR Papír 1.000/300.00/81.00/1; "
        "J KH-SZOLG Szolgáltatás -1.000/-250.00/-67.00/2; "
        "P KH-PAPIR Papír 1.000/99999.00/27000.00/1; "
        "S KH-PAPIR Papír 8.000/13000.00/3240.00/3; S KH-SZOLG Szolgáltatás "
        "7.000/1300.00/270.00/2; S KH-TOLL2 Toll 6.000/15608.00/4106.00/4; "
        "W KH-PAPIR Papír -1.000/-10000.00/-2700.00/1";
    const Step steps[] = {
        {"forint invoice",
         [] {
             invoice(1, {{"KH-PAPIR", "Papír", "2", "1000", 1},
                         {"KH-TOLL", "Toll", "1", "500", 3},
                         {"KH-SZOLG", "Szolgáltatás", "3", "100", 6}});
         },
         "S KH-PAPIR Papír 2.000/2000.00/540.00/1; S KH-SZOLG Szolgáltatás 3.000/300.00/0.00/1; "
         "S KH-TOLL Toll 1.000/500.00/25.00/1"},
        {"a second invoice of an item",
         [&b] {
             b = invoice(2, {{"KH-PAPIR", "Papír", "1", "10000", 1}});
         },
         "S KH-PAPIR Papír 3.000/12000.00/3240.00/2; S KH-SZOLG Szolgáltatás "
         "3.000/300.00/0.00/1; S KH-TOLL Toll 1.000/500.00/25.00/1"},
        {"its cancellation", [&b] { cancelled(b); },
         "S KH-PAPIR Papír 3.000/12000.00/3240.00/2; S KH-SZOLG Szolgáltatás "
         "3.000/300.00/0.00/1; S KH-TOLL Toll 1.000/500.00/25.00/1; "
         "W KH-PAPIR Papír -1.000/-10000.00/-2700.00/1"},
        {"an invoice and its corrective invoice",
         [&d] {
             d = invoice(1, {{"KH-SZOLG", "Szolgáltatás", "4", "250", 1}});
             corrective(d, {{"KH-SZOLG", "Szolgáltatás", "3", "250", 1}});
         },
         "J KH-SZOLG Szolgáltatás -1.000/-250.00/-67.00/2; "
         "S KH-PAPIR Papír 3.000/12000.00/3240.00/2; S KH-SZOLG Szolgáltatás "
         "7.000/1300.00/270.00/2; S KH-TOLL Toll 1.000/500.00/25.00/1; "
         "W KH-PAPIR Papír -1.000/-10000.00/-2700.00/1"},
        {"a euro invoice and a reverse-charge one",
         [] {
             invoice(1, {{"KH-TOLL", "Toll", "3", "12.34", 1}},
                     QStringLiteral("vat = 'EUR', vatszorzo = 400"));
             invoice(2, {{"KH-PAPIR", "Papír", "5", "200", 21}}, QStringLiteral("fa = 'I'"));
         },
         "J KH-SZOLG Szolgáltatás -1.000/-250.00/-67.00/2; "
         "S KH-PAPIR Papír 8.000/13000.00/3240.00/3; S KH-SZOLG Szolgáltatás "
         "7.000/1300.00/270.00/2; S KH-TOLL Toll 4.000/15308.00/4025.00/2; "
         "W KH-PAPIR Papír -1.000/-10000.00/-2700.00/1"},
        {"a draft holding a booked line counts only once booked",
         [this] {
             const int h = draftWithBookedLine(false);
             EXPECT_EQ(keptRows().count(QStringLiteral("KH-TOLL Toll 4.000")), 1);
             book(h);
         },
         "J KH-SZOLG Szolgáltatás -1.000/-250.00/-67.00/2; "
         "S KH-PAPIR Papír 8.000/13000.00/3240.00/3; S KH-SZOLG Szolgáltatás "
         "7.000/1300.00/270.00/2; S KH-TOLL Toll 6.000/15608.00/4106.00/4; "
         "W KH-PAPIR Papír -1.000/-10000.00/-2700.00/1"},
        {"a draft counts nowhere; a proforma cancelled as a draft is booked under its own kind, "
         "which the browser leaves out",
         [] {
             draft(1, {{"KH-PAPIR", "Papír", "1", "99999", 1}});
             const int p =
                 sqlInt(QStringLiteral("CALL sp_szlafej(1, 'P', 'N', 'N', 'teszt', 1)"), 0);
             addLines(p, {{"KH-PAPIR", "Papír", "1", "99999", 1}});
             sqlExec(QStringLiteral("CALL sp_bizsztorno(?)"), {p});
         },
         "J KH-SZOLG Szolgáltatás -1.000/-250.00/-67.00/2; "
         "P KH-PAPIR Papír 1.000/99999.00/27000.00/1; "
         "S KH-PAPIR Papír 8.000/13000.00/3240.00/3; S KH-SZOLG Szolgáltatás "
         "7.000/1300.00/270.00/2; S KH-TOLL Toll 6.000/15608.00/4106.00/4; "
         "W KH-PAPIR Papír -1.000/-10000.00/-2700.00/1"},
        {"the item's code renumbered",
         [] { sqlExec(QStringLiteral("CALL sp_cikkszamjavit('KH-TOLL', 'KH-TOLL2')")); },
         "J KH-SZOLG Szolgáltatás -1.000/-250.00/-67.00/2; "
         "P KH-PAPIR Papír 1.000/99999.00/27000.00/1; "
         "S KH-PAPIR Papír 8.000/13000.00/3240.00/3; S KH-SZOLG Szolgáltatás "
         "7.000/1300.00/270.00/2; S KH-TOLL2 Toll 6.000/15608.00/4106.00/4; "
         "W KH-PAPIR Papír -1.000/-10000.00/-2700.00/1"},
        {"a booked document of a kind whose booked documents stay editable, moved to the "
         "10th of last month",
         [this] {
             const int k =
                 sqlInt(QStringLiteral("CALL sp_szlafej(1, 'K', 'N', 'N', 'teszt', 1)"), 0);
             ASSERT_GT(k, 0);
             addLines(k, {{"KH-PAPIR", "Papír", "1", "300", 1}});
             sqlExec(QStringLiteral("CALL sp_szlaosszar(?);"), {k});
             book(k);
             EXPECT_EQ(keptRows().count(QStringLiteral(" K KH-PAPIR Papír 1.000/300.00/81.00/1")),
                       1);
             sqlExec(QStringLiteral("UPDATE szla SET dat_kiadva = ? WHERE szla = ?"),
                     {monthStart(today).addMonths(-1).addDays(9), k});
         },
         movedToLastMonth},
        {"the same document moved to another day of that month: its month's row stays",
         [this] {
             sqlExec(QStringLiteral("UPDATE szla SET dat_kiadva = ? WHERE szlatip = 'K'"),
                     {monthStart(today).addMonths(-1).addDays(20)});
         },
         movedToLastMonth},
    };
    const QString month = monthStart(today).toString(QStringLiteral("yyyy-MM")) + QLatin1Char(' ');
    const QString lastMonth =
        monthStart(today).addMonths(-1).toString(QStringLiteral("yyyy-MM")) + QLatin1Char(' ');
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.run();
        QStringList rows = QString::fromUtf8(s.kept).split(QStringLiteral("; "));
        // "L " marks a row of last month.
        for (QString& r : rows)
            r = r.startsWith(QLatin1String("L ")) ? lastMonth + r.mid(2) : month + r;
        EXPECT_EQ(keptRows().toStdString(), rows.join(QStringLiteral("; ")).toStdString());
        EXPECT_EQ(disagreements().toStdString(), "");
        // The documents' forint sums kept per day follow the same steps.
        EXPECT_EQ(storedsums::dayDisagreements().toStdString(), "");
    }
    // An older database gets the same rows from its upgrade step, and again when it runs
    // once more.
    const auto whole = [] {
        return testdb::textOf(testdb::adminDb(),
                              "SELECT GROUP_CONCAT(CONCAT_WS('/', honap, szlatip, telephely, "
                              "cikkszam, cikkszam_nev, db, nettoft, afaft, sorok) ORDER BY honap, "
                              "szlatip, telephely, cikkszam, cikkszam_nev SEPARATOR ' ') "
                              "FROM szla_cikk_honap");
    };
    const QString kept = whole();
    testdb::adminExec(QStringLiteral("DROP TABLE szla_cikk_honap"));
    runUpgradeStep();
    EXPECT_EQ(whole().toStdString(), kept.toStdString());
    runUpgradeStep();
    EXPECT_EQ(whole().toStdString(), kept.toStdString());
    // Booking goes on adding to the table the step made.
    invoice(1, {{"KH-SZOLG", "Szolgáltatás", "1", "50", 6}});
    EXPECT_EQ(disagreements().toStdString(), "");
}

// The kept sums are the booking's own: a plain client on the program's account can neither
// write them nor call the routines that write them, and they stay.
TEST_F(SalesBrowserKeptSums, APlainClientCannotWriteTheKeptSums) {
    invoice(1, {{"KH-PAPIR", "Papír", "2", "1000", 1}});
    const QString before = keptRows();
    ASSERT_FALSE(before.isEmpty());
    const QString m = monthStart(today).toString(Qt::ISODate);
    const QStringList writes = {
        QStringLiteral("UPDATE szla_cikk_honap SET nettoft = 0"),
        QStringLiteral("DELETE FROM szla_cikk_honap"),
        QStringLiteral("INSERT INTO szla_cikk_honap (honap, szlatip, telephely, cikkszam, "
                       "cikkszam_nev, db) VALUES ('%1', 'S', 1, 'KH-PAPIR', 'Más', 5)")
            .arg(m),
        QStringLiteral("CALL szla_cikk_honap_ad((SELECT MAX(szla) FROM szla), '%1', 'S', 1, 1)")
            .arg(m),
        QStringLiteral("CALL szla_cikk_honap_sor('%1', 'S', 1, 'KH-PAPIR', 'Papír', 1, 1, 1, 1)")
            .arg(m),
    };
    EXPECT_EQ(storedsums::acceptedWrites(writes), QStringList());
    EXPECT_EQ(keptRows().toStdString(), before.toStdString());
    EXPECT_EQ(disagreements().toStdString(), "");
}

} // namespace
