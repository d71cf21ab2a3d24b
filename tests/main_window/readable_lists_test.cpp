// Readable lists of the main window: Hungarian column titles, money and quantity formats,
// the real row count without waiting for it, searches that take a backslash literally, and a
// repeated key in an editor named in Hungarian.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SessionCounters.h"
#include "tests/support/TestDb.h"

#include "foundation/app/AppErr.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/text/SegedUtil.h"
#include "main_window/ListSql.h"
#include "master_data/TorzsSzerkeszt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QTest>

namespace {

QStringList titles(QTableView* g) {
    QStringList out;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        out << g->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

QString cell(QTableView* g, int row, const QString& field) {
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->model()->headerData(c, Qt::Horizontal, kFieldNameRole).toString() == field)
            return g->model()->index(row, c).data(Qt::DisplayRole).toString();
    return "<no column " + field + ">";
}

} // namespace

TEST_F(MainwinDemoTest, ColumnTitlesAreHungarianCaptionsNeverFieldNames) {
    Tfrm_Main& w = start();
    for (int v = 0; v < w.lists().tabs()->count(); ++v) {
        SCOPED_TRACE(v);
        w.lists().selectView(v);
        QTableView* g = w.lists().grid(v);
        ASSERT_GT(g->model()->columnCount(), 0);
        for (int c = 0; c < g->model()->columnCount(); ++c) {
            const QString title = g->model()->headerData(c, Qt::Horizontal).toString();
            const QString field =
                g->model()->headerData(c, Qt::Horizontal, kFieldNameRole).toString();
            EXPECT_FALSE(title.isEmpty()) << field.toStdString();
            EXPECT_NE(title, field);
        }
    }
    w.lists().selectView(ViewSzla);
    EXPECT_EQ(titles(w.lists().grid(ViewSzla)),
              QStringList({"Azonosító", "Bizonylatszám", "Deviza", "Név", "Kelte", "Fizetési mód",
                           "Teljesítés", "Nettó", "Bruttó", "Fizetett", "NAV", "NAV állapot",
                           "NAV eredmény", "Fiz.", "FA", "Figy."}));
    w.lists().selectView(ViewCikk);
    EXPECT_EQ(titles(w.lists().grid(ViewCikk)),
              QStringList({"Cikkszám", "Megnevezés", "Kategória", "Me.", "ÁFA %", "Nettó", "Bruttó",
                           "Figy."}));
}

TEST_F(MainwinTest, MoneyAndQuantityColumnsUseTheirFormats) {
    // The seeded formats: money "### ### ##0", quantities "### ### ##0.###".
    testdb::adminExec(
        "INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr, ugyfel_nev, vat, netto, "
        "brutto, penzfizetve) VALUES ('S', 'N', CURDATE(), 'EUR-1', 'Külföldi', 'EUR', "
        "1234567.5, 1567900.73, 0), ('S', 'N', CURDATE(), 'HUF-1', 'Belföldi', 'HUF', "
        "1000, 1270, 1270)");
    testdb::adminExec(
        "INSERT INTO szla_sor (szla, sor, cikkszam, cikkszam_nev, db, egysar, netto, brutto) "
        "SELECT szla, 1, 'X', 'tétel', 1234.125, 0.125, 154.27, 195.92 FROM szla "
        "WHERE szlastr = 'EUR-1'");
    // Booked once its lines are in place (a booked document's lines are final).
    testdb::adminExec("UPDATE szla SET konyvelve = 'I' WHERE szlastr IN ('EUR-1', 'HUF-1')");
    Tfrm_Main& w = start();
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    QTableView* g = w.lists().grid(ViewSzla);
    ASSERT_EQ(g->model()->rowCount(), 2);
    // Newest first: HUF-1, then EUR-1 with its cents; one column shows its
    // type's two decimals on every row.
    EXPECT_EQ(cell(g, 0, "netto"), "1 000.00");
    EXPECT_EQ(cell(g, 0, "brutto"), "1 270.00");
    EXPECT_EQ(cell(g, 0, "fizetett"), "1 270.00");
    EXPECT_EQ(cell(g, 1, "netto"), "1 234 567.50");
    EXPECT_EQ(cell(g, 1, "brutto"), "1 567 900.73");
    EXPECT_EQ(cell(g, 1, "fizetett"), "0.00");
    // The line preview: a quantity with three decimals, a price with more
    // decimals than the money format shows them all.
    clickRow(g, 1);
    w.action("aBetekinto")->trigger();
    auto* preview = w.findChild<QTableView*>("DBGridBetekinto");
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->model()->rowCount(), 1);
    EXPECT_EQ(cell(preview, 0, "db"), "1 234.125");
    EXPECT_EQ(cell(preview, 0, "egysar"), "0.125");
    EXPECT_EQ(cell(preview, 0, "netto"), "154.27");
}

