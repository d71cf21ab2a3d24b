// Exact money from the keyboard to the invoice data: prices typed through the
// real dialogs of the document editor (net and gross, every seeded rate,
// forint and euro documents, a six-decimal price, a discount), the stored
// lines and totals worked out by hand; a six-decimal price through save,
// reopen, the list, the print and the invoice data; the list model showing
// and paging exact decimals; letters refused in the number fields.

#include "documents/InpSzamSzoveg.h"
#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/settings/Beall.h"
#include "interfaces/MakeXml.h"
#include "interfaces/PirelSzlaXml.h"
#include "reports/SzlaNyomtat.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <set>

using namespace editorteszt;

namespace {

// One line typed in the editor: the item, the quantity, how the price is
// entered ('N' net tab, 'G' gross tab, 'O' the gross tab the dialog opens
// on: a 0 % item's only one, or any item's when prices are kept gross), the
// price and a discount percentage taken off by "- %"; then
// what is stored (net unit price | gross unit price | entered gross) and the
// line's net | VAT | gross, worked out by hand.
struct TypedLine {
    const char* item;
    const char* qty;
    char entry;
    const char* price;
    const char* percent; // "" for none
    const char* stored;
    const char* amounts;
};

// Items of every seeded rate: 27 %, 18 %, 5 % and exempt (0 %).
void rateItems() {
    sqlExec(QStringLiteral(
        "INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto, osszarmegad) "
        "VALUES ('KUL27', 'Huszonhét', 1, 27, 1000, 'N'), ('KUL18', 'Tizennyolc', 2, 18, 1000, "
        "'N'), ('KUL05', 'Öt', 3, 5, 1000, 'N'), ('KUL00', 'Mentes', 5, 0, 1000, 'N');"));
}

// A VAT code of 20 % and its item: at this rate a gross amount can have a
// VAT of exactly half a unit (3 x 20 / 120 = 0.5).
void twentyPercentItem() {
    sqlExec(QStringLiteral(
        "INSERT INTO afakod (afakod, afakod_nev, afakulcs) VALUES (22, 'Húsz', 20)"));
    sqlExec(QStringLiteral(
        "INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto, osszarmegad) "
        "VALUES ('KUL20', 'Húsz', 22, 20, 1000, 'N')"));
}

// Types the lines into the editor of the document: Insert, then for each
// line the item picker, the quantity dialog and the price dialog by keys;
// the picker cancelled at the end, the editor closed by Esc.
void typeLines(int szla, const std::vector<TypedLine>& lines, int ugyfel = 1) {
    ModalLepesek l;
    l.add("frm_Mozgas", [](QDialog&) { pressKeyOnFocus(Qt::Key_Insert); });
    for (const TypedLine& t : lines) {
        l.add("frm_CikkValaszt", [t](QDialog&) {
            typeOnFocus(QString::fromUtf8(t.item));
            pressKeyOnFocus(Qt::Key_Return);
        });
        l.add("frm_InpSzamSzoveg", [t](QDialog&) {
            typeOnFocus(QString::fromUtf8(t.qty));
            pressKeyOnFocus(Qt::Key_Return, Qt::ControlModifier);
        });
        l.add("frm_InpBrutNet", [t](QDialog&) {
            if (t.entry == 'G')
                pressKeyOnFocus(Qt::Key_Tab, Qt::ControlModifier);
            EXPECT_EQ(focusedName(), t.entry == 'N' ? "net" : "gross") << t.item;
            typeOnFocus(QString::fromUtf8(t.price));
            if (*t.percent) {
                pressKeyOnFocus(Qt::Key_Tab);
                typeOnFocus(QString::fromUtf8(t.percent));
                pressKeyOnFocus(Qt::Key_Slash, Qt::KeypadModifier);
            }
            pressKeyOnFocus(Qt::Key_Return);
        });
    }
    l.add("frm_CikkValaszt", [](QDialog&) { pressKeyOnFocus(Qt::Key_Escape); });
    l.add("frm_Mozgas", [](QDialog&) { pressKeyOnFocus(Qt::Key_Escape); });
    l.start();
    EXPECT_EQ(szlaSzerkeszt(QStringLiteral("S"), szla, ugyfel, false), szla);
    EXPECT_TRUE(l.hibak.isEmpty()) << l.hibak.join("; ").toStdString();
    EXPECT_TRUE(l.kesz());
}

// The check of a field left runs once the focus has settled: waits for its
// message, within a bound.
void varUzenet(const TestMsgSink& sink) {
    EXPECT_TRUE(QTest::qWaitFor([&sink] { return !sink.shown.isEmpty(); }, 2000))
        << "no message shown";
}

class EditorMoney : public EditorDbTest {
protected:
    void SetUp() override {
        EditorDbTest::SetUp();
        if (HasFailure())
            return;
        rateItems();
    }

