// Items against a real database: defaults of new items, the loaders, the
// picker and the editor's checks.

#include "foundation/app/BeallitBetolt.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "master_data/CikkAlap.h"
#include "master_data/CikkSzerkeszt.h"
#include "master_data/CikkValaszt.h"
#include "master_data/data/Cikk.h"
#include "tests/support/SessionCounters.h"
#include "tests/support/SettingsDbTest.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixture over the settings database with Beall.Cikktorzslatszik switched on. With it on, the
// picker lists rows as soon as it opens; the search test turns it off and sees an empty list until
// text is typed. The helpers insert an item row and read one cell.
class ItemDb : public SettingsDbTest {
protected:
    void SetUp() override {
        SettingsDbTest::SetUp();
        // When the base setup has already failed, the setting is left alone and the test reports
        // that failure.
        if (HasFailure())
            return;
        Beall.Cikktorzslatszik = true;
    }
    // Every price column is derived from the one net price, with level 2 at double the net.
    // Example: netto 400 gives afa 108, brutto 508, netto2 800 and brutto2 1016. torolve "I" marks
    // a deleted row, which the picker hides; afa2 is not written.
    static void addItem(const QString& code, const QString& name, double netto,
                        const QString& torolve = QStringLiteral("N")) {
        sqlExec(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, netto, afa, brutto, "
                               "netto2, brutto2, afakulcs, afakod, torolve, kategoria, mert) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, 27, 1, ?, 'K1', 'db')"),
                {code, name, QString::number(netto), QString::number(netto * 0.27),
                 QString::number(netto * 1.27), QString::number(netto * 2),
                 QString::number(netto * 2.54), torolve});
    }
    static QString cell(const QString& sql, const QVariantList& values = {}) {
        return sqlStr(sql, values, QStringLiteral("<none>"));
    }
};

} // namespace

// cikkAlapBeallit copies the default VAT code, unit, category, origin and vtsz from the settings.
// It clears the flags and level-3 price that were set on purpose here.
TEST_F(ItemDb, NewItemDefaultsFromTheSettings) {
    Beall.Autocikkszam = false;
    Beall.Alapafakod = 3;
    Beall.Alapmert = QStringLiteral("kg");
    Beall.Alapkategoria = QStringLiteral("ÉLEL");
    Beall.Alapszarmazas = QStringLiteral("HU");
    Beall.Alapvtsz = QStringLiteral("0401");
    masterdata::Cikk m;
    m.netto3 = Decimal(55);
    m.torolve = m.tm = m.eprdijas = true;
    m.kulonb_szer_szab = 4;
    // With automatic codes off the code stays empty, and the rate 5 is looked up from VAT code 3
    // rather than taken from the settings.
    cikkAlapBeallit(m);
    EXPECT_EQ(m.cikkszam, "");
    EXPECT_EQ(m.afakod, 3);
    EXPECT_EQ(m.afakulcs, Decimal(5));
    EXPECT_EQ(m.mert, "kg");
    EXPECT_EQ(m.kategoria, QStringLiteral("ÉLEL"));
    EXPECT_EQ(m.szarmazas, "HU");
    EXPECT_EQ(m.vtsz, "0401");
    EXPECT_FALSE(m.torolve);
    EXPECT_FALSE(m.tm);
    EXPECT_FALSE(m.eprdijas);
    EXPECT_EQ(m.netto3, Decimal(0));
    EXPECT_EQ(m.kulonb_szer_szab, 0);

    Beall.Alapafakod = 99; // no such code: rate 0
    // The same record is reset again, so the rate 5 from the first call must not survive.
    cikkAlapBeallit(m);
    EXPECT_EQ(m.afakulcs, Decimal(0));
}

