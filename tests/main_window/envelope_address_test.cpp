// Envelopes, registered-mail slips and address labels of customers typed
// into the customer window as a user types them: the recipient's whole
// address (the postal one when it was given, else the billing one, never
// the default city a new customer starts with) and the sender's whole
// address on two lines, no postcode printed on its own; each preview is
// titled with the print's name.
#include "tests/support/ProgramAccountWindow.h"

#include "foundation/db/ListDataset.h"
#include "interfaces/DymoUgyf.h"
#include "main_window/ListController.h"
#include "master_data/UgyfelEll.h"
#include "master_data/UgyfelSzerkeszt.h"
#include "reports/engine/Document.h"
#include "reports/engine/Report.h"
#include "reports/rptDokuNyomtat.h"
#include "tests/support/MenuAction.h"
#include "tests/support/RecordingPrintOutput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

struct Typed {
    const char* field;
    const char* text;
};

struct AddressCase {
    const char* what;
    std::vector<Typed> typed;
    // What the envelope's recipient block prints, top to bottom: the name,
    // the city, the street part, the postcode.
    std::vector<const char*> envelope;
    // The slip's and the label's address lines: "postcode city", street.
    std::vector<const char*> slip;
    // Texts of the customer's other address that must not be printed.
    std::vector<const char*> absent;
};

const std::vector<AddressCase>& cases() {
    static const std::vector<AddressCase> c = {
        {"a billing address only",
         {{"ugyfel_nev", "Rákóczi Borház Kft."},
          {"szla_irsz", "6000"},
          {"szla_varos", "Kecskemét"},
          {"szla_cim", "Rákóczi"},
          {"szla_kozterulet", "út"},
          {"szla_hazszam", "12."}},
         {"Rákóczi Borház Kft.", "Kecskemét", "Rákóczi út 12.", "6000"},
         {"6000 Kecskemét", "Rákóczi út 12."},
         // The default city a new customer's postal address starts with.
         {"Szolnok"}},
        {"a postal address beside the billing one",
         {{"ugyfel_nev", "Kárász Könyvesbolt Bt."},
          {"szla_irsz", "6000"},
          {"szla_varos", "Kecskemét"},
          {"szla_cim", "Rákóczi"},
          {"szla_kozterulet", "út"},
          {"szla_hazszam", "12."},
          {"cim_irsz", "6720"},
          {"cim_varos", "Szeged"},
          {"cim_cim", "Kárász"},
          {"cim_kozterulet", "utca"},
          {"cim_hazszam", "9."},
          {"cim_ajto", "5"}},
         {"Kárász Könyvesbolt Bt.", "Szeged", "Kárász utca 9. 5", "6720"},
         {"6720 Szeged", "Kárász utca 9. 5"},
         {"Kecskemét", "Rákóczi"}},
    };
    return c;
}

class EnvelopeAddress : public ProgramAccountWindow {
protected:
    void SetUp() override {
        ProgramAccountWindow::SetUp();
        if (HasFailure())
            return;
        // The sender as the issuer's form holds it.
        sqlExec(QStringLiteral("UPDATE tulajdonos SET irsz = '1138', varos = 'Budapest', "
                               "kerulet = '', cim = 'Váci', kozterulet = 'út', hazszam = '45.', "
                               "epulet = '', lepcsohaz = '', szint = '', ajto = '', hrsz = ''"));
        issuer_ = sqlStr(QStringLiteral("SELECT tulajdonos FROM tulajdonos LIMIT 1"), QString());
    }

    // Types the case's fields into a new private customer's window, each
    // field cleared first as a user selects and overwrites it, and saves.
    int typeCustomer(const AddressCase& c) {
        Tfrm_TorzsUgyfel dlg;
        EXPECT_TRUE(dlg.load(-1, UgyfelTipusMagan, QString(), QString()));
        auto* tabs = dlg.findChild<QTabWidget*>();
        for (const Typed& t : c.typed) {
            QWidget* w = dlg.findChild<QWidget*>(QString::fromLatin1(t.field));
            EXPECT_NE(w, nullptr) << t.field;
            if (w == nullptr)
                continue;
            if (tabs != nullptr)
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->widget(i)->isAncestorOf(w))
                        tabs->setCurrentIndex(i);
            QLineEdit* e = qobject_cast<QLineEdit*>(w);
            if (auto* combo = qobject_cast<QComboBox*>(w))
                e = combo->lineEdit();
            EXPECT_NE(e, nullptr) << t.field;
            if (e == nullptr)
                continue;
            e->setFocus();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
            // Typed over the cleared field, accented letters as a keyboard
            // layout gives them: through the edit's own input.
            e->insert(QString::fromUtf8(t.text));
        }
        sink.answers = {IdYes}; // a similar name already stored: go on
        EXPECT_TRUE(dlg.ok()) << sink.texts().join(" | ").toStdString();
        return dlg.savedKey();
    }

    // Runs a command of the customer list's menus on the customer's row and
    // gives what the user got.
    ShownReport runOnCustomer(const char* action, int customer) {
        win->lists().selectView(ViewVevo);
        EXPECT_TRUE(win->lists().dataset(ViewVevo)->locateKey(customer));
        RecordingPrintOutput out;
        QAction* a = outputMenuAction(win.get(), QString::fromLatin1(action));
        EXPECT_NE(a, nullptr) << action;
        if (a == nullptr)
            return {};
        a->trigger();
        EXPECT_EQ(out.docs().size(), 1u) << action;
        return out.docs().empty() ? ShownReport() : out.docs().back();
    }

    // The texts printed on the first page of a laid-out report, and whether
    // any of them is in bold.
    static std::vector<std::pair<QString, bool>> items(const rpt::Document& d) {
        std::vector<std::pair<QString, bool>> out;
        for (const rpt::PageItem& it : d.pages.at(0).items)
            if (it.kind == rpt::PageItem::Text)
                out.emplace_back(it.text, it.font >= 0 && d.fonts.at(size_t(it.font)).bold());
        return out;
    }

    QString issuer_;
};

