// The documents each list and filter shows, the search conditions, the
// order of a title click and the keyset page conditions.
#include "main_window/ListSql.h"

#include "foundation/db/KozosDB.h"
#include "tests/support/TestDb.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// Builds the shared context: the server's today is 2024-03-31, the period is January 2024, and the
// invoice view covers kinds S, W, J, E, X and K. So rows of kind B, P, A, D and N never show in
// the invoice view.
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
        // If the base fixture's setup already failed, no rows are inserted, so the tests report
        // that failure rather than insert errors on top of it.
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

    // The keys of Table's rows the condition picks, in order.
    static QString keys(const char* key, const char* table, const SqlCond& where) {
        // Table and key names are spliced in with arg, but the condition's text and values are
        // passed on unchanged, so its placeholders stay bound. GROUP_CONCAT sorts the keys, so the
        // order of the expectations does not depend on the server.
        const QList<QSqlRecord> r =
            sqlRows(QStringLiteral("SELECT COALESCE(GROUP_CONCAT(%1 ORDER BY %1), '') FROM %2 "
                                   "WHERE ")
                            .arg(QLatin1String(key), QLatin1String(table)) +
                        where.text,
                    where.values);
        // COALESCE turns "no matching row" into the empty string. The marker is kept only for when
        // no record came back at all, so it never matches an expected "".
        return r.isEmpty() ? QStringLiteral("<nincs sor>") : r.first().value(0).toString();
    }

    // Every document of a view, whatever its date and state.
    static TSzlaWhereCtx allOf() {
        // Starts from the shared context and sets the four view filters to their all-documents
        // values. The search tests use it so that the date and state filters leave only the view's
        // kind condition.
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
        // An empty string means the condition ran and matched nothing, which the kind-filter tests
        // rely on.
        return r.isEmpty() ? QStringLiteral("<nincs sor>") : r.first().value(0).toString();
    }
};

} // namespace

// The expectations follow from the inserted rows. Idoszak takes E1, E2 and X1, so both ends of the
// period are inclusive. IdoszakTelep narrows that to site 3, leaving E1. UtolsoHonap starts at
// monthBack(2024-03-31) = 2024-02-29, so K1 is in and S2 (02-28) is out. Kifizetetlen drops the
// cancelled K1 and the unbooked E1 and X1. Lejart drops E2, whose due date is tomorrow.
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
        // The filter value is streamed into the failure message so that a failing case can be
        // identified.
        EXPECT_EQ(rows(SzlaWhere(ViewSzla, -1, x)), c.rows) << int(c.f);
    }
}

TEST_F(MainWindowRows, TheOtherViews) {
    TSzlaWhereCtx x = ctx();
    // By default only B1 shows in this view; B2 (issued 2024-02-01) shows only with BOsszes. P2
    // (fulfilled) and A2 (cancelled) drop out of their views.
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
    // With globalView off, D2 drops out for its site 1, and with lookBack off, D3 drops out for
    // its date 2024-02-01. Only D1 is left: site 2, issued 2024-03-10.
    EXPECT_EQ(rows(SzlaWhere(ViewSzB, -1, x)), "D1");
}

TEST_F(MainWindowRows, KindFilterIsBoundAndOnlyForInvoices) {
    TSzlaWhereCtx x = ctx();
    x.invoiceFilter = DocFilter::Osszes;
    // The filter text is bound as a value. No kind equals it, so the result is empty rather than
    // every row.
    x.kindFilter = "E' OR 1=1 -- ";
    EXPECT_EQ(rows(SzlaWhere(ViewSzla, -1, x)), "");
    x.kindFilter = "E";
    EXPECT_EQ(rows(SzlaWhere(ViewSzla, -1, x)), "E1,E2");
    // The proforma view ignores kindFilter: P1 still shows even though the filter is "E".
    EXPECT_EQ(rows(SzlaWhere(ViewProforma, -1, x)), "P1");
    // No invoice kind at all: no row, rather than a broken statement.
    x.invoiceKinds.clear();
    // With an empty kind list, SzlaWhere must still yield a valid condition; rows() returns "" (it
    // ran, no match), not the marker.
    EXPECT_EQ(rows(SzlaWhere(ViewSzla, -1, x)), "");
}