// An automatic code is the highest all-digit code of exactly the set length plus one, zero padded.
// Letters, longer codes and shorter codes are ignored, so only 000123 counts and the next code is
// 000124.
TEST_F(ItemDb, AutomaticCodesCountOnlyNumericCodesOfTheSetLength) {
    TestMsgSink sink;
    Beall.Autocikkszam = true;
    Beall.Autocikkszamhossz = 6;
    // On an empty table the first code is 1 padded to six digits.
    EXPECT_EQ(autoCikkszam(), "000001");
    addItem(QStringLiteral("000123"), QStringLiteral("Első"), 1);
    addItem(QStringLiteral("ABCDEF"), QStringLiteral("Betűs"), 1);
    addItem(QStringLiteral("9999999"), QStringLiteral("Hosszabb"), 1);
    addItem(QStringLiteral("99"), QStringLiteral("Rövidebb"), 1);
    masterdata::Cikk m;
    cikkAlapBeallit(m);
    EXPECT_EQ(m.cikkszam, "000124");
    EXPECT_TRUE(sink.shown.isEmpty());

    addItem(QStringLiteral("999999"), QStringLiteral("Utolsó"), 1);
    // 999999 is the last six-digit number, so no code can follow it: the call returns an empty
    // code and shows one message.
    EXPECT_EQ(autoCikkszam(), "");
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.lastText().contains(QStringLiteral("automatikus cikkszám")));
}

// The currency multiplier divides prices into another currency, and "HUF" is fixed at 1 whatever
// its vat row says.
TEST_F(ItemDb, CurrencyMultiplierAndPaymentTypeName) {
    sqlExec(QStringLiteral("UPDATE vat SET vatszorzo = 2 WHERE vat = 'HUF';"));
    sqlExec(QStringLiteral("INSERT INTO vat (vat, vatszorzo) VALUES ('CHF', 0);"));
    // HUF gives 1 although its row was just set to 2.
    EXPECT_EQ(devizaSzorzo(QStringLiteral("HUF")), Decimal(1));
    EXPECT_EQ(devizaSzorzo(QStringLiteral("EUR")), Decimal(400));
    EXPECT_EQ(devizaSzorzo(QStringLiteral("huf")), Decimal(2)); // only "HUF" itself is fixed
    // An unknown code, a stored multiplier of 0 and a text containing quotes all fall back to 1.
    // The quoted text matches no row, so it is used as a value and is not read as SQL.
    EXPECT_EQ(devizaSzorzo(QStringLiteral("XYZ")), Decimal(1));
    EXPECT_EQ(devizaSzorzo(QStringLiteral("CHF")), Decimal(1));
    EXPECT_EQ(devizaSzorzo(QStringLiteral("x' OR '1'='1")), Decimal(1));
    EXPECT_EQ(fiztipNev(2), QStringLiteral("Átutalás"));
    // An unknown payment type gives an empty name.
    EXPECT_EQ(fiztipNev(77), QString());
}

// cikkBetolt finds the code without regard to case and also loads a deleted item. On a miss it
// returns false and leaves the record as it was.
TEST_F(ItemDb, LoadItems) {
    addItem(QStringLiteral("T1"), QStringLiteral("Törölt cikk"), 100, QStringLiteral("I"));
    sqlExec(QStringLiteral("UPDATE cikkszam SET afakulcs = 5.5, tm = 'I', netto4 = 9 WHERE "
                           "cikkszam = 'T1';"));
    TCikk c;
    c.Cikkszam_nev = QStringLiteral("marad");
    EXPECT_FALSE(cikkBetolt(QStringLiteral("NINCS"), c));
    // The failed load did not touch the name set before it.
    EXPECT_EQ(c.Cikkszam_nev, "marad");
    ASSERT_TRUE(cikkBetolt(QStringLiteral("t1"), c));
    EXPECT_EQ(c.Cikkszam, "T1");
    EXPECT_EQ(c.Cikkszam_nev, QStringLiteral("Törölt cikk"));
    EXPECT_EQ(c.Netto, Decimal(100));
    // Eredetinetto holds the loaded net price beside Netto.
    EXPECT_EQ(c.Eredetinetto, Decimal(100));
    // The exact stored rate, 5.5, comes through.
    EXPECT_EQ(c.Afakulcs, *Decimal::parse("5.5"));
    EXPECT_TRUE(c.Tm);
    EXPECT_EQ(c.Netto2, Decimal(200));
    EXPECT_EQ(c.Netto4, Decimal(9));
    EXPECT_EQ(c.Afakod, 1);
}

