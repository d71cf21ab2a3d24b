// The documents each list and filter shows, the search conditions, and the
// rows a title click and a keyset page put in order, on small fixtures.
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
        c.invoiceKinds << docKindFromSql(QString::fromLatin1(letter)).value();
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
        testdb::adminExec(
            "INSERT INTO szla (szlastr, szlatip, dat_kiadva, konyvelve, fizetve, storno, "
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

    // The keys of Table's rows the condition picks, in order.
    static QString keys(const char* key, const char* table, const SqlCond& where) {
        const QList<QSqlRecord> r =
            sqlRows(QStringLiteral("SELECT COALESCE(GROUP_CONCAT(%1 ORDER BY %1), '') FROM %2 "
                                   "WHERE ")
                            .arg(QLatin1String(key), QLatin1String(table)) +
                        where.text,
                    where.values);
        return r.isEmpty() ? QStringLiteral("<nincs sor>") : r.first().value(0).toString();
    }

    // Every document of a view, whatever its date and state.
    static TSzlaWhereCtx allOf() {
        TSzlaWhereCtx x = ctx();
        x.invoiceFilter = DocFilter::Osszes;
        x.receivedFilter = DocFilter::BOsszes;
        x.proformaFilter = DocFilter::POsszes;
        x.offerFilter = DocFilter::AOsszes;
        return x;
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
        EXPECT_EQ(rows(szlaWhere(ViewSzla, -1, x)), c.rows) << int(c.f);
    }
}

TEST_F(MainWindowRows, TheOtherViews) {
    TSzlaWhereCtx x = ctx();
    EXPECT_EQ(rows(szlaWhere(ViewBejovo, -1, x)), "B1");
    x.receivedFilter = DocFilter::BOsszes;
    EXPECT_EQ(rows(szlaWhere(ViewBejovo, -1, x)), "B1,B2");
    EXPECT_EQ(rows(szlaWhere(ViewProforma, -1, x)), "P1");
    EXPECT_EQ(rows(szlaWhere(ViewArajanlat, -1, x)), "A1");
    EXPECT_EQ(rows(szlaWhere(ViewSzallev, -1, x)), "N1");
    EXPECT_EQ(rows(szlaWhere(ViewSzB, -1, x)), "D1,D2,D3");
    // A user who sees only the own site's vouchers of the last month.
    x.globalView = false;
    x.userSite = 2;
    x.lookBack = false;
    EXPECT_EQ(rows(szlaWhere(ViewSzB, -1, x)), "D1");
}

TEST_F(MainWindowRows, KindFilterIsBoundAndOnlyForInvoices) {
    TSzlaWhereCtx x = ctx();
    x.invoiceFilter = DocFilter::Osszes;
    x.kindFilter = "E' OR 1=1 -- ";
    EXPECT_EQ(rows(szlaWhere(ViewSzla, -1, x)), "");
    x.kindFilter = "E";
    EXPECT_EQ(rows(szlaWhere(ViewSzla, -1, x)), "E1,E2");
    EXPECT_EQ(rows(szlaWhere(ViewProforma, -1, x)), "P1");
    // No invoice kind at all: no row, rather than a broken statement.
    x.invoiceKinds.clear();
    EXPECT_EQ(rows(szlaWhere(ViewSzla, -1, x)), "");
}

TEST(MainWindowSql, MonthBackClampsTheDay) {
    EXPECT_EQ(monthBack(QDate(2024, 3, 31)), QDate(2024, 2, 29));
    EXPECT_EQ(monthBack(QDate(2023, 3, 31)), QDate(2023, 2, 28));
    EXPECT_EQ(monthBack(QDate(2024, 1, 15)), QDate(2023, 12, 15));
}

