// The start of a document number typed in the invoice list: the rows and
// their order are those of a plain statement over the whole table, for each
// sort and filter and on every page, while the start of last year's numbers
// is read from the newest document that can bear one, not past this year's.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/SessionCounters.h"
#include "tests/support/TestDb.h"

#include "PennarPaths.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlBuilder.h"
#include "main_window/ListSql.h"

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlQuery>

namespace {

// Every row of a list's column, in the list's order (pages past the first
// are read by keyset as the grid would read them).
QStringList columnValues(TListDataset* d, const QString& field) {
    QStringList out;
    for (int r = 0; r < d->rowCount(); ++r)
        out << d->value(r, field).toString();
    return out;
}

// The first column of a plain statement's rows.
QStringList firstColumn(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(mainDb());
    execBound(q, sql, values);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

class NumberHeadTest : public MainwinTest {
protected:
    Tfrm_Main& invoices() {
        Tfrm_Main& w = start();
        w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
        w.lists().selectView(ViewSzla);
        return w;
    }
    void typeIn(Tfrm_Main& w, const QString& text) {
        QLineEdit* box = w.lists().searchBox(ViewSzla);
        box->clear();
        typeIntoField(box, text);
        QTRY_VERIFY_WITH_TIMEOUT(w.lists().dataset(ViewSzla)->countExact(), 20000);
    }
    // Sorts the invoice list by a column as the user does: a click on its
    // title.
    void clickTitle(Tfrm_Main& w, const QString& field) {
        QTableView* g = w.lists().grid(ViewSzla);
        int col = -1;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (g->model()->headerData(c, Qt::Horizontal, kFieldNameRole).toString() == field)
                col = c;
        ASSERT_GE(col, 0) << field.toStdString();
        QHeaderView* h = g->horizontalHeader();
        g->scrollTo(g->model()->index(0, col));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, 5));
    }
};

} // namespace

