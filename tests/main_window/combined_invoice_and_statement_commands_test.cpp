// The combined invoice, the cash receipt voucher and the account statements as a user runs them
// on the selected row: the "Teljesült" drop-down of the proforma list, the invoice list's print
// drop-down, the "Folyószámla" menu and the customer list's command.
#include "documents/Mozgas.h"
#include "documents/OsszevontSzamla.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/ListDataset.h"
#include "foundation/money/Amounts.h"
#include "main_window/ListController.h"
#include "master_data/UgyfelValaszt.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/PaymentsMainWindowFixture.h"
#include "tests/support/ReportsFixture.h"

#include <QLabel>
#include <QRegularExpression>
#include <optional>

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

class ParancsokMainwin : public PaymentsMainwinBase {
protected:
    void SetUp() override {
        PaymentsMainwinBase::SetUp();
        numbering::alapadatok();
        answer.emplace([this](Tfrm_NyomValaszt&) { return choice; });
    }
    void TearDown() override {
        answer.reset();
        PaymentsMainwinBase::TearDown();
    }
    // A booked document of customer 1 with lines of item A1 (27 %).
    static int doc(DocKind kind, int qty, int price) {
        return numbering::bookedDocument(numbering::newDocument(kind, 1),
                                         {numbering::bookingLine("A1", qty, price)});
    }
    int choice = 0; // the print-type dialog's answer: preview
    std::optional<RepChoice> answer;
};

TEST_F(ParancsokMainwin, CombinedInvoiceFromTheProformaListsDropDown) {
    const int p1 = doc(DocKind::Proforma, 3, 1000);
    const int p2 = doc(DocKind::Proforma, 2, 157);
    start();
    select(ViewProforma, p2);
    int pickerOffered = 0, rows = 0;
    QString totals;
    QStringList editorShown;
    onNextModal([&](QWidget* dlg) {
        auto* picker = qobject_cast<Tfrm_UgyfelValaszt*>(dlg);
        ASSERT_NE(picker, nullptr) << dlg->metaObject()->className();
        pickerOffered = picker->currentKey();
        onNextModal([&](QWidget* dlg2) {
            auto* w = qobject_cast<Tfrm_OsszevontSzamla*>(dlg2);
            ASSERT_NE(w, nullptr) << dlg2->metaObject()->className();
            rows = w->rowCount();
            // The window's commands, as its menu, tool bar and keys run them.
            auto command = [w](const char* name) {
                QAction* a = w->findChild<QAction*>(QString::fromLatin1(name));
                ASSERT_NE(a, nullptr) << name;
                a->trigger();
            };
            // Nothing marked yet.
            sink.shown.clear();
            command("aKeszit");
            EXPECT_EQ(sink.texts(), QStringList{"Nincs tétel jelölve"});
            // Marking moves to the next row: two marks mark both.
            w->setCurrentRow(0);
            command("aJelol");
            EXPECT_EQ(w->currentRow(), 1);
            command("aJelol");
            EXPECT_TRUE(w->marked(0) && w->marked(1));
            totals = w->findChild<QLabel*>("lbSzamlazasra")->text();
            closeNextEditor(editorShown, w);
            sink.answers = {IdYes};
            command("aKeszit");
        });
        picker->findChild<QAction*>("aElfogad")->trigger();
    });
    dropDownCommand(win->lists().panel(ViewProforma), "Teljesült", "aTeljesult2");
    EXPECT_EQ(pickerOffered, 1) << "the selected proforma's customer is offered";
    EXPECT_EQ(rows, 2);
    // 3 x 1000 + 2 x 157 = 3314 net; VAT 810 + 85 = 895; gross 4209.
    EXPECT_EQ(totals, "Számlázásra kerül: nettó 3 314, bruttó 4 209");
    const int made = sqlInt("SELECT MAX(szla) FROM szla WHERE szlatip = 'S'", 0);
    ASSERT_GT(made, 0);
    // The new invoice, not numbered yet, opens in the editor.
    EXPECT_EQ(editorShown, QStringList({"Számla", "", "3 314", "4 209"}));
    EXPECT_EQ(
        sqlStr("SELECT CONCAT(netto, ' ', afa, ' ', brutto) FROM szla WHERE szla = ?", {made}, ""),
        "3314.00 895.00 4209.00");
    EXPECT_EQ(
        sqlInt("SELECT COUNT(*) FROM szla WHERE szla IN (?, ?) AND teljesult = 'I'", {p1, p2}, 0),
        2);
    EXPECT_EQ(win->lists().currentView(), ViewSzla);
    EXPECT_EQ(win->lists().dataset(ViewSzla)->currentKey().toInt(), made);
}

