// The document prints opened from the main window's menu entries: the
// delivery note and the invoice annex of the current document, the envelope
// and the registered-mail coupon of its customer.
#include "tests/main_window/mainroad_mainwin_seged.h"
#include "tests/reports/output_menu_seged.h"
#include "tests/reports/reports_seged.h"

#include "foundation/db/ListDataset.h"
#include "main_window/ActionIds.h"
#include "main_window/ListSql.h"

namespace {

class LayoutsMenu : public MainwinDemoTest {
protected:
    // Triggers the entry on demo invoice 2 of the invoice list and returns
    // the text of what it sent to the preview.
    QString onInvoice(const char* action) {
        win->lists().SetDocFilter(ViewSzla, DocFilter::Osszes);
        win->lists().SelectView(ViewSzla);
        EXPECT_TRUE(win->lists().dataset(ViewSzla)->locateKey(2));
        EXPECT_EQ(win->lists().CurrentKey(ViewSzla).toInt(), 2);
        QAction* a = OutputMenuAction(win.get(), QString::fromLatin1(action));
        EXPECT_NE(a, nullptr) << action;
        if (a == nullptr)
            return {};
        EXPECT_TRUE(a->isEnabled()) << action;
        const size_t before = out.docs.size();
        a->trigger();
        EXPECT_EQ(out.docs.size(), before + 1) << action << " " << sink.lastText().toStdString();
        return out.lastPdfText();
    }
    RepOutput out;
};

TEST_F(LayoutsMenu, DocumentPrintsOpenThroughTheirEntries) {
    start();
    frm_Main = win.get();
    Beall.Nyomtathat = true;
    Beall.Szallevnyomar = true;
    RepChoice preview(0);
    const QString number = SqlStr("SELECT szlastr FROM szla WHERE szla = 2;", "");

    const QString note = onInvoice(Act::aSzallevNyom);
    EXPECT_TRUE(note.contains("Szállítólevél")) << note.toStdString();
    EXPECT_TRUE(note.contains("Monitor 24")) << note.toStdString();
    EXPECT_GT(SqlInt("SELECT szallev FROM szla WHERE szla = 2;", 0), 0);

    const QString annex = onInvoice(Act::aSzlaMell);
    EXPECT_TRUE(annex.contains("Számla melléklet")) << annex.toStdString();
    EXPECT_TRUE(annex.contains("85285210")) << annex.toStdString();
    EXPECT_TRUE(annex.contains(number)) << annex.toStdString();

    const QString envelope = onInvoice(Act::aBoritekNyom);
    EXPECT_TRUE(envelope.contains("A küldemény számlát tartalmaz")) << envelope.toStdString();
    EXPECT_TRUE(envelope.contains("Béta Építő Zrt.")) << envelope.toStdString();

    const QString coupon = onInvoice(Act::aAjanlott);
    EXPECT_TRUE(coupon.contains("Béta Építő Zrt.")) << coupon.toStdString();
    EXPECT_TRUE(coupon.contains("4024 Debrecen")) << coupon.toStdString();
}

} // namespace