// Lines must stand in Text in this order.
void expectInOrder(const QString& text, const std::vector<const char*>& lines) {
    qsizetype at = -1;
    for (const char* l : lines) {
        const qsizetype next = text.indexOf(QString::fromUtf8(l), at + 1);
        EXPECT_GT(next, at) << l << "\n" << text.toStdString();
        at = std::max(at, next);
    }
}

} // namespace

TEST_F(EnvelopeAddress, TypedCustomersGetTheirWholeAddressAndTheSenderHisWhole) {
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    // A new customer's postal address starts with the default city.
    Beall.Alapvaros = QStringLiteral("Szolnok");
    for (const AddressCase& c : cases()) {
        SCOPED_TRACE(c.what);
        const int customer = typeCustomer(c);
        ASSERT_GT(customer, 0);
        w.lists().selectView(ViewVevo);
        w.lists().dataset(ViewVevo)->refresh();

        const ShownReport envelope = runOnCustomer("aBoritekNyom", customer);
        EXPECT_EQ(envelope.title, QStringLiteral("Boríték"));
        expectInOrder(envelope.text(), {"1138 Budapest", "Váci út 45."});
        expectInOrder(envelope.text(), c.envelope);
        const ShownReport slip = runOnCustomer("aAjanlott", customer);
        EXPECT_EQ(slip.title, QStringLiteral("Ajánlott szelvény"));
        expectInOrder(slip.text(), {"1138 Budapest", "Váci út 45."});
        expectInOrder(slip.text(), c.slip);
        const std::unique_ptr<rpt::Report> label = ugyfelCimke(customer);
        ASSERT_NE(label, nullptr);
        const QString labelText = rpt::layoutReport(*label).texts(0).join('\n');
        expectInOrder(labelText, c.slip);
        for (const char* gone : c.absent) {
            EXPECT_FALSE(envelope.text().contains(QString::fromUtf8(gone))) << gone;
            EXPECT_FALSE(slip.text().contains(QString::fromUtf8(gone))) << gone;
            EXPECT_FALSE(labelText.contains(QString::fromUtf8(gone))) << gone;
        }

        // The sender's postcode is part of its "postcode city" line, printed
        // in the sender's plain type; only the recipient's postcode stands
        // alone, as the post reads it.
        for (const auto& report : {rpt::layoutReport(*buildBoritekokReport({customer}, false)),
                                   rpt::layoutReport(*buildAjanlottReport(customer))}) {
            for (const auto& [text, bold] : items(report)) {
                EXPECT_NE(text, QStringLiteral("1138"));
                if (text == QStringLiteral("1138 Budapest") ||
                    text == QStringLiteral("Váci út 45.")) {
                    EXPECT_FALSE(bold) << text.toStdString();
                }
            }
        }
    }
    EXPECT_FALSE(issuer_.isEmpty());
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.texts().join(" | ").toStdString();
}

// A customer imported with its postal address only (no billing address)
// gets the envelope at that address.
TEST_F(EnvelopeAddress, AnImportedPostalAddressIsUsedWhenThereIsNoBillingAddress) {
    sqlExec(QStringLiteral(
        "INSERT INTO ugyfel (ugyfel_nev, kapcsolat, szla_irsz, szla_varos, szla_cim, cim_irsz, "
        "cim_varos, cim_cim, cim_kozterulet, cim_hazszam, torolve) VALUES ('Tisza Halászcsárda "
        "Kft.', 'Molnár Péter', '', '', '', '5000', 'Szolnok', 'Tiszaligeti', 'sétány', '3.', "
        "'N')"));
    const int customer = sqlInt(
        QStringLiteral("SELECT ugyfel FROM ugyfel WHERE ugyfel_nev = 'Tisza Halászcsárda Kft.'"),
        0);
    ASSERT_GT(customer, 0);
    startOnProgramAccount();
    const QString text =
        rpt::layoutReport(*buildBoritekokReport({customer}, false)).texts(0).join('\n');
    expectInOrder(text, {"1138 Budapest", "Váci út 45.", "Tisza Halászcsárda Kft.", "Molnár Péter",
                         "Szolnok", "Tiszaligeti sétány 3.", "5000"});
}