TEST(MainwinFormats, NumbersKeepEveryStoredDecimal) {
    struct Row {
        QVariant value;
        const char* format;
        int widenTo;
        const char* shown;
    };
    const Row rows[] = {
        {QVariant(QString("1234.50")), "### ### ##0", 2, "1 234.50"},
        {QVariant(QString("1234.00")), "### ### ##0", 2, "1 234"},
        {QVariant(QString("-0.05")), "### ### ##0.00", 2, "-0.05"},
        {QVariant(QString("12.345678")), "### ### ##0.00", 2, "12.345678"},
        {QVariant(2.5), "### ### ##0.###", 0, "2.5"},
        {QVariant(3.0), "### ### ##0.###", 0, "3"},
        {QVariant(QString("999999999.99")), "### ### ##0.00", 2, "999 999 999.99"},
        {QVariant(), "### ### ##0", 2, ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(listNumberText(r.value, r.format, r.widenTo), r.shown) << r.shown;
}

TEST_F(MainwinTest, TheStatusBarShowsTheWholeCountOnceCountedWithoutDelayingTheList) {
    testdb::adminExec("INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr, ugyfel_nev) "
                      "SELECT 'S', 'I', CURDATE(), CONCAT('N-', seq), 'Vevő' FROM seq_1_to_1205");
    Tfrm_Main& w = start();
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    ASSERT_TRUE(QTest::qWaitFor(
        [&w] { return w.findChild<QLabel*>("StatusPanel0")->text() == "1205: 1"; }, 20000))
        << w.findChild<QLabel*>("StatusPanel0")->text().toStdString();
    EXPECT_EQ(w.lists().dataset(ViewSzla)->totalCount(), 1205);
    // The list is shown from its first page, not read whole for the count:
    // the first page's last row is at hand, the next one is read when asked.
    const int pageSize = TListPaging{}.pageSize;
    EXPECT_EQ(statementsForRow(w.lists().dataset(ViewSzla), pageSize - 1), 0);
    EXPECT_EQ(pageReadsOf(w.lists().dataset(ViewSzla),
                          [&w, pageSize] { w.lists().dataset(ViewSzla)->value(pageSize, "szla"); }),
              1);
    // A narrower search is counted again, exactly.
    QTest::keyClicks(w.lists().searchBox(ViewSzla), "N-12");
    // N-12, N-120 to N-129 and N-1200 to N-1205.
    ASSERT_TRUE(QTest::qWaitFor(
        [&w] { return w.findChild<QLabel*>("StatusPanel0")->text() == "17: 1"; }, 20000))
        << w.findChild<QLabel*>("StatusPanel0")->text().toStdString();
}

TEST_F(MainwinTest, ABackslashTypedInADocumentSearchMatchesItself) {
    testdb::adminExec(
        "INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr, ugyfel_nev) VALUES "
        "('S', 'I', CURDATE(), 'B-1', 'A\\\\B Kft'), ('S', 'I', CURDATE(), 'B-2', 'AB Kft'), "
        "('P', 'N', CURDATE(), 'P\\\\7', 'Proforma vevő'), ('P', 'N', CURDATE(), 'P7', 'Más')");
    ASSERT_EQ(sqlInt("SELECT COUNT(*) FROM szla WHERE ugyfel_nev = 'A\\\\B Kft'", 0), 1);
    Tfrm_Main& w = start();
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    QTest::keyClicks(w.lists().searchBox(ViewSzla), "A\\B");
    ASSERT_EQ(w.lists().dataset(ViewSzla)->rowCount(), 1);
    EXPECT_EQ(w.lists().dataset(ViewSzla)->value(0, "szlastr").toString(), "B-1");
    w.lists().selectView(ViewProforma);
    QTest::keyClicks(w.lists().searchBox(ViewProforma), "P\\7");
    ASSERT_EQ(w.lists().dataset(ViewSzla)->rowCount(), 1);
    EXPECT_EQ(w.lists().dataset(ViewSzla)->value(0, "ugyfel_nev").toString(), "Proforma vevő");
}

TEST_F(MainwinTest, ARepeatedKeyInAnEditorNamesTheFieldInHungarian) {
    start();
    QString message;
    onNextModal([&](QWidget* list) {
        onNextModal(
            [&](QWidget* dlg) {
                auto* ed = qobject_cast<Tfrm_TorzsSzerkeszt*>(dlg);
                ASSERT_NE(ed, nullptr);
                auto* line = qobject_cast<QLineEdit*>(ed->field("mert"));
                ASSERT_NE(line, nullptr);
                QTest::keyClicks(line, "db");
                QTest::mouseClick(ed->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
                message = sink.lastText();
                EXPECT_TRUE(ed->isVisible()); // kept open with what was typed
                ed->reject();
            },
            list);
        for (QAction* a : list->findChildren<QAction*>())
            if (a->objectName() == "aUj")
                a->trigger();
        static_cast<QDialog*>(list)->reject();
    });
    menuAction("aMe")->trigger();
    EXPECT_EQ(message, "Hiányos, vagy hibás adatmegadás\r\nA(z) „Mértékegység” mezőben megadott "
                       "érték (db) már létezik, adjon meg másikat!");
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM mert WHERE mert = 'db'", 0), 1);
}

TEST(MainwinDuplicateKey, TheServersTextBecomesAHungarianMessage) {
    const SqlError dup("Duplicate entry 'A4-80' for key 'PRIMARY' (1062)", 1062);
    const auto caption = [](const QString& key) {
        return key == "PRIMARY" ? QString("Cikkszám") : QString();
    };
    EXPECT_EQ(duplicateKeyText(dup, caption),
              "A(z) „Cikkszám” mezőben megadott érték (A4-80) már létezik, adjon meg másikat!");
    const SqlError other("Duplicate entry 'x' for key 'szla.szla_szlastr' (1062)", 1062);
    EXPECT_EQ(duplicateKeyText(other, caption),
              "A(z) „azonosító” mezőben megadott érték (x) már létezik, adjon meg másikat!");
    EXPECT_TRUE(
        duplicateKeyText(SqlError("Table 'x' doesn't exist (1146)", 1146), caption).isEmpty());
    // Past every editor, the global handler gives advice, not the server's text.
    const AppErrDecision d = appErrDecide("Duplicate entry 'x' for key 'PRIMARY' (1062)", "");
    EXPECT_EQ(d.kind, AppErrDecision::Advice);
    EXPECT_FALSE(d.advice.contains("Duplicate"));
}

using MainwinPaging = DbTest;

TEST_F(MainwinPaging, AKeysetBoundaryBindsTheAmountItRead) {
    // A page ends on a row whose amount came back as the DECIMAL's text; the
    // next page's condition binds that text and has the server read it as a
    // decimal (a text beside a DECIMAL compares through a double), or rows
    // of equal amount are skipped. Around each amount: documents 8, 9 and 10
    // of that amount, 11 a cent above it, 12 a cent below; the page after
    // document 9 goes on with 10, then 11.
    const TKeyOrder byAmount = parseOrder("netto,szla", "szla");
    const char* const read[] = {"0.10",  "1234.57",      "-0.05",
                                "12.50", "999999999.99", "1234567890123.45"};
    for (const char* r : read) {
        SCOPED_TRACE(r);
        const QString amount = QString::fromLatin1(r);
        sqlExec("DELETE FROM szla WHERE szla BETWEEN 8 AND 12");
        sqlExec(
            "INSERT INTO szla (szla, szlatip, szlastr, netto) VALUES "
            "(8, 'S', 'R8', CAST(? AS DECIMAL(18,2))), (9, 'S', 'R9', CAST(? AS DECIMAL(18,2))), "
            "(10, 'S', 'R10', CAST(? AS DECIMAL(18,2))), "
            "(11, 'S', 'R11', CAST(? AS DECIMAL(18,2)) + 0.01), "
            "(12, 'S', 'R12', CAST(? AS DECIMAL(18,2)) - 0.01)",
            {amount, amount, amount, amount, amount});
        const SqlCond k = keysetCondition(byAmount, amount, 9, false, true);
        EXPECT_EQ(k.values, QVariantList({amount, amount, 9}));
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT COALESCE(GROUP_CONCAT(szla ORDER BY %1), '') FROM "
                                        "szla WHERE szla BETWEEN 8 AND 12 AND ")
                                 .arg(keysetOrderBy(byAmount, false)) +
                             k.text,
                         k.values, QStringLiteral("<nincs sor>")),
                  "10,11");
    }
}

TEST_F(MainwinTest, PagingAcrossEqualAmountsSkipsNoRow) {
    // 450 invoices of 0.10 and 0.30 each (three pages), sorted by amount.
    testdb::adminExec(
        "INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr, ugyfel_nev, netto) "
        "SELECT 'S', 'I', CURDATE(), CONCAT('D-', seq), 'Vevő', IF(seq % 2 = 0, 0.1, 0.3) "
        "FROM seq_1_to_450");
    Tfrm_Main& w = start();
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    w.lists().sortBy(ViewSzla, "netto");
    // The count follows the first page; then the grid sees every row.
    QTRY_VERIFY_WITH_TIMEOUT(w.lists().dataset(ViewSzla)->countExact(), 20000);
    EXPECT_EQ(w.lists().dataset(ViewSzla)->rowCount(), 450);
    // Every page continues after the one before it: no row twice, none left out.
    QSet<int> keys;
    for (int r = 0; r < 450; ++r)
        keys.insert(w.lists().dataset(ViewSzla)->value(r, "szla").toInt());
    EXPECT_EQ(keys.size(), 450);
}
