// The documents each list and filter shows, the search conditions, the
// order of a title click and the keyset page conditions.
#include "main_window/ListSql.h"

#include "foundation/db/KozosDB.h"
#include "tests/support/TestDb.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

TSzlaWhereCtx ctx() {
    TSzlaWhereCtx c;
    c.serverDate = QDate(2024, 3, 31);
    c.periodFrom = QDate(2024, 1, 1);
    c.periodTo = QDate(2024, 1, 31);
    for (const char* letter : {"S", "W", "J", "E", "X", "K"})
        c.invoiceKinds << docKindFromSql(QString::fromLatin1(letter));
    return c;
}

// The documents of every list and filter, checked by the rows each
// condition picks from one set of documents.
class MainWindowRows : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFailure())
            return;
        // Number, kind, issued, booked, paid, cancelled, fulfilled, site,
        // due (days from the server's today), delivery note number.
        sqlExec("INSERT INTO szla (szlastr, szlatip, dat_kiadva, konyvelve, fizetve, storno, "
                "teljesult, telephely, dat_fizhat, szallev) VALUES "
                "('S1', 'S', '2024-03-31', 'I', 'N', 'N', 'N', 1, CURDATE() - INTERVAL 1 DAY, 0), "
                "('S2', 'S', '2024-02-28', 'I', 'I', 'N', 'N', 3, CURDATE() - INTERVAL 1 DAY, 0), "
                "('E1', 'E', '2024-01-15', 'N', 'N', 'N', 'N', 3, CURDATE() - INTERVAL 1 DAY, 0), "
                "('E2', 'E', '2024-01-20', 'I', 'N', 'N', 'I', 1, CURDATE() + INTERVAL 1 DAY, 0), "
                "('K1', 'K', '2024-02-29', 'I', 'N', 'I', 'N', 1, CURDATE() - INTERVAL 1 DAY, 0), "
                "('X1', 'X', '2024-01-31', 'N', 'N', 'N', 'N', 2, CURDATE() - INTERVAL 1 DAY, 0), "
                "('B1', 'B', '2024-03-31', 'I', 'N', 'N', 'N', 1, CURDATE() - INTERVAL 1 DAY, 0), "
                "('B2', 'B', '2024-02-01', 'I', 'N', 'N', 'N', 1, CURDATE() - INTERVAL 1 DAY, 0), "
                "('P1', 'P', '2024-03-05', 'N', 'N', 'N', 'N', 1, CURDATE(), 0), "
                "('P2', 'P', '2024-03-06', 'N', 'N', 'N', 'I', 1, CURDATE(), 0), "
                "('A1', 'A', '2024-03-07', 'N', 'N', 'N', 'N', 1, CURDATE(), 0), "
                "('A2', 'A', '2024-03-08', 'N', 'N', 'I', 'N', 1, CURDATE(), 0), "
                "('D1', 'D', '2024-03-10', 'I', 'N', 'N', 'N', 2, CURDATE(), 0), "
                "('D2', 'D', '2024-03-11', 'I', 'N', 'N', 'N', 1, CURDATE(), 0), "
                "('D3', 'D', '2024-02-01', 'I', 'N', 'N', 'N', 2, CURDATE(), 0), "
                "('N1', 'N', '2024-03-12', 'I', 'N', 'N', 'N', 1, CURDATE(), 5)");
    }

    // The numbers of the documents the condition picks, in order.
    static QString rows(const SqlCond& where) {
        const QList<QSqlRecord> r =
            sqlRows("SELECT COALESCE(GROUP_CONCAT(szlastr ORDER BY szlastr), '') FROM szla WHERE " +
                        where.text,
                    where.values);
        return r.isEmpty() ? QStringLiteral("<nincs sor>") : r.first().value(0).toString();
    }
};

} // namespace

TEST_F(MainWindowRows, EveryInvoiceFilter) {
    // Today is 2024-03-31; the period is January, its site 3.
    struct Case {
        DocFilter f;
        const char* rows;
    };
    const QList<Case> cases = {
        {DocFilter::MaiNap, "S1"},
        {DocFilter::UtolsoHonap, "K1,S1"}, // from 2024-02-29
        {DocFilter::Osszes, "E1,E2,K1,S1,S2,X1"},
        {DocFilter::NemTeljElo, "E1"},
        {DocFilter::Idoszak, "E1,E2,X1"},
        {DocFilter::Konyveletlen, "E1,X1"},
        {DocFilter::IdoszakTelep, "E1"},
        {DocFilter::Kifizetetlen, "E2,S1"},
        {DocFilter::Lejart, "S1"},
    };
    for (const Case& c : cases) {
        TSzlaWhereCtx x = ctx();
        x.invoiceFilter = c.f;
        x.periodSite = 3;
        EXPECT_EQ(rows(SzlaWhere(ViewSzla, -1, x)), c.rows) << int(c.f);
    }
}