// The day is clamped to the last day of the previous month: 31 March goes to 29 February in a leap
// year and to 28 February otherwise. A day that exists in the previous month is kept, even across
// a year boundary.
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
    // Fields are whole, showAll, filter, text, the expected requery result and the expected rows.
    // The deleted ABC9 is absent from every result, even with showAll. "ab" is below the length at
    // which a search starts, so all four live items show. The last case returns false, which means
    // no requery and leaves nothing to check.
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
        // The view's base condition goes alone when the search adds no text; otherwise the two are
        // joined with AND and the search's values are kept for its placeholders.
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
    // This number is bound rather than written into the SQL, so its backslash reaches the table as
    // a single character without escape handling.
    sqlExec("INSERT INTO szla (szlastr, szlatip, dat_kiadva, ugyfel_nev, teljesult) VALUES "
            "(?, 'S', '2024-01-08', 'Delta', 'N')",
            {QStringLiteral("A\\BC-1")});
    // An empty search text gives an empty condition rather than one that matches every row.
    EXPECT_TRUE(documentSearchCondition(ViewSzla, "").isEmpty());
    struct Case {
        int view;
        QString text;
        const char* rows;
    };
    // Date matching is view-dependent: on 2024.01.05 the invoice view finds SZ-2024/001, while the
    // received view finds nothing even though B-5 was issued that day. "abc" finds SZ-2024/001
    // through its customer name. In "a%bc" and "a_c", "%" and "_" act as wildcards, so the name
    // "Abc Kft" matches both.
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
        const SqlCond kind = SzlaWhere(c.view, -1, allOf());
        // The kind condition comes first and the search is parenthesised, so an OR inside the
        // search cannot widen the view. The value lists are concatenated in the same order as the
        // placeholders.
        EXPECT_EQ(keys("szlastr", "szla",
                       {kind.text + " AND (" + cond.text + ")", kind.values + cond.values}),
                  c.rows)
            << c.view << " " << c.text.toStdString();
    }
    EXPECT_TRUE(cmrSearchCondition("").isEmpty());
    EXPECT_TRUE(cmrSearchCondition("abc").text.startsWith(
        "((CONVERT(sorszamstr USING utf8mb4) LIKE ?) OR (jarmu_251 LIKE ?)"));
}

TEST(MainWindowSql, SearchPiecesOfAWord) {
    struct Case {
        QString word;
        QStringList pieces;
    };
    // Pieces are lowercased three-character windows, and a word shorter than three yields none.
    // Windows containing "%" or "_" are dropped, so "a%bcd_e" keeps only "bcd". Duplicates are
    // kept once ("aaaa" gives one "aaa"), and a backslash is an ordinary character.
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
    // In the item and customer views the clicked column is the whole order. In the document and
    // CMR views a non-key column gets the key appended as a tie-break, and clicking the key column
    // itself sorts descending.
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
    // A descending order on the key alone leaves sortCol empty, so the keyset compares only the
    // key.
    TKeyOrder byKeyDesc = parseOrder("szla DESC", "szla.szla");
    EXPECT_TRUE(byKeyDesc.sortCol.isEmpty());
    TKeyOrder byName = parseOrder("ugyfel_nev,szla", "szla");
    // The sort column comes back unqualified and is qualified here; the key stays the plain "szla"
    // given to parseOrder, as the expected conditions show.
    byName.sortCol = qualifyColumn("szla", byName.sortCol);
    EXPECT_EQ(byName.sortCol, "szla.ugyfel_nev");
    const TKeyOrder byPrice = parseOrder("ar1,cikkszam", "cikkszam");
    const TKeyOrder first = parseOrder("1", "cikkszam");
    EXPECT_TRUE(first.sortCol.isEmpty());
    // Fields are order, sort anchor, key anchor, before, number, expected text and expected
    // values. Paging back from a non-null name also takes the NULL names, and a NULL anchor paging
    // forward takes every non-null name. This follows NULL sorting before all values in ascending
    // order. A number anchor is wrapped in CAST(? AS DECIMAL(65,30)), and a bare "1" order falls
    // back to the key.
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
        // Placeholders are only in the text and the anchors only in the values, so a quote in
        // "O'Neil" cannot change the statement.
        const SqlCond k = keysetCondition(c.order, c.sort, c.key, c.before, c.number);
        EXPECT_EQ(k.text, c.text);
        EXPECT_EQ(k.values, c.values) << c.text.toStdString();
    }
    EXPECT_EQ(keysetOrderBy(byKeyDesc, false), "szla.szla DESC");
    EXPECT_EQ(keysetOrderBy(byKeyDesc, true), "szla.szla");
    // Paging back reverses every direction: the descending key becomes ascending, and an ascending
    // name-then-key order becomes descending on both.
    EXPECT_EQ(keysetOrderBy(byName, true), "szla.ugyfel_nev DESC,szla DESC");
}