    // Each line as stored and as the money views give it, then the header's
    // stored totals.
    void checkDocument(int szla, const std::vector<TypedLine>& lines, const char* totals,
                       const char* unit) {
        ASSERT_EQ(queryCell("SELECT COUNT(*) FROM szla_sor1 WHERE szla = ?", {szla}),
                  QString::number(lines.size()));
        for (size_t i = 0; i < lines.size(); ++i) {
            const QString w = QStringLiteral(" WHERE szla = ? AND sor = ?");
            const QVariantList line = {szla, int(i + 1)};
            SCOPED_TRACE(std::string(lines[i].item) + " " + lines[i].price);
            EXPECT_EQ(
                queryCell("SELECT CONCAT(egysar, '|', brutto, '|', bruttoalap) FROM szla_sor1" + w,
                          line),
                QString::fromUtf8(lines[i].stored));
            EXPECT_EQ(queryCell("SELECT CONCAT(sornetto, '|', sorafa, '|', sorbrutto) FROM "
                                "vw_sorosszeg1" +
                                    w,
                                line),
                      QString::fromUtf8(lines[i].amounts));
            // Within the service's tolerance: the VAT differs from net x rate
            // by less than one unit of the currency.
            EXPECT_EQ(queryCell("SELECT ABS(sorafa - sornetto * afakulcs / 100) < CAST(? AS "
                                "DECIMAL(18, 6)) FROM "
                                "vw_sorosszeg1" +
                                    w,
                                {QString::fromUtf8(unit), szla, int(i + 1)}),
                      "1");
        }
        EXPECT_EQ(queryCell("SELECT CONCAT(netto, '|', afa, '|', brutto) FROM szla WHERE szla = ?",
                            {szla}),
                  QString::fromUtf8(totals));
        // Gross = net + VAT on every line and in the header; the header's
        // net, VAT, gross and forint VAT are the sums of its lines.
        EXPECT_EQ(queryCell("SELECT COUNT(*) FROM vw_sorosszeg1 WHERE szla = ? AND (sorbrutto <> "
                            "sornetto + sorafa OR sorbruttoft <> sornettoft + sorafaft)",
                            {szla}),
                  "0");
        EXPECT_EQ(queryCell("SELECT brutto = netto + afa FROM szla WHERE szla = ?", {szla}), "1");
        EXPECT_EQ(
            queryCell("SELECT COUNT(*) FROM szla h JOIN (SELECT szla, SUM(sornetto) n, "
                      "SUM(sorafa) a, SUM(sorbrutto) b, SUM(sorafaft) f FROM vw_sorosszeg1 "
                      "GROUP BY szla) l ON (l.szla = h.szla) WHERE h.szla = ? AND h.netto = l.n "
                      "AND h.afa = l.a AND h.brutto = l.b AND h.afaft = l.f",
                      {szla}),
            "1");
    }
};

} // namespace

