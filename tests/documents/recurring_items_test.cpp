// Recurring items: the invoice run of a period invoices every due item once,
// run twice or from two workstations at once; the list's total and filters.
#include "documents/Rendszeres.h"
#include "documents/data/Rendszeres.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

namespace {

class RendszeresTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        numbering::alapadatok();
        saved_ = Beall;
        Beall.Formatft = QStringLiteral("### ### ##0.00");
        Beall.Felhasznalo = QStringLiteral("teszt");
        sqlExec(QStringLiteral(
            "INSERT INTO ugyfel (ugyfel, ugyfel_nev, szla_orsz) VALUES (2, 'Második Kft.', 'HU')"));
        sqlExec(QStringLiteral(
            "INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto, torolve) "
            "VALUES ('TOROLT', 'Törölt', 1, 27, 10, 'I')"));
        // Customer 1: three due items of 202611 and one finished; customer 2:
        // one due, one of a deleted item, one due next month.
        sqlExec(QStringLiteral(
            "INSERT INTO rendszeres (rendszeres, sor, ugyfel, cikkszam, netto, db, kovetkezo, "
            "intervallum, kesz, reszlet) VALUES "
            "(1, 1, 1, 'A1', 1000, 2, '202611', 1, 'N', 0),"
            "(2, 2, 1, 'A1', 500, 1, '202611', 3, 'N', 0),"
            "(3, 3, 1, 'A1', 250.5, 4, '202611', 1, 'N', 1),"
            "(4, 4, 1, 'A1', 99, 1, '202611', 1, 'I', 0),"
            "(5, 1, 2, 'A1', 100, 1, '202611', 12, 'N', 0),"
            "(6, 2, 2, 'TOROLT', 100, 1, '202611', 1, 'N', 0),"
            "(7, 3, 2, 'A1', 100, 1, '202612', 1, 'N', 0)"));
    }
    void TearDown() override {
        Beall = saved_;
        DbTest::TearDown();
    }
    static int queryInt(const QString& sql, const QVariantList& values = {}) {
        return sqlInt(sql, values, -1);
    }
    static QString queryText(const QString& sql, const QVariantList& values = {}) {
        return sqlStr(sql, values, QStringLiteral("<nincs>"));
    }
    TBeall saved_;
};

// Where each row stands after the runs: next period, last period, instalments, finished.
QString allapot() {
    return sqlStr(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(rendszeres, ':', kovetkezo, '/', "
                                 "legutobb, '/', reszletmost, '/', kesz) ORDER BY rendszeres) "
                                 "FROM rendszeres"),
                  QString());
}

const char* const kUtan = "1:202612/202611/1/N,2:202702/202611/1/N,3:202612/202611/1/I,"
                          "4:202611//0/I,5:202711/202611/1/N,6:202611//0/N,7:202612//0/N";

} // namespace

TEST_F(RendszeresTest, RunTwiceInvoicesEachDueItemOnce) {
    Tfrm_Rendszeres w;
    EXPECT_EQ(w.generalIdoszak(QStringLiteral("202611"), false, QStringLiteral("S")), 2);
    EXPECT_EQ(allapot(), QString::fromLatin1(kUtan));
    // One invoice per customer: 2 x 1000 + 1 x 500 + 4 x 250.5 = 3502 net; VAT per line in whole
    // forints: 540 + 135 + 270.54 -> 271 = 946; and 100 at 27 %.
    EXPECT_EQ(
        queryText("SELECT GROUP_CONCAT(CONCAT(ugyfel, '=', netto, '/', afa, '/', brutto) ORDER BY "
                  "ugyfel) FROM szla"),
        QStringLiteral("1=3502.00/946.00/4448.00,2=100.00/27.00/127.00"));
    // The header equals the sum of its lines, and gross = net + VAT.
    EXPECT_EQ(
        queryInt("SELECT COUNT(*) FROM szla s JOIN vw_szlaosszeg1 o ON (o.szla = s.szla) "
                 "WHERE s.netto <> o.netto OR s.brutto <> o.brutto OR s.brutto <> s.netto + s.afa"),
        0);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla_sor1"), 4);
    // The same period again: nothing is due any more.
    EXPECT_EQ(w.generalIdoszak(QStringLiteral("202611"), false, QStringLiteral("S")), 0);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla"), 2);
    EXPECT_EQ(allapot(), QString::fromLatin1(kUtan));
}

