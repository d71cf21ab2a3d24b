// Invoice templates: a round trip through the window's commands (new,
// edit, delete with renumbering), pick mode, the grid print of a tab, and
// the invoice made from a template with its lines.
#include "documents/Minta.h"
#include "documents/data/MintaStore.h"
#include "main_window/Szolgaltatasok.h"
#include "tests/support/EditorKeys.h"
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

// One window the command opens and what the user types into it (its field,
// or a picker's search) before pressing Enter.
struct Valasz {
    const char* ablak;
    QString szoveg;
};

// Triggers the window's command, the user answering the windows it opens in turn.
void futtat(QWidget& w, const char* parancs, const QList<Valasz>& valaszok) {
    editorteszt::ModalLepesek lepesek;
    for (const Valasz& v : valaszok)
        lepesek.add(QString::fromLatin1(v.ablak),
                    [t = v.szoveg](QDialog&) { editorteszt::typeOverAndEnter(t); });
    lepesek.start();
    w.findChild<QAction*>(QString::fromLatin1(parancs))->trigger();
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
    EXPECT_TRUE(lepesek.kesz()) << parancs;
}

} // namespace

TEST_F(MintaTest, TemplateRoundTripAndTheInvoiceFromIt) {
    TestMsgSink sink;
    RecordingPrintOutput out;
    int minta = 0;
    {
        Tfrm_Minta w(false);
        // A new template keeps its name as typed; its discount applies.
        sink.answers = {IdYes};
        futtat(w, "aUj", {{"frm_InpStr", "Havi csomag"}, {"frm_TorzsVat", "HUF"}});
        minta = w.aktualis();
        ASSERT_GT(minta, 0);
        EXPECT_EQ(
            sqlStr(QStringLiteral("SELECT CONCAT(minta_nev, '/', kedvezmeny, '/', vat) FROM minta"),
                   QString()),
            QStringLiteral("Havi csomag/I/HUF"));
        // Three lines: A1 at the item's price x 2, B2 at 150 x 1, A1 at its price x 3.
        w.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
        sink.answers = {IdYes};
        futtat(w, "aUj", {{"frm_CikkValaszt", "Alma"}, {"frm_InpStr", "első"}, {"frm_Inp", "2"}});
        sink.answers = {IdNo};
        futtat(w, "aUj",
               {{"frm_CikkValaszt", "Banán"},
                {"frm_InpStr", "második"},
                {"frm_Inp", "150"},
                {"frm_Inp", "1"}});
        sink.answers = {IdYes};
        futtat(w, "aUj", {{"frm_CikkValaszt", "Alma"}, {"frm_InpStr", ""}, {"frm_Inp", "3"}});
        EXPECT_EQ(Sorok(minta), QStringLiteral("1:A1:I:0:2,2:B2:N:150:1,3:A1:I:0:3"))
            << Sorok(minta).toStdString();
        // Editing line 1's quantity from 2 to 5.
        w.findChild<QTableView*>(QStringLiteral("DBGrid2"))
            ->setCurrentIndex(
                w.findChild<QTableView*>(QStringLiteral("DBGrid2"))->model()->index(0, 0));
        sink.answers = {IdYes};
        futtat(w, "aSzerkeszt", {{"frm_CikkValaszt", "Alma"}, {"frm_Inp", "5"}});
        // Deleting the second of three lines renumbers the third to 2.
        w.findChild<QTableView*>(QStringLiteral("DBGrid2"))
            ->setCurrentIndex(
                w.findChild<QTableView*>(QStringLiteral("DBGrid2"))->model()->index(1, 0));
        sink.answers = {IdYes};
        w.findChild<QAction*>(QStringLiteral("aTorol"))->trigger();
        EXPECT_EQ(Sorok(minta), QStringLiteral("1:A1:I:0:5,2:A1:I:0:3"));
        // The lines tab printed with the template's name as title.
        w.findChild<QAction*>(QStringLiteral("aNyomtatKep"))->trigger();
        ASSERT_EQ(out.docs().size(), 1u);
        const QString pdf = out.lastPdfText();
        EXPECT_TRUE(pdf.contains(QStringLiteral("Havi csomag")));
        EXPECT_TRUE(pdf.contains(QStringLiteral("Megnevezés")));
        EXPECT_TRUE(pdf.contains(QStringLiteral("qrGridPrint")));
        // Editing the template stores its name in capitals.
        w.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(0);
        sink.answers = {IdYes};
        futtat(w, "aSzerkeszt", {{"frm_InpStr", "Havi csomag"}, {"frm_TorzsVat", "HUF"}});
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