// A forint invoice: every seeded rate, net and gross entry, a price with
// fillér, the exempt item's only tab, 10 % off by the keypad, a gross price
// times a fractional quantity. A gross of 1 000 Ft at 27 % stays 1 000 Ft.
TEST_F(EditorMoney, ForintPricesTypedNetAndGross) {
    TestMsgSink sink;
    const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
    ASSERT_GT(szla, 0);
    const std::vector<TypedLine> lines = {
        {"KUL27", "1", 'N', "1000", "", "1000.000000|1270.000000|N", "1000.00|270.00|1270.00"},
        {"KUL27", "1", 'G', "1000", "", "787.401575|1000.000000|I", "787.00|213.00|1000.00"},
        {"KUL18", "3", 'G', "1000", "", "847.457627|1000.000000|I", "2542.00|458.00|3000.00"},
        {"KUL05", "2", 'G', "999", "", "951.428571|999.000000|I", "1903.00|95.00|1998.00"},
        {"KUL18", "3", 'N', "333.33", "", "333.330000|393.329400|N", "1000.00|180.00|1180.00"},
        {"KUL00", "1", 'O', "500", "", "500.000000|500.000000|N", "500.00|0.00|500.00"},
        {"KUL27", "1", 'N', "1000", "10", "900.000000|1143.000000|N", "900.00|243.00|1143.00"},
        {"KUL27", "1.5", 'G', "1270", "", "1000.000000|1270.000000|I", "1500.00|405.00|1905.00"},
    };
    typeLines(szla, lines);
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    // 1000 + 787 + 2542 + 1903 + 1000 + 500 + 900 + 1500 = 10132 net,
    // 270 + 213 + 458 + 95 + 180 + 0 + 243 + 405 = 1864 VAT, 11996 gross.
    checkDocument(szla, lines, "10132.00|1864.00|11996.00", "1");
}

// A euro invoice: a six-decimal net price, gross prices at 27 % and 5 %; the
// lines count in cents, the forint VAT in fillér at 400 Ft/EUR.
TEST_F(EditorMoney, EuroPricesTypedNetAndGross) {
    TestMsgSink sink;
    const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
    ASSERT_GT(szla, 0);
    docdata::DocumentStore().setCurrency(szla, QStringLiteral("EUR"), Decimal(400));
    const std::vector<TypedLine> lines = {
        {"KUL27", "2", 'N', "12.345678", "", "12.345678|15.679011|N", "24.69|6.67|31.36"},
        {"KUL27", "1", 'G', "10", "", "7.874016|10.000000|I", "7.87|2.13|10.00"},
        {"KUL05", "3", 'G', "4.99", "", "4.752381|4.990000|I", "14.26|0.71|14.97"},
    };
    typeLines(szla, lines);
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    // 24.69 + 7.87 + 14.26 = 46.82, 6.67 + 2.13 + 0.71 = 9.51, 56.33.
    checkDocument(szla, lines, "46.82|9.51|56.33", "0.01");
    // (6.67 + 2.13 + 0.71) x 400 = 3804 Ft.
    EXPECT_EQ(queryCell("SELECT CONCAT(afaft, '') FROM szla WHERE szla = ?", {szla}), "3804.00");
}