TEST_F(RendszeresTest, OneDocumentPerRowMode) {
    Tfrm_Rendszeres w;
    EXPECT_EQ(w.generalIdoszak(QStringLiteral("202611"), true, QStringLiteral("S")), 4);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla"), 4);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla_sor1"), 4);
    EXPECT_EQ(allapot(), QString::fromLatin1(kUtan));
}

// Four workstations run the same period at once: every due item is invoiced
// exactly once, however the runs interleave.
TEST_F(RendszeresTest, WorkstationsRunningAtOnceInvoiceEachItemOnce) {
    const QStringList hibak =
        numbering::parhuzamosan(params, 4, [](int i, QSqlDatabase& db, QStringList&) {
            const docdata::RendszeresStore store(db);
            const QDate end(2026, 11, 30);
            // Half of them per customer, half per row, in opposite orders.
            if (i % 2 == 0) {
                store.generate(1, QStringLiteral("S"), end, QStringLiteral("teszt"), -1);
                store.generate(2, QStringLiteral("S"), end, QStringLiteral("teszt"), -1);
            } else {
                for (int key : {5, 3, 2, 1})
                    store.generate(key == 5 ? 2 : 1, QStringLiteral("S"), end,
                                   QStringLiteral("teszt"), key);
            }
        });
    EXPECT_TRUE(hibak.isEmpty()) << hibak.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(allapot(), QString::fromLatin1(kUtan));
    // Each item's line exists once across every document made.
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla_sor1"), 4);
    EXPECT_EQ(
        queryText(
            "SELECT GROUP_CONCAT(CAST(egysar AS DECIMAL(10,1)) ORDER BY egysar) FROM szla_sor1"),
        QStringLiteral("100.0,250.5,500.0,1000.0"));
    EXPECT_EQ(
        queryInt("SELECT COUNT(*) FROM szla s WHERE NOT EXISTS (SELECT 1 FROM szla_sor1 l WHERE "
                 "l.szla = s.szla)"),
        0);
}

TEST_F(RendszeresTest, ListTotalFiltersAndEdit) {
    TestMsgSink sink;
    Tfrm_Rendszeres w;
    // 2000 + 500 + 1002 + 99 + 100 + 100 + 100 = 3901
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Osszesen"))->text(),
              QStringLiteral("Összesen: 3 901.00"));
    // The period typed into its dialog; a hostile one is only a value.
    editorteszt::ModalLepesek lepesek;
    for (const char* idoszak : {"202612", "' OR '1'='1"})
        lepesek.add(QStringLiteral("frm_InpStr"), [idoszak](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Időszak"));
            editorteszt::typeOverAndEnter(QString::fromLatin1(idoszak));
        });
    lepesek.start();
    w.action(QStringLiteral("aSzur1"))->trigger();
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Osszesen"))->text(),
              QStringLiteral("Összesen: 100.00"));
    w.action(QStringLiteral("aSzur1"))->trigger();
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Osszesen"))->text(),
              QStringLiteral("Összesen: 0.00"));
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
    EXPECT_TRUE(lepesek.kesz());
    w.action(QStringLiteral("aSzur0"))->trigger();
    w.findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("Második"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Osszesen"))->text(),
              QStringLiteral("Összesen: 300.00"));
    // A new row of customer 2 gets the next order number and the defaults.
    Tfrm_Rendszeres_Szerkeszt d(-1, QStringLiteral("A1"), 2, QStringLiteral("1000"));
    d.mezo(QStringLiteral("db"))->setText(QStringLiteral("1,5"));
    const int key = d.ment();
    ASSERT_GT(key, 0);
    EXPECT_EQ(queryText("SELECT CONCAT(sor, '/', db, '/', netto, '/', intervallum, '/', kovetkezo) "
                        "FROM rendszeres WHERE rendszeres = ?",
                        {key}),
              QStringLiteral("4/1.500/1000.000000/1/") + QDate::currentDate().toString("yyyyMM"));
}
