// An invoice entered in the real document editor with the keyboard only:
// the header walked by Enter with its masked fields, lines added through the
// item picker and the quantity and price dialogs by typing over what they
// propose, the quantity changed, the window closed by Esc; then what was
// saved, and the money and quantity formats the window showed.

#include "documents/InpSzamSzoveg.h"
#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "foundation/db/KozosDB.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QtTest/QTest>

using namespace editorteszt;

namespace {

class KeyboardInvoice : public EditorDbTest {
protected:
    static QString k(int n) { return QString::number(n); }
    static QString str(const QString& sql, const QVariantList& values = {}) {
        return queryCell(sql, values);
    }
    // A stored amount or quantity, exactly.
    static Decimal dec(const QString& sql, const QVariantList& values = {}) {
        return Decimal::parse(queryCell(sql, values)).value_or(Decimal(-999));
    }

    // What the line grid shows in a row: rate, unit price, quantity, net, gross.
    static QStringList sorMutat(QDialog& d, int row) {
        auto* grid = d.findChild<QTableView*>(QStringLiteral("grid"));
        QStringList out;
        for (int c = 2; c <= 6; ++c)
            out << grid->model()->index(row, c).data().toString();
        return out;
    }
    static QString cimke(QDialog& d, const char* nev) {
        return d.findChild<QLabel*>(QString::fromLatin1(nev))->text();
    }
    static int sorok(QDialog& d) {
        return d.findChild<QTableView*>(QStringLiteral("grid"))->model()->rowCount();
    }
};

} // namespace

// Two attempts at a line: the first goes through (2 × 1 250 typed over the
// proposed 1 and 1 000), the second is cancelled by Esc in the quantity
// dialog and adds nothing; Ctrl+F2 then sets the quantity to 4 by typing
// over it; Esc closes the editor.
TEST_F(KeyboardInvoice, LinesTypedOverTheProposedValues) {
    TestMsgSink sink;
    const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
    ASSERT_GT(szla, 0);
    ModalLepesek l;
    QString nyitaskor;
    QStringList sor1, sor2;
    QString netto1, brutto1, netto2, brutto2, allapot;
    int sorokSzama = -1;
    l.add("frm_Mozgas", [&](QDialog&) {
        nyitaskor = focusedName();
        pressKeyOnFocus(Qt::Key_Insert); // the item picker opens
    });
    l.add("frm_CikkValaszt", [](QDialog&) {
        typeOnFocus(QStringLiteral("A1"));
        pressKeyOnFocus(Qt::Key_Return);
    });
    l.add("frm_InpSzamSzoveg", [](QDialog& d) {
        EXPECT_EQ(focusedName(), "qty");
        EXPECT_EQ(d.findChild<QLineEdit*>("qty")->selectedText(), "1");
        typeOnFocus(QStringLiteral("2"));
        pressKeyOnFocus(Qt::Key_Return);
        EXPECT_EQ(focusedName(), "name");
        pressKeyOnFocus(Qt::Key_Return);
        EXPECT_EQ(focusedName(), "remark");
        pressKeyOnFocus(Qt::Key_Return, Qt::ControlModifier);
    });
    l.add("frm_InpBrutNet", [](QDialog&) {
        EXPECT_EQ(focusedName(), "net");
        EXPECT_EQ(static_cast<QLineEdit*>(focusedWidget())->selectedText(), "1 000");
        typeOnFocus(QStringLiteral("1250"));
        pressKeyOnFocus(Qt::Key_Return);
    });
    l.add("frm_CikkValaszt", [](QDialog&) {
        typeOnFocus(QStringLiteral("A1"));
        pressKeyOnFocus(Qt::Key_Return);
    });
    l.add("frm_InpSzamSzoveg", [](QDialog&) {
        typeOnFocus(QStringLiteral("5"));
        pressKeyOnFocus(Qt::Key_Escape);
    });
    l.add("frm_Mozgas", [&](QDialog& d) {
        sorokSzama = sorok(d);
        allapot = cimke(d, "status");
        sor1 = sorMutat(d, 0);
        netto1 = cimke(d, "nettoOsszeg");
        brutto1 = cimke(d, "bruttoOsszeg");
        pressKeyOnFocus(Qt::Key_F2, Qt::ControlModifier); // "Új mennyiség"
    });
    l.add("frm_Inp", [](QDialog&) {
        EXPECT_EQ(static_cast<QLineEdit*>(focusedWidget())->selectedText(), "2");
        typeOnFocus(QStringLiteral("4"));
        pressKeyOnFocus(Qt::Key_Return);
    });
    l.add("frm_Mozgas", [&](QDialog& d) {
        sor2 = sorMutat(d, 0);
        netto2 = cimke(d, "nettoOsszeg");
        brutto2 = cimke(d, "bruttoOsszeg");
        pressKeyOnFocus(Qt::Key_Escape);
    });
    l.start();
    EXPECT_EQ(szlaSzerkeszt(QStringLiteral("S"), szla, 1, false), szla);
    ASSERT_TRUE(l.hibak.isEmpty()) << l.hibak.join("; ").toStdString();
    EXPECT_TRUE(l.kesz());
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();

    EXPECT_EQ(nyitaskor, "ugyfelGomb");
    EXPECT_EQ(sorokSzama, 1);
    // Lines, the current line and its remark.
    EXPECT_EQ(allapot, "1: 1  piros");
    // rate, unit price, quantity, net, gross
    EXPECT_EQ(sor1, (QStringList{"27", "1 250", "2", "2 500", "3 175"}));
    EXPECT_EQ(netto1, "2 500");
    EXPECT_EQ(brutto1, "3 175");
    EXPECT_EQ(sor2, (QStringList{"27", "1 250", "4", "5 000", "6 350"}));
    EXPECT_EQ(netto2, "5 000");
    EXPECT_EQ(brutto2, "6 350");

    // Saved: one line, 4 × 1 250 at 27 %; the header is the sum of it.
    EXPECT_EQ(str("SELECT COUNT(*) FROM szla_sor1 WHERE szla = ?", {szla}), "1");
    EXPECT_EQ(str("SELECT CONCAT(cikkszam, '|', cikkszam_nev, '|', megjegyzes) FROM szla_sor1 "
                  "WHERE szla = ?",
                  {szla}),
              "A1|Alma|piros");
    EXPECT_EQ(dec("SELECT db FROM szla_sor1 WHERE szla = ?", {szla}), *Decimal::parse("4"));
    EXPECT_EQ(dec("SELECT egysar FROM szla_sor1 WHERE szla = ?", {szla}), *Decimal::parse("1250"));
    EXPECT_EQ(dec("SELECT netto FROM szla WHERE szla = ?", {szla}), *Decimal::parse("5000"));
    EXPECT_EQ(dec("SELECT afa FROM szla WHERE szla = ?", {szla}), *Decimal::parse("1350"));
    EXPECT_EQ(dec("SELECT brutto FROM szla WHERE szla = ?", {szla}), *Decimal::parse("6350"));
    EXPECT_EQ(str("SELECT brutto = netto + afa FROM szla WHERE szla = ?", {szla}), "1");
}

