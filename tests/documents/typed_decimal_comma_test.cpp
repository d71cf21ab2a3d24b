// Amounts, prices and quantities typed as Hungarians write them, on a
// desktop whose own locale writes a decimal point: the number fields show
// the decimal comma with the settings' patterns, take "1 234,5" and
// "1234,5", and the document editor's lines typed so keep their exact
// decimals through the booking.
#include "documents/InpSzamSzoveg.h"
#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/dialogs/FieldBinding.h"
#include "foundation/dialogs/Inp.h"
#include "foundation/i18n/QtForditas.h"
#include "foundation/money/Amounts.h"
#include "foundation/settings/Beall.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/TestMsgSink.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QtTest/QTest>

#include <functional>

using namespace editorteszt;

namespace {

// A decimal written in a case table, in its shortest form; and a field's
// value read so.
QString exact(const char* written) {
    return Decimal::parse(QString::fromLatin1(written)).value_or(Decimal(-999)).toShortString();
}
QString exact(const QVariant& v) {
    return Decimal::parse(v.toString()).value_or(Decimal(-999)).toShortString();
}

// The program in its language on an English desktop (the C locale writes a
// decimal point), with the money pattern of two decimals.
class TypedDecimalComma : public EditorDbTest {
protected:
    void SetUp() override {
        EditorDbTest::SetUp();
        if (HasFailure())
            return;
        QLocale::setDefault(QLocale::c());
        programNyelvBeallit();
        Beall.Formatft = QStringLiteral("### ### ##0.00");
        Beall.Formatdb = QStringLiteral("### ### ##0.###");
        sqlExec(QStringLiteral(
            "INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto, osszarmegad) "
            "VALUES ('KUL27', 'Huszonhét', 1, 27, 1000, 'N'), ('KUL05', 'Öt', 3, 5, 1000, 'N'), "
            "('KUL00', 'Mentes', 5, 0, 1000, 'N')"));
    }
    void TearDown() override {
        setShownDecimalMark(QLatin1Char('.'));
        EditorDbTest::TearDown();
    }
};

// One line typed in the editor: the item, the quantity (taken by "OK", the
// quantity dialog's own check), the tab the price goes on ('N' net, 'G'
// gross, 'O' the only one of an exempt item), the price as typed; what the
// line stores (net unit price | gross unit price | entered gross | quantity)
// and its net | VAT | gross, worked out by hand.
struct CommaLine {
    const char* item;
    const char* qty;
    char entry;
    const char* price;
    const char* stored;
    const char* amounts;
};

struct CommaDocument {
    const char* currency; // "" for forints
    std::vector<CommaLine> lines;
    const char* totals; // net | VAT | gross of the header
    const char* vatHuf; // afaft
};

} // namespace