// The picker opened on price level 2 in EUR shows the level-2 columns divided by the EUR
// multiplier of 400. C1 is deleted, so only two rows are listed.
TEST_F(ItemDb, PickerShowsTheLevelInTheCurrencyAndHidesDeletedItems) {
    addItem(QStringLiteral("A1"), QStringLiteral("Alma"), 400);
    addItem(QStringLiteral("B1"), QStringLiteral("Banán"), 800);
    addItem(QStringLiteral("C1"), QStringLiteral("Citrom"), 1200, QStringLiteral("I"));
    Tfrm_CikkValaszt frm(2, QStringLiteral("EUR"));
    // Opening with "b" makes B1 current.
    frm.open(QStringLiteral("b"));
    EXPECT_EQ(frm.priceColumns(), "netto2 / 400 net,afa2 / 400 af,brutto2 / 400 brut");
    ASSERT_EQ(frm.model()->rowCount(), 2);
    EXPECT_EQ(frm.currentCode(), "B1");
    TCikk c;
    ASSERT_TRUE(frm.fillRecord(c).ok());
    // B1's netto2 is 1600, and 1600 / 400 = 4.
    EXPECT_EQ(c.Netto, Decimal(4));
    EXPECT_EQ(c.Brutto, *Decimal::parse("5.08")); // 800 x 2.54 / 400
    EXPECT_EQ(c.Netto2, Decimal(0));              // only the loader fills the stored levels

    sqlExec(QStringLiteral("UPDATE cikkszam SET afakulcs = 5.5 WHERE cikkszam = 'A1';"));
    // The HUF picker is built before the HUF multiplier is changed to 3, yet it still divides by
    // 1, since HUF is fixed.
    Tfrm_CikkValaszt huf(0, QStringLiteral("HUF"));
    sqlExec(QStringLiteral("UPDATE vat SET vatszorzo = 3 WHERE vat = 'HUF';"));
    // Opening with no text lands on the first row, A1.
    huf.open(QString());
    EXPECT_EQ(huf.priceColumns(), "netto / 1 net,afa / 1 af,brutto / 1 brut");
    EXPECT_EQ(huf.currentCode(), "A1");
    TCikk a;
    ASSERT_TRUE(huf.fillRecord(a).ok());
    EXPECT_EQ(a.Afakulcs, *Decimal::parse("5.5")); // the exact rate, not a whole number
    EXPECT_EQ(a.Netto, Decimal(400));
}

// The search matches text in the code or the name, and every word typed must match.
TEST_F(ItemDb, PickerSearchFindsByCodeAndByNameAsTheUserTypes) {
    Beall.Cikktorzslatszik = false;
    addItem(QStringLiteral("KAL-10"), QStringLiteral("Kalapács 10 dkg"), 100);
    addItem(QStringLiteral("FUR-2"), QStringLiteral("Fúrógép"), 200);
    addItem(QStringLiteral("FUR-9"), QStringLiteral("Fúrószár 9mm"), 300);
    Tfrm_CikkValaszt frm(0, QStringLiteral("HUF"));
    frm.open(QString());
    // With Cikktorzslatszik off nothing is listed before a search.
    EXPECT_EQ(frm.model()->rowCount(), 0);
    // Two letters find nothing, while three letters find both drills.
    frm.search(QStringLiteral("fú"));
    EXPECT_EQ(frm.model()->rowCount(), 0);
    frm.search(QStringLiteral("fúr"));
    EXPECT_EQ(frm.model()->rowCount(), 2);
    // Both words must match, so only the 9 mm drill bit is left.
    frm.search(QStringLiteral("fúró 9mm"));
    ASSERT_EQ(frm.model()->rowCount(), 1);
    EXPECT_EQ(frm.currentCode(), "FUR-9");
    // The code is searched too, and the hyphen is matched as typed.
    frm.search(QStringLiteral("kal-"));
    ASSERT_EQ(frm.model()->rowCount(), 1);
    EXPECT_EQ(frm.currentCode(), "KAL-10");
    // A quote and a percent sign are matched literally, so nothing is found.
    frm.search(QStringLiteral("it's 100%"));
    EXPECT_EQ(frm.model()->rowCount(), 0);
    // setOsszes lists all three items and empties the search box.
    frm.setOsszes(true);
    EXPECT_EQ(frm.model()->rowCount(), 3);
    EXPECT_EQ(frm.findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), "");
}