TEST_F(MainWindowRows, TheOtherViews) {
    TSzlaWhereCtx x = ctx();
    EXPECT_EQ(rows(SzlaWhere(ViewBejovo, -1, x)), "B1");
    x.receivedFilter = DocFilter::BOsszes;
    EXPECT_EQ(rows(SzlaWhere(ViewBejovo, -1, x)), "B1,B2");
    EXPECT_EQ(rows(SzlaWhere(ViewProforma, -1, x)), "P1");
    EXPECT_EQ(rows(SzlaWhere(ViewArajanlat, -1, x)), "A1");
    EXPECT_EQ(rows(SzlaWhere(ViewSzallev, -1, x)), "N1");
    EXPECT_EQ(rows(SzlaWhere(ViewSzB, -1, x)), "D1,D2,D3");
    // A user who sees only the own site's vouchers of the last month.
    x.globalView = false;
    x.userSite = 2;
    x.lookBack = false;
    EXPECT_EQ(rows(SzlaWhere(ViewSzB, -1, x)), "D1");
}

TEST_F(MainWindowRows, KindFilterIsBoundAndOnlyForInvoices) {
    TSzlaWhereCtx x = ctx();
    x.invoiceFilter = DocFilter::Osszes;
    x.kindFilter = "E' OR 1=1 -- ";
    EXPECT_EQ(rows(SzlaWhere(ViewSzla, -1, x)), "");
    x.kindFilter = "E";
    EXPECT_EQ(rows(SzlaWhere(ViewSzla, -1, x)), "E1,E2");
    EXPECT_EQ(rows(SzlaWhere(ViewProforma, -1, x)), "P1");
    // No invoice kind at all: no row, rather than a broken statement.
    x.invoiceKinds.clear();
    EXPECT_EQ(rows(SzlaWhere(ViewSzla, -1, x)), "");
}

TEST(MainWindowSql, MonthBackClampsTheDay) {
    EXPECT_EQ(monthBack(QDate(2024, 3, 31)), QDate(2024, 2, 29));
    EXPECT_EQ(monthBack(QDate(2023, 3, 31)), QDate(2023, 2, 28));
    EXPECT_EQ(monthBack(QDate(2024, 1, 15)), QDate(2023, 12, 15));
}

TEST(MainWindowSql, ItemAndCustomerSearchModes) {
    struct Case {
        bool whole, showAll, filter;
        QString text;
        bool requery;
        QString where;
        bool searched; // the words' condition follows
    };
    const QList<Case> cases = {
        {false, false, true, "ab", true, "(torolve='N') AND (1 = 1)", false},
        {false, false, false, "ab", true, "(torolve='N') AND (1 = 1)", false},
        {false, false, true, "abc", true, "(torolve='N')", true},
        {false, true, true, "abc", true, "(torolve='N')", true},
        {false, false, true, "", true, "(torolve='N') AND (1 = 1)", false},
        {true, false, true, "abc", true, "(torolve='N')", true},
        {true, false, true, "", true, "(torolve='N')", false},
        {true, false, false, "abc", false, "", false},
    };
    // The pieces of "abc" known for the items, then the word at the start of
    // any column, or further in when its first piece stands inside a text;
    // each value bound.
    const QString words =
        "((EXISTS (SELECT 1 FROM kereso_harmas WHERE lista = ? AND harmas = ?))) AND "
        "(((cikkszam LIKE ?) OR (cikkszam_nev LIKE ?) OR (cikkszam_nev2 LIKE ?) OR "
        "(termekszam LIKE ?) OR ((EXISTS (SELECT 1 FROM kereso_belso WHERE lista = ? AND "
        "harmas = ?)) AND ((cikkszam LIKE ?) OR (cikkszam_nev LIKE ?) OR (cikkszam_nev2 LIKE ?) "
        "OR (termekszam LIKE ?)))))";
    const QVariantList values = {"C", "abc", "abc%",  "abc%",  "abc%",  "abc%",
                                 "C", "abc", "%abc%", "%abc%", "%abc%", "%abc%"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString where;
        SqlCond search;
        EXPECT_EQ(
            masterSearchCondition(ViewCikk, c.text, c.whole, c.showAll, c.filter, &where, &search),
            c.requery);
        if (!c.requery)
            continue;
        EXPECT_EQ(where, c.where);
        EXPECT_EQ(search.text, c.searched ? words : QString());
        EXPECT_EQ(search.values, c.searched ? values : QVariantList());
    }
    QString where;
    SqlCond search;
    ASSERT_TRUE(masterSearchCondition(ViewVevo, "kft", true, false, true, &where, &search));
    EXPECT_EQ(where, "(ugyfel>0)");
    EXPECT_TRUE(search.text.contains("((ugyfel_nev LIKE ?) OR (ugyfelkod LIKE ?)"));
    EXPECT_TRUE(search.text.contains("(fiztip_nev LIKE ?)"));
    EXPECT_EQ(search.values.first(), "U");
}