// The edges of the line rule typed through the dialogs, a document of each
// currency: a gross price whose VAT comes to exactly half a unit at 20 %
// (1 503 x 20 / 120 = 250.5 Ft; 15.03 x 20 / 120 = 2.505 EUR), rounded away
// from zero both ways, the negative one by a negative quantity; negative
// quantities of net prices, one of six decimals; a six-decimal gross price.
TEST_F(EditorMoney, HalfUnitVatNegativeQuantitiesAndSixDecimalPrices) {
    struct Doc {
        const char* currency; // "" for forints
        std::vector<TypedLine> lines;
        const char* totals;
        const char* unit;
        const char* vatHuf; // afaft
    };
    const Doc docs[] = {
        {"",
         {
             // VAT 250.5 -> 251, net 1503 - 251 = 1252; unit net 1503 / 1.2.
             {"KUL20", "1", 'G', "1503", "", "1252.500000|1503.000000|I", "1252.00|251.00|1503.00"},
             // VAT -250.5 -> -251, net -1252.
             {"KUL20", "-1", 'G', "1503", "", "1252.500000|1503.000000|I",
              "-1252.00|-251.00|-1503.00"},
             // -3 x 333.33 = -999.99 -> -1000; VAT -270; unit gross 333.33 x 1.27.
             {"KUL27", "-3", 'N', "333.33", "", "333.330000|423.329100|N",
              "-1000.00|-270.00|-1270.00"},
             // 2 x 1234.567891 = 2469.135782 -> 2469; VAT 2469 x 18 / 118 =
             // 376.63 -> 377; unit net 1234.567891 / 1.18 = 1046.2439754.
             {"KUL18", "2", 'G', "1234.567891", "", "1046.243975|1234.567891|I",
              "2092.00|377.00|2469.00"},
         },
         // 1252 - 1252 - 1000 + 2092 = 1092 net, 251 - 251 - 270 + 377 = 107
         // VAT, 1503 - 1503 - 1270 + 2469 = 1199 gross.
         "1092.00|107.00|1199.00",
         "1",
         "107.00"},
        {"EUR",
         {
             // Net 15.03 - 2.51 = 12.52; unit net 15.03 / 1.2 = 12.525.
             {"KUL20", "1", 'G', "15.03", "", "12.525000|15.030000|I", "12.52|2.51|15.03"},
             // -1.5 x 12.345678 = -18.518517 -> -18.52; VAT -5.0004 -> -5.00.
             {"KUL27", "-1.5", 'N', "12.345678", "", "12.345678|15.679011|N",
              "-18.52|-5.00|-23.52"},
             // 10 x 4.99 = 49.90; VAT 49.90 x 5 / 105 = 2.376 -> 2.38; net 47.52.
             {"KUL05", "10", 'G', "4.99", "", "4.752381|4.990000|I", "47.52|2.38|49.90"},
         },
         // 12.52 - 18.52 + 47.52 = 41.52, 2.51 - 5.00 + 2.38 = -0.11, 41.41.
         "41.52|-0.11|41.41",
         "0.01",
         // At 400 Ft/EUR: 1004 - 2000 + 952 = -44 Ft.
         "-44.00"},
    };
    twentyPercentItem();
    for (const Doc& d : docs) {
        SCOPED_TRACE(*d.currency ? d.currency : "HUF");
        TestMsgSink sink;
        const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
        ASSERT_GT(szla, 0);
        if (*d.currency)
            docdata::DocumentStore().setCurrency(szla, QString::fromLatin1(d.currency),
                                                 Decimal(400));
        typeLines(szla, d.lines);
        EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
        checkDocument(szla, d.lines, d.totals, d.unit);
        EXPECT_EQ(queryCell("SELECT CONCAT(afaft, '') FROM szla WHERE szla = ?", {szla}),
                  QString::fromLatin1(d.vatHuf));
    }
}

// "Új ár" on a line: the gross tab keeps the typed gross; Ctrl+F2 changes
// the quantity, the gross per unit stays.
TEST_F(EditorMoney, NewPriceTypedGrossAndNewQuantity) {
    TestMsgSink sink;
    const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
    ASSERT_GT(szla, 0);
    typeLines(szla, {{"KUL27", "1", 'N', "1000", "", "", ""}});
    ModalLepesek l;
    l.add("frm_Mozgas", [](QDialog&) { pressKeyOnFocus(Qt::Key_F2, Qt::ShiftModifier); });
    l.add("frm_InpBrutNet", [](QDialog&) {
        pressKeyOnFocus(Qt::Key_Tab, Qt::ControlModifier);
        typeOnFocus(QStringLiteral("2000"));
        pressKeyOnFocus(Qt::Key_Return);
    });
    l.add("frm_Mozgas", [](QDialog&) { pressKeyOnFocus(Qt::Key_F2, Qt::ControlModifier); });
    l.add("frm_Inp", [](QDialog&) {
        typeOnFocus(QStringLiteral("3"));
        pressKeyOnFocus(Qt::Key_Return);
    });
    l.add("frm_Mozgas", [](QDialog&) { pressKeyOnFocus(Qt::Key_Escape); });
    l.start();
    EXPECT_EQ(szlaSzerkeszt(QStringLiteral("S"), szla, 1, false), szla);
    ASSERT_TRUE(l.hibak.isEmpty()) << l.hibak.join("; ").toStdString();
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    // 3 x 2000 = 6000 gross; VAT 6000 x 27 / 127 = 1275.59 -> 1276; net 4724.
    checkDocument(
        szla,
        {{"KUL27", "3", 'G', "2000", "", "1574.803150|2000.000000|I", "4724.00|1276.00|6000.00"}},
        "4724.00|1276.00|6000.00", "1");
}