// A customer's forint and euro proformas are summed each in its own currency:
// the euro amounts are never added to the forints.
TEST_F(ParancsokMainwin, CombinedInvoiceTotalsKeepEachCurrencyApart) {
    doc(DocKind::Proforma, 3, 1000);
    const int p2 = doc(DocKind::Proforma, 2, 157);
    // A euro proforma still in draft: 10.00 EUR net, 27 % VAT 2.70, gross 12.70.
    docdata::DocumentStore store;
    const int eur = store.create(numbering::newDocument(DocKind::Proforma, 1), {});
    sqlExec("UPDATE szla SET vat = 'EUR', vatszorzo = 400, netto = 10, afa = 2.70, brutto = 12.70 "
            "WHERE szla = ?",
            {eur});
    // The decimal mark the program's Hungarian start sets.
    setShownDecimalMark(QLatin1Char(','));
    start();
    select(ViewProforma, p2);
    int rows = 0;
    QString noneMarked, allMarked, offered;
    onNextModal([&](QWidget* dlg) {
        auto* picker = qobject_cast<Tfrm_UgyfelValaszt*>(dlg);
        ASSERT_NE(picker, nullptr) << dlg->metaObject()->className();
        onNextModal([&](QWidget* dlg2) {
            auto* w = qobject_cast<Tfrm_OsszevontSzamla*>(dlg2);
            ASSERT_NE(w, nullptr) << dlg2->metaObject()->className();
            rows = w->rowCount();
            auto marked = [w] { return w->findChild<QLabel*>("lbSzamlazasra")->text(); };
            noneMarked = marked();
            offered = w->findChild<QLabel*>("lbSzamlazhato")->text();
            QAction* jelol = w->findChild<QAction*>("aJelol");
            ASSERT_NE(jelol, nullptr);
            w->setCurrentRow(0);
            for (int i = 0; i < 3; ++i)
                jelol->trigger();
            allMarked = marked();
            w->reject();
        });
        picker->findChild<QAction*>("aElfogad")->trigger();
    });
    dropDownCommand(win->lists().panel(ViewProforma), "Teljesült", "aTeljesult2");
    EXPECT_EQ(rows, 3);
    // Forints: 3 x 1000 + 2 x 157 = 3314 net, 810 + 85 VAT, 4209 gross.
    EXPECT_EQ(noneMarked, "Számlázásra kerül: nettó 0, bruttó 0");
    EXPECT_EQ(offered, "Számlázható összeg: nettó 3 314, bruttó 4 209; nettó 10,00 EUR, bruttó "
                       "12,70 EUR");
    EXPECT_EQ(allMarked, "Számlázásra kerül: nettó 3 314, bruttó 4 209; nettó 10,00 EUR, bruttó "
                         "12,70 EUR");
    setShownDecimalMark(QLatin1Char('.'));
}