// A euro invoice keeps its cents: the picker's 2.50 (1 000 Ft at 400) is
// proposed as "2.50", taken unchanged, and shown and saved with its cents.
TEST_F(KeyboardInvoice, ForeignCurrencyKeepsItsCents) {
    TestMsgSink sink;
    const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
    sqlExec("UPDATE szla SET vat = 'EUR', vatszorzo = 400 WHERE szla = ?", {szla});
    ModalLepesek l;
    QString ajanlott;
    QStringList sor;
    QString netto, brutto;
    l.add("frm_Mozgas", [](QDialog&) { pressKeyOnFocus(Qt::Key_Insert); });
    l.add("frm_CikkValaszt", [](QDialog&) {
        typeOnFocus(QStringLiteral("A1"));
        pressKeyOnFocus(Qt::Key_Return);
    });
    l.add("frm_InpSzamSzoveg", [](QDialog&) {
        typeOnFocus(QStringLiteral("2"));
        pressKeyOnFocus(Qt::Key_Return, Qt::ControlModifier);
    });
    l.add("frm_InpBrutNet", [&](QDialog&) {
        ajanlott = static_cast<QLineEdit*>(focusedWidget())->text();
        pressKeyOnFocus(Qt::Key_Return);
    });
    l.add("frm_CikkValaszt", [](QDialog&) { pressKeyOnFocus(Qt::Key_Escape); });
    l.add("frm_Mozgas", [&](QDialog& d) {
        sor = sorMutat(d, 0);
        netto = cimke(d, "nettoOsszeg");
        brutto = cimke(d, "bruttoOsszeg");
        pressKeyOnFocus(Qt::Key_Escape);
    });
    l.start();
    EXPECT_EQ(szlaSzerkeszt(QStringLiteral("S"), szla, 1, false), szla);
    ASSERT_TRUE(l.hibak.isEmpty()) << l.hibak.join("; ").toStdString();
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    EXPECT_EQ(ajanlott, "2.50");
    EXPECT_EQ(sor, (QStringList{"27", "2.50", "2", "5.00", "6.35"}));
    EXPECT_EQ(netto, "5.00");
    EXPECT_EQ(brutto, "6.35");
    EXPECT_EQ(dec("SELECT egysar FROM szla_sor1 WHERE szla = ?", {szla}), *Decimal::parse("2.5"));
    EXPECT_EQ(dec("SELECT netto FROM szla WHERE szla = ?", {szla}), *Decimal::parse("5"));
    EXPECT_EQ(dec("SELECT afa FROM szla WHERE szla = ?", {szla}), *Decimal::parse("1.35"));
    EXPECT_EQ(dec("SELECT brutto FROM szla WHERE szla = ?", {szla}), *Decimal::parse("6.35"));
}

