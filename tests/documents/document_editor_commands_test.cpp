// The document editor and the new-document commands: the path of a new
// document for every kind, lines through the item picker and the line
// commands, the header save, the state rules and booking from the editor.

#include "documents/BizParancs.h"
#include "documents/InpSzamSzoveg.h"
#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "documents/Zaradek.h"
#include "foundation/money/Amounts.h"
#include "master_data/TorzsLista.h"
#include "tests/support/DocumentTestSetup.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/OutputScriptedOutput.h"
#include "tests/support/SessionCounters.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest/QTest>

using namespace doctest;
using editorteszt::focusedName;
using editorteszt::ModalLepesek;
using editorteszt::pressKeyOnFocus;
using editorteszt::typeOnFocus;
using editorteszt::typeOverAndEnter;

// Fixture for the editor tests: every test starts from DbTest's database with the alapadatok
// master data loaded, so customer keys 1 to 3 and item A1 mean the same thing in every case.
class Mozgas : public DbTest {
protected:
    // The base setup runs first and alapadatok only after it, so the master data always lands in
    // the database the base has just prepared.
    void SetUp() override {
        DbTest::SetUp();
        alapadatok();
    }
    void TearDown() override { DbTest::TearDown(); }
    // Scripted output shared by the window under test; PrintKeepsTheCountTheLayoutWrote sets its
    // onSzlaNyomtat hook to do what the layout does on print, which is to raise nyomtatva by one.
    ScriptedOutput out_;
    // Turns a document key into text for SQL built by concatenation, as in the update that empties
    // the customer name.
    static QString k(int n) { return QString::number(n); }

    // The user types Text into the window named Ablak (a picker's search or
    // a dialog's field) and presses Enter.
    static void beir(ModalLepesek& l, const char* ablak, const QString& text) {
        // The step is registered under the dialog's object name and runs only when that dialog
        // opens, after beir has returned, so the text is captured by value and not by reference.
        l.add(QString::fromLatin1(ablak), [text](QDialog&) { typeOverAndEnter(text); });
    }
    // The user closes the window named Ablak with Escape.
    static void kilep(ModalLepesek& l, const char* ablak) {
        // Escape on the focused widget closes the window. For the item picker this ends the loop
        // of ujSorok, which keeps reopening the picker after each accepted item.
        l.add(QString::fromLatin1(ablak), [](QDialog&) { pressKeyOnFocus(Qt::Key_Escape); });
    }
    // Closes a scripted sequence: no step reported an error (such as an unexpected window) and
    // kesz() confirms every registered step has run.
    static void vege(const ModalLepesek& l) {
        EXPECT_TRUE(l.hibak.isEmpty()) << l.hibak.join("; ").toStdString();
        EXPECT_TRUE(l.kesz());
    }
};

// Every kind of the new-document commands, with and without the VAT-content
// question, through the editor closed with "Bezár".
TEST_F(Mozgas, NewDocumentOfEveryKind) {
    // Collects every message the code shows, so the loop can check at its end that no case raised
    // one.
    TestMsgSink sink;
    // Turns on the VAT-content question; VatContentQuestionOnlyForHungarianCompanies shows that
    // with it off the question never appears and fa comes back false.
    Beall.Vanfa = true;
    struct Eset {
        const char* tip;
        int ugyfel;
        bool kerdes; // the VAT-content dialog appears
        // Picks the "reverse" radio button instead of "normal", and the stored fa column is then
        // expected as 'I'.
        bool fordított;
        const char* tipNev;    // the kind's name the editor shows
        const char* ugyfelNev; // the customer's name the editor shows
    };
    // Whether the question appears depends on the kind as well as the customer. D with customer 1
    // gets no dialog, while S, E, P and B with customer 1 do.
    const Eset esetek[] = {
        {"S", 1, true, false, "Számla", "Alfa Kft"},
        {"S", 1, true, true, "Számla", "Alfa Kft"},
        {"E", 1, true, false, "Előlegszámla", "Alfa Kft"},
        {"P", 1, true, false, "Díjbekérő", "Alfa Kft"},
        {"A", 2, false, false, "Árajánlat", "Kiss Anna"},
        {"N", 3, false, false, "Szállítólevél", "Beta GmbH"},
        {"B", 1, true, false, "Bejövő számla", "Alfa Kft"},
        {"D", 1, false, false, "Számviteli bizonylat", "Alfa Kft"},
    };
    for (const Eset& e : esetek) {
        // Records the object names of the dialogs in the order they opened, compared afterwards
        // with the expected order.
        QStringList ablakok;
        // The user picks the customer, answers the VAT-content question
        // where it comes, types the received invoice's number, and closes
        // the editor of the new document.
        ModalLepesek lepesek;
        // The customer is found by typing its name into the picker's search, then Enter.
        beir(lepesek, "frm_UgyfelValaszt", ugyfelNev(e.ugyfel));
        if (e.kerdes)
            lepesek.add(QStringLiteral("frm_Afa"), [&](QDialog& d) {
                ablakok << d.objectName();
                QTest::mouseClick(d.findChild<QRadioButton*>(e.fordított ? "reverse" : "normal"),
                                  Qt::LeftButton);
                QTest::mouseClick(d.findChild<QPushButton*>("ok"), Qt::LeftButton);
            });
        // Only a received invoice asks for its number. It is typed in lower case, and the stored
        // number checked below comes back upper-case.
        if (QLatin1String(e.tip) == QLatin1String("B"))
            beir(lepesek, "frm_InpStr", QStringLiteral("ab-123/2026"));
        // The editor is the last window: the step checks the kind name and customer name it shows,
        // then Escape closes it and ujBizonylat returns.
        lepesek.add(QStringLiteral("frm_Mozgas"), [&](QDialog& d) {
            ablakok << d.objectName();
            EXPECT_EQ(d.findChild<QLabel*>("tipNev")->text(), QString::fromUtf8(e.tipNev));
            EXPECT_EQ(d.findChild<QLineEdit*>("ugyfel_nev")->text(),
                      QString::fromUtf8(e.ugyfelNev));
            pressKeyOnFocus(Qt::Key_Escape);
        });
        // The sequence must be started before ujBizonylat, because that call blocks inside the
        // modal dialogs the steps drive.
        lepesek.start();
        // Returns the new document's key, which must be positive for every listed kind.
        const int kulcs = ujBizonylat(QString::fromLatin1(e.tip), -1);
        ASSERT_GT(kulcs, 0) << e.tip;
        vege(lepesek);
        const QStringList vart =
            e.kerdes ? QStringList{"frm_Afa", "frm_Mozgas"} : QStringList{"frm_Mozgas"};
        EXPECT_EQ(ablakok, vart) << e.tip;
        // Kind, fa and konyvelve joined together. A reverse-charge invoice gives "SIN", a plain
        // one "SNN"; a new document is never booked.
        EXPECT_EQ(
            queryText("SELECT CONCAT(szlatip, fa, konyvelve) FROM szla WHERE szla=?", {kulcs}),
            QString::fromLatin1(e.tip) + (e.fordított ? "I" : "N") + "N");
        if (QLatin1String(e.tip) == QLatin1String("B")) {
            EXPECT_EQ(headerreads::numberNow(kulcs), "AB-123/2026");
        }
    }
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    // A cancelled VAT-content question makes nothing.
    const int elotte = queryInt("SELECT COUNT(*) FROM szla");
    ModalLepesek lepesek;
    // Only the VAT dialog is scripted for this call; any other window that opened, a customer
    // picker for example, would be reported in hibak.
    lepesek.add(QStringLiteral("frm_Afa"), [](QDialog&) { pressKeyOnFocus(Qt::Key_Escape); });
    lepesek.start();
    // Escape on the VAT question makes ujBizonylat return -1 and create nothing.
    EXPECT_EQ(ujBizonylat("S", 1), -1);
    // A cancelled received-invoice number makes nothing and returns 0, and
    // opens no editor.
    kilep(lepesek, "frm_InpStr");
    EXPECT_EQ(ujBizonylat("B", 2), 0);
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
    EXPECT_TRUE(lepesek.kesz());
    // Neither cancellation left a new header behind.
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla"), elotte);
}