TEST_F(ParancsokMainwin, CashVoucherOfTheSelectedInvoiceFromThePrintDropDown) {
    const int unpaid = doc(DocKind::Invoice, 1, 1000);
    const int paid = doc(DocKind::Invoice, 1, 9844); // gross 12 502 (9844 + 2657.88 -> 2658)
    docdata::DocumentStore().pay(paid, 12502, QDate::currentDate(), "", "t");
    Beall.Formatft = QStringLiteral("### ### ##0");
    RecordingPrintOutput out;
    start();

    select(ViewSzla, unpaid);
    sink.shown.clear();
    dropDownCommand(win->lists().panel(ViewSzla), "Nyomtat", "aPenztarBiz");
    EXPECT_EQ(sink.texts(), QStringList{"Bizonylat még nincs kifizetve"});
    EXPECT_TRUE(out.docs().empty());

    select(ViewSzla, paid);
    QTest::keyClick(win.get(), Qt::Key_F4, Qt::ShiftModifier);
    ASSERT_EQ(out.docs().size(), 1u) << "printed at once on the shortcut";
    EXPECT_EQ(sqlInt("SELECT penztarbiz FROM szla WHERE szla = ?", {paid}, 0), 1);
    const QString text = out.lastPdfText().simplified();
    EXPECT_EQ(text.count("12 500"), 8) << text.toStdString();
    EXPECT_EQ(text.count("tizenkettőezer ötszáz"), 2) << text.toStdString();
    EXPECT_EQ(win->lists().dataset(ViewSzla)->currentKey().toInt(), paid);
}

TEST_F(ParancsokMainwin, StatementsFromTheMenuAndOfTheSelectedCustomer) {
    sqlExec("INSERT INTO ugyfel (ugyfel, ugyfel_nev, szla_orsz, fiztip) VALUES "
            "(2, 'Béta Bt', 'HU', 2)");
    const int a = doc(DocKind::Invoice, 10, 1000); // 12 700
    docdata::DocumentStore().pay(a, 2700, QDate::currentDate(), "", "t");
    const int b = numbering::bookedDocument(numbering::newDocument(DocKind::Invoice, 2),
                                            {numbering::bookingLine("A1", 1, 500)});
    RecordingPrintOutput out;
    start();

    // The whole statement from the "Folyószámla" menu: every customer.
    run("aFolyoszamla");
    ASSERT_EQ(out.docs().size(), 1u);
    QString text = out.lastPdfText().simplified();
    EXPECT_TRUE(text.contains("Ügyfél folyószámla")) << text.toStdString();
    EXPECT_TRUE(text.contains("Alfa Kft") && text.contains("Béta Bt")) << text.toStdString();
    // 10 000 open of customer 1, 635 of customer 2.
    EXPECT_TRUE(text.contains(QRegularExpression("Mindösszesen\\D{0,20}13 335\\D{0,20}2 700"
                                                 "\\D{0,20}10 635")))
        << text.toStdString();

    // "Hátralék" on the selected customer of the customer list: that one only.
    select(ViewVevo, 2, "ugyfel");
    // The print-type dialog of the first statement has closed: the main
    // window is the active one again, as after a user's click.
    QApplication::setActiveWindow(win.get());
    QTest::keyClick(win.get(), Qt::Key_F11, Qt::ShiftModifier);
    ASSERT_EQ(out.docs().size(), 2u);
    text = out.lastPdfText().simplified();
    EXPECT_TRUE(text.contains("Béta Bt")) << text.toStdString();
    EXPECT_FALSE(text.contains("Alfa Kft")) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Mindösszesen\\D{0,20}635\\D{0,20}0\\D{0,20}635")))
        << text.toStdString();

    // Of the selected invoice's customer, from the "Kifizet" drop-down.
    select(ViewSzla, a);
    dropDownCommand(win->lists().panel(ViewSzla), "Kifizet", "aVevoFolyo");
    ASSERT_EQ(out.docs().size(), 3u);
    text = out.lastPdfText().simplified();
    EXPECT_TRUE(text.contains("Alfa Kft")) << text.toStdString();
    EXPECT_FALSE(text.contains("Béta Bt")) << text.toStdString();
    (void)b;
}

} // namespace
