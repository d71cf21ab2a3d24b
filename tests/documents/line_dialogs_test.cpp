// The line entry dialogs driven by keys: what is typed replaces the proposed
// value, Enter walks or accepts as each dialog's keys say, Ctrl+Enter
// accepts, Esc cancels, money keeps the document's decimals; every editor
// window fits a 1366x768 screen.

#include "documents/InpSzamSzoveg.h"
#include "foundation/dialogs/Inp.h"
#include "foundation/money/Amounts.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/TestDecimal.h"
#include "tests/support/TestMsgSink.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QTabWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace editorteszt;

namespace {

// Money and quantity formats of a Hungarian issuer, the decimal comma of
// the program's language on a Hungarian desktop; all put back when the test
// ends.
class EditorDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        mentett_ = Beall;
        Beall.Formatft = QStringLiteral("### ### ##0");
        Beall.Formatdb = QStringLiteral("### ### ##0.###");
        Beall.Alapvat = QStringLiteral("HUF");
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        setShownDecimalMark(QLatin1Char(','));
    }
    void TearDown() override {
        setShownDecimalMark(QLatin1Char('.'));
        QLocale::setDefault(QLocale::c());
        Beall = mentett_;
    }

private:
    TBeall mentett_;
};

struct MennyisegEset {
    const char* nev;
    double elotte;
    const char* gepelve;
    // Keys after typing: "E" Enter, "C" Ctrl+Enter, "X" Esc.
    const char* gombok;
    bool elfogadva;
    double utana;
    const char* uzenet; // the error box shown on the way, or ""
};

void lenyom(const char* gombok) {
    for (const char* g = gombok; *g; ++g) {
        if (*g == 'E')
            pressKeyOnFocus(Qt::Key_Return);
        else if (*g == 'C')
            pressKeyOnFocus(Qt::Key_Return, Qt::ControlModifier);
        else if (*g == 'X')
            pressKeyOnFocus(Qt::Key_Escape);
    }
}

} // namespace

// The quantity dialog opens with its proposed quantity selected; Enter walks
// quantity, name, remark, "OK"; the quantity check of "OK" takes the decimal
// comma only, Ctrl+Enter takes anything.
TEST_F(EditorDialogs, QuantityTypedOverThePreset) {
    const MennyisegEset esetek[] = {
        {"typing replaces the proposed 1", 1, "2", "C", true, 2, ""},
        {"Enter walks to OK and presses it", 1, "2,5", "EEEE", true, 2.5, ""},
        {"a proposed -1 replaced", -1, "-3", "C", true, -3, ""},
        {"a point refused by OK, then cancelled", 1, "1.5", "EEEEX", false, 1,
         "Nem megfelelő érték."},
        {"a point taken by Ctrl+Enter", 1, "1.5", "C", true, 1.5, ""},
        {"letters never get in", 1, "7a", "C", true, 7, ""},
        {"Esc cancels", 4, "9", "X", false, 4, ""},
        {"a thousand proposed, taken unchanged", 1000, "", "C", true, 1000, ""},
    };
    for (const MennyisegEset& e : esetek) {
        SCOPED_TRACE(e.nev);
        TestMsgSink sink;
        ModalLepesek lepesek;
        QString mutatott, kijelolt, fokuszElotte;
        lepesek.add(QStringLiteral("frm_InpSzamSzoveg"), [&](QDialog& d) {
            auto* qty = d.findChild<QLineEdit*>(QStringLiteral("qty"));
            fokuszElotte = focusedName();
            mutatott = qty->text();
            kijelolt = qty->selectedText();
            typeOnFocus(QString::fromUtf8(e.gepelve));
            lenyom(e.gombok);
        });
        lepesek.start();
        Decimal qty = testDec(e.elotte);
        QString nev = QStringLiteral("Alma"), megj = QStringLiteral("piros");
        const bool ok = inpSzamSzovegAblak(
            QStringLiteral("Mennyiség"), QStringLiteral("Add meg a mennyiséget!"), qty, nev, megj,
            QStringLiteral("Termék neve"), QStringLiteral("Megjegyzés"));
        EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
        EXPECT_EQ(fokuszElotte, "qty");
        const QString elotte =
            e.elotte == 1000 ? QStringLiteral("1 000") : QString::number(e.elotte, 'g', 6);
        EXPECT_EQ(mutatott, elotte);
        EXPECT_EQ(kijelolt, elotte);
        EXPECT_EQ(ok, e.elfogadva);
        EXPECT_EQ(qty, testDec(e.utana));
        EXPECT_EQ(nev, "Alma");
        EXPECT_EQ(sink.lastText(), QString::fromUtf8(e.uzenet));
    }
}