TEST(MainWindowSql, DocumentSearchBindsTheTypedText) {
    const QString like =
        "((EXISTS (SELECT 1 FROM kereso_harmas WHERE lista = ? AND harmas = ?))) "
        "AND ((ugyfel_nev LIKE ?) OR (szlastr LIKE ?) OR ((EXISTS (SELECT 1 FROM kereso_belso "
        "WHERE lista = ? AND harmas = ?)) AND ((ugyfel_nev LIKE ?) OR (szlastr LIKE ?))))";
    EXPECT_TRUE(documentSearchCondition(ViewSzla, "").isEmpty());
    // A date: also the documents issued that day.
    const SqlCond date = documentSearchCondition(ViewSzla, "2024.01.05");
    EXPECT_TRUE(date.text.endsWith(" OR (dat_kiadva = ?)"));
    EXPECT_EQ(date.values.last(), QVariant(QDate(2024, 1, 5)));
    EXPECT_TRUE(date.values.contains("%2024.01.05%"));
    // No date: names and numbers only, in every document view.
    // The highest key a document numbered "abc..." can have: the heads of
    // the numbers that start with the text or that the text starts with.
    const QString bound =
        " AND (szla.szla <= (CASE WHEN EXISTS (SELECT 1 FROM kereso_belso WHERE lista = ? AND "
        "harmas = ?) OR EXISTS (SELECT 1 FROM szla n WHERE n.ugyfel_nev LIKE ?) THEN 2147483647 "
        "ELSE (SELECT COALESCE(MAX(f.szla_max), 0) FROM szla_szamfej f WHERE (f.fej LIKE ?) OR "
        "(f.fej LIKE ?) OR (f.fej LIKE ?)) END))";
    const SqlCond abc = documentSearchCondition(ViewProforma, "abc");
    EXPECT_EQ(abc.text, like + bound);
    EXPECT_EQ(abc.values, QVariantList({"S", "abc", "abc%", "abc%", "S", "abc", "%abc%", "%abc%",
                                        "S", "abc", "abc%", "abc%", "a", "ab"}));
    // A backslash stays itself in the heads; a wildcard or a text shorter
    // than a piece gets no bound.
    EXPECT_EQ(documentSearchCondition(ViewSzla, "a\\bc").values.mid(13),
              QVariantList({"a\\\\bc%", "a", "a\\\\", "a\\\\b"}));
    EXPECT_EQ(documentSearchCondition(ViewSzla, "ab").text.contains("szla_szamfej"), false);
    EXPECT_EQ(documentSearchCondition(ViewSzla, "ab_c").text.contains("szla_szamfej"), false);
    EXPECT_EQ(documentSearchCondition(ViewSzla, "a%bc").text.contains("szla_szamfej"), false);
    EXPECT_EQ(documentSearchCondition(ViewBejovo, "2024.01.05").text.contains("dat_kiadva"), false);
    // A quote stays a value: the text of the statement does not change.
    const SqlCond quote = documentSearchCondition(ViewSzB, "x' OR '1'='1");
    EXPECT_FALSE(quote.text.contains("'1'"));
    EXPECT_TRUE(quote.values.contains("%x' OR '1'='1%"));
    EXPECT_EQ(quote.values.last(), "x' OR '1'='");
    EXPECT_TRUE(cmrSearchCondition("").isEmpty());
    EXPECT_TRUE(cmrSearchCondition("abc").text.startsWith(
        "((CONVERT(sorszamstr USING utf8mb4) LIKE ?) OR (jarmu_251 LIKE ?)"));
}