// Prices kept gross by the settings: the price dialog opens on the gross
// tab and the typed gross is the line's; without the dialog the item's own
// gross price is taken as it stands.
TEST_F(EditorMoney, PricesKeptGrossByTheSettings) {
    TestMsgSink sink;
    Beall.Alapnetto = false;
    sqlExec(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto, "
                           "brutto, osszarmegad) VALUES ('BRUT05', 'Bruttó öt', 3, 5, 951.428571, "
                           "999, 'N');"));
    const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
    ASSERT_GT(szla, 0);
    std::vector<TypedLine> lines = {
        {"KUL27", "1", 'O', "1000", "", "787.401575|1000.000000|I", "787.00|213.00|1000.00"},
        {"KUL18", "3", 'O', "1000", "", "847.457627|1000.000000|I", "2542.00|458.00|3000.00"},
    };
    typeLines(szla, lines);
    Beall.Alaparmodosit = false;
    ModalLepesek l;
    l.add("frm_Mozgas", [](QDialog&) { pressKeyOnFocus(Qt::Key_Insert); });
    l.add("frm_CikkValaszt", [](QDialog&) {
        typeOnFocus(QStringLiteral("BRUT05"));
        pressKeyOnFocus(Qt::Key_Return);
    });
    l.add("frm_InpSzamSzoveg", [](QDialog&) {
        typeOnFocus(QStringLiteral("2"));
        pressKeyOnFocus(Qt::Key_Return, Qt::ControlModifier);
    });
    l.add("frm_CikkValaszt", [](QDialog&) { pressKeyOnFocus(Qt::Key_Escape); });
    l.add("frm_Mozgas", [](QDialog&) { pressKeyOnFocus(Qt::Key_Escape); });
    l.start();
    EXPECT_EQ(szlaSzerkeszt(QStringLiteral("S"), szla, 1, false), szla);
    ASSERT_TRUE(l.hibak.isEmpty()) << l.hibak.join("; ").toStdString();
    EXPECT_TRUE(l.kesz());
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    // 2 x 999 = 1998 gross; VAT 1998 x 5 / 105 = 95.14 -> 95; net 1903.
    lines.push_back(
        {"BRUT05", "2", 'O', "999", "", "951.428571|999.000000|I", "1903.00|95.00|1998.00"});
    // 787 + 2542 + 1903 = 5232 net, 213 + 458 + 95 = 766 VAT, 5998 gross.
    checkDocument(szla, lines, "5232.00|766.00|5998.00", "1");
}