// elfogad accepts only when a row is current. torol asks first and marks the row deleted only
// after a Yes.
TEST_F(ItemDb, PickerAcceptCancelNewAndDelete) {
    TestMsgSink sink;
    addItem(QStringLiteral("A1"), QStringLiteral("Alma"), 10);
    addItem(QStringLiteral("B1"), QStringLiteral("Banán"), 20);
    {
        Tfrm_CikkValaszt frm(0, QStringLiteral("HUF"));
        frm.open(QStringLiteral("B1"));
        EXPECT_TRUE(frm.elfogad());
        // A cancel leaves no chosen code, but fillRecord still reads the row under the cursor.
        frm.reject();
        EXPECT_EQ(frm.chosenCode(), "");
        TCikk c;
        ASSERT_TRUE(frm.fillRecord(c).ok()); // the row under the cursor, also after a cancel
        EXPECT_EQ(c.Cikkszam, "B1");
    }
    {
        Tfrm_CikkValaszt frm(0, QStringLiteral("HUF"));
        frm.open(QString());
        frm.search(QStringLiteral("nincs ilyen"));
        // With the search showing no rows, accepting shows a message instead.
        EXPECT_FALSE(frm.elfogad());
        EXPECT_EQ(sink.lastText(), QStringLiteral("Nincs sor kiválasztva."));
        // An item made with "Új sor" is the choice although the search hides it.
        addItem(QStringLiteral("UJ1"), QStringLiteral("Új cikk"), 30);
        // ujUtan accepts the dialog with the new code as the choice.
        frm.ujUtan(QStringLiteral("UJ1"));
        EXPECT_EQ(frm.result(), int(QDialog::Accepted));
        EXPECT_EQ(frm.chosenCode(), "UJ1");
        TCikk c;
        ASSERT_TRUE(frm.fillRecord(c).ok());
        EXPECT_EQ(c.Cikkszam_nev, QStringLiteral("Új cikk"));
        EXPECT_EQ(c.Netto, Decimal(30));
    }
    {
        Tfrm_CikkValaszt frm(0, QStringLiteral("HUF"));
        frm.open(QStringLiteral("A1"));
        sink.answers = {IdNo};
        // The answer No leaves torolve at "N".
        frm.torol();
        EXPECT_EQ(cell(QStringLiteral("SELECT torolve FROM cikkszam WHERE cikkszam='A1';")), "N");
        sink.answers = {IdYes};
        frm.torol();
        EXPECT_EQ(sink.lastCaption(), QStringLiteral("Megerősítés"));
        EXPECT_EQ(cell(QStringLiteral("SELECT torolve FROM cikkszam WHERE cikkszam='A1';")), "I");
        EXPECT_EQ(listRowOf(frm.model(), QStringLiteral("A1")), -1);
        // A1, B1 and UJ1 were stored; with A1 deleted, two rows are left.
        EXPECT_EQ(frm.model()->rowCount(), 2);
    }
}