// The header by keys: the customer button has the focus; Enter walks the
// fields that take typing (read-only fields and picker buttons passed by,
// Tab reaches those); masked fields take typed digits over their value,
// values that do not fit a mask stay as they were; Esc saves and closes.
TEST_F(KeyboardInvoice, HeaderWalkedByEnterWithMasks) {
    TestMsgSink sink;
    const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
    // A foreign account of the buyer and a group number that no mask holds.
    sqlExec("UPDATE szla SET tbank = 'DE89370400440532013000', adoszam2 = 'GB123' WHERE szla = ?",
            {szla});
    ModalLepesek l;
    QStringList ut;
    QStringList mutatott;
    l.add("frm_Mozgas", [&](QDialog& d) {
        ut << focusedName();
        pressKeyOnFocus(Qt::Key_Tab);
        ut << focusedName();
        pressKeyOnFocus(Qt::Key_Return);
        ut << focusedName();
        pressKeyOnFocus(Qt::Key_Return);
        ut << focusedName();
        // Back to the details button and open the details.
        pressKeyOnFocus(Qt::Key_Backtab);
        ut << focusedName();
        pressKeyOnFocus(Qt::Key_Return);
        pressKeyOnFocus(Qt::Key_Tab);
        ut << focusedName();
        // Walk the details by Enter, typing into some fields on the way.
        const std::pair<const char*, const char*> gepeles[] = {
            {"idoszak_tol", "20260101"},        {"idoszak_ig", "20260131"},
            {"adoszam", "87654321141"},         {"kozadoszam", "hu87654321"},
            {"bankszamla", "1177301611111111"}, {"rendelesszam", "R-1"}};
        for (int i = 0; i < 30 && focusedName() != QLatin1String("megjegyzes"); ++i) {
            for (const auto& [mezo, szoveg] : gepeles)
                if (focusedName() == QLatin1String(mezo))
                    typeOnFocus(QString::fromUtf8(szoveg));
            pressKeyOnFocus(Qt::Key_Return);
            ut << focusedName();
        }
        for (const char* mezo : {"adoszam", "bankszamla", "adoszam2"})
            mutatott << d.findChild<QLineEdit*>(QString::fromLatin1(mezo))->displayText();
        mutatott << d.findChild<QComboBox*>(QStringLiteral("tbank"))->currentText();
        pressKeyOnFocus(Qt::Key_Escape);
    });
    l.start();
    EXPECT_EQ(szlaSzerkeszt(QStringLiteral("S"), szla, 1, false), szla);
    ASSERT_TRUE(l.hibak.isEmpty()) << l.hibak.join("; ").toStdString();
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    const QStringList vart{"ugyfelGomb",   "teljesites",   "hatarido",       "grid",
                           "reszletek",    "kedvezmeny",   "vatszorzo",      "fizbiz",
                           "eredetistr",   "idoszak_tol",  "idoszak_ig",     "szla_irsz",
                           "szla_varos",   "szla_kerulet", "szla_cim",       "szla_kozterulet",
                           "szla_hazszam", "szla_epulet",  "szla_lepcsohaz", "szla_szint",
                           "szla_ajto",    "adoszam",      "adoszam2",       "kozadoszam",
                           "bankszamla",   "rendelesszam", "szerzodesszam",  "tbank",
                           "swift",        "iban",         "megjegyzes"};
    EXPECT_EQ(ut, vart);
    EXPECT_EQ(mutatott, (QStringList{"87654321-1-41", "11773016-11111111-________", "GB123",
                                     "DE89370400440532013000"}));
    EXPECT_EQ(str("SELECT CONCAT_WS('|', adoszam, kozadoszam, bankszamla, idoszak_tol, idoszak_ig, "
                  "honap, rendelesszam, adoszam2, tbank) FROM szla WHERE szla = ?",
                  {szla}),
              "87654321-1-41|HU87654321|11773016-11111111|2026.01.01|2026.01.31|"
              "2026.01.01 - 2026.01.31|R-1|GB123|DE89370400440532013000");
}