// Letters and malformed numbers are refused in every number field of the
// line dialogs: keys that are no part of a number never get in, and a pasted
// "12x5,50abc" is refused with the message on leaving the field and by OK,
// the text left as it was.
TEST_F(EditorMoney, LettersRefusedInTheNumberFields) {
    TestMsgSink sink;
    QApplication::clipboard()->setText(QStringLiteral("12x5,50abc"));
    ModalLepesek l;
    QString gepelve, beillesztve, uzenet1, uzenet2;
    l.add("frm_InpSzamSzoveg", [&](QDialog& d) {
        auto* qty = d.findChild<QLineEdit*>(QStringLiteral("qty"));
        typeOnFocus(QStringLiteral("2x,5k"));
        gepelve = qty->text();
        qty->selectAll();
        pressKeyOnFocus(Qt::Key_V, Qt::ControlModifier);
        beillesztve = qty->text();
        pressKeyOnFocus(Qt::Key_Return, Qt::ControlModifier); // refused, the dialog stays
        uzenet1 = sink.lastText();
        sink.shown.clear();
        pressKeyOnFocus(Qt::Key_Return); // Enter leaves the field: refused, the focus comes back
        varUzenet(sink);
        uzenet2 = sink.lastText();
        EXPECT_EQ(focusedName(), "qty");
        EXPECT_EQ(qty->text(), "12x5,50abc");
        pressKeyOnFocus(Qt::Key_Escape);
    });
    l.start();
    Decimal qty = 1;
    QString nev = QStringLiteral("Alma"), megj;
    EXPECT_FALSE(inpSzamSzovegAblak(QStringLiteral("Mennyiség"),
                                    QStringLiteral("Add meg a mennyiséget!"), qty, nev, megj,
                                    QStringLiteral("Termék neve"), QStringLiteral("Megjegyzés")));
    EXPECT_TRUE(l.hibak.isEmpty()) << l.hibak.join("; ").toStdString();
    EXPECT_EQ(gepelve, "2,5");
    EXPECT_EQ(beillesztve, "12x5,50abc");
    EXPECT_EQ(uzenet1, QStringLiteral("Nem megfelelő érték."));
    EXPECT_EQ(uzenet2, QStringLiteral("Nem megfelelő érték."));
    EXPECT_EQ(qty, Decimal(1));

    // The price dialog: the net field, then its percentage field.
    sink.shown.clear();
    ModalLepesek p;
    QStringList uzenetek;
    QString netto;
    p.add("frm_InpBrutNet", [&](QDialog& d) {
        auto* net = d.findChild<QLineEdit*>(QStringLiteral("net"));
        typeOnFocus(QStringLiteral("abc"));
        EXPECT_EQ(net->text(), "1 000") << "letters replaced nothing";
        pressKeyOnFocus(Qt::Key_V, Qt::ControlModifier);
        pressKeyOnFocus(Qt::Key_Return); // OK refuses
        uzenetek << sink.lastText();
        sink.shown.clear();
        pressKeyOnFocus(Qt::Key_Tab); // leaving refuses, the focus comes back
        varUzenet(sink);
        uzenetek << sink.lastText();
        netto = focusedName();
        net->selectAll();
        typeOnFocus(QStringLiteral("1200"));
        pressKeyOnFocus(Qt::Key_Tab);
        auto* pct = d.findChild<QLineEdit*>(QStringLiteral("netPct"));
        pct->selectAll();
        pressKeyOnFocus(Qt::Key_V, Qt::ControlModifier);
        sink.shown.clear();
        pressKeyOnFocus(Qt::Key_Return);
        uzenetek << sink.lastText();
        pct->selectAll();
        typeOnFocus(QStringLiteral("0"));
        pressKeyOnFocus(Qt::Key_Return);
    });
    p.start();
    BeirtAr ar;
    bool netEntry = true;
    EXPECT_TRUE(inpBrutNetAr(QStringLiteral("Ár"), Decimal(1000), ar, netEntry, Decimal(27)));
    EXPECT_TRUE(p.hibak.isEmpty()) << p.hibak.join("; ").toStdString();
    EXPECT_EQ(uzenetek, (QStringList{"Nem megfelelő érték.", "Nem megfelelő érték.",
                                     "Nem megfelelő érték."}));
    EXPECT_EQ(netto, "net");
    EXPECT_EQ(ar.ar, Decimal(1200));
    EXPECT_FALSE(ar.brutto);
}