TEST_F(MainWindowRows, ItemAndCustomerSearchModes) {
    // Items: a code, an inner part of a name and a second name hold "abc";
    // a deleted item holds it too.
    sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev, cikkszam_nev2, afakod, torolve) VALUES "
            "('ABC1', 'Alma', '', 1, 'N'), ('K2', 'Xabcd körte', '', 1, 'N'), "
            "('K3', 'Szilva', '', 1, 'N'), ('K4', 'Barack', 'abc', 1, 'N'), "
            "('ABC9', 'Törölt', '', 1, 'I')");
    struct Case {
        bool whole, showAll, filter;
        QString text;
        bool requery;
        const char* rows;
    };
    const QList<Case> cases = {
        {false, false, true, "ab", true, "ABC1,K2,K3,K4"}, // too short to search
        {false, false, false, "ab", true, "ABC1,K2,K3,K4"},
        {false, false, true, "abc", true, "ABC1,K2,K4"},
        {false, true, true, "abc", true, "ABC1,K2,K4"},
        {false, false, true, "", true, "ABC1,K2,K3,K4"},
        {true, false, true, "abc", true, "ABC1,K2,K4"},
        {true, false, true, "", true, "ABC1,K2,K3,K4"},
        {true, false, false, "abc", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString where;
        SqlCond search;
        EXPECT_EQ(
            masterSearchCondition(ViewCikk, c.text, c.whole, c.showAll, c.filter, &where, &search),
            c.requery);
        if (!c.requery)
            continue;
        SqlCond all{where, {}};
        if (!search.text.isEmpty())
            all = {where + " AND " + search.text, search.values};
        EXPECT_EQ(keys("cikkszam", "vw_cikkszam", all), c.rows);
    }
    // Customers by name, code, payment type ...; a quote is a letter.
    sqlExec("INSERT INTO ugyfel (ugyfel, ugyfel_nev) VALUES (1, 'Alfa Kft'), (2, 'Kft Béta'), "
            "(3, 'Gamma Bt'), (4, 'O''Kft x'' OR ''1''=''1')");
    for (const auto& [text, want] : QList<QPair<QString, QString>>{
             {"kft", "1,2,4"}, {"gam", "3"}, {"x' OR '1'='1", "4"}, {"' OR ''='", ""}}) {
        QString where;
        SqlCond search;
        ASSERT_TRUE(masterSearchCondition(ViewVevo, text, true, false, true, &where, &search));
        ASSERT_FALSE(search.text.isEmpty()) << text.toStdString();
        EXPECT_EQ(keys("ugyfel", "vw_vevo", {where + " AND " + search.text, search.values}), want)
            << text.toStdString();
    }
}

TEST_F(MainWindowRows, DocumentSearchFindsNamesNumbersAndDays) {
    sqlExec("INSERT INTO szla (szlastr, szlatip, dat_kiadva, ugyfel_nev, teljesult) VALUES "
            "('SZ-2024/001', 'S', '2024-01-05', 'Abc Kft', 'N'), "
            "('SZ-2024/002', 'S', '2024-01-06', 'Béta Bt', 'N'), "
            "('ABC-7', 'P', '2024-01-07', 'Gamma', 'N'), "
            "('B-5', 'B', '2024-01-05', 'Szállító', 'N'), "
            "('D-Q', 'D', '2024-01-09', 'x'' OR ''1''=''1 Kft', 'N')");
    sqlExec("INSERT INTO szla (szlastr, szlatip, dat_kiadva, ugyfel_nev, teljesult) VALUES "
            "(?, 'S', '2024-01-08', 'Delta', 'N')",
            {QStringLiteral("A\\BC-1")});
    EXPECT_TRUE(documentSearchCondition(ViewSzla, "").isEmpty());
    struct Case {
        int view;
        QString text;
        const char* rows;
    };
    const QList<Case> cases = {
        // A date: also the documents issued that day, in the views that
        // search dates.
        {ViewSzla, "2024.01.05", "SZ-2024/001"},
        {ViewBejovo, "2024.01.05", ""},
        {ViewSzla, "abc", "SZ-2024/001"},
        {ViewProforma, "abc", "ABC-7"},
        {ViewSzla, "sz-2024", "SZ-2024/001,SZ-2024/002"},
        {ViewSzla, "ab", "SZ-2024/001"},
        // A backslash is itself; "%" and "_" are the user's wildcards (and
        // bound no keys by the heads of the numbers).
        {ViewSzla, "a\\bc", "A\\BC-1"},
        {ViewSzla, "a%bc", "A\\BC-1,SZ-2024/001"},
        {ViewSzla, "a_c", "SZ-2024/001"},
        // A quote stays a value.
        {ViewSzB, "x' OR '1'='1", "D-Q"},
        {ViewSzB, "' OR ''='", ""},
    };
    for (const Case& c : cases) {
        const SqlCond cond = documentSearchCondition(c.view, c.text);
        const SqlCond kind = szlaWhere(c.view, -1, allOf());
        EXPECT_EQ(keys("szlastr", "szla",
                       {kind.text + " AND (" + cond.text + ")", kind.values + cond.values}),
                  c.rows)
            << c.view << " " << c.text.toStdString();
    }
}