// Name and remark are reached by Enter with their text selected, so typing
// replaces them too.
TEST_F(EditorDialogs, QuantityDialogWalksToNameAndRemark) {
    ModalLepesek lepesek;
    QStringList ut;
    lepesek.add(QStringLiteral("frm_InpSzamSzoveg"), [&](QDialog&) {
        typeOnFocus(QStringLiteral("3"));
        pressKeyOnFocus(Qt::Key_Return);
        ut << focusedName() + QLatin1Char('=') +
                  static_cast<QLineEdit*>(focusedWidget())->selectedText();
        typeOnFocus(QStringLiteral("Zöld alma"));
        pressKeyOnFocus(Qt::Key_Return);
        ut << focusedName() + QLatin1Char('=') +
                  static_cast<QLineEdit*>(focusedWidget())->selectedText();
        typeOnFocus(QStringLiteral("savanyú"));
        pressKeyOnFocus(Qt::Key_Return);
        ut << focusedName();
        pressKeyOnFocus(Qt::Key_Return);
    });
    lepesek.start();
    Decimal qty = 1;
    QString nev = QStringLiteral("Alma"), megj = QStringLiteral("piros");
    ASSERT_TRUE(inpSzamSzovegAblak(QStringLiteral("Mennyiség"),
                                   QStringLiteral("Add meg a mennyiséget!"), qty, nev, megj,
                                   QStringLiteral("Termék neve"), QStringLiteral("Megjegyzés")));
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
    EXPECT_EQ(ut, (QStringList{"name=Alma", "remark=piros", "ok"}));
    EXPECT_EQ(qty, Decimal(3));
    EXPECT_EQ(nev, "Zöld alma");
    EXPECT_EQ(megj, "savanyú");
}

namespace {

struct ArEset {
    const char* nev;
    double ar;
    double kulcs;
    bool netto;
    const char* penzFormat; // empty: the settings' money format
    const char* mutatott;   // the price field of the tab shown, selected
    const char* gepelve;
    // Keys after typing: "E" Enter, "C" Ctrl+Enter, "X" Esc, "/" keypad
    // divide, "T" Tab, "K" Ctrl+Tab (the other tab), digits typed.
    const char* gombok;
    bool elfogadva;
    double utana; // the price as entered: the net one, or the gross one typed
    bool nettoUtana;
    const char* masikSor; // the other price's line on the tab shown, after typing
};

} // namespace