// The MariaDB sequence table gives 1 000 items coded 00001 to 01000, named "Cikk 1" and so on.
TEST_F(ItemDb, PickerPagesByKeyWithoutLoadingEveryRow) {
    testdb::adminExec(
        QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev) SELECT LPAD(seq, 5, '0'), "
                       "CONCAT('Cikk ', seq) FROM seq_1_to_1000;"));
    Tfrm_CikkValaszt frm(0, QStringLiteral("HUF"));
    // The list's first page and the page around the item are all the picker
    // takes from the server (and keeps the latter): not all 1 000 items, nor
    // the 251 from the item to the end on top of the first page.
    const int pageSize = TListPaging{}.pageSize;
    // countersOf measures what the server sent while the picker opened on 00750.
    const auto cost = countersOf(mainDb(), [&] { frm.open(QStringLiteral("00750")); });
    EXPECT_GE(rowsSent(cost), pageSize);
    EXPECT_LE(rowsSent(cost), 2 * pageSize + 10);
    EXPECT_EQ(frm.currentCode(), "00750");
    // Held: the page around the item (rows 600 to 799), not the first one.
    EXPECT_EQ(statementsForRow(frm.model(), 600), 0);
    EXPECT_EQ(statementsForRow(frm.model(), 799), 0);
    // Row 0 is not held, so reading it costs exactly one page read.
    EXPECT_EQ(pageReadsOf(frm.model(), [&frm] { frm.model()->value(0, "cikkszam"); }), 1);
    // The count follows the page from a connection of its own.
    QTRY_COMPARE_WITH_TIMEOUT(frm.model()->totalCount(), 1000, 20000);
    // currentRow counts from 0, so item 00750 sits at index 749. The status shows the total and
    // the position counted from 1.
    EXPECT_EQ(frm.currentRow() + 1, 750);
    EXPECT_EQ(frm.statusText(), "1000: 750");
    // Scrolling both ways continues where the held rows end.
    EXPECT_EQ(frm.model()->rowCount(), 1000);
    EXPECT_EQ(frm.model()->value(0, QStringLiteral("cikkszam")).toString(), "00001");
    EXPECT_EQ(frm.model()->value(999, QStringLiteral("cikkszam")).toString(), "01000");
    // Each row maps to its zero-padded number: r = 0 gives "00001" and r = 999 gives "01000".
    for (int r = 0; r < 1000; ++r)
        ASSERT_EQ(frm.model()->value(r, QStringLiteral("cikkszam")).toString(),
                  QStringLiteral("%1").arg(r + 1, 5, 10, QChar('0')));

    // A new order keeps the current item.
    frm.sortBy(QStringLiteral("cikkszam_nev"));
    // After sorting by name the current item is still 00750.
    EXPECT_EQ(frm.currentCode(), "00750");
    EXPECT_EQ(frm.model()->order(), "cikkszam_nev");
    // The sort column, the name in column 1, is coloured SelColor and the code column is not.
    EXPECT_EQ(gridColumnColor(frm.grid(), 1), SelColor);
    EXPECT_NE(gridColumnColor(frm.grid(), 0), SelColor);
}

// ---- the editor ----

namespace {

// Finds a child widget by object name and fills it as a line edit or a combo box. A missing widget
// records a non-fatal failure and the call then changes nothing; other widget kinds are ignored.
void type(Tfrm_CikkSzerkeszt& dlg, const QString& field, const QString& text) {
    QWidget* w = dlg.findChild<QWidget*>(field);
    EXPECT_NE(w, nullptr) << field.toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentText(text);
}

} // namespace

// Each case breaks one rule on a fresh empty editor: a missing code, a name under 3 letters, a
// missing unit, a vtsz without a code type, or a code already used. Each refusal is shown under
// "Hiba", and nothing is saved.
TEST_F(ItemDb, EditorRefusesBadInputAndSavesNothing) {
    TestMsgSink sink;
    addItem(QStringLiteral("VAN"), QStringLiteral("Meglévő"), 10);
    sqlExec(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev) VALUES ('URES', '');"));
    struct Case {
        QString code, name, mert, vtsz, kodtipus, message;
    } cases[] = {
        {"", "Csavar", "db", "", "", QStringLiteral("Termék cikkszámának megadása kötelező")},
        {"CS1", "Cs", "db", "", "",
         QStringLiteral("Termék nevének megadása kötelező, vagy termék neve legalább 3 betűs.")},
        {"CS1", "Csavar", "", "", "", QStringLiteral("Mértékegység megadása kötelező")},
        {"CS1", "Csavar", "db", "7318", "", QStringLiteral("Nincs kódtípus kiválasztva.")},
        {"VAN", "Csavar", "db", "", "", QStringLiteral("Cikkszám már használatban van: 'Meglévő'")},
        {"URES", "Csavar", "db", "", "", QStringLiteral("Cikkszám már használatban van: ''")},
    };
    for (const Case& c : cases) {
        Tfrm_CikkSzerkeszt dlg;
        ASSERT_TRUE(dlg.load(QString()));
        type(dlg, QStringLiteral("cikkszam"), c.code);
        type(dlg, QStringLiteral("cikkszam_nev"), c.name);
        type(dlg, QStringLiteral("mert"), c.mert);
        type(dlg, QStringLiteral("vtsz"), c.vtsz);
        type(dlg, QStringLiteral("kodtipus"), c.kodtipus);
        // The sink is cleared so that lastText comes from this ok() alone.
        sink.shown.clear();
        EXPECT_FALSE(dlg.ok()) << c.message.toStdString();
        EXPECT_EQ(sink.lastText(), c.message);
        EXPECT_EQ(sink.lastCaption(), QStringLiteral("Hiba"));
        EXPECT_TRUE(dlg.savedCode().isEmpty());
    }
    // Only the two rows inserted above exist.
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM cikkszam;"), -1), 2);
}

