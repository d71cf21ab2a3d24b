// The data units behind the document routines: an item made for a document
// line, the clause columns of a header and the bound single-value reads keep
// hostile text, NULLs and exact decimals as given; and a new item made from
// a line typed in the real document editor is stored exactly.

#include "documents/BizParancs.h"
#include "documents/BizValaszto.h"
#include "documents/ElolegKeres.h"
#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "documents/Zaradek.h"
#include "documents/data/BoundQuery.h"
#include "documents/data/ClauseStore.h"
#include "documents/data/DocumentStore.h"
#include "foundation/app/BeallitBetolt.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/settings/Beall.h"
#include "master_data/CikkValaszt.h"
#include "master_data/UgyfelAlap.h"
#include "master_data/data/ItemForLine.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/MainwinFakeServices.h"
#include "tests/support/SettingsDbTest.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <stdexcept>

namespace {

const QString kHostile = QStringLiteral("O'Brien \\ \"x\" '; DROP TABLE szla; -- őű€");

Decimal decimalFrom(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

QString k(int n) {
    return QString::number(n);
}

// Types Text into W key by key, as a keyboard with those characters would
// (accented letters and "€" too, which QTest::keyClicks cannot send).
void typeText(QWidget* w, const QString& text) {
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

QString str(const QString& sql, const QVariantList& values = {}) {
    return sqlStr(sql, values, QStringLiteral("<nincs>"));
}

class DocStores : public SettingsDbTest {
protected:
    void SetUp() override {
        SettingsDbTest::SetUp();
        if (HasFailure())
            return;
        beallNoLogin(Beall);
        Beall.Alapvat = QStringLiteral("HUF");
        Beall.Alapnetto = true;
        Beall.Alaparmodosit = false;
        Beall.Vanfa = false;
        Beall.Alapmert = QStringLiteral("karton");
        sqlExec(QStringLiteral(
            "INSERT INTO ugyfel (ugyfel, ugyfel_nev, szla_orsz, szla_varos, adoszam, "
            "maganszemely, fiztip, kedvezmeny) VALUES (1, 'Alfa Kft', 'HU', 'Budapest', "
            "'12345678-2-41', 'N', 1, 0);"));
        sqlExec(QStringLiteral(
            "INSERT INTO cikkszam (cikkszam, cikkszam_nev, cikkszam_nev2, afakod, afakulcs, "
            "netto, osszarmegad) VALUES ('A1', 'Alma', 'piros', 1, 27, 1000, 'N');"));
    }
    void TearDown() override { SettingsDbTest::TearDown(); }
};

} // namespace

// An item made for a line: its texts exactly as given, the VAT and gross of
// its net price at the VAT code's rate (gross = net + VAT), worked out by
// hand, in the unit given.
TEST_F(DocStores, ItemForALineIsMadeExactly) {
    struct Case {
        const char* code;
        QString name;
        QString name2;
        const char* net;
        int vatCode;
        const char* expected; // netto|afa|brutto|afakulcs
    };
    const Case cases[] = {
        // 1234.565 × 27 % = 333.33255
        {"H-1", kHostile, kHostile, "1234.565", 1, "1234.565000|333.332550|1567.897550|27.00"},
        // 0.1 × 5 % = 0.005
        {"H-2", QStringLiteral("Árvíztűrő tükörfúrógép"), QString(), "0.1", 3,
         "0.100000|0.005000|0.105000|5.00"},
        // a negative price (a discount item) at 18 %: -12.34 × 18 % = -2.2212
        {"H-3", QStringLiteral("\\'"), QStringLiteral("x\\"), "-12.34", 2,
         "-12.340000|-2.221200|-14.561200|18.00"},
        // a VAT code that does not exist gives the rate 0
        {"H-4", QStringLiteral("nulla"), QStringLiteral(""), "7.777777", 999,
         "7.777777|0.000000|7.777777|0.00"},
    };
    for (const Case& e : cases) {
        SCOPED_TRACE(e.code);
        masterdata::LineItem item;
        item.code = QString::fromLatin1(e.code);
        item.name = e.name;
        item.name2 = e.name2;
        item.net = decimalFrom(e.net);
        item.vatCode = e.vatCode;
        item.unit = QStringLiteral("karton");
        item.tariff = QStringLiteral("8471");
        item.category = QStringLiteral("K'1");
        EXPECT_EQ(masterdata::itemForLine(item), item.code);
        const QString where = QStringLiteral(" FROM cikkszam WHERE cikkszam = ?");
        const QVariantList code = {item.code};
        EXPECT_EQ(str("SELECT cikkszam_nev" + where, code), e.name);
        EXPECT_EQ(str("SELECT cikkszam_nev2" + where, code),
                  e.name2.isNull() ? QString("") : e.name2);
        EXPECT_EQ(str("SELECT CONCAT(netto, '|', afa, '|', brutto, '|', afakulcs)" + where, code),
                  QString::fromLatin1(e.expected));
        EXPECT_EQ(str("SELECT brutto = netto + afa" + where, code), "1");
        EXPECT_EQ(str("SELECT CONCAT(afakod, '|', mert, '|', vtsz, '|', kategoria, '|', "
                      "torolve, '|', gariido)" +
                          where,
                      code),
                  k(e.vatCode) + "|karton|8471|K'1|N|");
    }
    EXPECT_EQ(str("SELECT COUNT(*) FROM szla"), "0");
}

// An item that exists is never rewritten: the stored code is the one the
// line takes (letter case as stored), also when it is marked deleted; only a
// given warranty period is written to it. A code that the server holds
// under another spelling than the trimmed given one is refused.
TEST_F(DocStores, ExistingItemIsTakenAsItIs) {
    sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev, netto, torolve) VALUES "
            "('TOROLT', 'Régi', 5, 'I')");
    struct Case {
        const char* code;
        const char* warranty;
        const char* expected; // the code the line takes
        const char* row;      // name|net|deleted|warranty of the stored row
        const char* rowKey;   // the row's key
    };
    const Case cases[] = {
        {"a1", "", "A1", "Alma|1000.000000|N|", "A1"},
        {"A1", "2 év 'garancia'", "A1", "Alma|1000.000000|N|2 év 'garancia'", "A1"},
        {"torolt", "", "TOROLT", "Régi|5.000000|I|", "TOROLT"},
    };
    for (const Case& e : cases) {
        SCOPED_TRACE(e.code);
        masterdata::LineItem item;
        item.code = QString::fromLatin1(e.code);
        item.name = kHostile;
        item.net = decimalFrom("1");
        item.vatCode = 1;
        item.warranty = QString::fromUtf8(e.warranty);
        EXPECT_EQ(masterdata::itemForLine(item), QString::fromLatin1(e.expected));
        EXPECT_EQ(str(QStringLiteral("SELECT CONCAT(cikkszam_nev, '|', netto, '|', torolve, '|', "
                                     "gariido) FROM cikkszam WHERE cikkszam = ?"),
                      {e.rowKey}),
                  QString::fromUtf8(e.row));
    }
    EXPECT_EQ(str("SELECT COUNT(*) FROM cikkszam"), "2");
}

