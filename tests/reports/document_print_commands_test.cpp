// The document prints opened from the main window's menu entries: the
// delivery note and the invoice annex of the current document, the envelope
// and the registered-mail coupon of its customer, and the envelopes of an
// invoice-number range through a real CUPS queue.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MenuAction.h"
#include "tests/support/ReportsFixture.h"

#include "foundation/db/ListDataset.h"
#include "foundation/dialogs/Inp.h"
#include "main_window/ActionIds.h"
#include "main_window/ListSql.h"
#include "tests/support/CupsServer.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/PdfText.h"

namespace {

class LayoutsMenu : public MainwinDemoTest {
protected:
    // Triggers the entry on demo invoice 2 of the invoice list and returns
    // the text of what it sent to the preview.
    QString onInvoice(const char* action) {
        win->lists().setDocFilter(ViewSzla, DocFilter::Osszes);
        win->lists().selectView(ViewSzla);
        EXPECT_TRUE(win->lists().dataset(ViewSzla)->locateKey(2));
        EXPECT_EQ(win->lists().currentKey(ViewSzla).toInt(), 2);
        QAction* a = outputMenuAction(win.get(), QString::fromLatin1(action));
        EXPECT_NE(a, nullptr) << action;
        if (a == nullptr)
            return {};
        EXPECT_TRUE(a->isEnabled()) << action;
        const size_t before = out.docs().size();
        a->trigger();
        EXPECT_EQ(out.docs().size(), before + 1) << action << " " << sink.lastText().toStdString();
        return out.lastPdfText();
    }
    RecordingPrintOutput out;
};

TEST_F(LayoutsMenu, DocumentPrintsOpenThroughTheirEntries) {
    start();
    frm_Main = win.get();
    Beall.Nyomtathat = true;
    Beall.Szallevnyomar = true;
    RepChoice preview(0);
    const QString number = sqlStr("SELECT szlastr FROM szla WHERE szla = 2;", "");

    const QString note = onInvoice(Act::aSzallevNyom);
    EXPECT_TRUE(note.contains("Szállítólevél")) << note.toStdString();
    EXPECT_TRUE(note.contains("Monitor 24")) << note.toStdString();
    EXPECT_GT(sqlInt("SELECT szallev FROM szla WHERE szla = 2;", 0), 0);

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

// Types the two numbers of the range into the number dialogs as they open.
void answerRange(const QString& first, const QString& last) {
    onModal<Tfrm_Inp>([first, last](Tfrm_Inp* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Számlaszám tartomány"));
        d->field()->setText(first);
        d->okClick();
        onModal<Tfrm_Inp>([last](Tfrm_Inp* e) {
            e->field()->setText(last);
            e->okClick();
        });
    });
}

TEST_F(LayoutsMenu, EnvelopesOfAnInvoiceNumberRangeInOneJob) {
    CupsServer& cups = out.cups();
    ASSERT_TRUE(cups.addQueue("Egyeb")) << cups.error().toStdString();
    ASSERT_TRUE(installedPrinters().contains("Egyeb"));
    start();
    frm_Main = win.get();
    Beall.PrnEgyeb = QStringLiteral("Egyeb");
    sqlExec("UPDATE beallit SET boritekkozepre = 'N';");
    win->lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    win->lists().selectView(ViewSzla);

    // 1,6 and 4,5 are the invoice numbers 2 to 4 (a half to the even one):
    // the demo invoices of kind S numbered 2, 3 and 4 belong to Béta Építő
    // Zrt. (4024 Debrecen, Piac utca 5.), Nagy Erzsébet (2100 Gödöllő,
    // Szabadság tér 6.) and Müller Bürobedarf GmbH (80331 München); the
    // proforma, the offer and the delivery note numbered 1 are no invoices.
    QAction* entry = outputMenuAction(win.get(), QString::fromLatin1(Act::aBoritekOsszes));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    answerRange("1,6", "4,5");
    dropDownCommand(win->lists().panel(ViewSzla), "Nyomtat", Act::aBoritekOsszes);
    ASSERT_TRUE(cups.waitForJobs(1)) << sink.texts().join('|').toStdString() << "\n"
                                     << installedPrinters().join(',').toStdString() << "\n"
                                     << cups.log().toStdString();
    const auto jobs = cups.jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].queue, QStringLiteral("Egyeb"));
    const QStringList pages = ::pdfToText(jobs[0].file).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3) << jobs[0].file.toStdString();
    const struct {
        const char* name;
        const char* irsz;
        const char* street;
    } envelopes[] = {{"Béta Építő Zrt.", "4024", "Piac utca 5."},
                     {"Nagy Erzsébet", "2100", "Szabadság tér 6."},
                     {"Müller Bürobedarf GmbH", "80331", "Sendlinger Straße 8."}};
    const QString issuer = sqlStr("SELECT tulajdonos FROM tulajdonos LIMIT 1;", "");
    for (int i = 0; i < 3; ++i) {
        const QString& page = pages[i];
        EXPECT_TRUE(page.contains(QString::fromUtf8(envelopes[i].name))) << i << page.toStdString();
        EXPECT_TRUE(page.contains(QString::fromUtf8(envelopes[i].irsz))) << i << page.toStdString();
        EXPECT_TRUE(page.contains(QString::fromUtf8(envelopes[i].street)))
            << i << page.toStdString();
        EXPECT_TRUE(page.contains("A küldemény számlát tartalmaz")) << i;
        EXPECT_TRUE(page.contains(issuer)) << i;
        for (int j = 0; j < 3; ++j) {
            if (j != i) {
                EXPECT_FALSE(page.contains(QString::fromUtf8(envelopes[j].name))) << i << j;
            }
        }
    }

    // A range no invoice of the list falls in prints nothing and says so.
    answerRange("900", "950");
    dropDownCommand(win->lists().panel(ViewSzla), "Nyomtat", Act::aBoritekOsszes);
    EXPECT_TRUE(sink.lastText().contains("tartományba")) << sink.lastText().toStdString();
    EXPECT_EQ(cups.jobs().size(), 1u);
}

} // namespace
