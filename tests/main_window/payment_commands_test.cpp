// The payment commands of the main window as a user runs them from the menu on the selected
// invoice: the payment window (pay, withdraw, a cancelled invoice), the part payment with its
// refusals, the debt repayment over the customer's invoices, and the payment behaviour window.
#include "documents/Kifizet.h"
#include "documents/Mozgas.h"
#include "documents/SzlaModosit.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/ListDataset.h"
#include "foundation/dialogs/DatumMezo.h"
#include "foundation/dialogs/Inp.h"
#include "foundation/dialogs/InpIdoszak.h"
#include "foundation/dialogs/InpRadio.h"
#include "foundation/dialogs/InpStr.h"
#include "main_window/ListController.h"
#include "master_data/TorzsLista.h"
#include "master_data/UgyfelValaszt.h"
#include "reports/FizHajl.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/PaymentsMainWindowFixture.h"
#include "tests/support/TestDb.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Test fixture for the main window's payment commands: it adds customers 11 and 12 on top of the
// base fixture and gives helpers that book an invoice, read its payment state and select it on the
// invoice list.
class PaymentsMainwin : public PaymentsMainwinBase {
protected:
    // The amount a field shows, whatever grouping the money format gives it.
    static Decimal amountOf(QLineEdit* field) {
        // Spaces are stripped before parsing, so a grouped display such as "10 000" reads as
        // 10000. A text that still does not parse gives -1, which no expected amount in these
        // tests equals, so the check fails instead of passing by chance.
        return Decimal::parse(field->text().remove(' ')).value_or(Decimal(-1));
    }
    void SetUp() override {
        PaymentsMainwinBase::SetUp();
        // Both customers must exist before any invoice is booked, because `invoice()` copies the
        // customer's name from the `ugyfel` row.
        sqlExec("INSERT INTO ugyfel (ugyfel, ugyfel_nev, fiztip, szla_orsz) VALUES "
                "(11, 'Első Vevő Kft.', 2, 'HU'), (12, 'Második Vevő Bt.', 2, 'HU')");
    }
    // A booked invoice of the customer with the gross and the amount paid.
    static int invoice(const QString& number, int ugyfel, int gross, int paid = 0,
                       bool cancelled = false, int dueDaysAgo = 0) {
        // The parameters fill the placeholders in order: storno flag, days back for `dat_fizhat`,
        // number, net, gross, amount paid, then paid and gross again for the IF, then the
        // customer. Net equals gross. `fizetve` becomes 'I' only when paid >= gross, so (12700,
        // 2700) is booked as open. If the customer does not exist, the SELECT yields no row and
        // nothing is inserted.
        testdb::adminExec(
            QStringLiteral("INSERT INTO szla (szlatip, konyvelve, storno, dat_kiadva, "
                           "dat_fizhat, szlastr, ugyfel, ugyfel_nev, netto, brutto, "
                           "penzfizetve, fizetve, vat) SELECT 'S', 'I', ?, CURDATE(), "
                           "CURDATE() - INTERVAL ? DAY, ?, ugyfel, ugyfel_nev, ?, ?, ?, "
                           "IF(? >= ?, 'I', 'N'), 'HUF' FROM ugyfel WHERE ugyfel = ?"),
            {cancelled ? "I" : "N", dueDaysAgo, number, gross, gross, paid, paid, gross, ugyfel});
        // The newest key is taken as the invoice just inserted; 0 stands for an empty table.
        return sqlInt("SELECT MAX(szla) FROM szla", 0);
    }
    static QString paid(int szla) {
        // Reads "amount paid/paid flag/reference", for example "12700.00/I/PB-77". The "?" passed
        // to sqlStr is returned when the query gives no value.
        return sqlStr("SELECT CONCAT(penzfizetve, '/', fizetve, '/', fizbiz) FROM szla WHERE "
                      "szla = ?",
                      {szla}, "?");
    }
    // Selects the invoice on the invoice list with a click on its row.
    void select(int szla) { PaymentsMainwinBase::select(ViewSzla, szla); }
};

