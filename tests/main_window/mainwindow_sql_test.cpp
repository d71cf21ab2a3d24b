// The WHERE and ORDER BY texts of the lists, the search conditions and the
// keyset page conditions.
#include "main_window/ListSql.h"

#include <gtest/gtest.h>

namespace {

TSzlaWhereCtx ctx() {
    TSzlaWhereCtx c;
    c.serverDate = QDate(2024, 3, 31);
    c.periodFrom = QDate(2024, 1, 1);
    c.periodTo = QDate(2024, 1, 31);
    c.invoiceKinds = "'S', 'W', 'J', 'E', 'X', 'K'";
    return c;
}

const QString kInv = "(szla.szlatip IN ('S', 'W', 'J', 'E', 'X', 'K'))";

} // namespace

TEST(MainWindowSql, WhereOfEveryInvoiceFilter) {
    struct Case {
        DocFilter f;
        QString cond;
    };
    const QList<Case> cases = {
        {DocFilter::MaiNap, "(szla.dat_kiadva='2024-03-31')"},
        {DocFilter::UtolsoHonap, "(szla.dat_kiadva>='2024-02-29')"},
        {DocFilter::Osszes, "(szla.szla > 0)"},
        {DocFilter::NemTeljElo, "((szla.szlatip = 'E') AND (szla.teljesult = 'N'))"},
        {DocFilter::Idoszak, "(szla.dat_kiadva BETWEEN '2024-01-01' AND '2024-01-31')"},
        {DocFilter::Konyveletlen, "(szla.konyvelve = 'N')"},
        {DocFilter::IdoszakTelep,
         "((szla.dat_kiadva BETWEEN '2024-01-01' AND '2024-01-31') AND (szla.telephely = 3))"},
        {DocFilter::Kifizetetlen,
         "((szla.konyvelve = 'I') AND (szla.fizetve = 'N') AND (szla.storno = 'N'))"},
        {DocFilter::Lejart, "((szla.konyvelve = 'I') AND (szla.fizetve = 'N') AND (szla.storno = "
                            "'N') AND (szla.dat_fizhat < CURDATE()))"},
    };
    for (const Case& c : cases) {
        TSzlaWhereCtx x = ctx();
        x.invoiceFilter = c.f;
        x.periodSite = 3;
        EXPECT_EQ(SzlaWhere(ViewSzla, -1, x), c.cond + " AND " + kInv) << c.cond.toStdString();
    }
}

TEST(MainWindowSql, WhereOfTheOtherViews) {
    TSzlaWhereCtx x = ctx();
    EXPECT_EQ(SzlaWhere(ViewBejovo, -1, x),
              "(szla.dat_kiadva>='2024-02-29') AND (szla.szlatip = 'B')");
    x.receivedFilter = DocFilter::BOsszes;
    EXPECT_EQ(SzlaWhere(ViewBejovo, -1, x), "(szla.szla > 0) AND (szla.szlatip = 'B')");
    EXPECT_EQ(SzlaWhere(ViewProforma, -1, x), "(szla.teljesult = 'N') AND (szla.szlatip = 'P')");
    EXPECT_EQ(SzlaWhere(ViewArajanlat, -1, x),
              "(szla.teljesult = 'N') AND (storno = 'N') AND (szla.szlatip = 'A')");
    EXPECT_EQ(SzlaWhere(ViewSzallev, -1, x), "(szla.szla > 0) AND (szla.szallev > 0)");
    EXPECT_EQ(SzlaWhere(ViewSzB, -1, x), "(szla.szlatip = 'D') AND (szla.szlatip = 'D')");
    x.globalView = false;
    x.userSite = 2;
    EXPECT_EQ(SzlaWhere(ViewSzB, -1, x),
              "(szla.szlatip = 'D') AND (telephely = 2) AND (szla.szlatip = 'D')");
}

TEST(MainWindowSql, KindFilterIsQuotedAndOnlyForInvoices) {
    TSzlaWhereCtx x = ctx();
    x.invoiceFilter = DocFilter::Osszes;
    x.kindFilter = "E";
    EXPECT_EQ(SzlaWhere(ViewSzla, -1, x), "(szla.szla > 0) AND (szla.szlatip = 'E') AND " + kInv);
    EXPECT_EQ(SzlaWhere(ViewProforma, -1, x), "(szla.teljesult = 'N') AND (szla.szlatip = 'P')");
}