// Another workstation makes the same item after this unit began reading:
// the insert meets its key, and the item it committed is the one the line
// takes, left as that workstation made it.
TEST_F(DocStores, ItemMadeMeanwhileElsewhereIsTaken) {
    QSqlDatabase masik = openNamedConnection(QStringLiteral("docstores_masik"), params);
    ASSERT_TRUE(masik.isOpen());
    bool masikKesz = false;
    QString talalt;
    db::runTransaction(QStringLiteral("teszt"), [&] {
        // The unit's snapshot starts here, before the other row exists.
        EXPECT_EQ(str("SELECT COUNT(*) FROM cikkszam"), "1");
        if (!masikKesz) {
            QSqlQuery q(masik);
            ASSERT_TRUE(q.exec("INSERT INTO cikkszam (cikkszam, cikkszam_nev, netto) VALUES "
                               "('Uj-2', 'Másik gépé', 3)"));
            masikKesz = true;
        }
        masterdata::LineItem item;
        item.code = QStringLiteral("UJ-2");
        item.name = kHostile;
        item.net = decimalFrom("9");
        item.warranty = QStringLiteral("1 év");
        talalt = masterdata::itemForLine(item);
    });
    EXPECT_EQ(talalt, "Uj-2");
    masik = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("docstores_masik"));
    EXPECT_EQ(str("SELECT CONCAT(cikkszam, '|', cikkszam_nev, '|', netto, '|', gariido) FROM "
                  "cikkszam WHERE cikkszam = 'UJ-2'"),
              "Uj-2|Másik gépé|3.000000|1 év");
}