TEST_F(MainWindowRows, CmrSearchFindsEveryColumn) {
    // Number, consignee, place of delivery, carrier, vehicle, plate: each
    // note holds its words in one of them; the consignee's and the place's
    // second lines are searched too.
    sqlExec("INSERT INTO cmr (cmr, sorszam, atvevo_2, aruatvethely_4, fuvaros1_16, jarmu_251, "
            "rendszam_251) VALUES "
            "(1, 4711, 'Átvevő Kft\nBudapest', '', '', '', ''), "
            "(2, 12, '', 'Raktár\nGyőr', '', '', ''), "
            "(3, 13, '', '', 'Fuvar Bt', 'Volvo', ''), "
            "(4, 14, '', '', '', '', 'ABC-123'), "
            "(5, 15, 'x'' OR ''1''=''1', '', '', '', '')");
    EXPECT_TRUE(cmrSearchCondition("").isEmpty());
    struct Case {
        const char* text;
        const char* rows;
    };
    const Case cases[] = {
        {"4711", "1"},
        {"budapest", "1"},
        {"győr", "2"},
        {"fuvar", "3"},
        {"volvo", "3"},
        {"abc-123", "4"},
        // The number of one note and the plate of another.
        {"12", "2,4"},
        // Every word, each in any column.
        {"volvo fuvar", "3"},
        {"volvo győr", ""},
        // A quote stays a value.
        {"x' OR '1'='1", "5"},
        {"' OR ''='", ""},
    };
    for (const Case& c : cases) {
        const SqlCond cond = cmrSearchCondition(QString::fromUtf8(c.text));
        ASSERT_FALSE(cond.isEmpty()) << c.text;
        EXPECT_EQ(keys("cmr", "vw_cmr", {kCmrBaseWhere + " AND " + cond.text, cond.values}), c.rows)
            << c.text;
    }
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

TEST_F(MainWindowRows, OrderOfATitleClick) {
    // Documents whose customer names and issue days tie, and CMR notes whose
    // plates tie: a title click sorts by the column, the key breaking ties
    // (the key's own title: newest first); item and customer lists by the
    // column alone. (Booked documents' names and dates are final; this
    // throw-away database lets the fixture give them ties.)
    testdb::adminExec("DROP TRIGGER szla_konyvelt_modosit");
    sqlExec("UPDATE szla SET ugyfel_nev = IF(szlastr IN ('S1', 'E2', 'X1'), 'Béta', 'Alfa')");
    sqlExec("INSERT INTO cmr (cmr, sorszam, rendszam_251) VALUES (1, 1, 'XYZ-2'), (2, 2, "
            "'ABC-1'), (3, 3, 'XYZ-2'), (4, 4, 'ABC-1')");
    sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod) VALUES ('K1', 'Körte', 1), "
            "('A1', 'Alma', 1), ('B1', 'Barack', 1)");
    sqlExec("INSERT INTO ugyfel (ugyfel, ugyfel_nev, adoszam) VALUES (1, 'Egy', '3'), (2, 'Kettő', "
            "'1'), (3, 'Három', '2')");
    const auto ordered = [](const char* key, const char* table, const QString& where,
                            const QString& order) {
        return sqlStr(QStringLiteral("SELECT COALESCE(GROUP_CONCAT(%1 ORDER BY %3), '') FROM %2 "
                                     "WHERE %4")
                          .arg(QLatin1String(key), QLatin1String(table), order, where),
                      QStringLiteral("<nincs sor>"));
    };
    const SqlCond invoices = szlaWhere(ViewSzla, -1, allOf());
    const SqlCond vouchers = szlaWhere(ViewSzB, -1, allOf());
    const auto numbers = [&](const SqlCond& where, const QString& order) {
        return sqlStr(
            QStringLiteral("SELECT COALESCE(GROUP_CONCAT(szlastr ORDER BY %1), '') FROM szla "
                           "WHERE ")
                    .arg(order) +
                where.text,
            where.values, QStringLiteral("<nincs sor>"));
    };
    // Made in the order of the fixture: S1 S2 E1 E2 K1 X1 … D1 D2 D3.
    EXPECT_EQ(numbers(invoices, orderColumns(ViewSzla, "ugyfel_nev")), "S2,E1,K1,S1,E2,X1");
    EXPECT_EQ(numbers(invoices, orderColumns(ViewSzla, "szla")), "X1,K1,E2,E1,S2,S1");
    EXPECT_EQ(numbers(vouchers, orderColumns(ViewSzB, "dat_kiadva")), "D3,D1,D2");
    sqlExec("UPDATE szla SET dat_kiadva = '2024-03-10' WHERE szlastr IN ('D1', 'D2', 'D3')");
    EXPECT_EQ(numbers(vouchers, orderColumns(ViewSzB, "dat_kiadva")), "D1,D2,D3");
    EXPECT_EQ(ordered("cmr", "vw_cmr", kCmrBaseWhere, orderColumns(ViewCmr, "rendszam_251")),
              "2,4,1,3");
    EXPECT_EQ(ordered("cmr", "vw_cmr", kCmrBaseWhere, orderColumns(ViewCmr, "cmr")), "4,3,2,1");
    EXPECT_EQ(ordered("cikkszam", "cikkszam", "cikkszam IN ('K1', 'A1', 'B1')",
                      orderColumns(ViewCikk, "cikkszam_nev")),
              "A1,B1,K1");
    EXPECT_EQ(ordered("ugyfel", "ugyfel", "ugyfel IN (1, 2, 3)", orderColumns(ViewVevo, "adoszam")),
              "2,3,1");
}

