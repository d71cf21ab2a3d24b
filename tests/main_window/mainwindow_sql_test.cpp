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
    };
    const QString words =
        " AND (((cikkszam LIKE '%abc%') OR (cikkszam_nev LIKE '%abc%') OR (cikkszam_nev2 LIKE "
        "'%abc%') OR (termekszam LIKE '%abc%')))";
    const QList<Case> cases = {
        {false, false, true, "ab", true, "(torolve='N') AND (1 = 1)"},
        {false, false, false, "ab", true, "(torolve='N') AND (1 = 1)"},
        {false, false, true, "abc", true, "(torolve='N')" + words},
        {false, true, true, "abc", true, "(torolve='N')" + words},
        {false, false, true, "", true, "(torolve='N') AND (1 = 1)"},
        {true, false, true, "abc", true, "(torolve='N')" + words},
        {true, false, true, "", true, "(torolve='N')"},
        {true, false, false, "abc", false, ""},
    };
    for (const Case& c : cases) {
        QString where;
        EXPECT_EQ(MasterSearchWhere(kItemBaseWhere, kItemSearchCols, c.text, c.whole, c.showAll,
                                    c.filter, &where),
                  c.requery);
        if (c.requery) {
            EXPECT_EQ(where, c.where) << c.text.toStdString();
        }
    }
    QString where;
    ASSERT_TRUE(MasterSearchWhere(kCustomerBaseWhere, kCustomerSearchCols, "kft", true, false, true,
                                  &where));
    EXPECT_TRUE(where.startsWith("(ugyfel>0) AND (((ugyfel_nev LIKE '%kft%') OR (ugyfelkod LIKE"));
    EXPECT_TRUE(where.contains("(fiztip_nev LIKE '%kft%')"));
}

TEST(MainWindowSql, DocumentSearchQuotesTheTypedText) {
    const QString base = "(szla.szla > 0) AND " + kInv;
    EXPECT_EQ(DocSearchWhere(ViewSzla, base, ""), base);
    EXPECT_EQ(DocSearchWhere(ViewSzla, base, "2024.01.05"),
              base + " AND ((ugyfel_nev LIKE '%2024.01.05%') OR (szlastr LIKE '%2024.01.05%') OR "
                     "(dat_kiadva='2024-01-05'))");
    EXPECT_EQ(DocSearchWhere(ViewProforma, base, "abc"),
              base + " AND ((ugyfel_nev LIKE '%abc%') OR (szlastr LIKE '%abc%') OR "
                     "(dat_kiadva='1899-12-30'))");
    EXPECT_EQ(DocSearchWhere(ViewBejovo, base, "abc"),
              base + " AND ((ugyfel_nev LIKE '%abc%') OR (szlastr LIKE '%abc%'))");
    EXPECT_EQ(DocSearchWhere(ViewSzB, base, "x' OR '1'='1"),
              base + " AND ((ugyfel_nev LIKE '%x'' OR ''1''=''1%') OR (szlastr LIKE '%x'' OR "
                     "''1''=''1%'))");
    EXPECT_EQ(CmrSearchWhere(""), "(cmr>0)");
    EXPECT_TRUE(CmrSearchWhere("abc").startsWith(
        "(cmr>0) AND (((CONVERT(sorszamstr USING utf8mb4) LIKE '%abc%') OR (jarmu_251 LIKE"));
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