// The second invoice belongs to another customer, so the checks also show that the command works
// on the selected row and not on just any invoice.
TEST_F(PaymentsMainwin, ThePaymentWindowPaysTheBalanceAndWithdrawsAPayment) {
    const int key = invoice("KI-1", 11, 12700, 2700);
    invoice("KI-2", 12, 5000);
    start();
    select(key);

    // An open invoice: the balance is paid with the date and the reference.
    bool shownRight = false;
    // The handler runs when the next modal window opens inside `run()`. An ASSERT here only leaves
    // the lambda, so the result is carried out in `shownRight` and checked after `run` returns.
    onNextModal([&](QWidget* dlg) {
        auto* f = qobject_cast<Tfrm_Kifizet*>(dlg);
        ASSERT_NE(f, nullptr) << dlg->metaObject()->className();
        // Balance = gross 12700 − paid 2700 = 10000. An open invoice shows OK but not the
        // withdrawal button.
        shownRight = amountOf(f->findChild<QLineEdit*>("edHatralek")) == Decimal(10000) &&
                     !f->findChild<QPushButton*>("btVisszavon")->isVisible() &&
                     f->findChild<QPushButton*>("btOK")->isVisible();
        f->findChild<QLineEdit*>("edFizbiz")->setText("PB-77");
        QTest::mouseClick(f->findChild<QPushButton*>("btOK"), Qt::LeftButton);
    });
    run("aKifizet");
    EXPECT_TRUE(shownRight);
    // Paying the balance sets the paid amount to the full gross (2700 + 10000 = 12700), marks the
    // invoice paid and stores the typed reference.
    EXPECT_EQ(paid(key), "12700.00/I/PB-77");
    EXPECT_EQ(LastAction, "frm_Kifizet.aOK");
    // After the command the list is still positioned on the invoice that was paid.
    EXPECT_EQ(win->lists().dataset(ViewSzla)->currentKey().toInt(), key);

    // Paid: only the withdrawal is offered; it takes the payment back.
    onNextModal([&](QWidget* dlg) {
        auto* f = qobject_cast<Tfrm_Kifizet*>(dlg);
        ASSERT_NE(f, nullptr);
        // On a paid invoice the window turns read-only: OK is hidden, the reference cannot be
        // edited and the date field is disabled.
        shownRight = !f->findChild<QPushButton*>("btOK")->isVisible() &&
                     f->findChild<QPushButton*>("btVisszavon")->isVisible() &&
                     f->findChild<QLineEdit*>("edFizbiz")->isReadOnly() &&
                     !f->findChild<TDatumMezo*>("dtFizetve")->isEnabled();
        QTest::mouseClick(f->findChild<QPushButton*>("btVisszavon"), Qt::LeftButton);
    });
    run("aKifizet");
    EXPECT_TRUE(shownRight);
    EXPECT_EQ(paid(key), "0.00/N/");
    // The withdrawal records −12700, the whole amount paid, although only 10000 went through this
    // window. The two rows therefore net to −2700, which removes the 2700 booked with the invoice
    // as well.
    EXPECT_EQ(sqlStr("SELECT GROUP_CONCAT(CONCAT(osszeg, ' ', bizonylat) ORDER BY kifizetes) "
                     "FROM kifizetes",
                     ""),
              "10000.00 PB-77,-12700.00 Kifizetés törlés");

    // Cancel writes nothing.
    onNextModal([](QWidget* dlg) { static_cast<QDialog*>(dlg)->reject(); });
    // Rejecting the window on the now open invoice leaves the state from the withdrawal unchanged.
    run("aKifizet");
    EXPECT_EQ(paid(key), "0.00/N/");
}

TEST_F(PaymentsMainwin, ACancelledInvoiceIsWarnedAboutBeforeItsPaymentWindow) {
    const int key = invoice("KI-3", 11, 1000, 0, true);
    start();
    select(key);
    // Accepting the window closes it without pressing OK. The warning itself goes to the message
    // sink, which is cleared first so that only this command's messages are compared.
    onNextModal([](QWidget* dlg) { static_cast<QDialog*>(dlg)->accept(); });
    sink.shown.clear();
    run("aKifizet");
    EXPECT_EQ(sink.texts(), QStringList{"Sztornó bizonylat kifizetés általában nem helyes"});
    EXPECT_EQ(paid(key), "0.00/N/") << "accept without OK records nothing";
}

