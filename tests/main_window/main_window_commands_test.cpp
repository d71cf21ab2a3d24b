// Main-window commands as the user runs them: a refund entered as a negative
// part payment and the arrears after it, the period the tax-audit export
// proposes, the start-up's settling of forint remainders, and the print of
// every unprinted invoice in the order the list shows them.
#include "documents/Kifizet.h"
#include "foundation/db/ListDataset.h"
#include "foundation/dialogs/Inp.h"
#include "foundation/dialogs/InpIdoszak.h"
#include "foundation/dialogs/InpRadio.h"
#include "main_window/ListController.h"
#include "main_window/ListSql.h"
#include "tests/support/PaymentsMainWindowFixture.h"
#include "tests/support/RecordingPrintOutput.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

class FidelityMainwin : public PaymentsMainwinBase {
protected:
    void SetUp() override {
        PaymentsMainwinBase::SetUp();
        testdb::adminExec("INSERT INTO ugyfel (ugyfel, ugyfel_nev, fiztip, szla_orsz) VALUES "
                          "(11, 'Cecil Kft.', 2, 'HU'), (12, 'Aladár Bt.', 2, 'HU'), "
                          "(13, 'Béla Zrt.', 2, 'HU')");
    }
    // A booked invoice of the customer: gross, paid, currency, booked or not.
    static int invoice(const QString& number, int ugyfel, const QString& gross, const QString& paid,
                       const QString& currency = "HUF", const QString& booked = "I") {
        testdb::adminExec(
            "INSERT INTO szla (szlatip, konyvelve, storno, dat_kiadva, dat_fizhat, szlaszam, "
            "szlastr, ugyfel, ugyfel_nev, netto, brutto, penzfizetve, fizetve, vat, nyomtatva) "
            "SELECT 'S', ?, 'N', CURDATE(), CURDATE(), ?, ?, ugyfel, ugyfel_nev, ?, ?, ?, "
            "IF(CAST(? AS DECIMAL(18,2)) >= CAST(? AS DECIMAL(18,2)), 'I', 'N'), ?, 0 FROM ugyfel "
            "WHERE ugyfel = ?",
            {booked, number.section('-', 1).toInt(), number, gross, gross, paid, paid, gross,
             currency, ugyfel});
        return testdb::adminInt("SELECT MAX(szla) FROM szla", 0);
    }
    static QString paid(int szla) {
        return sqlStr("SELECT CONCAT(penzfizetve, '/', fizetve) FROM szla WHERE szla = ?", {szla},
                      "?");
    }
    // The customer's arrears rows: number, arrears and currency.
    static QString arrears(int ugyfel) {
        return sqlStr("SELECT GROUP_CONCAT(CONCAT(szlastr, ' ', hatralek, ' ', vat) ORDER BY szla "
                      "SEPARATOR ', ') FROM vw_folyoszamla WHERE ugyfel = ?",
                      {ugyfel}, "");
    }
    // A part payment of the selected invoice, the amount typed.
    void partPayment(const QString& typed) {
        onNextModal([typed](QWidget* dlg) {
            auto* f = qobject_cast<Tfrm_Inp*>(dlg);
            ASSERT_NE(f, nullptr) << dlg->metaObject()->className();
            f->field()->selectAll();
            QTest::keyClicks(f->field(), typed);
            QTest::mouseClick(f->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
        });
        run("aKifizet3");
    }
    void activate() {
        QApplication::setActiveWindow(win.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    }
};

} // namespace

// A negative part payment is a refund recorded as entered: it takes back
// from what was paid, the invoice is open again by that much, and the
// arrears grow by it in the invoice's own currency. A refund above what was
// paid takes back what was paid and says so.
TEST_F(FidelityMainwin, ARefundIsANegativePartPaymentAndTheArrearsFollowIt) {
    const int forint = invoice("RF-1", 11, "12700.00", "2700.00");
    invoice("RF-2", 11, "100.00", "40.00", "EUR");
    start();
    ASSERT_EQ(arrears(11), "RF-1 10000.00 HUF, RF-2 60.00 EUR");

    struct Case {
        const char* typed;
        const char* after;   // paid / flag of RF-1
        const char* arrears; // the customer's arrears
        const char* logged;  // the payment log of RF-1
        bool told;           // the refund was cut to what was paid
    };
    const Case cases[] = {
        // 2 700 paid, 700 back: 2 000 paid, 10 700 open.
        {"-700", "2000.00/N", "RF-1 10700.00 HUF, RF-2 60.00 EUR", "-700.00", false},
        // 0 changes nothing and logs nothing.
        {"0", "2000.00/N", "RF-1 10700.00 HUF, RF-2 60.00 EUR", "-700.00", false},
        // 2 500 back of 2 000 paid: 2 000 back, nothing paid, 12 700 open.
        {"-2500", "0.00/N", "RF-1 12700.00 HUF, RF-2 60.00 EUR", "-700.00,-2000.00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        select(ViewSzla, forint);
        sink.shown.clear();
        partPayment(QString::fromLatin1(c.typed));
        EXPECT_EQ(paid(forint), c.after);
        EXPECT_EQ(arrears(11), c.arrears);
        EXPECT_EQ(sqlStr("SELECT GROUP_CONCAT(osszeg ORDER BY kifizetes) FROM kifizetes WHERE "
                         "szla = ?",
                         {forint}, ""),
                  c.logged);
        if (c.told) {
            ASSERT_EQ(sink.shown.size(), 1);
            EXPECT_TRUE(
                QString(sink.lastText()).remove(' ').startsWith(QStringLiteral("Aszámlára2000")))
                << sink.lastText().toStdString();
        } else {
            EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
        }
        // Every row's arrears are its gross less what was paid of it.
        EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM vw_folyoszamla f JOIN szla s ON (s.szla = f.szla) "
                         "WHERE f.hatralek <> s.brutto - s.penzfizetve",
                         -1),
                  0);
    }
}