// Every window of the editor fits a 1366x768 screen (less a task bar):
// the editor with its details open and a line in the grid, and its dialogs.
TEST_F(KeyboardInvoice, WindowsFitTheSmallScreen) {
    const QSize kepernyo(1366, 768 - 40);
    const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
    testdb::adminExec(
        "INSERT INTO szla_sor1 (szla, sor, cikkszam, cikkszam_nev, db, egysar, netto, afa, brutto, "
        "afakod, afakulcs) VALUES (?, 1, 'A1', 'Alma', 1, 1000, 1000, 270, 1270, 1, 27)",
        {szla});
    QStringList meretek;
    ModalLepesek l;
    auto meret = [&](QDialog& d) {
        // The frame adds a title bar and borders to what the layout asks.
        const QSize kell = d.minimumSizeHint().expandedTo(d.size()) + QSize(16, 40);
        meretek << d.objectName() + QLatin1Char(' ') + QString::number(kell.width()) +
                       QLatin1Char('x') + QString::number(kell.height());
        EXPECT_LE(kell.width(), kepernyo.width()) << d.objectName().toStdString();
        EXPECT_LE(kell.height(), kepernyo.height()) << d.objectName().toStdString();
    };
    l.add("frm_Mozgas", [&](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("reszletek"))->setFocus();
        pressKeyOnFocus(Qt::Key_Return);
        EXPECT_TRUE(d.findChild<QScrollArea*>()->isVisible());
        meret(d);
        pressKeyOnFocus(Qt::Key_Insert);
    });
    l.add("frm_CikkValaszt", [](QDialog&) {
        typeOnFocus(QStringLiteral("A1"));
        pressKeyOnFocus(Qt::Key_Return);
    });
    l.add("frm_InpSzamSzoveg", [&](QDialog& d) {
        meret(d);
        pressKeyOnFocus(Qt::Key_Return, Qt::ControlModifier);
    });
    l.add("frm_InpBrutNet", [&](QDialog& d) {
        meret(d);
        pressKeyOnFocus(Qt::Key_Escape);
    });
    l.add("frm_Mozgas", [&](QDialog&) { pressKeyOnFocus(Qt::Key_Escape); });
    l.start();
    szlaSzerkeszt(QStringLiteral("S"), szla, 1, false);
    ASSERT_TRUE(l.hibak.isEmpty()) << l.hibak.join("; ").toStdString();
    EXPECT_EQ(meretek.size(), 3) << meretek.join(", ").toStdString();
}

// The VAT-content question of a new invoice for a Hungarian company: the
// arrow keys choose, Enter and Ctrl+Enter accept, Esc cancels.
TEST_F(KeyboardInvoice, VatContentQuestionByKeys) {
    Beall.Vanfa = true;
    struct Eset {
        const char* nev;
        bool le; // Down arrow to "Fordított adózás (FA)"
        Qt::KeyboardModifiers mod;
        Qt::Key gomb;
        bool eredmeny;
        bool fa;
    };
    const Eset esetek[] = {
        {"Enter keeps the normal invoice", false, Qt::NoModifier, Qt::Key_Return, true, false},
        {"Down and Enter: reverse charge", true, Qt::NoModifier, Qt::Key_Return, true, true},
        {"Down and Ctrl+Enter", true, Qt::ControlModifier, Qt::Key_Return, true, true},
        {"Esc abandons the document", true, Qt::NoModifier, Qt::Key_Escape, false, false},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.nev);
        ModalLepesek l;
        l.add("frm_Afa", [&e](QDialog&) {
            if (e.le)
                pressKeyOnFocus(Qt::Key_Down);
            pressKeyOnFocus(e.gomb, e.mod);
        });
        l.start();
        bool fa = true;
        EXPECT_EQ(afaTartalomValaszt(fa, 1), e.eredmeny);
        EXPECT_TRUE(l.hibak.isEmpty()) << l.hibak.join("; ").toStdString();
        EXPECT_EQ(fa, e.fa);
    }
}