// The cases run in order on one invoice and each starts from the state the previous one left. The
// balance starts at 10000. With 2700 paid: −100 gives 2600, "2 500,50" adds 2500.50 to give
// 5100.50, and 7599.50 brings the paid amount to exactly 12700, which marks the invoice paid.
TEST_F(PaymentsMainwin, PartPaymentRefusesOnlyAnAmountAboveTheBalance) {
    struct Case {
        const char* typed; // "" cancels
        const char* message;
        const char* after;
    };
    // Nought and negative amounts are recorded as entered (a negative one is
    // a refund); only more than the balance is refused.
    const Case cases[] = {
        {"10000,01", "Túl nagy összeg.", "2700.00/N/"},
        {"", "", "2700.00/N/"},
        {"0", "", "2700.00/N/"},
        {"-100", "", "2600.00/N/"},
        {"2 500,50", "", "5100.50/N/"},
        {"7599.50", "", "12700.00/I/"},
    };
    const int key = invoice("KI-4", 11, 12700, 2700);
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        select(key);
        sink.shown.clear();
        bool refusedText = false;
        onNextModal([&](QWidget* dlg) {
            auto* f = qobject_cast<Tfrm_Inp*>(dlg);
            ASSERT_NE(f, nullptr) << dlg->metaObject()->className();
            // Text that is no number keeps the window open with a message.
            f->field()->setText("12a");
            QTest::mouseClick(f->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
            refusedText = f->isVisible() && sink.lastText().startsWith("Az összeg nem szám");
            // An empty `typed` stands for the user cancelling, so the window is rejected after the
            // text check.
            if (QString::fromLatin1(c.typed).isEmpty()) {
                f->reject();
                return;
            }
            f->field()->setText(c.typed);
            QTest::mouseClick(f->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
        });
        run("aKifizet3");
        EXPECT_TRUE(refusedText);
        EXPECT_EQ(paid(key), c.after);
        const QString message = QString::fromUtf8(c.message);
        // The last message is compared only for cases that expect one. Accepted amounts leave it
        // unchecked.
        if (!message.isEmpty()) {
            EXPECT_EQ(sink.lastText(), message);
        }
    }
    // Paid now: refused before any question.
    select(key);
    sink.shown.clear();
    run("aKifizet3");
    EXPECT_EQ(sink.texts(), QStringList{"Számla már fizetve lett."});
}

// Customer 11 owes 1000 + 800 = 1800 over two invoices. Customer 12's invoice must stay untouched.
TEST_F(PaymentsMainwin, DebtRepaymentSpreadsTheAmountAndTellsWhatNoInvoiceTook) {
    const int first = invoice("KI-5", 11, 1000);
    const int second = invoice("KI-6", 11, 800);
    const int other = invoice("KI-7", 12, 900);
    start();
    select(second);
    // The command opens three windows, one inside another: customer picker, voucher text, amount.
    // Each handler queues the next handler before the click that opens the next window, because
    // that window opens during the click.
    auto script = [this](const QString& voucher, const QString& amount, QString* offered) {
        onNextModal([=](QWidget* dlg) {
            auto* picker = qobject_cast<Tfrm_UgyfelValaszt*>(dlg);
            ASSERT_NE(picker, nullptr) << dlg->metaObject()->className();
            EXPECT_EQ(picker->currentKey(), 11) << "the invoice's customer is offered";
            onNextModal([=](QWidget* dlg2) {
                auto* v = qobject_cast<Tfrm_InpStr*>(dlg2);
                ASSERT_NE(v, nullptr) << dlg2->metaObject()->className();
                onNextModal([=](QWidget* dlg3) {
                    auto* a = qobject_cast<Tfrm_Inp*>(dlg3);
                    ASSERT_NE(a, nullptr) << dlg3->metaObject()->className();
                    *offered = amountOf(a->field()).toString(2);
                    a->field()->setText(amount);
                    QTest::mouseClick(a->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
                });
                v->field()->setText(voucher);
                QTest::mouseClick(v->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
            });
            // The picker starts on the selected invoice's customer, so accepting it chooses
            // customer 11.
            picker->findChild<QAction*>("aElfogad")->trigger();
        });
    };
    QString offered;
    script("BEF-1", "1500", &offered);
    sink.shown.clear();
    run("aKifizet2");
    // 1500 is spread over the invoices: KI-5 takes its full 1000 and is marked paid, and KI-6
    // takes the remaining 500.
    EXPECT_EQ(offered, "1800.00");
    EXPECT_EQ(paid(first), "1000.00/I/BEF-1");
    EXPECT_EQ(paid(second), "500.00/N/BEF-1");
    EXPECT_EQ(paid(other), "0.00/N/");
    EXPECT_EQ(sink.texts(), QStringList{"Kifizetés kész."});
    // The invoice list stays on the invoice that was selected before the command.
    EXPECT_EQ(win->lists().dataset(ViewSzla)->currentKey().toInt(), second);

    // More than the debt: what is left is told, not dropped.
    script("BEF-2", "500", &offered);
    sink.shown.clear();
    run("aKifizet2");
    // Only 800 − 500 = 300 is still owed, so that amount is proposed. Typing 500 pays KI-6 in full
    // and leaves 200 unplaced.
    EXPECT_EQ(offered, "300.00");
    EXPECT_EQ(paid(second), "800.00/I/BEF-2");
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.lastText().contains("200")) << sink.lastText().toStdString();
    EXPECT_TRUE(sink.lastText().contains("nem került számlára"));
    // 1500 + 300 = 1800 is recorded in `kifizetes`. The unplaced 200 appears only in the message
    // and is never stored as a payment.
    EXPECT_EQ(sqlStr("SELECT CAST(SUM(osszeg) AS CHAR) FROM kifizetes", ""), "1800.00");
}

TEST_F(PaymentsMainwin, PaymentBehaviourOpensForTheSelectedCustomerAndSorts) {
    // Both invoices fell due 5 days ago. FH-1 is paid today, 5 days late (napok 5). FH-2 was paid
    // 10 days ago, 5 days early (napok −5). FH-3 belongs to customer 12 and must not be listed.
    const int a = invoice("FH-1", 11, 1000, 0, false, 5);
    const int b = invoice("FH-2", 11, 3000, 0, false, 5);
    invoice("FH-3", 12, 2000, 0, false, 5);
    // The payments are written straight to the store before `start()`, so the lists load with them
    // already in place.
    docdata::DocumentStore().pay(a, 1000, QDate::currentDate(), "", "t");
    docdata::DocumentStore().pay(b, 3000, QDate::currentDate().addDays(-10), "", "t");
    start();
    win->lists().selectView(ViewVevo);
    QTableView* g = win->lists().grid(ViewVevo);
    TListDataset* customers = win->lists().dataset(ViewVevo);
    // The customer list's order is not fixed, so the row holding customer 11 is searched for and
    // clicked to make it current.
    for (int r = 0; r < g->model()->rowCount(); ++r)
        if (customers->value(r, "ugyfel").toInt() == 11)
            clickRow(g, r);
    ASSERT_EQ(customers->currentKey().toInt(), 11);
    QStringList rows, sorted;
    QString heading;
    // The command first asks for a period, then opens the report window. The report's handler is
    // queued inside the period handler, before OK is clicked.
    onNextModal([&](QWidget* dlg) {
        auto* p = qobject_cast<Tfrm_Idoszak*>(dlg);
        ASSERT_NE(p, nullptr) << dlg->metaObject()->className();
        onNextModal([&](QWidget* dlg2) {
            auto* f = qobject_cast<Tfrm_FizHajl*>(dlg2);
            ASSERT_NE(f, nullptr) << dlg2->metaObject()->className();
            heading = f->findChild<QLabel*>("lblFejlec")->text();
            // Each row is read as "number:days" so the order can be compared before and after
            // sorting.
            auto read = [f] {
                QStringList out;
                for (int r = 0; r < f->list()->rowCount(); ++r)
                    out << f->list()->value(r, "szlastr").toString() + ":" +
                               f->list()->value(r, "napok").toString();
                return out;
            };
            rows = read();
            // A title click sorts by its column ("Bruttó", descending is not asked).
            const int napok = f->list()->columnOf("napok");
            // The click lands 5 pixels inside the napok column's header section. Sorting ascending
            // puts −5 before 5.
            QTest::mouseClick(
                f->grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                QPoint(f->grid()->horizontalHeader()->sectionViewportPosition(napok) + 5, 5));
            sorted = read();
            // Closing the report lets `run()` return.
            f->action("aBezar")->trigger();
        });
        p->findChild<QPushButton*>("btnOk")->click();
    });
    run("aFizHajl");
    EXPECT_EQ(heading, "Első Vevő Kft.");
    EXPECT_EQ(rows, QStringList({"FH-1:5", "FH-2:-5"}));
    EXPECT_EQ(sorted, QStringList({"FH-2:-5", "FH-1:5"}));
}

TEST_F(PaymentsMainwin, FulfillingAnOfferMakesTheChosenKindOnceAndOpensIt) {
    numbering::alapadatok();
    docdata::DocumentStore store;
    docdata::NewDocument head = numbering::newDocument(DocKind::Offer, 11);
    // The offer is one line of item A1, 3 × 1000 net, for customer 11.
    const int offer =
        numbering::bookedDocument(store, head, {numbering::bookingLine("A1", 3, 1000)});
    start();
    win->lists().selectView(ViewArajanlat);
    QTableView* g = win->lists().grid(ViewArajanlat);
    ASSERT_GT(g->model()->rowCount(), 0);
    clickRow(g, 0);
    ASSERT_EQ(win->lists().currentKey(ViewArajanlat).toInt(), offer);

    QStringList edited;
    // The "Yes" answers the sink's confirmation question, the first message shown.
    sink.answers = {IdYes};
    onNextModal([&](QWidget* dlg) {
        auto* radio = qobject_cast<Tfrm_Radio*>(dlg);
        ASSERT_NE(radio, nullptr) << dlg->metaObject()->className();
        QStringList shown;
        for (const QRadioButton* rb : radio->findChildren<QRadioButton*>())
            shown << rb->text();
        // Three kinds are offered in this order. `setChosen(1)` picks the second one, the
        // proforma.
        EXPECT_EQ(shown, QStringList({"Számla", "Proforma", "Előleg számla"}));
        // The new document already exists when its editor opens. The editor's texts are captured
        // and the editor is rejected, and the document stays created.
        onNextModal([&](QWidget* dlg2) {
            if (qobject_cast<Tfrm_Mozgas*>(dlg2) != nullptr)
                edited = editorShows(dlg2);
            static_cast<QDialog*>(dlg2)->reject();
        });
        radio->setChosen(1);
        QTest::mouseClick(radio->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    });
    dropDownCommand(win->lists().panel(ViewArajanlat), "Teljesült", "aTeljesult");
    const int made = sqlInt("SELECT MAX(szla) FROM szla", 0);
    EXPECT_EQ(sink.texts().value(0), "Biztosan teljesült?");
    // The editor opens on the new document: a proforma numbered when made,
    // of 3 x 1000 net and 27 % VAT.
    const QString number = sqlStr("SELECT szlastr FROM szla WHERE szla = ?", {made}, "");
    EXPECT_FALSE(number.isEmpty());
    // Net 3 × 1000 = 3000. With 27 % VAT the gross is 3000 × 1.27 = 3810, shown with space
    // grouping.
    EXPECT_EQ(edited, QStringList({"Díjbekérő", number, "3 000", "3 810"}));
    // "P", "N", "11": a proforma, not booked, for customer 11.
    EXPECT_EQ(
        sqlStr("SELECT CONCAT(szlatip, konyvelve, ugyfel) FROM szla WHERE szla = ?", {made}, ""),
        "PN11");
    EXPECT_EQ(sqlStr("SELECT teljesult FROM szla WHERE szla = ?", {offer}, ""), "I");
    EXPECT_EQ(sqlStr("SELECT GROUP_CONCAT(CONCAT(cikkszam, ' ', CAST(db AS SIGNED))) FROM "
                     "szla_sor1 WHERE "
                     "szla = ?",
                     {made}, ""),
              "A1 3");
    EXPECT_EQ(win->lists().currentView(), ViewProforma);

    // Fulfilled, it leaves the list of open offers.
    win->lists().selectView(ViewArajanlat);
    // The list is refreshed so that the offer's new fulfilled flag is read before it is looked up.
    win->lists().dataset(ViewArajanlat)->refresh();
    EXPECT_FALSE(win->lists().dataset(ViewArajanlat)->locateKey(offer));
}

TEST_F(PaymentsMainwin, TheModifyingDocumentCommandCorrectsTheRemarkOfTheSelectedInvoice) {
    const int key = invoice("MO-1", 11, 1000);
    start();
    select(key);
    bool closedAtFirst = false, openAfter = false;
    QString shownValue;
    sink.answers = {IdYes};
    onNextModal([&](QWidget* dlg) {
        auto* f = qobject_cast<Tfrm_SzlaModosit*>(dlg);
        ASSERT_NE(f, nullptr) << dlg->metaObject()->className();
        // Before a datum is chosen, closing and printing are disabled and only the choose button
        // leads on.
        closedAtFirst = !f->findChild<QPushButton*>("btLezar")->isEnabled() &&
                        !f->findChild<QPushButton*>("btNyomtat")->isEnabled() &&
                        f->findChild<QPushButton*>("btValaszt")->isVisible();
        // The picker of the datum, then the remark's text.
        onNextModal([&](QWidget* dlg2) {
            // Picks the entry with key 8. The grid's current index is moved to the located row so
            // that accepting takes that entry.
            auto* picker = qobject_cast<Tfrm_TorzsLista*>(dlg2);
            ASSERT_NE(picker, nullptr) << dlg2->metaObject()->className();
            TListDataset* m = picker->panel()->model();
            ASSERT_TRUE(m->locateKey(8));
            picker->panel()->grid()->setCurrentIndex(m->index(m->current(), 0));
            onNextModal([&](QWidget* dlg3) {
                auto* t = qobject_cast<Tfrm_InpStr*>(dlg3);
                ASSERT_NE(t, nullptr) << dlg3->metaObject()->className();
                t->field()->setText("Helyes megjegyzés");
                QTest::mouseClick(t->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
            });
            picker->aElfogadExecute();
        });
        // The picker and the text window open and close within this click, so the form's state can
        // be read right after it returns.
        QTest::mouseClick(f->findChild<QPushButton*>("btValaszt"), Qt::LeftButton);
        openAfter = f->findChild<QPushButton*>("btLezar")->isEnabled();
        shownValue = f->findChild<QPlainTextEdit*>("mmHelyesErtek")->toPlainText();
        QTest::mouseClick(f->findChild<QPushButton*>("btBezar"), Qt::LeftButton);
    });
    run("aSzlaModosit");
    const int x = sqlInt("SELECT MAX(szla) FROM szla WHERE szlatip = 'X'", 0);
    EXPECT_TRUE(closedAtFirst);
    EXPECT_TRUE(openAfter);
    EXPECT_EQ(shownValue, "Helyes megjegyzés");
    // The new 'X' document points back to the invoice and holds the chosen datum and the typed
    // remark.
    EXPECT_EQ(sqlStr("SELECT CONCAT(eredeti, '|', szlamodadat, '|', megjegyzes) FROM szla WHERE "
                     "szla = ?",
                     {x}, ""),
              QString::number(key) + "|8|Helyes megjegyzés");
    // After the command the invoice list moves to the new modifying document.
    EXPECT_EQ(win->lists().dataset(ViewSzla)->currentKey().toInt(), x);

    // Not an original invoice: refused.
    sqlExec("UPDATE szla SET szlatip = 'J' WHERE szla = ?", {x});
    select(x);
    sink.shown.clear();
    run("aSzlaModosit");
    EXPECT_EQ(sink.texts(), QStringList{"Módosítani csak az eredeti számlát lehet."});
}

TEST_F(PaymentsMainwin, CustomerDataGoToTheClipboardFromTheCustomerListsPopup) {
    // The address holds a ";" to check that it is written as ",". Fields left empty still take
    // their own separators.
    sqlExec("UPDATE ugyfel SET ugyfelkod = 501, telefon = '+36 1 234', emil = 'a@b.hu', "
            "szla_irsz = '1011', szla_varos = 'Budapest', szla_cim = 'Fő; utca', "
            "adoszam = '12345678-2-41' WHERE ugyfel = 11");
    start();
    win->lists().selectView(ViewVevo);
    QTableView* g = win->lists().grid(ViewVevo);
    TListDataset* customers = win->lists().dataset(ViewVevo);
    int row = -1;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        if (customers->value(r, "ugyfel").toInt() == 11)
            row = r;
    ASSERT_GE(row, 0);
    // The clipboard is cleared so that the checked text can only come from this command.
    QGuiApplication::clipboard()->clear();
    popupCommand(g, row, "aVevoMasol");
    // 23 values in order, each followed by ";", a ";" in a value as ",".
    const QString text = QGuiApplication::clipboard()->text();
    // 23 separators, one after each value. The two empty fields after the phone number show up as
    // ";;;".
    EXPECT_EQ(text.count(';'), 23) << text.toStdString();
    EXPECT_TRUE(text.startsWith("Első Vevő Kft.;501;")) << text.toStdString();
    EXPECT_TRUE(text.contains(";+36 1 234;;;a@b.hu;")) << text.toStdString();
    EXPECT_TRUE(text.contains(";1011;Budapest;;Fő, utca;")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("12345678-2-41;;")) << text.toStdString();
}

} // namespace