TEST(MainWindowSql, SearchPiecesOfAWord) {
    struct Case {
        QString word;
        QStringList pieces;
    };
    const QList<Case> cases = {
        {"ab", {}},        {"Béta", {"bét", "éta"}},    {"a%bcd_e", {"bcd"}},
        {"aaaa", {"aaa"}}, {"C:\\x", {"c:\\", ":\\x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(searchPieces(c.word), c.pieces) << c.word.toStdString();
}

TEST(MainWindowSql, OrderOfATitleClick) {
    struct Case {
        int view;
        QString col, order;
    };
    const QList<Case> cases = {
        {ViewCikk, "cikkszam_nev", "cikkszam_nev"},    {ViewVevo, "adoszam", "adoszam"},
        {ViewSzla, "ugyfel_nev", "ugyfel_nev,szla"},   {ViewSzla, "szla", "szla DESC"},
        {ViewSzB, "dat_kiadva", "dat_kiadva,szla"},    {ViewCmr, "cmr", "cmr DESC"},
        {ViewCmr, "rendszam_251", "rendszam_251,cmr"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orderColumns(c.view, c.col), c.order);
}

TEST(MainWindowSql, KeysetPagesContinueInTheListOrder) {
    // The anchor row's values are bound; a DECIMAL anchor is read back by the
    // server as the exact decimal it was read as.
    struct Case {
        TKeyOrder order;
        QVariant sort, key;
        bool before, number;
        QString text;
        QVariantList values;
    };
    TKeyOrder byKeyDesc = parseOrder("szla DESC", "szla.szla");
    EXPECT_TRUE(byKeyDesc.sortCol.isEmpty());
    TKeyOrder byName = parseOrder("ugyfel_nev,szla", "szla");
    byName.sortCol = qualifyColumn("szla", byName.sortCol);
    EXPECT_EQ(byName.sortCol, "szla.ugyfel_nev");
    const TKeyOrder byPrice = parseOrder("ar1,cikkszam", "cikkszam");
    const TKeyOrder first = parseOrder("1", "cikkszam");
    EXPECT_TRUE(first.sortCol.isEmpty());
    const QList<Case> cases = {
        {byKeyDesc, {}, 500, false, false, "(szla.szla < ?)", {500}},
        {byKeyDesc, {}, 500, true, false, "(szla.szla > ?)", {500}},
        {byName,
         QString("O'Neil"),
         7,
         false,
         false,
         "((szla.ugyfel_nev > ?) OR ((szla.ugyfel_nev = ?) AND (szla > ?)))",
         {"O'Neil", "O'Neil", 7}},
        {byName,
         QString("O'Neil"),
         7,
         true,
         false,
         "((szla.ugyfel_nev < ?) OR ((szla.ugyfel_nev = ?) AND (szla < ?)) OR "
         "(szla.ugyfel_nev IS NULL))",
         {"O'Neil", "O'Neil", 7}},
        {byName,
         QVariant(),
         7,
         false,
         false,
         "(((szla.ugyfel_nev IS NULL) AND (szla > ?)) OR (szla.ugyfel_nev IS NOT NULL))",
         {7}},
        {byName, QVariant(), 7, true, false, "((szla.ugyfel_nev IS NULL) AND (szla < ?))", {7}},
        {byPrice,
         QString("1234.123456"),
         QString("C-1"),
         false,
         true,
         "((ar1 > CAST(? AS DECIMAL(65,30))) OR ((ar1 = CAST(? AS DECIMAL(65,30))) AND "
         "(cikkszam > ?)))",
         {"1234.123456", "1234.123456", "C-1"}},
        {first, {}, QString("A1"), false, false, "(cikkszam > ?)", {"A1"}},
    };
    for (const Case& c : cases) {
        const SqlCond k = keysetCondition(c.order, c.sort, c.key, c.before, c.number);
        EXPECT_EQ(k.text, c.text);
        EXPECT_EQ(k.values, c.values) << c.text.toStdString();
    }
    EXPECT_EQ(keysetOrderBy(byKeyDesc, false), "szla.szla DESC");
    EXPECT_EQ(keysetOrderBy(byKeyDesc, true), "szla.szla");
    EXPECT_EQ(keysetOrderBy(byName, true), "szla.ugyfel_nev DESC,szla DESC");
}