// The clauses: hostile text, an amount with its cents, a date and a NULL
// date written and read back exactly; a booked or missing document is
// refused with nothing written.
TEST_F(DocStores, ClausesRoundTrip) {
    const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
    ASSERT_GT(szla, 0);
    docdata::ClauseStore store;
    docdata::DocumentStore writer;
    docdata::DocumentClauses written;
    written.obligedName = kHostile;
    written.obligedCity = QStringLiteral("Győr\\");
    written.cashAccounting = true;
    written.advertisingPaperAmount = decimalFrom("12345678.91");
    written.productFee = decimalFrom("0.05");
    written.obligedInvoiceIssued = QDate(2026, 2, 28);
    ASSERT_TRUE(writer.saveClauses(szla, written));
    std::optional<docdata::Clauses> c = store.read(szla);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->draft);
    EXPECT_FALSE(c->reverseCharge);
    EXPECT_EQ(c->values.obligedName, kHostile);
    EXPECT_EQ(c->values.obligedCity, "Győr\\");
    EXPECT_TRUE(c->values.cashAccounting);
    EXPECT_FALSE(c->values.selfBilling);
    EXPECT_EQ(c->values.advertisingPaperAmount.toString(), "12345678.91");
    EXPECT_EQ(c->values.productFee.toString(), "0.05");
    EXPECT_EQ(c->values.obligedInvoiceIssued, QDate(2026, 2, 28));
    EXPECT_EQ(str("SELECT CONCAT(kotelezett_neve = ?, '|', kt_varos, '|', penzforgelsz, '|', "
                  "onszamla, '|', reklam_papir, '|', termek_dij, '|', kot_szla_kelte) FROM szla "
                  "WHERE szla = ?",
                  {kHostile, szla}),
              "1|Győr\\|I|N|12345678.91|0.05|2026-02-28");

    // An empty date is NULL, an empty text the empty text.
    written.obligedInvoiceIssued.reset();
    written.obligedName = QString();
    ASSERT_TRUE(writer.saveClauses(szla, written));
    EXPECT_EQ(str("SELECT CONCAT(ISNULL(kot_szla_kelte), '|', kotelezett_neve, '|') FROM szla "
                  "WHERE szla = ?",
                  {szla}),
              "1||");
    EXPECT_EQ(store.textWidths().value("bekezdes_pontja"), 10);

    testdb::adminExec("UPDATE szla SET konyvelve = 'I' WHERE szla = ?", {szla});
    docdata::DocumentClauses later = written;
    later.obligedCity = QStringLiteral("Pécs");
    EXPECT_FALSE(writer.saveClauses(szla, later));
    EXPECT_EQ(str("SELECT kt_varos FROM szla WHERE szla = ?", {szla}), "Győr\\");
    EXPECT_FALSE(store.read(szla + 1000));
    EXPECT_FALSE(writer.saveClauses(szla + 1000, later));
}