TEST_F(Mozgas, VatContentQuestionOnlyForHungarianCompanies) {
    // No dialog expected: one that came would be reported.
    ModalLepesek lepesek;
    // Started with no steps at all, so any dialog the calls below open counts as an error.
    lepesek.start();
    bool fa = true;
    // With the setting off, afaTartalomValaszt returns true without asking and clears fa, even for
    // customer 1.
    Beall.Vanfa = false;
    EXPECT_TRUE(afaTartalomValaszt(fa, 1));
    EXPECT_FALSE(fa);
    Beall.Vanfa = true;
    // With the setting on, customers 2 and 3 and the key 999 still get no question, and fa is
    // cleared each time.
    for (int u : {2, 3, 999}) {
        fa = true;
        EXPECT_TRUE(afaTartalomValaszt(fa, u));
        EXPECT_FALSE(fa);
    }
    // Customer 1 is the one the question applies to, matching the frm_Afa dialog the new-document
    // test meets for customer 1.
    EXPECT_TRUE(afaTartalomKerdes(1));
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
}

TEST_F(Mozgas, LinesThroughThePickerAndTheDialogs) {
    TestMsgSink sink;
    // A not reverse-charge invoice for customer 1, edited through a loaded window.
    const int szla = szlaLetrehoz("S", 1, false);
    Tfrm_Mozgas w("S", szla);
    EXPECT_TRUE(w.betolt().ok());
    // Each item found in the picker by its name asks its quantity: 3 typed over the proposed one, "
    // x" after the name, then "OK".
    ModalLepesek lepesek;
    // Focus starts in qty, and the typed 3 replaces the proposed quantity. Return moves the focus
    // on to name instead of accepting, End puts the cursor after the name so " x" is appended, and
    // OK accepts.
    const auto mennyiseg = [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Mennyiség");
        EXPECT_EQ(focusedName(), "qty");
        typeOnFocus(QStringLiteral("3"));
        pressKeyOnFocus(Qt::Key_Return);
        EXPECT_EQ(focusedName(), "name");
        pressKeyOnFocus(Qt::Key_End);
        typeOnFocus(QStringLiteral(" x"));
        QTest::mouseClick(d.findChild<QPushButton*>("ok"), Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    };
    // Each item needs two steps in order: its picker search, then its quantity dialog.
    for (const QString nev : {"Alma", "Könyv"}) {
        beir(lepesek, "frm_CikkValaszt", nev);
        lepesek.add(QStringLiteral("frm_InpSzamSzoveg"), mennyiseg);
    }
    // The third time the picker opens it is closed, which ends ujSorok with two lines added.
    kilep(lepesek, "frm_CikkValaszt");
    lepesek.start();
    w.ujSorok();
    vege(lepesek);
    ASSERT_EQ(w.sorCount(), 2);
    EXPECT_EQ(w.sorRekord(0)->name, "Alma x");
    // "piros" is the remark the item's master data gives Alma; the dialog left it unchanged.
    EXPECT_EQ(w.sorRekord(0)->remark, "piros");
    EXPECT_EQ(w.sorRekord(1)->quantity, Decimal(3));
    // Totals shown follow the lines; the server's totals match.
    EXPECT_EQ(Decimal::fromVariant(w.fej("netto")), Decimal(3600));
    EXPECT_EQ(Decimal::fromVariant(w.fej("brutto")), Decimal(3 * 1270 + 3 * 210));
    EXPECT_EQ(w.bruttoText(), "4 440");
    // After the header save, the total worked out on the server equals the window's 4440.
    w.FejMent();
    EXPECT_EQ(testdb::queryDecimal("SELECT brutto FROM szla WHERE szla=?", {szla}), Decimal(4440));

    // Quantity, price, name and remark of the current line.
    w.setCurrentSor(2);
    lepesek.add(QStringLiteral("frm_Inp"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Mennyiség megadás");
        typeOverAndEnter(QStringLiteral("5"));
    });
    // Opens the quantity prompt scripted above; the step was added after start and still runs.
    w.ujMennyiseg();
    // The price typed over the proposed net one.
    lepesek.add(QStringLiteral("frm_InpBrutNet"), [](QDialog& d) {
        EXPECT_EQ(focusedName(), "net");
        typeOnFocus(QStringLiteral("300"));
        QTest::mouseClick(d.findChild<QPushButton*>("ok"), Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    w.ujAr();
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
    EXPECT_TRUE(lepesek.kesz());
    // A quote and a backslash in the new name must reach cikkszam_nev exactly as typed, as the
    // query below checks.
    beir(lepesek, "frm_InpStr", QStringLiteral("Rövid 'név' \\"));
    w.nevAtiras();
    vege(lepesek);
    // Quantity 5 at the typed 300. afa is per unit here: 5 % of 300 = 15.
    EXPECT_EQ(queryText("SELECT CONCAT(db,'|',egysar,'|',afa,'|',cikkszam_nev) FROM szla_sor1 "
                        "WHERE szla=? AND sor=2",
                        {szla}),
              "5.000|300.000000|15.000000|Rövid 'név' \\");
    // Net now 3 × 1000 + 5 × 300 = 4500.
    EXPECT_EQ(Decimal::fromVariant(w.fej("netto")), Decimal(3000 + 1500));

    // Moving line 2 up: the line and its serial number go together.
    sqlExec("INSERT INTO szla_sor_gyszam (szla, sor, gyszam) VALUES (?, 2, 'SN2')", {szla});
    w.setCurrentSor(2);
    w.fel();
    EXPECT_EQ(w.currentSor(), 1);
    EXPECT_EQ(w.sorRekord(0)->item, "B2");
    EXPECT_EQ(queryInt("SELECT sor FROM szla_sor_gyszam WHERE gyszam='SN2'"), 1);
    w.setCurrentSor(1);
    w.fel(); // first line: nothing
    EXPECT_EQ(w.sorRekord(0)->item, "B2");
    w.setCurrentSor(2);
    w.le(); // last line: nothing
    EXPECT_EQ(w.sorRekord(1)->item, "A1");

    // Deleting asks first.
    sink.answers = {IdNo, IdYes};
    w.setCurrentSor(1);
    w.torol();
    EXPECT_EQ(w.sorCount(), 2);
    w.torol();
    EXPECT_EQ(sink.lastText(), "Valóban töröljem a sort?");
    ASSERT_EQ(w.sorCount(), 1);
    // The remaining A1 line moved back to number 1, and the serial number of the deleted B2 line
    // went with it.
    EXPECT_EQ(w.sorRekord(0)->line, 1);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla_sor_gyszam"), 0);
    EXPECT_EQ(Decimal::fromVariant(w.fej("netto")), Decimal(3000));
    // The clipboard text of the current line, fields joined by "|"; quantity and price are written
    // with five decimals.
    EXPECT_EQ(w.vagolapSzoveg(), "A1|3.00000|1000.00000|1|Alma x|piros|||");
}

TEST_F(Mozgas, KindRulesForNewLines) {
    TestMsgSink sink;
    // Credit note: quantity asked negative, no discount.
    const int j = szlaLetrehoz("J", 3, false);
    {
        Tfrm_Mozgas w("J", j);
        EXPECT_TRUE(w.betolt().ok());
        ModalLepesek lepesek;
        beir(lepesek, "frm_CikkValaszt", QStringLiteral("Alma"));
        lepesek.add(QStringLiteral("frm_Inp"), [](QDialog& d) {
            // For this kind the quantity prompt says the quantity must be negative and proposes
            // -1.
            EXPECT_EQ(d.findChild<QLabel*>()->text(), "Add meg a mennyiséget (NEGATÍV)");
            EXPECT_EQ(d.findChild<QLineEdit*>()->text(), "-1");
            typeOverAndEnter(QStringLiteral("-2"));
        });
        kilep(lepesek, "frm_CikkValaszt");
        lepesek.start();
        w.ujSorok();
        vege(lepesek);
        // Customer 3 is foreign and VAT-liable: the item's own VAT code.
        EXPECT_EQ(
            queryText("SELECT CONCAT(db,'|',egysar,'|',afakod) FROM szla_sor1 WHERE szla=?", {j}),
            "-2.000|1000.000000|1");
    }
    // Advance invoice: " előleg" after the name; the customer's discount.
    const int e = szlaLetrehoz("E", 3, false);
    {
        Tfrm_Mozgas w("E", e);
        EXPECT_TRUE(w.betolt().ok());
        ModalLepesek lepesek;
        beir(lepesek, "frm_CikkValaszt", QStringLiteral("Alma"));
        lepesek.add(QStringLiteral("frm_InpSzamSzoveg"), [](QDialog& d) {
            EXPECT_EQ(d.findChild<QLineEdit*>("name")->text(), "Alma előleg");
            // Ctrl+Return accepts the dialog straight away, keeping the proposed name "Alma
            // előleg".
            pressKeyOnFocus(Qt::Key_Return, Qt::ControlModifier);
            EXPECT_EQ(d.result(), QDialog::Accepted);
        });
        kilep(lepesek, "frm_CikkValaszt");
        lepesek.start();
        w.ujSorok();
        vege(lepesek);
        // The unit price 900 comes from Alma's 1000 less the customer's discount, 10 % here.
        EXPECT_EQ(
            queryText("SELECT CONCAT(cikkszam_nev,'|',egysar) FROM szla_sor1 WHERE szla=?", {e}),
            "Alma előleg|900.000000");
    }
    // Sold by total: 500 gross at 25 % with a net price of 200 gives 2 pieces.
    Beall.Alapnetto = false;
    const int t = szlaLetrehoz("S", 1, false);
    {
        Tfrm_Mozgas w("S", t);
        EXPECT_TRUE(w.betolt().ok());
        ModalLepesek lepesek;
        beir(lepesek, "frm_CikkValaszt", QStringLiteral("Üzemanyag"));
        lepesek.add(QStringLiteral("frm_Inp"), [](QDialog& d) {
            EXPECT_EQ(d.findChild<QLabel*>()->text(), "Add meg a teljes árat");
            typeOverAndEnter(QStringLiteral("500"));
        });
        kilep(lepesek, "frm_CikkValaszt");
        lepesek.start();
        w.ujSorok();
        vege(lepesek);
        EXPECT_EQ(queryText("SELECT CONCAT(db,'|',egysar) FROM szla_sor1 WHERE szla=?", {t}),
                  "2.000|200.000000");
    }
    // Reverse charge and a non-VAT-liable foreign document force their codes.
    const int fa = szlaLetrehoz("S", 1, true);
    const int eu = szlaLetrehoz("S", 3, false);
    // Marks the customer-3 invoice as not VAT-liable.
    sqlExec("UPDATE szla SET afas = 'N' WHERE szla = ?", {eu});
    for (int szla : {fa, eu}) {
        Tfrm_Mozgas w("S", szla);
        EXPECT_TRUE(w.betolt().ok());
        EXPECT_TRUE(w.SorFelvesz("A1", "Alma", "", 1, 100, false, 1, "", "", ""));
    }
    // Reverse charge forces code 21 and the non-VAT-liable foreign invoice forces code 8, instead
    // of code 1, which Alma otherwise gets as on the credit note.
    EXPECT_EQ(queryInt("SELECT afakod FROM szla_sor1 WHERE szla=?", {fa}), 21);
    EXPECT_EQ(queryInt("SELECT afakod FROM szla_sor1 WHERE szla=?", {eu}), 8);
}

TEST_F(Mozgas, UnknownItemIsCreatedAndCaseDoesNotMatter) {
    const int szla = szlaLetrehoz("S", 1, false);
    Tfrm_Mozgas w("S", szla);
    EXPECT_TRUE(w.betolt().ok());
    // An item number the database does not know yet is written to cikkszam with the name, unit,
    // vtsz and warranty passed here; the rate stored is 5.00.
    EXPECT_TRUE(
        w.SorFelvesz("UJ-1", "Új termék", "hosszú", 2, 100, false, 3, "8471", "KAT", "1 év"));
    EXPECT_EQ(
        queryText("SELECT CONCAT(cikkszam_nev,'|',afakulcs,'|',mert,'|',vtsz,'|',gariido) FROM "
                  "cikkszam WHERE cikkszam='UJ-1'"),
        "Új termék|5.00|db|8471|1 év");
    // The lower-case "a1" finds the existing A1, and the second line is stored under the master
    // data's spelling.
    EXPECT_TRUE(w.SorFelvesz("a1", "alma", "", 1, 100, false, 1, "", "", ""));
    EXPECT_EQ(queryText("SELECT cikkszam FROM szla_sor1 WHERE szla=? AND sor=2", {szla}), "A1");
}

TEST_F(Mozgas, HeaderSaveWritesOnlyWhatTheEditorOwns) {
    TestMsgSink sink;
    // A draft with one line: item A1, quantity 1, price 1000.
    const int szla = piszkozat("S", 1, {{"A1", 1, 1000}});
    Tfrm_Mozgas w("S", szla);
    EXPECT_TRUE(w.betolt().ok());
    // Another step prints the document and sets clauses meanwhile.
    sqlExec("UPDATE szla SET nyomtatva = 2, penzforgelsz = 'I', onszamla = 'I' WHERE szla=?",
            {szla});
    w.findChild<QDateEdit*>("teljesites")->setDate(QDate::currentDate().addDays(3));
    w.findChild<QLineEdit*>("szla_varos")->setText("Szeged");
    w.findChild<QLineEdit*>("idoszak_tol")->setText("2026.01.01");
    ASSERT_TRUE(w.FejMent());
    EXPECT_EQ(
        queryText(
            "SELECT CONCAT(nyomtatva, penzforgelsz, onszamla, konyvelve) FROM szla WHERE szla=?",
            {szla}),
        "2IIN");
    // The completion date is stored in dat_szallhat (3 days ahead). With only a start date given,
    // honap holds that date alone; with both dates it holds "from - to", as PostRulesOfTheCopy
    // shows.
    EXPECT_EQ(queryText("SELECT CONCAT(szla_varos,'|',honap,'|',DATEDIFF(dat_szallhat, CURDATE())) "
                        "FROM szla WHERE szla=?",
                        {szla}),
              "Szeged|2026.01.01|3");
    // A long value of a column survives unchanged.
    sqlExec("UPDATE szla SET fiztip_nev = 'Átutalás harminc nappal' WHERE szla=?", {szla});
    Tfrm_Mozgas w2("S", szla);
    EXPECT_TRUE(w2.betolt().ok());
    ASSERT_TRUE(w2.FejMent());
    EXPECT_EQ(queryText("SELECT fiztip_nev FROM szla WHERE szla=?", {szla}),
              "Átutalás harminc nappal");
    // Booked by another workstation meanwhile: nothing written, read-only.
    spKonyveles(szla);
    w2.findChild<QLineEdit*>("szla_varos")->setText("Eger");
    EXPECT_FALSE(w2.FejMent());
    EXPECT_EQ(queryText("SELECT szla_varos FROM szla WHERE szla=?", {szla}), "Szeged");
    // After the refused save the window treats the document as booked, and booking from it is
    // disabled.
    w2.torol();
    EXPECT_FALSE(w2.findChild<QAction*>(QStringLiteral("aKonyvel"))->isEnabled());
    // A header without a customer name is refused.
    const int ures = piszkozat("S", 1, {});
    sqlExec("UPDATE szla SET ugyfel_nev = '' WHERE szla = " + k(ures));
    Tfrm_Mozgas w3("S", ures);
    EXPECT_TRUE(w3.betolt().ok());
    EXPECT_EQ(w3.findChild<QLineEdit*>("ugyfel_nev")->text(), "");
    EXPECT_FALSE(w3.FejMent());
    EXPECT_EQ(sink.lastText(), "Ügyfél megadása kötelező");
}

TEST_F(Mozgas, PostRulesOfTheCopy) {
    const int szla = piszkozat("S", 2, {{"A1", 1, 1000}});
    // A private flag cleared, a forint document given rate 7, and a tax number written, all before
    // the window loads.
    sqlExec("UPDATE szla SET maganszemely = '', vat = 'HUF', vatszorzo = 7 WHERE szla=?", {szla});
    sqlExec("UPDATE szla SET adoszam = '12345' WHERE szla=?", {szla});
    Tfrm_Mozgas w("S", szla);
    EXPECT_TRUE(w.betolt().ok());
    w.findChild<QLineEdit*>("idoszak_tol")->setText("2026.01.01");
    w.findChild<QLineEdit*>("idoszak_ig")->setText("2026.01.31");
    ASSERT_TRUE(w.FejMent());
    // The save sets maganszemely back to 'I' for customer 2 despite the tax number, resets the
    // forint rate to 1, and joins the two period dates into honap.
    EXPECT_EQ(
        queryText("SELECT CONCAT(maganszemely,'|',honap,'|',vatszorzo) FROM szla WHERE szla=?",
                  {szla}),
        "I|2026.01.01 - 2026.01.31|1.000000");
}

TEST_F(Mozgas, StateRulesByKindAndBooking) {
    // Sets the discount item, the one the aKedv1 action below relies on.
    Beall.Kedvcikk = "KEDV";
    const int s = piszkozat("S", 1, {{"A1", 1, 1000}});
    spKonyveles(s);
    Tfrm_Mozgas booked("S", s);
    EXPECT_TRUE(booked.betolt().ok());
    // A booked invoice: new-line, delete, booking, clause, discount and move-up actions are all
    // disabled, while delivery-note printing stays enabled. The date is disabled, the city
    // read-only and the save action hidden.
    for (const char* a : {"aUj", "aTorol", "aKonyvel", "aZaradek", "aKedv1", "aFel"})
        EXPECT_FALSE(booked.findChild<QAction*>(a)->isEnabled()) << a;
    EXPECT_TRUE(booked.findChild<QAction*>("aSzallevNyom")->isEnabled());
    EXPECT_FALSE(booked.findChild<QDateEdit*>("teljesites")->isEnabled());
    EXPECT_TRUE(booked.findChild<QLineEdit*>("szla_varos")->isReadOnly());
    EXPECT_FALSE(booked.findChild<QAction*>("aMent")->isVisible());

    // A booked K document stays editable: its date can still be changed and saved through ment(),
    // and it stays booked.
    const int kk = piszkozat("K", 1, {{"A1", 1, 1000}});
    spKonyveles(kk);
    Tfrm_Mozgas editable("K", kk);
    EXPECT_TRUE(editable.betolt().ok());
    EXPECT_TRUE(editable.findChild<QAction*>("aMent")->isEnabled());
    EXPECT_TRUE(editable.findChild<QDateEdit*>("teljesites")->isEnabled());
    editable.findChild<QDateEdit*>("teljesites")->setDate(QDate::currentDate().addDays(-2));
    editable.ment();
    EXPECT_EQ(queryInt("SELECT DATEDIFF(dat_szallhat, CURDATE()) FROM szla WHERE szla=?", {kk}),
              -2);
    EXPECT_EQ(queryText("SELECT konyvelve FROM szla WHERE szla=?", {kk}), "I");

    // A pro-forma invoice hides booking, clauses and the shipping-fee action, but shows
    // delivery-note printing and the discount.
    const int p = piszkozat("P", 1, {});
    Tfrm_Mozgas proforma("P", p);
    EXPECT_TRUE(proforma.betolt().ok());
    EXPECT_FALSE(proforma.findChild<QAction*>("aKonyvel")->isVisible());
    EXPECT_FALSE(proforma.findChild<QAction*>("aZaradek")->isVisible());
    EXPECT_TRUE(proforma.findChild<QAction*>("aSzallevNyom")->isVisible());
    EXPECT_TRUE(proforma.findChild<QAction*>("aKedv1")->isVisible());
    EXPECT_FALSE(proforma.findChild<QAction*>("aSzalldij")->isVisible());

    // A booked delivery note offers the CMR action.
    const int n = piszkozat("N", 1, {{"A1", 1, 1}});
    spKonyveles(n);
    Tfrm_Mozgas szall("N", n);
    EXPECT_TRUE(szall.betolt().ok());
    EXPECT_TRUE(szall.findChild<QAction*>("aCMR")->isVisible());
}

TEST_F(Mozgas, BookingFromTheEditor) {
    TestMsgSink sink;
    const int ures = piszkozat("S", 1, {});
    Tfrm_Mozgas w("S", ures);
    EXPECT_TRUE(w.betolt().ok());
    // Booking an empty document is refused with a message and nothing is booked; the action stays
    // enabled so it can be tried again once lines are added.
    w.konyvel();
    EXPECT_EQ(sink.lastText(), "Számlának nincsenek tételei.");
    EXPECT_FALSE(headerreads::bookedNow(ures));
    EXPECT_TRUE(w.findChild<QAction*>(QStringLiteral("aKonyvel"))->isEnabled());

    const int s = piszkozat("S", 1, {{"A1", 1, 1000}});
    // The draft now belongs to another user; a non-administrator is refused, and the administrator
    // books it from the same window.
    sqlExec("UPDATE szla SET felhasznalo = 'masik' WHERE szla=?", {s});
    Beall.Rendszergazda = false;
    Tfrm_Mozgas m("S", s);
    EXPECT_TRUE(m.betolt().ok());
    m.konyvel();
    EXPECT_EQ(sink.lastText(), "Másik felhasználó bizonylata.");
    EXPECT_FALSE(headerreads::bookedNow(s));
    Beall.Rendszergazda = true;
    m.konyvel();
    EXPECT_TRUE(headerreads::bookedNow(s));
    // After booking, the window disables booking and shows the number the routine gave in szlastr.
    EXPECT_FALSE(m.findChild<QAction*>(QStringLiteral("aKonyvel"))->isEnabled());
    EXPECT_FALSE(m.fej("szlastr").toString().isEmpty());

    // A draft another workstation removed while the administrator had it
    // open: the booking says so and books nothing.
    const int torolt = piszkozat("S", 1, {{"A1", 1, 1000}});
    Tfrm_Mozgas t("S", torolt);
    EXPECT_TRUE(t.betolt().ok());
    // Removed straight through the administrator connection, lines first, while the window still
    // holds the loaded draft.
    testdb::adminExec(QStringLiteral("DELETE FROM szla_sor1 WHERE szla = ?"), {torolt});
    testdb::adminExec(QStringLiteral("DELETE FROM szla WHERE szla = ?"), {torolt});
    t.konyvel();
    EXPECT_EQ(sink.lastText(), "A bizonylat nem létezik.");
    // Nothing was created by the attempt: no header, and no booked lines in szla_sor.
    EXPECT_EQ(queryText("SELECT COUNT(*) FROM szla WHERE szla=?", {torolt}), "0");
    EXPECT_EQ(queryText("SELECT COUNT(*) FROM szla_sor WHERE szla=?", {torolt}), "0");
}

TEST_F(Mozgas, PrintKeepsTheCountTheLayoutWrote) {
    const int s = piszkozat("S", 1, {{"A1", 1, 1000}});
    // Each print raises the stored count by one, as the layout would.
    out_.onSzlaNyomtat = [](int szla, bool, bool) {
        sqlExec("UPDATE szla SET nyomtatva = nyomtatva + 1 WHERE szla=?", {szla});
    };
    Tfrm_Mozgas w("S", s);
    EXPECT_TRUE(w.betolt().ok());
    w.nyomtat(true);
    w.nyomtat(true);
    w.bezar();
    // Two prints leave 2 after the window closes, so closing does not write back the count the
    // window had loaded.
    EXPECT_EQ(queryInt("SELECT nyomtatva FROM szla WHERE szla=?", {s}), 2);
}

TEST_F(Mozgas, ClausesSurviveTheNextSave) {
    const int s = piszkozat("S", 1, {{"A1", 1, 1000}});
    Tfrm_Mozgas w("S", s);
    EXPECT_TRUE(w.betolt().ok());
    // A draft's clauses are edited and saved with "Kész, megjegyzés beszúr".
    ModalLepesek lepesek;
    // The draft's clause dialog: its "Kész" button is visible. Space toggles the cash-accounting
    // box and Ctrl+A selects the amount field so "12,5" replaces its text.
    lepesek.add(QStringLiteral("frm_Zaradek"), [](QDialog& d) {
        auto* kesz = d.findChild<QPushButton*>("btKesz");
        EXPECT_TRUE(kesz->isVisible());
        auto* penzforg = d.findChild<QCheckBox*>("penzforgelsz");
        penzforg->setFocus();
        QTest::keyClick(penzforg, Qt::Key_Space);
        EXPECT_TRUE(penzforg->isChecked());
        QTest::mouseClick(d.findChild<QLineEdit*>("reklam_papir"), Qt::LeftButton);
        EXPECT_EQ(focusedName(), "reklam_papir");
        pressKeyOnFocus(Qt::Key_A, Qt::ControlModifier);
        typeOnFocus(QStringLiteral("12,5"));
        // The check box of an amount shares the amount's clause text.
        EXPECT_EQ(Tfrm_Zaradek::kulcs("reklam_papirin"), "reklam_papir");
        QTest::mouseClick(kesz, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    lepesek.start();
    w.zaradek();
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
    EXPECT_TRUE(lepesek.kesz());
    // Closing the editor after the dialog saved must not overwrite the clauses; the amount typed
    // with a comma is stored as 12.50.
    w.bezar();
    EXPECT_EQ(queryText("SELECT CONCAT(penzforgelsz,'|',reklam_papir) FROM szla WHERE szla=?", {s}),
              "I|12.50");
    // A booked document's clauses cannot be saved.
    spKonyveles(s);
    // The dialog opened on a booked document hides "Kész", refuses kesz() and disables the fa
    // control.
    Tfrm_Zaradek z(s);
    EXPECT_FALSE(z.findChild<QPushButton*>("btKesz")->isVisibleTo(&z));
    EXPECT_FALSE(z.kesz());
    EXPECT_FALSE(z.findChild<QWidget*>("fa")->isEnabled());
}

TEST_F(Mozgas, CopyOfTheCurrentInvoice) {
    TestMsgSink sink;
    const int s = piszkozat("S", 1, {{"A1", 2, 1000}});
    spKonyveles(s);
    // Yes to the question the copy asks.
    sink.answers = {IdYes};
    // The copy opens in the editor; the user closes it.
    ModalLepesek lepesek;
    lepesek.add(QStringLiteral("frm_Mozgas"), [](QDialog&) { pressKeyOnFocus(Qt::Key_Escape); });
    lepesek.start();
    // The copy gets a larger key and opens in the editor. It is an unbooked S with eredeti 0, and
    // its line keeps quantity 2.
    const int uj = szlaUjMasolat(s);
    ASSERT_GT(uj, s);
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
    EXPECT_TRUE(lepesek.kesz());
    EXPECT_EQ(queryText("SELECT CONCAT(szlatip, konyvelve, eredeti) FROM szla WHERE szla=?", {uj}),
              "SN0");
    EXPECT_EQ(queryText("SELECT db FROM szla_sor1 WHERE szla=?", {uj}), "2");
    // A W document made from the invoice cannot itself be copied: -1 and the message below.
    const int w = szlaMasol(s, "W", -1);
    EXPECT_EQ(szlaUjMasolat(w), -1);
    EXPECT_EQ(sink.lastText(), "Érvénytelenítő okirat nem másolható, használd az eredetit.");
    // The original's lines as text separated by ";": item, quantity, price, VAT code, name and
    // empty remaining fields; "(hiba)" would show if the read failed.
    EXPECT_EQ(szlaSorokSzoveg(s, ";").valueOr(QStringLiteral("(hiba)")), "A1;2;1000;1;Alma;;;;");
}

// Opening and saving a document reads its lines in one statement: a
// 500-line document costs the server the same statements as a 5-line one,
// and every line shows with the totals the money views give.
TEST_F(Mozgas, FiveHundredLinesOpenAndSaveInTheSameStatements) {
    // Builds a draft straight in szla_sor1 with one multi-row insert: every line is net 100, VAT
    // 27, gross 127, and line i is named "Alma i".
    const auto document = [](int lines) {
        const int s = szlaLetrehoz("S", 1, false);
        QString sql =
            "INSERT INTO szla_sor1 (szla, sor, cikkszam, cikkszam_nev, db, egysar, netto, afa, "
            "brutto, afakod, afakulcs) VALUES ";
        for (int i = 1; i <= lines; ++i)
            sql += QStringLiteral("(%1,%2,'A1','Alma %2',1,100,100,27,127,1,27)%3")
                       .arg(s)
                       .arg(i)
                       .arg(i < lines ? "," : ";");
        testdb::adminExec(sql);
        return s;
    };
    // Counts the SELECT statements mainDb sends while a window opens, refreshes its totals and
    // saves the header.
    const auto openAndSave = [](int s, int lines) {
        return countersOf(mainDb(), [&] {
            Tfrm_Mozgas w("S", s);
            EXPECT_TRUE(w.betolt().ok());
            w.resize(1000, 700);
            w.OsszegFrissit();
            ASSERT_TRUE(w.FejMent());
            ASSERT_EQ(w.sorCount(), lines);
            EXPECT_EQ(w.sorRekord(lines - 1)->lineGross, Decimal(127));
            EXPECT_EQ(w.sorRekord(lines - 1)->name, QStringLiteral("Alma %1").arg(lines));
        })["COM_SELECT"];
    };
    const int small = document(5);
    const int large = document(500);
    // Run once and discarded, so the one-time read of column shapes does not count against the
    // small document.
    openAndSave(small, 5); // the first window reads the column shapes once
    const qint64 few = openAndSave(small, 5);
    const qint64 many = openAndSave(large, 500);
    EXPECT_EQ(few, many);
    // The saved header total is 500 × 127 = 63500.
    EXPECT_EQ(queryText("SELECT brutto FROM szla WHERE szla=?", {large}), "63500");
}

// Quantity dialog: the program's decimal mark only on OK; Ctrl+Enter takes
// anything; cancel changes nothing.
TEST(SorDialogok, QuantityDialog) {
    TestMsgSink sink;
    // Hungarian locale with a comma as the shown decimal mark; restored to '.' and the C locale
    // further down, so later tests are unaffected.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    setShownDecimalMark(QLatin1Char(','));
    Tfrm_InpSzamSzoveg d;
    d.setup("Mennyiség", "Add meg a mennyiséget!", 1, "n", "m", "Termék neve", "Megjegyzés");
    EXPECT_EQ(d.findChild<QLineEdit*>("qty")->text(), "1");
    d.findChild<QLineEdit*>("qty")->setText("1.5");
    // OK refuses "1.5" because the mark is not the program's comma, while "1,5" is accepted as
    // 1.5.
    EXPECT_FALSE(d.elfogad());
    EXPECT_EQ(sink.lastText(), "Nem megfelelő érték.");
    d.findChild<QLineEdit*>("qty")->setText("1,5");
    EXPECT_TRUE(d.elfogad());
    EXPECT_EQ(d.qty(), *Decimal::parse("1.5"));
    d.findChild<QLineEdit*>("qty")->setText("1.5");
    // The immediate accept takes "1.5" all the same and reads it as 1.5.
    d.elfogadAzonnal();
    EXPECT_EQ(d.qty(), *Decimal::parse("1.5"));
    // Letters never get in.
    d.findChild<QLineEdit*>("qty")->clear();
    // The field's input check drops the letters, so "2a,5x" ends as "2,5".
    QTest::keyClicks(d.findChild<QLineEdit*>("qty"), "2a,5x");
    EXPECT_EQ(d.findChild<QLineEdit*>("qty")->text(), "2,5");
    setShownDecimalMark(QLatin1Char('.'));
    QLocale::setDefault(QLocale::c());

    // 9 typed, then cancelled.
    ModalLepesek lepesek;
    lepesek.add(QStringLiteral("frm_InpSzamSzoveg"), [](QDialog&) {
        typeOnFocus(QStringLiteral("9"));
        pressKeyOnFocus(Qt::Key_Escape);
    });
    lepesek.start();
    Decimal q = 4;
    QString n = "x", m = "y";
    // Cancelling returns false and leaves the quantity and name passed in untouched, even though 9
    // was typed.
    EXPECT_FALSE(inpSzamSzovegAblak("c", "p", q, n, m, "a", "b"));
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
    EXPECT_TRUE(lepesek.kesz());
    EXPECT_EQ(q, Decimal(4));
    EXPECT_EQ(n, "x");
}

TEST(SorDialogok, PriceDialog) {
    // Grouping pattern for the shown amounts, cleared again at the end of the test.
    Beall.Formatft = "### ### ##0.00";
    Tfrm_InpBrutNet d;
    // Net 1000 at 27 % shows gross 1270, grouped as "1 270.00".
    d.setup("Ár", QString(), 1000, 27, true, false);
    EXPECT_EQ(d.findChild<QLineEdit*>("gross")->text(), "1 270.00");
    d.tabChosen(1);
    d.findChild<QLineEdit*>("gross")->setText("1270");
    // Typing the gross recomputes the net: 1270 / 1.27 = 1000.
    d.grossTyped("1270");
    EXPECT_EQ(d.findChild<QLineEdit*>("net")->text(), "1000.00000");
    // The gross as typed, marked gross: the line keeps it.
    EXPECT_EQ(d.result().ar, Decimal(1270));
    EXPECT_TRUE(d.result().brutto);
    EXPECT_FALSE(d.netEntry());
    // Twice 10 % off the net price: 810, gross 1 028.70.
    Tfrm_InpBrutNet k;
    k.setup("Ár", QString(), 1000, 27, true, false);
    // The percentage typed on the net side is mirrored to the gross side. Two 10 % reductions give
    // 1000 → 900 → 810 net, and 810 × 1.27 = 1028.70 gross.
    k.findChild<QLineEdit*>("netPct")->setText("10");
    EXPECT_EQ(k.findChild<QLineEdit*>("grossPct")->text(), "10");
    k.minusPercent();
    k.minusPercent();
    EXPECT_EQ(k.findChild<QLineEdit*>("net")->text(), "810.00");
    EXPECT_EQ(k.findChild<QLabel*>("netOther")->text(), "Bruttó áron: 1 028.70");
    EXPECT_EQ(k.result().ar, Decimal(810));
    EXPECT_FALSE(k.result().brutto);
    // Rate 0: gross tab only; the typed amount as it is; flag as passed.
    Tfrm_InpBrutNet z;
    // A zero rate with the last argument false opens the gross tab only, at index 1.
    z.setup("Ár", QString(), 500, 0, true, false);
    EXPECT_TRUE(z.grossOnly());
    EXPECT_EQ(z.tabs()->currentIndex(), 1);
    z.findChild<QLineEdit*>("gross")->setText("650");
    EXPECT_EQ(z.result().ar, Decimal(650));
    EXPECT_FALSE(z.result().brutto);
    // Text that is no number is refused by OK with the message.
    TestMsgSink sink;
    Tfrm_InpBrutNet x;
    // With the last argument true, a zero rate keeps the net tab as well.
    x.setup("Ár megadás", "Add meg az árat!", 100, 0, true, true);
    EXPECT_FALSE(x.grossOnly());
    x.findChild<QLineEdit*>("net")->setText("abc");
    x.elfogad();
    EXPECT_EQ(sink.lastText(), "Nem megfelelő érték.");
    // The refused OK leaves the dialog unaccepted, with result 0.
    EXPECT_EQ(x.QDialog::result(), 0);
    Beall.Formatft.clear();
}

TEST_F(Mozgas, TypedValuesFitTheirColumns) {
    TestMsgSink sink;
    const int s = piszkozat("S", 2, {{"A1", 1, 1000}});
    Tfrm_Mozgas w("S", s);
    EXPECT_TRUE(w.betolt().ok());
    auto* varos = w.findChild<QLineEdit*>("szla_varos");
    // 60 characters typed into the city field; the stored value keeps only 50.
    QTest::keyClicks(varos, QString(60, QLatin1Char('x')));
    auto* kedv = w.findChild<QLineEdit*>("kedvezmeny");
    kedv->clear();
    // The letter is dropped and the comma read as the decimal mark: "1x2,5" is stored as 12.5.
    QTest::keyClicks(kedv, "1x2,5");
    ASSERT_TRUE(w.FejMent());
    EXPECT_EQ(queryInt("SELECT CHAR_LENGTH(szla_varos) FROM szla WHERE szla=?", {s}), 50);
    EXPECT_EQ(testdb::queryDecimal("SELECT kedvezmeny FROM szla WHERE szla=?", {s}),
              Decimal::parse("12.5"));
    Tfrm_Zaradek z(s);
    // The clause field takes at most 10 characters.
    EXPECT_EQ(qobject_cast<QLineEdit*>(z.findChild<QWidget*>("bekezdes_pontja"))->maxLength(), 10);
}

TEST_F(Mozgas, PaymentTypeChoice) {
    TestMsgSink sink;
    // Customer 2 pays cash: the new document is paid at once.
    const int s = piszkozat("S", 2, {{"A1", 1, 1000}});
    // The new cash document is marked paid in full at once: 1000 × 1.27 = 1270.00.
    EXPECT_EQ(queryText("SELECT CONCAT(fizetve,'|',penzfizetve) FROM szla WHERE szla=?", {s}),
              "I|1270.00");
    Tfrm_Mozgas w("S", s);
    EXPECT_TRUE(w.betolt().ok());
    // Changed after the window loaded; the choice must still carry this note into the document.
    sqlExec("UPDATE fiztip SET megjegyzes = 'Utalás 8 napon belül' WHERE fiztip = 2");
    // The private customer is offered the payment types of private persons
    // too; the user picks the transfer.
    ModalLepesek lepesek;
    lepesek.add(QStringLiteral("frm_TorzsFiztip"), [](QDialog& d) {
        const TListDataset* m = static_cast<Tfrm_TorzsLista&>(d).panel()->model();
        QStringList nevek;
        for (int r = 0; r < m->rowCount(); ++r)
            nevek << m->value(r, "fiztip_nev").toString();
        EXPECT_TRUE(nevek.contains("Utánvét")) << nevek.join(", ").toStdString();
        typeOverAndEnter(QStringLiteral("Átutalás"));
    });
    lepesek.start();
    // Yes to the question of whether to update the invoice note as well.
    sink.answers = {IdYes};
    w.fiztipValaszt();
    vege(lepesek);
    EXPECT_EQ(sink.lastText(), "Módosítsam a számla megjegyzést is?");
    w.bezar();
    // After choosing the transfer the document is unpaid with 0.00 paid, is due 8 days from today,
    // and carries the payment type's new note.
    EXPECT_EQ(queryText("SELECT "
                        "CONCAT(fiztip,'|',fiztip_nev,'|',fizetve,'|',penzfizetve,'|',DATEDIFF(dat_"
                        "fizhat, CURDATE()),'|',megjegyzes) FROM szla WHERE szla=?",
                        {s}),
              "2|Átutalás|N|0.00|8|Utalás 8 napon belül");
}

TEST_F(Mozgas, CreditNoteFromTheCurrentInvoiceOrWithoutHistory) {
    TestMsgSink sink;
    // Each credit note made opens in the editor; the user closes it.
    ModalLepesek lepesek;
    const auto jovairas = [](QDialog& d) {
        EXPECT_EQ(d.findChild<QLabel*>("tipNev")->text(), "Helyesbítő számla");
        pressKeyOnFocus(Qt::Key_Escape);
    };
    // Started with no steps, so the two refused calls that follow must open no window.
    lepesek.start();
    const int draft = piszkozat("S", 1, {{"A1", 1, 1000}});
    EXPECT_EQ(szlaJovairas(draft), -1);
    EXPECT_EQ(sink.lastText(), "Könyveletlen számlából nem készíthető jóváírás.");
    const int p = piszkozat("P", 1, {{"A1", 1, 1000}});
    // Booked without the booking: the administrator's fixture.
    testdb::adminExec("UPDATE szla SET konyvelve='I' WHERE szla=?", {p});
    EXPECT_EQ(szlaJovairas(p), -1);
    EXPECT_EQ(sink.lastText(), "Csak normál számlából készíthető jóváírás (\"E\", \"S\", \"K\").");
    spKonyveles(draft);
    lepesek.add(QStringLiteral("frm_Mozgas"), jovairas);
    const int j = szlaJovairas(draft);
    ASSERT_GT(j, 0);
    EXPECT_TRUE(lepesek.kesz());
    // The credit note is kind J, records the invoice's key in eredeti, and takes the quantity
    // negated to -1.
    EXPECT_EQ(queryText("SELECT CONCAT(szlatip, eredeti, '|', db) FROM szla JOIN szla_sor1 USING "
                        "(szla) WHERE szla=?",
                        {j}),
              "J" + k(draft) + "|-1.000");
    // A second one asks first; No makes nothing.
    sink.answers = {IdNo};
    // A second credit note of the same invoice asks under this caption first, and No returns -1
    // without creating anything.
    EXPECT_EQ(szlaJovairas(draft), -1);
    EXPECT_EQ(sink.lastCaption(), "Módosítás figyelmeztetés");

    beir(lepesek, "frm_UgyfelValaszt", QStringLiteral("Alfa Kft"));
    lepesek.add(QStringLiteral("frm_InpStr"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Eredeti számla száma");
        EXPECT_EQ(d.findChild<QLineEdit*>()->maxLength(), 15);
        typeOverAndEnter(QStringLiteral("abc-1"));
    });
    lepesek.add(QStringLiteral("frm_Mozgas"), jovairas);
    // -1 asks for a customer and the original invoice number instead of using an invoice on
    // record.
    const int n = szlaJovairas(-1);
    ASSERT_GT(n, 0);
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
    EXPECT_TRUE(lepesek.kesz());
    // J, elozmenynelkul 'I', the number upper-cased to "ABC-1", and modositdb 1, joined as
    // "JIABC-11".
    EXPECT_EQ(
        queryText(
            "SELECT CONCAT(szlatip, elozmenynelkul, eredetistr, modositdb) FROM szla WHERE szla=?",
            {n}),
        "JIABC-11");
}