// Keys and numbers in different orders: a draft made early and numbered
// late, a document made after this year's ones but numbered with last
// year's series, a second series with a number in lower case, an advance, a
// proforma (not an invoice), a number of digits only, and a name that starts
// like a number.
TEST_F(NumberHeadTest, TheRowsOfANumberStartAreThoseOfThePlainSearch) {
    testdb::adminExec(
        "INSERT INTO szla (szla, szlatip, konyvelve, dat_kiadva, szlastr, ugyfel_nev) VALUES "
        "(1, 'S', 'I', '2025-01-10', 'SA-S-2025/0001', 'Alfa Kft.'), "
        "(2, 'S', 'N', '2025-01-11', '', 'Béta Bt.'), "
        "(3, 'S', 'I', '2025-02-01', 'SA-S-2025/0002', 'Gamma Zrt.'), "
        "(4, 'S', 'I', '2025-02-02', 'SB-S-2025/0001', 'Alfa Kft.'), "
        "(5, 'S', 'I', '2025-03-01', 'SA-S-2025/0003', 'Delta Kft.'), "
        "(6, 'S', 'I', '2026-01-05', 'SA-S-2026/0001', 'Gamma Zrt.'), "
        "(7, 'S', 'I', '2026-01-06', 'SA-S-2026/0002', 'Delta Kft.'), "
        "(8, 'S', 'I', '2025-12-31', 'SA-S-2025/0005', 'Epszilon Bt.'), "
        "(9, 'S', 'I', '2026-02-01', 'SA-S-2026/0003', 'Alfa Kft.'), "
        "(10, 'S', 'I', '2025-12-31', 'sb-s-2025/0002', 'Béta Bt.'), "
        "(11, 'E', 'I', '2025-06-01', 'SA-E-2025/0001', 'Gamma Zrt.'), "
        "(12, 'S', 'I', '2026-03-01', 'SA-S-2026/0004', 'SA-S-2025/ Kereskedő Kft.'), "
        "(13, 'P', 'I', '2025-06-02', 'SA-P-2025/0001', 'Alfa Kft.'), "
        "(14, 'S', 'I', '2026-03-02', '20250007', 'Zéta Kft.')");
    // The draft gets its number after all the others.
    testdb::adminExec("UPDATE szla SET szlastr = 'SA-S-2025/0004', konyvelve = 'I' WHERE szla = 2");
    Tfrm_Main& w = invoices();
    TListDataset* d = w.lists().dataset(ViewSzla);
    struct Case {
        const char* typed;
        QStringList numbers; // newest first (by key), worked out from the rows above
    };
    const QList<Case> cases = {
        // The name of 12 starts with it too.
        {"SA-S-2025/",
         {"SA-S-2026/0004", "SA-S-2025/0005", "SA-S-2025/0003", "SA-S-2025/0002", "SA-S-2025/0004",
          "SA-S-2025/0001"}},
        // Numbers alone: the newest that bears last year's head is 8, made
        // after this year's 6 and 7.
        {"SA-S-2025/000",
         {"SA-S-2025/0005", "SA-S-2025/0003", "SA-S-2025/0002", "SA-S-2025/0004",
          "SA-S-2025/0001"}},
        {"sa-s-2025/0004", {"SA-S-2025/0004"}},
        {"SA-S-2026/", {"SA-S-2026/0004", "SA-S-2026/0003", "SA-S-2026/0002", "SA-S-2026/0001"}},
        // The second series' newest number is in lower case.
        {"SB-S", {"sb-s-2025/0002", "SB-S-2025/0001"}},
        {"SA-E", {"SA-E-2025/0001"}},
        {"SA-P", {}},
        // Inside the numbers and at the start of the digits-only one.
        {"2025",
         {"20250007", "SA-S-2026/0004", "SA-E-2025/0001", "sb-s-2025/0002", "SA-S-2025/0005",
          "SA-S-2025/0003", "SB-S-2025/0001", "SA-S-2025/0002", "SA-S-2025/0004",
          "SA-S-2025/0001"}},
        {"20250", {"20250007"}},
        {"Alfa", {"SA-S-2026/0003", "SB-S-2025/0001", "SA-S-2025/0001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeIn(w, QString::fromUtf8(c.typed));
        EXPECT_EQ(columnValues(d, "szlastr"), c.numbers);
        EXPECT_EQ(columnValues(d, "szlastr"),
                  firstColumn("SELECT szlastr FROM szla WHERE szlatip IN ('S', 'E') AND "
                              "(szlastr LIKE CONCAT('%', ?, '%') OR ugyfel_nev LIKE CONCAT('%', ?, "
                              "'%')) ORDER BY szla DESC",
                              {QString::fromUtf8(c.typed), QString::fromUtf8(c.typed)}));
    }
}

TEST_F(NumberHeadTest, EveryHeadBoundsTheNewestKeyThatBoreIt) {
    testdb::adminExec(
        "INSERT INTO szla (szla, szlatip, konyvelve, szlastr) VALUES "
        "(1, 'S', 'N', 'A-2025/0001'), (2, 'S', 'N', ''), (3, 'S', 'N', 'A-2025/0002'), "
        "(4, 'S', 'N', '123'), (5, 'S', 'N', 'a-2025/0003'), (6, 'S', 'N', 'B/X'), "
        "(7, 'S', 'N', 'A-2025/012345')");
    // A head's bound is the key of its first document that was not yet
    // covered, plus 50 (later keys up to that write nothing). A draft
    // numbered late within the bound changes nothing; a number changed to
    // an older series leaves the head it had as it was.
    sqlExec("UPDATE szla SET szlastr = 'A-2025/0004' WHERE szla = 2");
    sqlExec("UPDATE szla SET szlastr = 'A-2024/0001' WHERE szla = 3");
    const QStringList rows =
        firstColumn("SELECT CONCAT(fej, '=', szla_max) FROM szla_szamfej ORDER BY fej_pontos");
    // Ten thousand numbers to a head: the last four digits of a longer run
    // go.
    EXPECT_EQ(rows, QStringList({"1=54", "A-2024/=53", "A-2025/=51", "A-2025/01=57", "B/X=56",
                                 "a-2025/=55"}));
    // A key past the bound raises it.
    testdb::adminExec("INSERT INTO szla (szla, szlatip, konyvelve, szlastr) VALUES "
                      "(52, 'S', 'N', 'A-2025/0009')");
    EXPECT_EQ(sqlInt("SELECT szla_max FROM szla_szamfej WHERE fej_pontos = 'A-2025/'", 0), 102);
    sqlExec("DELETE FROM szla WHERE szla = 52");
    // The upgrade step finds the same heads in the rows of an older
    // version, the left-over key of a changed number aside.
    testdb::adminExec("DELETE FROM szla_szamfej");
    QFile step(QStringLiteral(PENNAR_TESTS_DIR "/../schema/upgrade/0820_szla_szamfej.sql"));
    ASSERT_TRUE(step.open(QIODevice::ReadOnly));
    testdb::runSqlScript(params.database, QString::fromUtf8(step.readAll()));
    EXPECT_EQ(
        firstColumn("SELECT CONCAT(fej, '=', szla_max) FROM szla_szamfej ORDER BY fej_pontos"),
        QStringList({"1=4", "A-2024/=3", "A-2025/=2", "A-2025/01=7", "B/X=6", "a-2025/=5"}));
}

// Numbers given by the booking routine, whose counter recorded the search
// pieces of its numbers beforehand (so the header's trigger looks none up),
// keep their heads all the same: the booked documents are found by the start
// of their numbers.
TEST_F(NumberHeadTest, BookedNumbersKeepTheirHeads) {
    numbering::alapadatok();
    const int first = numbering::piszkozat("S");
    const int second = numbering::piszkozat("S");
    // The later draft is booked first and gets the first number.
    ASSERT_EQ(sqlInt("CALL sp_konyveles(?)", {second}, 0), 1);
    ASSERT_EQ(sqlInt("CALL sp_konyveles(?)", {first}, 0), 1);
    const QString series = "SA-S-" + QString::number(numbering::yearNow()) + "/";
    EXPECT_EQ(firstColumn("SELECT CONCAT(fej, '=', szla_max) FROM szla_szamfej"),
              QStringList({series + "00=" + QString::number(second + 50)}));
    Tfrm_Main& w = invoices();
    for (const QString& typed : {series, series + "00000"}) {
        SCOPED_TRACE(typed.toStdString());
        typeIn(w, typed);
        EXPECT_EQ(columnValues(w.lists().dataset(ViewSzla), "szlastr"),
                  QStringList({series + "000001", series + "000002"}));
    }
}

// 1,000 numbers of last year twenty apart ("SA-S-2025/000020" on: half of
// them under the head "SA-S-2025/00", half under "SA-S-2025/01"), then 2,000
// of this year; key 500 a draft numbered after last year's others; every
// third unpaid, three customers in turn, this year's spread over the last
// 200 days.
class NumberHeadLargeTest : public NumberHeadTest {
protected:
    void SetUp() override {
        NumberHeadTest::SetUp();
        testdb::adminExec(
            "INSERT INTO szla (szla, szlatip, konyvelve, fizetve, dat_kiadva, szlastr, "
            "ugyfel_nev) SELECT seq, 'S', IF(seq = 500, 'N', 'I'), IF(seq % 3 = 0, 'N', 'I'), "
            "IF(seq <= 1000, '2025-06-01', CURDATE() - INTERVAL (seq % 200) DAY), "
            "IF(seq = 500, '', IF(seq <= 1000, CONCAT('SA-S-2025/', LPAD(seq * 20, 6, '0')), "
            "CONCAT('SA-S-2026/', LPAD(seq - 1000, 5, '0')))), "
            "ELT(1 + seq % 3, 'Alfa Kft.', 'Béta Bt.', 'Gamma Zrt.') FROM seq_1_to_3000");
        testdb::adminExec(
            "UPDATE szla SET szlastr = 'SA-S-2025/020020', konyvelve = 'I' WHERE szla = 500");
        // The statistics a table grown over time has, not those of the
        // empty one the server may still hold right after the insert.
        sqlExec("ANALYZE TABLE szla");
    }
};

TEST_F(NumberHeadLargeTest, LastYearsNumbersAreReadFromTheirNewestDocument) {
    Tfrm_Main& w = invoices();
    QLineEdit* box = w.lists().searchBox(ViewSzla);
    TListDataset* d = w.lists().dataset(ViewSzla);
    // Last year's numbers: a page of 200 from key 1000 down, where reading
    // from the newest key would pass this year's 2,000 first, and reading
    // the number's index would read last year's 1,000. Their first ten
    // thousand (keys 1 to 499) from key 499 down, not past 500 to 1000.
    // This year's start as before. Each may read the kind table once.
    checkKeystrokes(box, d, mainDb(),
                    {
                        {"SA-S-2025", "/", 260 + kKindTableRows, 200},
                        {"SA-S-2025/0", "0", 260 + kKindTableRows, 200},
                        {"SA-S-2026", "/", 260 + kKindTableRows, 200},
                    });
}

TEST_F(NumberHeadLargeTest, EverySortFilterAndPageHoldsThePlainSearchsRows) {
    Tfrm_Main& w = invoices();
    TListDataset* d = w.lists().dataset(ViewSzla);
    const QString all = QStringLiteral("szlatip = 'S'");
    const QString unpaid = QStringLiteral("konyvelve = 'I' AND fizetve = 'N' AND storno = 'N'");
    const QString lastMonth =
        sqlWithLiterals({QStringLiteral("dat_kiadva >= ?"),
                         {monthBack(QDate::currentDate()).toString(Qt::ISODate)}});
    struct Case {
        const char* filter; // the menu command of the filter
        QString where;      // the same rows in a plain statement
        const char* title;  // the column clicked, none for newest first
        QString order;
        const char* typed;
    };
    const QList<Case> cases = {
        {"aSzur2", all, "", "szla DESC", "SA-S-2025/"},
        {"aSzur2", all, "", "szla DESC", "SA-S-2025/010"},
        {"aSzur2", all, "", "szla DESC", "SA-S-2026/"},
        {"aSzur7", unpaid, "", "szla DESC", "SA-S-2025/"},
        {"aSzur1", lastMonth, "", "szla DESC", "SA-S-2026/"},
        {"aSzur1", lastMonth, "", "szla DESC", "SA-S-2025/"},
        {"aSzur2", all, "ugyfel_nev", "ugyfel_nev, szla", "SA-S-2025/"},
        {"aSzur2", all, "szlastr", "szlastr, szla", "SA-S-2025/01"},
        {"aSzur7", unpaid, "dat_kiadva", "dat_kiadva, szla", "SA-S-2025/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " " + c.title + " " + c.typed);
        ASSERT_TRUE(w.execute(c.filter));
        if (*c.title != '\0')
            clickTitle(w, c.title);
        typeIn(w, QString::fromUtf8(c.typed));
        const QStringList shown = columnValues(d, "szlastr");
        EXPECT_EQ(shown,
                  firstColumn("SELECT szlastr FROM szla WHERE " + c.where +
                                  " AND (szlastr LIKE CONCAT('%', ?, '%') OR ugyfel_nev LIKE "
                                  "CONCAT('%', ?, '%')) ORDER BY " +
                                  c.order,
                              {QString::fromUtf8(c.typed), QString::fromUtf8(c.typed)}));
    }
}