// The clause editor: an amount typed with a comma and grouping blanks is
// stored to the cent, text as typed; a document booked while the editor is
// open keeps its clauses, and the user is told.
TEST_F(DocStores, ClauseEditorSavesExactlyAndRefusesBooked) {
    TestMsgSink sink;
    const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
    ASSERT_GT(szla, 0);
    {
        Tfrm_Zaradek z(szla);
        z.show();
        auto* osszeg = qobject_cast<QLineEdit*>(z.findChild<QWidget*>("energia_ado"));
        auto* nev = qobject_cast<QLineEdit*>(z.findChild<QWidget*>("kotelezett_neve"));
        ASSERT_TRUE(osszeg && nev);
        osszeg->selectAll();
        QTest::keyClicks(osszeg, QStringLiteral("1 234 567,89"));
        QTest::keyClicks(nev, QStringLiteral("Kft. 'A' \\ --"));
        QTest::keyClick(qobject_cast<QCheckBox*>(z.findChild<QWidget*>("onszamla")), Qt::Key_Space);
        QTest::mouseClick(z.findChild<QPushButton*>("btKesz"), Qt::LeftButton);
        EXPECT_EQ(z.result(), QDialog::Accepted);
    }
    EXPECT_EQ(str("SELECT CONCAT(energia_ado, '|', kotelezett_neve, '|', onszamla) FROM szla WHERE "
                  "szla = ?",
                  {szla}),
              "1234567.89|Kft. 'A' \\ --|I");
    EXPECT_TRUE(sink.shown.isEmpty());

    Tfrm_Zaradek z(szla);
    z.show();
    EXPECT_EQ(qobject_cast<QLineEdit*>(z.findChild<QWidget*>("energia_ado"))->text(), "1234567,89");
    QTest::keyClicks(qobject_cast<QLineEdit*>(z.findChild<QWidget*>("kt_varos")),
                     QStringLiteral("Szeged"));
    testdb::adminExec("UPDATE szla SET konyvelve = 'I' WHERE szla = ?", {szla});
    QTest::mouseClick(z.findChild<QPushButton*>("btKesz"), Qt::LeftButton);
    EXPECT_NE(z.result(), QDialog::Accepted);
    EXPECT_EQ(sink.lastText(), "A bizonylat már könyvelve lett, a záradékok nem menthetők.");
    EXPECT_EQ(str("SELECT kt_varos FROM szla WHERE szla = ?", {szla}), "");
}

// The lookups of the document routines take hostile keys as plain values.
TEST_F(DocStores, LookupsBindTheirValues) {
    const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
    ASSERT_GT(szla, 0);
    EXPECT_EQ(cikkNev(QStringLiteral("A1")), "Alma");
    EXPECT_EQ(cikkNev(QStringLiteral("' OR '1'='1")), "");
    EXPECT_EQ(cikkNev(kHostile), "");
    EXPECT_EQ(szlaTipNev(QStringLiteral("x' OR szlatip <> '")), "");
    EXPECT_EQ(ugyfelNev(1), "Alfa Kft");
    EXPECT_EQ(ugyfelNev(2), "");
    sqlExec("UPDATE ugyfel SET ugyfelkod = 4711 WHERE ugyfel = 1");
    EXPECT_EQ(ugyfelKeresKod(4711), 1);
    EXPECT_EQ(ugyfelKeresKod(4712), -1);
    EXPECT_EQ(ugyfelCikkAr(1, QStringLiteral("A1' OR '1'='1")), Decimal(0));
    EXPECT_EQ(afakodKulcs(3), 5);
    EXPECT_FALSE(headerreads::bookedNow(szla));
    masterdata::LineItem h;
    h.code = QStringLiteral("H'1");
    h.name = kHostile;
    ASSERT_EQ(masterdata::itemForLine(h), "H'1");
    EXPECT_EQ(cikkNev(QStringLiteral("H'1")), kHostile);
    EXPECT_EQ(
        docdata::queryFirstValue(
            QStringLiteral("SELECT cikkszam FROM cikkszam WHERE cikkszam_nev = ?"), {kHostile})
            ->toString(),
        "H'1");
    EXPECT_EQ(docdata::firstInt(QStringLiteral("SELECT NULL"), {}, 7), 7);
    EXPECT_EQ(docdata::firstInt(QStringLiteral("SELECT 'x'"), {}, 7), 0);
    EXPECT_EQ(str("SELECT COUNT(*) FROM szla"), "1");
}