TEST(MainWindowSql, MonthBackClampsTheDay) {
    EXPECT_EQ(MonthBack(QDate(2024, 3, 31)), QDate(2024, 2, 29));
    EXPECT_EQ(MonthBack(QDate(2023, 3, 31)), QDate(2023, 2, 28));
    EXPECT_EQ(MonthBack(QDate(2024, 1, 15)), QDate(2023, 12, 15));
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
        EXPECT_EQ(MasterSearchCond(ViewCikk, c.text, c.whole, c.showAll, c.filter, &where, &search),
                  c.requery);
        if (!c.requery)
            continue;
        EXPECT_EQ(where, c.where);
        EXPECT_EQ(search.text, c.searched ? words : QString());
        EXPECT_EQ(search.values, c.searched ? values : QVariantList());
    }
    QString where;
    SqlCond search;
    ASSERT_TRUE(MasterSearchCond(ViewVevo, "kft", true, false, true, &where, &search));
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
    EXPECT_TRUE(DocSearchCond(ViewSzla, "").isEmpty());
    // A date: also the documents issued that day.
    const SqlCond date = DocSearchCond(ViewSzla, "2024.01.05");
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
    const SqlCond abc = DocSearchCond(ViewProforma, "abc");
    EXPECT_EQ(abc.text, like + bound);
    EXPECT_EQ(abc.values, QVariantList({"S", "abc", "abc%", "abc%", "S", "abc", "%abc%", "%abc%",
                                        "S", "abc", "abc%", "abc%", "a", "ab"}));
    // A backslash stays itself in the heads; a wildcard or a text shorter
    // than a piece gets no bound.
    EXPECT_EQ(DocSearchCond(ViewSzla, "a\\bc").values.mid(13),
              QVariantList({"a\\\\bc%", "a", "a\\\\", "a\\\\b"}));
    EXPECT_EQ(DocSearchCond(ViewSzla, "ab").text.contains("szla_szamfej"), false);
    EXPECT_EQ(DocSearchCond(ViewSzla, "ab_c").text.contains("szla_szamfej"), false);
    EXPECT_EQ(DocSearchCond(ViewSzla, "a%bc").text.contains("szla_szamfej"), false);
    EXPECT_EQ(DocSearchCond(ViewBejovo, "2024.01.05").text.contains("dat_kiadva"), false);
    // A quote stays a value: the text of the statement does not change.
    const SqlCond quote = DocSearchCond(ViewSzB, "x' OR '1'='1");
    EXPECT_FALSE(quote.text.contains("'1'"));
    EXPECT_TRUE(quote.values.contains("%x' OR '1'='1%"));
    EXPECT_EQ(quote.values.last(), "x' OR '1'='");
    EXPECT_TRUE(CmrSearchCond("").isEmpty());
    EXPECT_TRUE(CmrSearchCond("abc").text.startsWith(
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
        EXPECT_EQ(SearchPieces(c.word), c.pieces) << c.word.toStdString();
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
        EXPECT_EQ(OrderCols(c.view, c.col), c.order);
}

TEST(MainWindowSql, KeysetPagesContinueInTheListOrder) {
    TKeyOrder byKeyDesc = ParseOrder("szla DESC", "szla.szla");
    EXPECT_TRUE(byKeyDesc.sortCol.isEmpty());
    EXPECT_EQ(KeysetCond(byKeyDesc, {}, 500, false), "(szla.szla < 500)");
    EXPECT_EQ(KeysetCond(byKeyDesc, {}, 500, true), "(szla.szla > 500)");
    EXPECT_EQ(KeysetOrder(byKeyDesc, false), "szla.szla DESC");
    EXPECT_EQ(KeysetOrder(byKeyDesc, true), "szla.szla");

    TKeyOrder byName = ParseOrder("ugyfel_nev,szla", "szla");
    byName.sortCol = QualifyColumn("szla", byName.sortCol);
    EXPECT_EQ(byName.sortCol, "szla.ugyfel_nev");
    EXPECT_EQ(KeysetCond(byName, QString("O'Neil"), 7, false),
              "((szla.ugyfel_nev > 'O''Neil') OR ((szla.ugyfel_nev = 'O''Neil') AND (szla > 7)))");
    EXPECT_EQ(KeysetCond(byName, QVariant(), 7, false),
              "(((szla.ugyfel_nev IS NULL) AND (szla > 7)) OR (szla.ugyfel_nev IS NOT NULL))");
    EXPECT_EQ(KeysetOrder(byName, true), "szla.ugyfel_nev DESC,szla DESC");

    const TKeyOrder first = ParseOrder("1", "cikkszam");
    EXPECT_TRUE(first.sortCol.isEmpty());
    EXPECT_EQ(KeysetCond(first, {}, QString("A1"), false), "(cikkszam > 'A1')");
    EXPECT_EQ(SqlValue(QDate(2024, 5, 6)), "'2024-05-06'");
    EXPECT_EQ(SqlValue(12.5), "12.5");
}