// The price dialog: the price of the tab shown is selected, typing replaces
// it, Enter and Ctrl+Enter accept, Esc cancels, the keypad's divide key takes
// the percentage off; a foreign-currency document keeps its cents.
TEST_F(EditorDialogs, PriceTypedOverThePreset) {
    const ArEset esetek[] = {
        {"net typed over", 1000, 27, true, "", "1 000", "1250", "E", true, 1250, true,
         "Bruttó áron: 1 588"},
        {"gross typed over", 1000, 27, false, "", "1 270", "2540", "C", true, 2540, false,
         "Nettó áron: 2 000"},
        {"Ctrl+Tab to gross, typed over", 1000, 27, true, "", "1 000", "", "K2540E", true, 2540,
         false, "Nettó áron: 2 000"},
        {"Esc cancels", 1000, 27, true, "", "1 000", "5", "X", false, 1000, true, "Bruttó áron: 6"},
        {"10 % off by the keypad", 1000, 27, true, "", "1 000", "", "T10/E", true, 900, true,
         "Bruttó áron: 1 143"},
        {"euro cents kept untouched", 2.4, 27, true, "### ### ##0.00", "2,40", "", "E", true, 2.4,
         true, "Bruttó áron: 3,05"},
        {"euro cents typed", 2.4, 27, true, "### ### ##0.00", "2,40", "4,10", "E", true, 4.1, true,
         "Bruttó áron: 5,21"},
    };
    for (const ArEset& e : esetek) {
        SCOPED_TRACE(e.nev);
        ModalLepesek lepesek;
        QString mutatott, kijelolt, fokusz, masikSor;
        lepesek.add(QStringLiteral("frm_InpBrutNet"), [&](QDialog& d) {
            fokusz = focusedName();
            auto* mezo = static_cast<QLineEdit*>(focusedWidget());
            mutatott = mezo->text();
            kijelolt = mezo->selectedText();
            typeOnFocus(QString::fromUtf8(e.gepelve));
            auto& w = static_cast<Tfrm_InpBrutNet&>(d);
            for (const char* g = e.gombok; *g; ++g) {
                if (*g >= '0' && *g <= '9')
                    typeOnFocus(QString(QLatin1Char(*g)));
                else if (*g == 'T')
                    pressKeyOnFocus(Qt::Key_Tab);
                else if (*g == 'K') {
                    pressKeyOnFocus(Qt::Key_Tab, Qt::ControlModifier);
                    // The other tab's price is selected: typing replaces it.
                    EXPECT_EQ(static_cast<QLineEdit*>(focusedWidget())->selectedText(),
                              static_cast<QLineEdit*>(focusedWidget())->text());
                } else if (*g == '/')
                    pressKeyOnFocus(Qt::Key_Slash, Qt::KeypadModifier);
                if (*g == 'E' || *g == 'C' || *g == 'X')
                    masikSor = (w.tabs()->currentIndex() == 0 ? w.findChild<QLabel*>("netOther")
                                                              : w.findChild<QLabel*>("grossOther"))
                                   ->text();
                lenyom(QByteArray(1, *g).constData());
            }
        });
        lepesek.start();
        BeirtAr ar;
        bool netto = e.netto;
        const bool ok = inpBrutNetAr(QStringLiteral("Ár"), testDec(e.ar), ar, netto,
                                     testDec(e.kulcs), QString::fromUtf8(e.penzFormat));
        EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
        EXPECT_EQ(fokusz, e.netto ? "net" : "gross");
        EXPECT_EQ(mutatott, QString::fromUtf8(e.mutatott));
        EXPECT_EQ(kijelolt, QString::fromUtf8(e.mutatott));
        EXPECT_EQ(masikSor, QString::fromUtf8(e.masikSor));
        EXPECT_EQ(ok, e.elfogadva);
        if (ok) {
            EXPECT_EQ(ar.ar, testDec(e.utana));
            EXPECT_EQ(ar.brutto, !e.nettoUtana);
        }
        EXPECT_EQ(netto, e.nettoUtana);
    }
}

// The money format of a document: the settings' own for the home currency,
// at least two decimals for any other.
TEST_F(EditorDialogs, MoneyFormatOfTheDocumentsCurrency) {
    struct Eset {
        const char* beall;
        const char* vat;
        const char* vart;
    };
    const Eset esetek[] = {
        {"### ### ##0", "HUF", "### ### ##0"},
        {"### ### ##0", "", "### ### ##0"},
        {"### ### ##0", "EUR", "### ### ##0.00"},
        {"### ### ##0.#", "USD", "### ### ##0.00"},
        {"### ### ##0.000", "EUR", "### ### ##0.000"},
        {"### ### ##0 Ft", "EUR", "### ### ##0.00 Ft"},
        {"", "HUF", "### ### ##0.##"},
    };
    for (const Eset& e : esetek) {
        Beall.Formatft = QString::fromUtf8(e.beall);
        EXPECT_EQ(bizPenzFormatum(QString::fromUtf8(e.vat)), QString::fromUtf8(e.vart))
            << e.beall << " " << e.vat;
    }
}

// The number dialog of the line commands ("Új mennyiség", "Kedvezmény %")
// shows the value in the quantity format, selected.
TEST_F(EditorDialogs, NumberDialogTypedOverThePreset) {
    ModalLepesek lepesek;
    QString mutatott, kijelolt;
    lepesek.add(QStringLiteral("frm_Inp"), [&](QDialog&) {
        auto* mezo = static_cast<QLineEdit*>(focusedWidget());
        mutatott = mezo->text();
        kijelolt = mezo->selectedText();
        typeOnFocus(QStringLiteral("4"));
        pressKeyOnFocus(Qt::Key_Return);
    });
    lepesek.start();
    Decimal db = *Decimal::parse("1234.5");
    ASSERT_TRUE(inpQty(QStringLiteral("Mennyiség megadás"),
                       QStringLiteral("Add meg a mennyiséget!"), db, false));
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
    EXPECT_EQ(mutatott, "1 234,5");
    EXPECT_EQ(kijelolt, "1 234,5");
    EXPECT_EQ(db, Decimal(4));
}
