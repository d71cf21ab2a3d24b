// Invoice templates: a round trip through the window's commands (new,
// edit, delete with renumbering), pick mode, the grid print of a tab, and
// the invoice made from a template with its lines.
#include "documents/BizValaszto.h"
#include "documents/Minta.h"
#include "documents/data/MintaStore.h"
#include "main_window/Szolgaltatasok.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/ReportsFixture.h"

#include <QAction>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>

namespace {

class MintaTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        numbering::alapadatok();
        sqlExec(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, "
                               "netto, megjegyzes) VALUES ('B2', 'Banán', 1, 27, 200, 'sárga')"));
        sqlExec(QStringLiteral("UPDATE ugyfel SET kedvezmeny = 10 WHERE ugyfel = 1"));
        szolgaltatasokRegisztral();
        saved_ = Beall;
        Beall.Felhasznalo = QStringLiteral("teszt");
        Beall.Telephely = 1;
    }
    void TearDown() override {
        valasztokAlap();
        Beall = saved_;
        DbTest::TearDown();
    }
    static QString Sorok(int minta) {
        return sqlStr(
            QStringLiteral("SELECT GROUP_CONCAT(CONCAT(sor, ':', cikkszam, ':', kellcikkar, "
                           "':', (ar * 1e0), ':', (db * 1e0)) ORDER BY sor) FROM minta_sor WHERE "
                           "minta = ?"),
            {minta}, QString());
    }
    TBeall saved_;
};

// Scripted pickers: every item picker returns Item, numbers come from Nums.
void scriptPickers(QString item, QList<QString> nums, QString text) {
    valasztok().cikk = [item](const QString&, TCikk&, int, const QString&, QString& chosen) {
        chosen = item;
        return 1;
    };
    valasztok().szam = [nums](const QString&, const QString&, Decimal& v) mutable {
        if (nums.isEmpty())
            return false;
        v = *Decimal::parse(nums.takeFirst());
        return true;
    };
    valasztok().szoveg = [text](const QString&, const QString&, QString& t, bool, int) {
        t = text;
        return true;
    };
    valasztok().deviza = [](const QString&, QString&, QString&, QString&) {
        return QStringLiteral("HUF");
    };
}

} // namespace

TEST_F(MintaTest, TemplateRoundTripAndTheInvoiceFromIt) {
    TestMsgSink sink;
    RecordingPrintOutput out;
    int minta = 0;
    {
        Tfrm_Minta w(false);
        // A new template keeps its name as typed; its discount applies.
        scriptPickers(QStringLiteral("A1"), {}, QStringLiteral("Havi csomag"));
        sink.answers = {IdYes};
        w.findChild<QAction*>(QStringLiteral("aUj"))->trigger();
        minta = w.aktualis();
        ASSERT_GT(minta, 0);
        EXPECT_EQ(
            sqlStr(QStringLiteral("SELECT CONCAT(minta_nev, '/', kedvezmeny, '/', vat) FROM minta"),
                   QString()),
            QStringLiteral("Havi csomag/I/HUF"));
        // Three lines: A1 at the item's price x 2, B2 at 150 x 1, A1 at its price x 3.
        w.tabs()->setCurrentIndex(1);
        scriptPickers(QStringLiteral("A1"), {QStringLiteral("2")}, QStringLiteral("első"));
        sink.answers = {IdYes};
        w.findChild<QAction*>(QStringLiteral("aUj"))->trigger();
        scriptPickers(QStringLiteral("B2"), {QStringLiteral("150"), QStringLiteral("1")},
                      QStringLiteral("második"));
        sink.answers = {IdNo};
        w.findChild<QAction*>(QStringLiteral("aUj"))->trigger();
        scriptPickers(QStringLiteral("A1"), {QStringLiteral("3")}, QString());
        sink.answers = {IdYes};
        w.findChild<QAction*>(QStringLiteral("aUj"))->trigger();
        EXPECT_EQ(Sorok(minta), QStringLiteral("1:A1:I:0:2,2:B2:N:150:1,3:A1:I:0:3"))
            << Sorok(minta).toStdString();
        // Editing line 1's quantity from 2 to 5.
        w.sorok()->setCurrentIndex(w.sorok()->model()->index(0, 0));
        scriptPickers(QStringLiteral("A1"), {QStringLiteral("5")}, QString());
        sink.answers = {IdYes};
        w.findChild<QAction*>(QStringLiteral("aSzerkeszt"))->trigger();
        // Deleting the second of three lines renumbers the third to 2.
        w.sorok()->setCurrentIndex(w.sorok()->model()->index(1, 0));
        sink.answers = {IdYes};
        w.findChild<QAction*>(QStringLiteral("aTorol"))->trigger();
        EXPECT_EQ(Sorok(minta), QStringLiteral("1:A1:I:0:5,2:A1:I:0:3"));
        // The lines tab printed with the template's name as title.
        w.findChild<QAction*>(QStringLiteral("aNyomtatKep"))->trigger();
        ASSERT_EQ(out.docs().size(), 1u);
        const QString pdf = out.lastPdfText();
        EXPECT_TRUE(pdf.contains(QStringLiteral("Havi csomag")));
        EXPECT_TRUE(pdf.contains(QStringLiteral("Megnevezés")));
        EXPECT_FALSE(pdf.contains(QStringLiteral("qrGridPrint")));
        // Editing the template stores its name in capitals.
        w.tabs()->setCurrentIndex(0);
        scriptPickers(QString(), {}, QStringLiteral("Havi csomag"));
        sink.answers = {IdYes};
        w.findChild<QAction*>(QStringLiteral("aSzerkeszt"))->trigger();
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT minta_nev FROM minta"), QString()),
                  QStringLiteral("HAVI CSOMAG"));
    }
    // Pick mode with one template returns it without a window.
    EXPECT_EQ(mintaValaszt(true), minta);
    // The invoice: A1 (net 1000 in the fixture) less 10 %: 900 x 5 and 900 x 3.
    const Result<int> made = szlaMintabol(minta, 1, false);
    ASSERT_TRUE(made.ok()) << made.error().toStdString();
    const int szla = made.value();
    ASSERT_GT(szla, 0);
    EXPECT_EQ(
        sqlStr(QStringLiteral(
                   "SELECT GROUP_CONCAT(CONCAT(cikkszam, ':', (egysar * 1e0), ':', (db * 1e0)) "
                   "ORDER BY sor) FROM szla_sor1 WHERE szla = ?"),
               {szla}, QString()),
        QStringLiteral("A1:900:5,A1:900:3"));
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(netto, '/', ugyfel) FROM szla WHERE szla = ?"),
                     {szla}, QString()),
              QStringLiteral("7200.00/1"));
    // Two templates: pick mode opens the window; closed without a choice.
    docdata::MintaStore().insert(QStringLiteral("Másik"), false, QStringLiteral("HUF"));
    onModal<Tfrm_Minta>([](Tfrm_Minta* w) { w->reject(); });
    EXPECT_EQ(mintaValaszt(true), -1);
}