// Forint and euro invoices typed with the decimal comma (grouped by a space,
// and not), booked by F8: every stored amount is the typed one exactly.
TEST_F(TypedDecimalComma, PricesAndQuantitiesTypedWithTheCommaAreBookedExactly) {
    const CommaDocument docs[] = {
        {"",
         {// 2.5 x 1 234.5 = 3 086.25 -> 3 086 Ft; VAT 833.2875 -> 833;
          // unit gross 1 234.5 x 1.27 = 1 567.815.
          {"KUL27", "2,5", 'N', "1 234,5", "1234.500000|1567.815000|N|2.500",
           "3086.00|833.00|3919.00"}},
         "3086.00|833.00|3919.00",
         "833.00"},
        {"EUR",
         {// Gross 3 x 12.34 = 37.02 EUR; VAT 37.02 x 5 / 105 = 1.7629 -> 1.76;
          // net 35.26; unit net 12.34 / 1.05 = 11.7523809 -> 11.752381.
          {"KUL05", "3", 'G', "12,34", "11.752381|12.340000|I|3.000", "35.26|1.76|37.02"},
          // Exempt: 1.5 x 0.5 = 0.75 EUR, no VAT.
          {"KUL00", "1,5", 'O', "0,5", "0.500000|0.500000|N|1.500", "0.75|0.00|0.75"}},
         // 35.26 + 0.75 = 36.01; VAT 1.76; 37.77; at 400 Ft/EUR 1.76 x 400 = 704 Ft.
         "36.01|1.76|37.77",
         "704.00"},
    };
    for (const CommaDocument& d : docs) {
        SCOPED_TRACE(*d.currency ? d.currency : "HUF");
        TestMsgSink sink;
        const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
        ASSERT_GT(szla, 0);
        if (*d.currency)
            docdata::DocumentStore().setCurrency(szla, QString::fromLatin1(d.currency),
                                                 Decimal(400));
        QStringList presets;
        ModalLepesek l;
        l.add("frm_Mozgas", [](QDialog&) { pressKeyOnFocus(Qt::Key_Insert); });
        for (const CommaLine& t : d.lines) {
            l.add("frm_CikkValaszt", [t](QDialog&) {
                typeOnFocus(QString::fromUtf8(t.item));
                pressKeyOnFocus(Qt::Key_Return);
            });
            // Enter walks quantity, name, remark and presses "OK".
            l.add("frm_InpSzamSzoveg", [t](QDialog&) {
                typeOnFocus(QString::fromUtf8(t.qty));
                for (int i = 0; i < 4; ++i)
                    pressKeyOnFocus(Qt::Key_Return);
            });
            l.add("frm_InpBrutNet", [t, &presets](QDialog& dlg) {
                auto* net = dlg.findChild<QLineEdit*>(QStringLiteral("net"));
                presets << net->text();
                if (t.entry == 'G')
                    pressKeyOnFocus(Qt::Key_Tab, Qt::ControlModifier);
                EXPECT_EQ(focusedName(), t.entry == 'N' ? "net" : "gross") << t.item;
                typeOnFocus(QString::fromUtf8(t.price));
                pressKeyOnFocus(Qt::Key_Return);
            });
        }
        l.add("frm_CikkValaszt", [](QDialog&) { pressKeyOnFocus(Qt::Key_Escape); });
        l.add("frm_Mozgas", [](QDialog&) {
            pressKeyOnFocus(Qt::Key_F8);
            pressKeyOnFocus(Qt::Key_Escape);
        });
        l.start();
        EXPECT_EQ(szlaSzerkeszt(QStringLiteral("S"), szla, 1, false), szla);
        EXPECT_TRUE(l.hibak.isEmpty()) << l.hibak.join("; ").toStdString();
        EXPECT_TRUE(l.kesz());
        // The forint price of 1 000 proposed with the money pattern and the comma.
        if (!*d.currency) {
            EXPECT_EQ(presets, QStringList{"1 000,00"});
        }
        for (const auto& m : sink.shown)
            EXPECT_NE(m.text, "Nem megfelelő érték.");

        const QVariantList k = {szla};
        ASSERT_EQ(queryCell("SELECT konyvelve FROM szla WHERE szla = ?", k), "I")
            << sink.texts().join(" | ").toStdString();
        ASSERT_EQ(queryCell("SELECT COUNT(*) FROM szla_sor WHERE szla = ?", k),
                  QString::number(d.lines.size()));
        for (size_t i = 0; i < d.lines.size(); ++i) {
            SCOPED_TRACE(d.lines[i].item);
            const QString w = QStringLiteral(" WHERE szla = ? AND sor = ?");
            const QVariantList line = {szla, int(i + 1)};
            EXPECT_EQ(queryCell("SELECT CONCAT(egysar, '|', brutto, '|', bruttoalap, '|', db) "
                                "FROM szla_sor" +
                                    w,
                                line),
                      QString::fromUtf8(d.lines[i].stored));
            EXPECT_EQ(queryCell("SELECT CONCAT(sornetto, '|', sorafa, '|', sorbrutto) FROM "
                                "vw_sorosszeg" +
                                    w,
                                line),
                      QString::fromUtf8(d.lines[i].amounts));
        }
        EXPECT_EQ(
            queryCell("SELECT CONCAT(netto, '|', afa, '|', brutto, '|', afaft) FROM szla WHERE "
                      "szla = ?",
                      k),
            QString::fromUtf8(d.totals) + "|" + QString::fromUtf8(d.vatHuf));
        // Gross = net + VAT in the header, and the header is the sum of its lines.
        EXPECT_EQ(queryCell("SELECT brutto = netto + afa FROM szla WHERE szla = ?", k), "1");
        EXPECT_EQ(queryCell("SELECT COUNT(*) FROM szla h JOIN (SELECT szla, SUM(sornetto) n, "
                            "SUM(sorafa) a, SUM(sorbrutto) b FROM vw_sorosszeg GROUP BY szla) l "
                            "ON (l.szla = h.szla) WHERE h.szla = ? AND h.netto = l.n AND h.afa = "
                            "l.a AND h.brutto = l.b",
                            k),
                  "1");
    }
}