// Another item with the same name, differing only in case, raises a question. No keeps the editor
// open and unsaved, and Yes saves the item.
TEST_F(ItemDb, EditorSameNameQuestionAndNewItemSave) {
    TestMsgSink sink;
    Beall.Alapnetto = true;
    addItem(QStringLiteral("VAN"), QStringLiteral("CSAVAR M6"), 10);
    Tfrm_CikkSzerkeszt dlg;
    ASSERT_TRUE(dlg.load(QString()));
    type(dlg, QStringLiteral("cikkszam"), QStringLiteral("CS1"));
    type(dlg, QStringLiteral("cikkszam_nev"), QStringLiteral("Csavar m6"));
    type(dlg, QStringLiteral("vtsz"), QStringLiteral("7318"));
    type(dlg, QStringLiteral("kodtipus"), QStringLiteral("VTSZ"));
    type(dlg, QStringLiteral("kategoria"), QStringLiteral("VAS"));
    type(dlg, QStringLiteral("netto"), QStringLiteral("1000"));
    // A comma is accepted as the decimal separator.
    type(dlg, QStringLiteral("netto3"), QStringLiteral("10,5"));
    sink.answers = {IdNo};
    EXPECT_FALSE(dlg.ok());
    EXPECT_EQ(sink.lastText(),
              QStringLiteral("Ilyen nevű cikk már van a rendszerben:\r\nVAN : CSAVAR "
                             "M6\r\nFolytatod?"));
    EXPECT_EQ(sink.lastCaption(), QStringLiteral("Kérdés"));
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM cikkszam;"), -1), 1);

    sink.answers = {IdYes};
    EXPECT_TRUE(dlg.ok());
    EXPECT_EQ(dlg.savedCode(), "CS1");
    // With net as master, 1000 at 27% gives VAT 270 and gross 1270.
    EXPECT_EQ(cell(QStringLiteral("SELECT CONCAT(netto,'/',afa,'/',brutto) FROM cikkszam WHERE "
                                  "cikkszam='CS1';")),
              "1000.000000/270.000000/1270.000000");
    // 10,5 net is 11 + 3 on a forint document of one unit: the VAT is 3 and
    // the gross the typed net with it, 13,5 (gross = net + VAT).
    EXPECT_EQ(cell(QStringLiteral("SELECT CONCAT(ROUND(afa3, 6), '/', ROUND(brutto3, 6)) FROM "
                                  "cikkszam WHERE cikkszam='CS1';")),
              "3.000000/13.500000");
    // A category typed in the editor is created with its code as its name.
    EXPECT_EQ(cell(QStringLiteral("SELECT kategoria_nev FROM kategoria WHERE kategoria='VAS';")),
              "VAS");
}