// "Új mennyiség" and "Kedvezmény %": the number dialog refuses a pasted text
// that is no number and shows itself again; the document is unchanged.
TEST_F(EditorMoney, NumberDialogRefusesText) {
    TestMsgSink sink;
    const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
    ASSERT_GT(szla, 0);
    typeLines(szla, {{"KUL27", "2", 'N', "1000", "", "", ""}});
    QApplication::clipboard()->setText(QStringLiteral("3 db"));
    ModalLepesek l;
    int megjelent = 0;
    l.add("frm_Mozgas", [](QDialog&) { pressKeyOnFocus(Qt::Key_F2, Qt::ControlModifier); });
    l.add("frm_Inp", [&](QDialog&) {
        ++megjelent;
        pressKeyOnFocus(Qt::Key_V, Qt::ControlModifier);
        pressKeyOnFocus(Qt::Key_Return);
    });
    l.add("frm_Inp", [&](QDialog&) {
        ++megjelent;
        pressKeyOnFocus(Qt::Key_Escape);
    });
    l.add("frm_Mozgas", [](QDialog&) { pressKeyOnFocus(Qt::Key_Escape); });
    l.start();
    EXPECT_EQ(szlaSzerkeszt(QStringLiteral("S"), szla, 1, false), szla);
    ASSERT_TRUE(l.hibak.isEmpty()) << l.hibak.join("; ").toStdString();
    EXPECT_EQ(megjelent, 2);
    EXPECT_EQ(sink.texts(), (QStringList{"Nem megfelelő érték."}));
    EXPECT_EQ(queryCell("SELECT CONCAT(db, '') FROM szla_sor1 WHERE szla = ?", {szla}), "2.000");
}

namespace {

class EditorMoneyDemo : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        if (HasFailure())
            return;
        saved_ = Beall;
        beallitasok();
        Beall.PdfPath = dir_.path();
        Beall.Alappld = 1;
        Beall.Szlaforma = 0;
        Beall.Felhasznalo = QStringLiteral("teszt");
        Beall.Telephely = 1;
        sqlExec(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, "
                               "netto, osszarmegad) VALUES ('PONTOS', 'Pontos ár', 1, 27, 10, "
                               "'N');"));
    }
    void TearDown() override {
        Beall = saved_;
        DemoDbTest::TearDown();
    }
    TBeall saved_;
    QTemporaryDir dir_;
};

} // namespace