// The tax-audit export by date proposes the period from the same day one
// month back to today, by the server's date.
TEST_F(FidelityMainwin, TaxAuditExportProposesOneMonthBackToToday) {
    start();
    const QDate today = QDate::fromString(sqlStr("SELECT CURDATE()", ""), Qt::ISODate);
    ASSERT_TRUE(today.isValid());
    QDate from, to;
    onNextModal([&](QWidget* dlg) {
        const auto dates = dlg->findChildren<QDateEdit*>();
        ASSERT_GE(dates.size(), 2);
        from = dates[0]->date();
        to = dates[1]->date();
        static_cast<QDialog*>(dlg)->reject();
    });
    run("aNav1");
    EXPECT_EQ(to, today);
    EXPECT_EQ(from, today.addMonths(-1));
}

// The start-up settles a remainder under one forint of a booked forint
// invoice that was paid: the paid amount becomes the gross. Money still owed
// stays as it is: a remainder under one euro, an invoice never paid, a draft.
TEST_F(FidelityMainwin, StartUpSettlesForintRemaindersOfPaidInvoices) {
    const struct {
        const char* gross;
        const char* paid;
        const char* currency;
        const char* booked;
        const char* after;
    } cases[] = {
        {"100.40", "100.00", "HUF", "I", "100.40"}, {"5000.60", "5000.00", "HUF", "I", "5000.60"},
        {"10.50", "10.00", "EUR", "I", "10.00"},    {"0.60", "0.00", "HUF", "I", "0.00"},
        {"50.30", "50.00", "HUF", "N", "50.00"},    {"200.00", "198.50", "HUF", "I", "198.50"},
    };
    QList<int> keys;
    int n = 0;
    for (const auto& c : cases)
        keys << invoice(QStringLiteral("FM-%1").arg(++n), 11, c.gross, c.paid, c.currency,
                        c.booked);
    QStringList expected;
    for (const auto& c : cases)
        expected << QString::fromLatin1(c.after);
    const auto paidAmounts = [&keys] {
        QStringList amounts;
        for (int key : keys)
            amounts << sqlStr("SELECT CAST(penzfizetve AS CHAR) FROM szla WHERE szla = ?", {key},
                              "");
        return amounts;
    };
    start();
    // The repairs run once the window is painted.
    QTRY_COMPARE_WITH_TIMEOUT(paidAmounts(), expected, 10000);
}

// "Összes számla nyomtatás" walks the invoice list from its first row in
// the order shown: newest first as the list opens, by customer name once the
// user clicked that column's title. Invoice 1 is Cecil's, 2 Aladár's, 3
// Béla's; the numbers run 1, 2, 3.
TEST_F(FidelityMainwin, PrintAllFollowsTheOrderOfTheList) {
    invoice("PA-1", 11, "1000.00", "0.00");
    invoice("PA-2", 12, "2000.00", "0.00");
    invoice("PA-3", 13, "3000.00", "0.00");
    start();
    frm_Main = win.get();
    RecordingPrintOutput out;
    win->lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    win->lists().selectView(ViewSzla);
    auto printAll = [&] {
        testdb::adminExec("UPDATE szla SET nyomtatva = 0");
        out.clear();
        sink.answers = {IdYes};
        onNextModal([](QWidget* w) {
            auto* r = qobject_cast<Tfrm_Radio*>(w);
            ASSERT_NE(r, nullptr) << w->metaObject()->className();
            r->setChosen(2);
            r->accept();
        });
        activate();
        QTest::keyClick(win.get(), Qt::Key_F8, Qt::ControlModifier);
        QStringList titles;
        for (const ShownReport& d : out.docs())
            titles << d.title;
        return titles;
    };
    EXPECT_EQ(printAll(), (QStringList{"PA-3", "PA-2", "PA-1"}));
    TListDataset* list = win->lists().dataset(ViewSzla);
    EXPECT_EQ(list->current(), 0) << "back on the first row";

    QHeaderView* header = win->lists().grid(ViewSzla)->horizontalHeader();
    const int nameColumn = list->columnOf("ugyfel_nev");
    ASSERT_GE(nameColumn, 0);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(nameColumn) + 5, 5));
    ASSERT_EQ(list->value(0, "ugyfel_nev").toString(), "Aladár Bt.");
    EXPECT_EQ(printAll(), (QStringList{"PA-2", "PA-3", "PA-1"}));
}