// The quantity dialog of a new line: its preset with the comma, and "OK"
// (Enter through the fields) reading the program's decimal mark whatever
// the desktop's locale writes; a point is not the program's mark, so "OK"
// refuses it, while Ctrl+Enter takes it.
TEST_F(TypedDecimalComma, TheQuantityDialogShowsAndTakesTheComma) {
    struct Case {
        const char* what;
        const char* before;
        const char* shown;
        const char* typed;
        const char* keys; // "E" Enter, "C" Ctrl+Enter, "X" Esc
        bool accepted;
        const char* after;
        const char* message;
    };
    const Case cases[] = {
        {"grouped with a space", "1", "1", "1 234,5", "EEEE", true, "1234.5", ""},
        {"not grouped", "1", "1", "1234,5", "EEEE", true, "1234.5", ""},
        {"a fraction proposed, taken unchanged", "1234.5", "1 234,5", "", "EEEE", true, "1234.5",
         ""},
        {"a point refused by OK", "1", "1", "1.5", "EEEEX", false, "1", "Nem megfelelő érték."},
        {"a point taken by Ctrl+Enter", "1", "1", "1.5", "C", true, "1.5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestMsgSink sink;
        QString shown;
        ModalLepesek l;
        l.add("frm_InpSzamSzoveg", [&](QDialog& d) {
            shown = d.findChild<QLineEdit*>(QStringLiteral("qty"))->text();
            if (*c.typed)
                typeOnFocus(QString::fromUtf8(c.typed));
            for (const char* k = c.keys; *k; ++k)
                pressKeyOnFocus(*k == 'X' ? Qt::Key_Escape : Qt::Key_Return,
                                *k == 'C' ? Qt::ControlModifier : Qt::NoModifier);
        });
        l.start();
        Decimal qty = *Decimal::parse(QString::fromLatin1(c.before));
        QString name = QStringLiteral("Alma"), remark;
        const bool ok = inpSzamSzovegAblak(
            QStringLiteral("Mennyiség"), QStringLiteral("Add meg a mennyiséget!"), qty, name,
            remark, QStringLiteral("Termék neve"), QStringLiteral("Megjegyzés"));
        EXPECT_TRUE(l.hibak.isEmpty()) << l.hibak.join("; ").toStdString();
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        EXPECT_EQ(ok, c.accepted);
        EXPECT_EQ(qty.toShortString(), exact(c.after));
        EXPECT_EQ(sink.lastText(), QString::fromUtf8(c.message));
    }
}

// The number dialogs (money, quantity, the editor's "Új mennyiség"): the
// preset in the settings' pattern with the comma, and the amount typed as
// Hungarians write it, grouping space included, kept exactly.
TEST_F(TypedDecimalComma, TheNumberDialogsShowAndTakeTheComma) {
    struct Case {
        const char* what;
        std::function<bool(Decimal&)> run;
        const char* before;
        const char* shown;
        const char* typed;
        const char* after;
    };
    const Case cases[] = {
        {"inpMoney",
         [](Decimal& v) {
             return inpMoney(QStringLiteral("Összeg"), QStringLiteral("Összeg:"), v);
         },
         "1234.5", "1 234,50", "12 345,67", "12345.67"},
        {"inpFloat",
         [](Decimal& v) { return inpFloat(QStringLiteral("Szám"), QStringLiteral("Szám:"), v); },
         "0.125", "0,125", "1234,5", "1234.5"},
        {"inpQty",
         [](Decimal& v) {
             return inpQty(QStringLiteral("Mennyiség"), QStringLiteral("db:"), v, false);
         },
         "2.5", "2,5", "1 000,25", "1000.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestMsgSink sink;
        QString shown, selected;
        ModalLepesek l;
        l.add("frm_Inp", [&](QDialog& d) {
            auto* field = static_cast<Tfrm_Inp&>(d).field();
            shown = field->text();
            selected = field->selectedText();
            typeOnFocus(QString::fromUtf8(c.typed));
            EXPECT_EQ(field->text(), QString::fromUtf8(c.typed));
            pressKeyOnFocus(Qt::Key_Return);
        });
        l.start();
        Decimal v = *Decimal::parse(QString::fromLatin1(c.before));
        EXPECT_TRUE(c.run(v));
        EXPECT_TRUE(l.hibak.isEmpty()) << l.hibak.join("; ").toStdString();
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        EXPECT_EQ(selected, shown);
        EXPECT_EQ(v.toShortString(), exact(c.after));
        EXPECT_TRUE(sink.shown.isEmpty()) << sink.texts().join(" | ").toStdString();
    }
}

// An editor's number field: the stored value in the field's pattern with
// the comma; typed back in the Hungarian form (or with a point by habit)
// it is the exact decimal; left as shown it keeps the digits the pattern
// does not show.
TEST_F(TypedDecimalComma, AnEditorsNumberFieldShowsAndReadsTheComma) {
    struct Case {
        const char* stored;
        const char* shown;
        const char* typed; // nullptr: left as shown
        const char* read;
    };
    const Case cases[] = {
        {"1234.5", "1 234,50", nullptr, "1234.5"},
        {"1234.567", "1 234,567", nullptr, "1234.567"},
        {"0", "0,00", "1 234,5", "1234.5"},
        {"0", "0,00", "1234,56", "1234.56"},
        {"0", "0,00", "12.5", "12.5"},
        {"-7.25", "-7,25", nullptr, "-7.25"},
    };
    QLineEdit edit;
    FieldBinding b;
    b.add(QStringLiteral("netto"), &edit, FieldBinding::Kind::Number,
          QStringLiteral("### ### ##0.00"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored + std::string(" ") + (c.typed ? c.typed : ""));
        b.show(QStringLiteral("netto"), QString::fromLatin1(c.stored));
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.shown));
        if (c.typed != nullptr) {
            edit.selectAll();
            QTest::keyClicks(&edit, QString::fromUtf8(c.typed));
        }
        EXPECT_EQ(b.invalidNumber(), QString());
        EXPECT_EQ(exact(b.value(QStringLiteral("netto"))), exact(c.read));
    }
}