// A line typed in the real editor takes an item another workstation removed
// meanwhile: "Új sor" is clicked, the item A1 picked, the name and remark
// typed over with hostile text in the quantity dialog. The item is made
// again under its code from what was typed, exactly, at its price of 1 000
// and 27 %, and the line takes it.
TEST_F(DocStores, EditorMakesTheItemOfANewLineExactly) {
    TestMsgSink sink;
    const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
    ASSERT_GT(szla, 0);
    const QString nev = QStringLiteral("Körte'); DROP TABLE x; -- \\ \"ő\"");
    const QString megj = QStringLiteral("a\\'b őű € ''");
    QStringList ablakok;
    editorteszt::ModalLepesek lepesek;
    lepesek.add(QStringLiteral("frm_CikkValaszt"),
                [](QDialog&) { editorteszt::typeOverAndEnter(QStringLiteral("Alma")); });
    lepesek.add(QStringLiteral("frm_InpSzamSzoveg"), [&](QDialog& d) {
        ablakok << d.objectName();
        // Another workstation removes the item while this one types the line.
        sqlExec("DELETE FROM cikkszam WHERE cikkszam = 'A1'");
        auto* qty = d.findChild<QLineEdit*>("qty");
        auto* name = d.findChild<QLineEdit*>("name");
        auto* remark = d.findChild<QLineEdit*>("remark");
        EXPECT_TRUE(qty && name && remark);
        if (!qty || !name || !remark) {
            QTest::keyClick(&d, Qt::Key_Escape);
            return;
        }
        qty->selectAll();
        QTest::keyClicks(qty, QStringLiteral("3"));
        name->selectAll();
        typeText(name, nev);
        remark->selectAll();
        typeText(remark, megj);
        QTest::mouseClick(d.findChild<QPushButton*>("ok"), Qt::LeftButton);
    });
    lepesek.add(QStringLiteral("frm_CikkValaszt"),
                [](QDialog&) { editorteszt::pressKeyOnFocus(Qt::Key_Escape); });
    lepesek.start();
    Tfrm_Mozgas w(QStringLiteral("S"), szla);
    EXPECT_TRUE(w.betolt().ok());
    w.show();
    QAction* uj = w.findChild<QAction*>("aUj");
    ASSERT_TRUE(uj);
    QWidget* gomb = nullptr;
    for (QToolBar* bar : w.findChildren<QToolBar*>())
        if (QWidget* g = bar->widgetForAction(uj))
            gomb = g;
    ASSERT_TRUE(gomb);
    QTest::mouseClick(gomb, Qt::LeftButton);
    w.close();

    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
    EXPECT_TRUE(lepesek.kesz());
    EXPECT_EQ(ablakok, QStringList{"frm_InpSzamSzoveg"});
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    EXPECT_EQ(str("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam = 'A1'"), nev);
    EXPECT_EQ(str("SELECT cikkszam_nev2 FROM cikkszam WHERE cikkszam = 'A1'"), megj);
    EXPECT_EQ(str("SELECT CONCAT(netto, '|', afa, '|', brutto, '|', afakod, '|', afakulcs, '|', "
                  "mert) FROM cikkszam WHERE cikkszam = 'A1'"),
              "1000.000000|270.000000|1270.000000|1|27.00|karton");
    EXPECT_EQ(str("SELECT CONCAT(cikkszam, '|', cikkszam_nev, '|', megjegyzes, '|', db, '|', "
                  "egysar) FROM szla_sor1 WHERE szla = ?",
                  {szla}),
              "A1|" + nev + "|" + megj + "|3.000|1000.000000");
    // 3 × 1 000 at 27 %: 3 000 + 810 = 3 810 on the header.
    EXPECT_EQ(str("SELECT CONCAT(netto, '|', afa, '|', brutto) FROM szla WHERE szla = ?", {szla}),
              "3000.00|810.00|3810.00");
    EXPECT_EQ(str("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                  "AND TABLE_NAME = 'szla'"),
              "1");
}

namespace {

// Opens the editor's details and clicks the named button there.
void clickDetailButton(Tfrm_Mozgas& w, const char* gomb) {
    QTest::mouseClick(w.findChild<QPushButton*>("reszletek"), Qt::LeftButton);
    auto* b = w.findChild<QPushButton*>(QString::fromLatin1(gomb));
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->isVisible() && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

// The customer chosen in the editor: its row is read through the customer
// store, and the header saved from it keeps hostile text and the exact
// discount.
TEST_F(DocStores, ChosenCustomerComesIntoTheHeaderExactly) {
    TestMsgSink sink;
    sqlExec("INSERT INTO ugyfel (ugyfel, ugyfel_nev, szla_orsz, szla_varos, szla_cim, adoszam, "
            "maganszemely, fiztip, kedvezmeny) VALUES (2, 'Béta ''Bt''; DROP TABLE szla; --', "
            "'HU', 'Győr\\\\', 'Fő u. \"1\"', '87654321-2-41', 'N', 1, 12.5)");
    const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
    ASSERT_GT(szla, 0);
    // The user finds the customer by the start of its name.
    editorteszt::ModalLepesek lepesek;
    lepesek.add(QStringLiteral("frm_UgyfelValaszt"),
                [](QDialog&) { editorteszt::typeOverAndEnter(QStringLiteral("Béta")); });
    lepesek.start();
    Tfrm_Mozgas w(QStringLiteral("S"), szla);
    EXPECT_TRUE(w.betolt().ok());
    w.show();
    QTest::mouseClick(w.findChild<QPushButton*>("ugyfelGomb"), Qt::LeftButton);
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
    EXPECT_TRUE(lepesek.kesz());
    EXPECT_EQ(w.findChild<QLineEdit*>("ugyfel_nev")->text(), "Béta 'Bt'; DROP TABLE szla; --");
    ASSERT_TRUE(w.FejMent());
    w.close();
    EXPECT_EQ(str("SELECT CONCAT(ugyfel, '|', ugyfel_nev, '|', szla_varos, '|', szla_cim, '|', "
                  "adoszam, '|', kedvezmeny) FROM szla WHERE szla = ?",
                  {szla}),
              "2|Béta 'Bt'; DROP TABLE szla; --|Győr\\|Fő u. \"1\"|87654321-2-41|12.50");
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
}

// A currency chosen in the editor takes its multiplier from the currency
// store to the last of its six decimals; a currency without a valid
// multiplier is refused and leaves the document as it was.
TEST_F(DocStores, ChosenCurrencyTakesItsExactMultiplier) {
    sqlExec("INSERT INTO vat (vat, vat_nev, vatszorzo, jel, tizedesjegy) VALUES "
            "('CHF', 'Svájci frank', 392.123457, 'Fr', 2), ('XXX', 'Nincs', 0, 'X', 2), "
            "('Q''Z', 'Idézőjeles', 0, 'Q', 2)");
    struct Case {
        const char* code;
        const char* expected; // vat|vatszorzo of the document afterwards
        const char* message;
    };
    const Case cases[] = {
        {"CHF", "CHF|392.123457", ""},
        {"XXX", "HUF|1.000000", "A devizanemnek nincs érvényes árfolyama: XXX"},
        {"Q'Z", "HUF|1.000000", "A devizanemnek nincs érvényes árfolyama: Q'Z"},
    };
    for (const Case& e : cases) {
        SCOPED_TRACE(e.code);
        TestMsgSink sink;
        const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
        ASSERT_GT(szla, 0);
        // The user types the code into the currency picker's search.
        editorteszt::ModalLepesek lepesek;
        lepesek.add(QStringLiteral("frm_TorzsVat"),
                    [&e](QDialog&) { editorteszt::typeOverAndEnter(QString::fromLatin1(e.code)); });
        lepesek.start();
        Tfrm_Mozgas w(QStringLiteral("S"), szla);
        EXPECT_TRUE(w.betolt().ok());
        w.show();
        clickDetailButton(w, "devizaGomb");
        EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
        EXPECT_TRUE(lepesek.kesz());
        w.close();
        EXPECT_EQ(str("SELECT CONCAT(vat, '|', vatszorzo) FROM szla WHERE szla = ?", {szla}),
                  QString::fromLatin1(e.expected));
        EXPECT_EQ(sink.lastText(), QString::fromUtf8(e.message));
    }
}

// The taxpayer query's answer rewrites the customer row (not its country)
// and stamps the day of the check only when the document carries the
// customer's own tax number; hostile text from the answer is stored as it
// came.
TEST_F(DocStores, TaxpayerAnswerUpdatesTheOwnCustomerOnly) {
    MainwinFakeServices services;
    services.taxpayerQuery =
        MainwinFakeServices::TaxpayerFn([](const QString&) -> Result<UgyfelAdozo> {
            UgyfelAdozo a;
            a.Nev = QStringLiteral("Alfa Kft");
            a.Orszag = QStringLiteral("AT");
            a.Irsz = QStringLiteral("1011");
            a.Varos = QStringLiteral("Budapest'; --");
            a.Cim = QStringLiteral("Fő \\ utca");
            a.Kozterulet = QStringLiteral("utca");
            a.Hazszam = QStringLiteral("1/A");
            return a;
        });
    struct Case {
        const char* taxNumber; // the document's tax number
        bool writes;           // the customer row takes the answer
    };
    const Case cases[] = {{"12345678-2-41", true}, {"87654321-2-41", false}};
    const QString ma = str("SELECT CURDATE()");
    for (const Case& e : cases) {
        SCOPED_TRACE(e.taxNumber);
        TestMsgSink sink;
        sqlExec("UPDATE ugyfel SET szla_orsz = 'HU', szla_irsz = '', szla_varos = 'Budapest', "
                "szla_cim = '', szla_kozterulet = '', szla_hazszam = '', adoszamellenorizve = "
                "NULL WHERE ugyfel = 1");
        const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
        ASSERT_GT(szla, 0);
        sqlExec(QStringLiteral("UPDATE szla SET adoszam = ? WHERE szla = ?"), {e.taxNumber, szla});
        Tfrm_Mozgas w(QStringLiteral("S"), szla);
        EXPECT_TRUE(w.betolt().ok());
        w.show();
        clickDetailButton(w, "adoszamGomb");
        w.close();
        EXPECT_EQ(sink.lastText(), "Adószám rendben.");
        const QString sor = str("SELECT CONCAT_WS('|', szla_orsz, szla_irsz, szla_varos, szla_cim, "
                                "szla_kozterulet, szla_hazszam, IFNULL(adoszamellenorizve, "
                                "'-')) FROM ugyfel WHERE ugyfel = 1");
        EXPECT_EQ(sor, e.writes ? "HU|1011|Budapest'; --|Fő \\ utca|utca|1/A|" + ma
                                : QStringLiteral("HU||Budapest||||-"));
    }
}

// The advance picker's search box: the typed words travel as bound values,
// so quotes, backslashes and SQL in them only fail to match; a word of the
// advance invoice's number finds it, and every typed word must match.
TEST_F(DocStores, AdvanceSearchBindsTheTypedWords) {
    TestMsgSink sink;
    sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto, eloleg) "
            "VALUES ('EL', 'Előleg \\\\ ''x''', 1, 27, 0, 'I')");
    const int e = szlaLetrehoz(QStringLiteral("E"), 1, false);
    ASSERT_GT(e, 0);
    szlaSorHozza(e, 0, QStringLiteral("EL"), QString(), QStringLiteral("N"), 1, 5000, 0, QString());
    ASSERT_TRUE(spKonyveles(e));
    const int s = szlaLetrehoz(QStringLiteral("S"), 1, false);
    szlaSorHozza(s, 0, QStringLiteral("EL"), QString(), QStringLiteral("N"), -1, 5000, 0,
                 QString());
    const QString szam = headerreads::numberNow(e);
    ASSERT_FALSE(szam.isEmpty());

    Tfrm_ElolegKeres w(s);
    w.show();
    auto* kereso = w.findChild<QLineEdit*>("search");
    ASSERT_TRUE(kereso);
    EXPECT_EQ(w.rowCount(), 1);
    struct Case {
        QString typed;
        int rows;
    };
    const Case cases[] = {
        {QStringLiteral("' OR '1'='1"), 0},
        {QStringLiteral("x'); DROP TABLE szla; --"), 0},
        {QStringLiteral("\\"), 1},          // the item name holds a backslash
        {QStringLiteral("'x'"), 1},         // and quotes
        {szam.right(3), 1},                 // a piece of the number
        {szam.right(3) + " nincsilyen", 0}, // every word must match
        {QString(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        kereso->selectAll();
        QTest::keyClick(kereso, Qt::Key_Delete);
        QTest::keyClicks(kereso, c.typed);
        EXPECT_EQ(w.rowCount(), c.rows);
    }
    EXPECT_EQ(w.currentSzla(), e);
    EXPECT_TRUE(sink.shown.isEmpty());
    EXPECT_EQ(str("SELECT COUNT(*) FROM szla"), "2");
}

// A document's lines as text, read by its key as a bound value, keep the
// names and remarks as stored; a draft gives its draft lines.
TEST_F(DocStores, LinesAsTextKeepTheirTexts) {
    const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
    ASSERT_GT(szla, 0);
    szlaSorHozza(szla, 0, QStringLiteral("A1"), kHostile, QStringLiteral("N"), 2,
                 decimalFrom("1000.5"), 0, QStringLiteral("m'\\"));
    szlaSorHozza(szla, 3, QStringLiteral("A1"), QStringLiteral("Második"), QStringLiteral("N"), -1,
                 10, 0, QString());
    EXPECT_EQ(szlaSorokSzoveg(szla, QStringLiteral("|")).valueOr(QStringLiteral("(hiba)")),
              "A1|2|1000.5|1|" + kHostile + "|m'\\|||\r\nA1|-1|10|3|Második||||");
    EXPECT_EQ(szlaSorokSzoveg(szla + 1, QStringLiteral("|")).valueOr(QStringLiteral("(hiba)")), "");
}

// The header fields take their shape from the declared columns: a decimal
// column takes only number characters, a text column no more characters
// than it holds.
TEST_F(DocStores, HeaderFieldsFollowTheirColumns) {
    const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
    ASSERT_GT(szla, 0);
    Tfrm_Mozgas w(QStringLiteral("S"), szla);
    EXPECT_TRUE(w.betolt().ok());
    auto* kedv = w.findChild<QLineEdit*>("kedvezmeny");
    auto* varos = w.findChild<QLineEdit*>("szla_varos");
    ASSERT_TRUE(kedv && varos);
    kedv->selectAll();
    QTest::keyClicks(kedv, QStringLiteral("1x2,5%"));
    EXPECT_EQ(kedv->text(), "12,5");
    varos->selectAll();
    QTest::keyClicks(varos, QString(60, QLatin1Char('v')));
    EXPECT_EQ(varos->text(), QString(50, QLatin1Char('v')));
    ASSERT_TRUE(w.FejMent());
    EXPECT_EQ(
        str("SELECT CONCAT(kedvezmeny, '|', CHAR_LENGTH(szla_varos)) FROM szla WHERE szla = ?",
            {szla}),
        "12.50|50");
}