// Gross is master here: a gross of 2540 at 27% saves net 2000 and VAT 540.
TEST_F(ItemDb, EditorKeepsGrossTypedAsMasterAndExemptItemsSaveWithoutVat) {
    TestMsgSink sink;
    Beall.Alapnetto = false;
    addItem(QStringLiteral("E1"), QStringLiteral("Egyes"), 100);
    {
        Tfrm_CikkSzerkeszt dlg;
        ASSERT_TRUE(dlg.load(QStringLiteral("E1")));
        // A stored item shows its code, which cannot be changed.
        EXPECT_EQ(dlg.edit(QStringLiteral("cikkszam"))->text(), "E1");
        EXPECT_TRUE(dlg.edit(QStringLiteral("cikkszam"))->isReadOnly());
        type(dlg, QStringLiteral("brutto"), QStringLiteral("2540"));
        // No other item is named Alma, so no question is asked.
        type(dlg, QStringLiteral("cikkszam_nev"), QStringLiteral("Alma")); // no same-name question
        EXPECT_TRUE(dlg.ok());
        EXPECT_TRUE(sink.shown.isEmpty());
        EXPECT_EQ(cell(QStringLiteral("SELECT CONCAT(netto,'/',afa) FROM cikkszam WHERE "
                                      "cikkszam='E1';")),
                  "2000.000000/540.000000");
    }
    {
        Tfrm_CikkSzerkeszt dlg;
        ASSERT_TRUE(dlg.load(QStringLiteral("E1")));
        auto* kulonb = dlg.findChild<QComboBox*>(QStringLiteral("kulonb_szer_szab"));
        ASSERT_NE(kulonb, nullptr);
        // Choosing VAT code 18 sets the special-scheme combo to "Használt cikkek", and the later
        // choice of code 5 leaves it there.
        dlg.afakodValasztva(18, QStringLiteral("N"), QStringLiteral("Különbözeti"), 0);
        EXPECT_EQ(kulonb->currentText(), QStringLiteral("Használt cikkek"));
        dlg.afakodValasztva(5, QStringLiteral("I"), QStringLiteral("TAM"), 0);
        EXPECT_EQ(kulonb->currentText(), QStringLiteral("Használt cikkek"));
        type(dlg, QStringLiteral("netto1"), QStringLiteral("50"));
        // nettoBol derives the level-1 gross from the typed net 50.
        dlg.nettoBol();
        EXPECT_TRUE(dlg.ok());
        // After code 5 the item saves with rate 0, no VAT, gross equal to net on both levels, tm
        // "I" and scheme 2.
        EXPECT_EQ(
            cell(QStringLiteral("SELECT CONCAT(afakulcs,'/',afa,'/',netto,'/',brutto,'/',afa1,'/',"
                                "brutto1,'/',tm,'/',kulonb_szer_szab) FROM cikkszam WHERE "
                                "cikkszam='E1';")),
            "0.00/0.000000/2000.000000/2000.000000/0.000000/50.000000/I/2");
    }
    {
        Tfrm_CikkSzerkeszt dlg;
        ASSERT_TRUE(dlg.load(QStringLiteral("E1")));
        // A cancelled editor saves nothing.
        dlg.reject();
        EXPECT_TRUE(dlg.savedCode().isEmpty());
        // Loading a code that does not exist fails.
        EXPECT_FALSE(dlg.load(QStringLiteral("NINCS")));
    }
}

// Net is master here, so a gross typed on level 2 is turned back into a net, which is then saved.
TEST_F(ItemDb, EditorWithNetMasterKeepsTheNetDerivedFromATypedGross) {
    TestMsgSink sink;
    Beall.Alapnetto = true;
    Tfrm_CikkSzerkeszt dlg;
    ASSERT_TRUE(dlg.load(QString()));
    QTest::keyClicks(dlg.edit(QStringLiteral("cikkszam")), QStringLiteral("abc"));
    // Letters typed into the code field are stored as capitals.
    EXPECT_EQ(dlg.edit(QStringLiteral("cikkszam"))->text(), "ABC");
    type(dlg, QStringLiteral("cikkszam_nev"), QStringLiteral("Abc")); // three letters pass
    type(dlg, QStringLiteral("brutto2"), QStringLiteral("127"));
    dlg.bruttoBol(); // leaving the gross field
    // 127 / 1.27 gives a net of 100.
    EXPECT_EQ(dlg.edit(QStringLiteral("netto2"))->text(), "100");
    ASSERT_TRUE(dlg.ok());
    EXPECT_EQ(cell(QStringLiteral("SELECT CONCAT(netto2,'/',afa2,'/',brutto2) FROM cikkszam WHERE "
                                  "cikkszam='ABC';")),
              "100.000000/27.000000/127.000000");
}