TEST_F(MainWindowRows, KeysetPagesContinueInTheListOrder) {
    // Documents 101-106 by their remark (ties and NULLs; NULLs sort first),
    // items by a price past a double's digits. The anchor row's values are
    // bound; a DECIMAL anchor is compared as the exact decimal it was read as.
    sqlExec("INSERT INTO szla (szla, szlastr, szlatip, megjegyzes) VALUES "
            "(101, 'K-101', 'S', 'Alfa'), (102, 'K-102', 'S', 'O''Neil'), "
            "(103, 'K-103', 'S', NULL), (104, 'K-104', 'S', 'O''Neil'), "
            "(105, 'K-105', 'S', 'Zeta'), (106, 'K-106', 'S', NULL)");
    sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, netto) VALUES "
            "('B-9', 'b', 1, 123456789012.345678), ('C-1', 'c1', 1, 123456789012.345678), "
            "('C-2', 'c2', 1, 123456789012.345678), ('C-3', 'c3', 1, 123456789012.345679), "
            "('A-5', 'a5', 1, 123456789012.345679), ('D-0', 'd0', 1, 123456789012.345677)");
    TKeyOrder byKeyDesc = parseOrder("szla DESC", "szla.szla");
    EXPECT_TRUE(byKeyDesc.sortCol.isEmpty());
    TKeyOrder byName = parseOrder("ugyfel_nev,szla", "szla");
    byName.sortCol = qualifyColumn("szla", byName.sortCol);
    EXPECT_EQ(byName.sortCol, "szla.ugyfel_nev");
    TKeyOrder byRemark = parseOrder("megjegyzes,szla", "szla");
    byRemark.sortCol = qualifyColumn("szla", byRemark.sortCol);
    const TKeyOrder byPrice = parseOrder("netto,cikkszam", "cikkszam");
    const TKeyOrder first = parseOrder("1", "cikkszam");
    EXPECT_TRUE(first.sortCol.isEmpty());
    struct Case {
        const char* what;
        TKeyOrder order;
        QVariant sort, key;
        bool before, number;
        const char* rows; // the rows of the page, in the order it reads them
        QVariantList values;
    };
    const QList<Case> cases = {
        {"newest first, after 104", byKeyDesc, {}, 104, false, false, "103,102,101", {104}},
        {"newest first, before 104", byKeyDesc, {}, 104, true, false, "105,106", {104}},
        {"by remark, after the first O'Neil",
         byRemark,
         QString("O'Neil"),
         102,
         false,
         false,
         "104,105",
         {"O'Neil", "O'Neil", 102}},
        {"by remark, before the second O'Neil",
         byRemark,
         QString("O'Neil"),
         104,
         true,
         false,
         "102,101,106,103",
         {"O'Neil", "O'Neil", 104}},
        {"by remark, after the first NULL",
         byRemark,
         QVariant(),
         103,
         false,
         false,
         "106,101,102,104,105",
         {103}},
        {"by remark, before the second NULL", byRemark, QVariant(), 106, true, false, "103", {106}},
        {"by price, after C-1",
         byPrice,
         QString("123456789012.345678"),
         QString("C-1"),
         false,
         true,
         "C-2,A-5,C-3",
         {"123456789012.345678", "123456789012.345678", "C-1"}},
        {"by price, before C-3",
         byPrice,
         QString("123456789012.345679"),
         QString("C-3"),
         true,
         true,
         "A-5,C-2,C-1,B-9,D-0",
         {"123456789012.345679", "123456789012.345679", "C-3"}},
        {"by the first column, after C-1",
         first,
         {},
         QString("C-1"),
         false,
         false,
         "C-2,C-3,D-0",
         {"C-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SqlCond k = keysetCondition(c.order, c.sort, c.key, c.before, c.number);
        EXPECT_EQ(k.values, c.values);
        const bool documents = c.order.keyCol.endsWith(QLatin1String("szla"));
        const QString sql =
            documents ? QStringLiteral("SELECT COALESCE(GROUP_CONCAT(szla.szla ORDER BY %1), '') "
                                       "FROM szla WHERE szla.szla BETWEEN 101 AND 106 AND ")
                      : QStringLiteral("SELECT COALESCE(GROUP_CONCAT(cikkszam ORDER BY %1), '') "
                                       "FROM cikkszam WHERE cikkszam IN ('B-9', 'C-1', 'C-2', "
                                       "'C-3', 'A-5', 'D-0') AND ");
        EXPECT_EQ(sqlStr(sql.arg(keysetOrderBy(c.order, c.before)) + k.text, k.values,
                         QStringLiteral("<nincs sor>")),
                  QString::fromLatin1(c.rows));
    }
}
