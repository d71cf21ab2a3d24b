// The combined invoice window when the invoice cannot be made: a marked proforma another
// workstation fulfilled meanwhile, and marked proformas of two currencies. The user reads why in
// the window's message, nothing is made, and the list shows again what can still be combined.
#include "documents/OsszevontSzamla.h"
#include "documents/data/DocumentStore.h"
#include "documents/data/OsszJelolStore.h"
#include "foundation/app/Munkaallomas.h"
#include "main_window/ListController.h"
#include "master_data/UgyfelValaszt.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/PaymentsMainWindowFixture.h"

#include <functional>

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

class CombinedInvoiceRefusals : public PaymentsMainwinBase {
protected:
    void SetUp() override {
        PaymentsMainwinBase::SetUp();
        numbering::alapadatok();
        setMunkaallomasNev(QStringLiteral("gep-A"));
    }
    void TearDown() override {
        setMunkaallomasNev(QString());
        PaymentsMainwinBase::TearDown();
    }
    // A proforma of customer 1 with one line of item A1 (27 %), booked or
    // left a draft.
    static int proforma(int qty, int price, bool booked) {
        const docdata::NewDocument head = numbering::newDocument(DocKind::Proforma, 1);
        const QList<docdata::DocumentLine> lines{numbering::bookingLine("A1", qty, price)};
        return booked ? numbering::bookedDocument(head, lines)
                      : docdata::DocumentStore().create(head, lines);
    }
    static int invoices() { return sqlInt("SELECT COUNT(*) FROM szla WHERE szlatip = 'S'", 0); }
};

TEST_F(CombinedInvoiceRefusals, TheUserIsToldWhyAndTheListShowsWhatIsLeft) {
    struct Case {
        const char* name;
        // Before "Számla készítése": what else happens to the two marked
        // proformas (First, Second).
        std::function<void(int first, int second)> meanwhile;
        const char* message;
        int rowsAfter;   // rows the list shows after the message
        int markedAfter; // of them marked
        int invoicesMadeByOthers;
    };
    const Case cases[] = {
        {"another workstation fulfilled the first meanwhile",
         [](int first, int) {
             docdata::OsszJelolStore b(QStringLiteral("gep-B"), 1, DocKind::Proforma);
             b.toggle(first);
             ASSERT_TRUE(docdata::DocumentStore()
                             .combine(1, QStringLiteral("gep-B"), DocKind::Proforma, "masik")
                             .ok());
         },
         "Ezt a bizonylatot közben egy másik munkahelyen teljesítették.", 1, 1, 1},
        {"the second is in euro",
         [](int, int second) {
             testdb::adminExec("UPDATE szla SET vat = 'EUR', vatszorzo = 400 WHERE szla = ?",
                               {second});
         },
         "A jelölt bizonylatok devizaneme eltér, nem kerülhetnek egy számlára.", 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What an earlier case left is no longer combinable.
        testdb::adminExec("DELETE FROM szla_jelol");
        testdb::adminExec("UPDATE szla SET teljesult = 'I' WHERE szlatip = 'P'");
        // The second a draft, whose currency another workstation may still
        // change.
        const int first = proforma(3, 1000, true);
        const int second = proforma(2, 157, false);
        const int before = invoices();
        start();
        select(ViewProforma, second);
        int rowsAfter = -1, markedAfter = -1;
        QStringList shown;
        bool reached = false;
        onNextModal([&](QWidget* dlg) {
            auto* picker = qobject_cast<Tfrm_UgyfelValaszt*>(dlg);
            ASSERT_NE(picker, nullptr) << dlg->metaObject()->className();
            onNextModal([&](QWidget* dlg2) {
                auto* w = qobject_cast<Tfrm_OsszevontSzamla*>(dlg2);
                ASSERT_NE(w, nullptr) << dlg2->metaObject()->className();
                auto command = [w](const char* name) {
                    QAction* a = w->findChild<QAction*>(QString::fromLatin1(name));
                    ASSERT_NE(a, nullptr) << name;
                    a->trigger();
                };
                ASSERT_EQ(w->rowCount(), 2);
                w->setCurrentRow(0);
                command("aJelol");
                command("aJelol");
                ASSERT_TRUE(w->marked(0) && w->marked(1));
                c.meanwhile(first, second);
                sink.shown.clear();
                sink.answers = {IdYes};
                command("aKeszit");
                reached = true;
                shown = sink.texts();
                rowsAfter = w->rowCount();
                markedAfter = 0;
                for (int row = 0; row < w->rowCount(); ++row)
                    markedAfter += w->marked(row) ? 1 : 0;
                w->reject();
            });
            picker->findChild<QAction*>("aElfogad")->trigger();
        });
        dropDownCommand(win->lists().panel(ViewProforma), "Teljesült", "aTeljesult2");
        ASSERT_TRUE(reached);
        // The confirmation, then the reason, word for word.
        EXPECT_EQ(shown, QStringList({"Valóban elkészítsem a számlát?", c.message}));
        EXPECT_EQ(rowsAfter, c.rowsAfter);
        EXPECT_EQ(markedAfter, c.markedAfter);
        EXPECT_EQ(invoices(), before + c.invoicesMadeByOthers) << "the window made no invoice";
        EXPECT_EQ(sqlStr("SELECT teljesult FROM szla WHERE szla = ?", {second}, "?"), "N");
    }
}

} // namespace