// A six-decimal euro price typed in the editor stays 12.345678 when saved,
// when the editor opens the document again, in the list of lines, on the
// printed invoice and in the invoice data.
TEST_F(EditorMoneyDemo, SixDecimalPriceKeptExact) {
    TestMsgSink sink;
    const int szla = szlaLetrehoz(QStringLiteral("S"), 3, false);
    ASSERT_GT(szla, 0);
    docdata::DocumentStore().setCurrency(szla, QStringLiteral("EUR"), Decimal(400));
    typeLines(szla, {{"PONTOS", "3", 'N', "12.345678", "", "", ""}}, 3);
    ModalLepesek l;
    // Opened again: the line grid holds the price as stored.
    QString ujra;
    l.add("frm_Mozgas", [&](QDialog& d) {
        auto* grid = d.findChild<QTableView*>(QStringLiteral("grid"));
        ujra = grid->model()->index(0, 3).data(Qt::EditRole).toString();
        pressKeyOnFocus(Qt::Key_Escape);
    });
    l.start();
    EXPECT_EQ(szlaSzerkeszt(QStringLiteral("S"), szla, 3, false), szla);
    ASSERT_TRUE(l.hibak.isEmpty()) << l.hibak.join("; ").toStdString();
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    EXPECT_EQ(ujra, "12.345678");
    const QList<docdata::DocumentLine> sorok = docdata::DocumentStore().lines(szla, false);
    ASSERT_EQ(sorok.size(), 1);
    EXPECT_EQ(sorok[0].unitPrice.toString(), "12.345678");
    // 3 x 12.345678 = 37.037034 -> 37.04; VAT 37.04 x 0.27 = 10.0008 -> 10.00.
    EXPECT_EQ(
        queryCell("SELECT CONCAT(netto, '|', afa, '|', brutto) FROM szla WHERE szla = ?", {szla}),
        "37.04|10.00|47.04");

    // The list of lines (the main window's line view) shows every decimal.
    TListDataset lista(QStringLiteral("betekinto"),
                       {QStringLiteral("SELECT szla, sor, egysar, netto FROM vw_betekinto"),
                        QStringLiteral("WHERE (szla = ?)"), QStringLiteral("ORDER BY sor")},
                       QStringLiteral("sor"), QString());
    lista.setWhere({QStringLiteral("(szla = ?)"), {szla}});
    lista.setColumns(
        {TListColumn(QStringLiteral("egysar"), QStringLiteral("Egységár"), 0.5, 0, TColKind::Money),
         TListColumn(QStringLiteral("netto"), QStringLiteral("Nettó"), 0.5, 0, TColKind::Money)},
        0);
    lista.setFormats(QStringLiteral("### ### ##0.00"), QStringLiteral("### ### ##0.###"));
    lista.open();
    ASSERT_EQ(lista.rowCount(), 1);
    EXPECT_EQ(lista.data(lista.index(0, 0), Qt::DisplayRole).toString(), "12.345678");
    EXPECT_EQ(lista.data(lista.index(0, 1), Qt::DisplayRole).toString(), "37.04");

    // Booked, printed and reported with the same price.
    ASSERT_TRUE(spKonyveles(szla));
    const QString pdf = szlaPdfKeszit(szla, msgAskerOver(nullptr)).valueOr(QString());
    ASSERT_FALSE(pdf.isEmpty()) << sink.lastText().toStdString();
    const QString text = pdfToText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext missing or PDF unreadable";
    EXPECT_TRUE(text.contains(QStringLiteral("12.345678"))) << text.toStdString();
    PirelSzlaAdat adat;
    ASSERT_TRUE(pirelSzlaAdatBetolt(szla, true, adat));
    TXml xml;
    const Result<void> built = pirelSzlaXml(adat, xml);
    for (const QString& t : built.error().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        EXPECT_FALSE(t.startsWith(QStringLiteral("Hibás"))) << t.toStdString();
    const QString x = xml.GetXml(false);
    EXPECT_TRUE(x.contains(QStringLiteral("<unitPrice>12.3456780</unitPrice>"))) << x.toStdString();
    EXPECT_TRUE(x.contains(QStringLiteral("<lineNetAmount>37.04</lineNetAmount>")));
    EXPECT_TRUE(x.contains(QStringLiteral("<lineVatAmount>10.00</lineVatAmount>")));
}

// The list model shows a DECIMAL(18,6) price exactly and pages through
// prices that differ only in their sixth decimal at twelve whole digits
// (beyond what a double tells apart; a page ends on .000203, which as a
// double reads back as .0002): every item once, in order.
TEST_F(EditorMoney, ListModelPagesExactDecimals) {
    testdb::adminExec(QStringLiteral(
        "INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto) SELECT "
        "CONCAT('P', LPAD(seq, 4, '0')), 'Drága', 1, 27, 123456789012 + (seq + 3) * 0.000001 "
        "FROM seq_1_to_450;"));
    TListDataset lista(QStringLiteral("arak"),
                       {QStringLiteral("SELECT cikkszam, netto FROM cikkszam"),
                        QStringLiteral("WHERE (cikkszam LIKE 'P%')"),
                        QStringLiteral("ORDER BY netto")},
                       QStringLiteral("cikkszam"), QStringLiteral("cikkszam"));
    lista.setColumns(
        {TListColumn(QStringLiteral("cikkszam"), QStringLiteral("Kód"), 0.5),
         TListColumn(QStringLiteral("netto"), QStringLiteral("Nettó"), 0.5, 0, TColKind::Money)},
        0);
    lista.setFormats(QStringLiteral("### ### ### ##0.00"), QStringLiteral("### ### ##0.###"));
    lista.open();
    // The whole count comes from the counting connection.
    ASSERT_TRUE(QTest::qWaitFor([&lista] { return lista.rowCount() == 450; }, 5000))
        << lista.rowCount();
    EXPECT_EQ(lista.data(lista.index(0, 1), Qt::DisplayRole).toString(), "123 456 789 012.000004");
    EXPECT_EQ(lista.value(449, QStringLiteral("netto")).toString(), "123456789012.000453");
    std::set<QString> latott;
    for (int r = 0; r < 450; ++r) {
        const QString kod = lista.value(r, QStringLiteral("cikkszam")).toString();
        EXPECT_EQ(kod, QStringLiteral("P%1").arg(r + 1, 4, 10, QLatin1Char('0')));
        latott.insert(kod);
    }
    EXPECT_EQ(latott.size(), 450u);
}
