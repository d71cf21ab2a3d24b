// The report commands driven through the main window's menu entries: the period asked first,
// then the VAT summary window, group printing, an invoice summary print and the HTML export
// of the shown list.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MenuAction.h"
#include "tests/support/ReportsFixture.h"

#include "foundation/db/ListDataset.h"
#include "main_window/ActionIds.h"
#include "main_window/ListaExport.h"
#include "reports/GridHtml.h"
#include "reports/SzlaAfaOssz.h"
#include "reports/SzlaCsoportos.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ReportsMenu : public MainwinDemoTest {
protected:
    // Triggers the menu entry, accepts the period dialog it asks first, and
    // runs Then on the window that opens next (closing it afterwards).
    void throughPeriod(const char* action, const QString& periodDialog,
                       const std::function<void(QWidget*)>& then) {
        QAction* a = outputMenuAction(win.get(), QString::fromLatin1(action));
        ASSERT_NE(a, nullptr) << action;
        ASSERT_TRUE(a->isEnabled()) << action;
        auto asked = std::make_shared<QString>();
        onNextModal([asked, then, periodDialog](QWidget* period) {
            *asked = period->objectName();
            if (then)
                onNextModal(
                    [then](QWidget* w) {
                        then(w);
                        if (auto* d = qobject_cast<QDialog*>(w))
                            d->reject();
                    },
                    period);
            if (auto* d = qobject_cast<QDialog*>(period))
                d->accept();
        });
        a->trigger();
        EXPECT_EQ(*asked, periodDialog);
    }
};

TEST_F(ReportsMenu, VatSummaryAndGroupPrintingOpenThroughTheirEntries) {
    start();
    Beall.Nyomtathat = true;
    QString opened;
    int rows = -1;
    throughPeriod(Act::aAfa, "frm_Idoszak", [&](QWidget* w) {
        opened = w->objectName();
        if (auto* s = qobject_cast<Tfrm_SzlaAfaOssz*>(w))
            rows = s->list()->rowCount();
    });
    EXPECT_EQ(opened, "frm_SzlaAfaOssz");
    // The demo's booked invoices of the last month.
    EXPECT_GT(rows, 0);

    opened.clear();
    throughPeriod(Act::aCsopNyom, "frm_IdoszakTelj", [&](QWidget* w) { opened = w->objectName(); });
    EXPECT_EQ(opened, "frm_SzlaLista");
}

TEST_F(ReportsMenu, InvoiceSummaryPrintsThroughItsEntry) {
    start();
    Beall.Nyomtathat = true;
    // A user bound to one site: no site is asked.
    Beall.Globalnezet = false;
    Beall.Telephely = 1;
    RecordingPrintOutput out;
    RepChoice preview(0);
    throughPeriod(Act::aSzla1, "frm_IdoszakTelj", {});
    ASSERT_EQ(out.docs().size(), 1u);
    const QString text = out.lastPdfText();
    EXPECT_TRUE(text.contains("Kiadott számlák időszakra")) << text.toStdString();
    EXPECT_TRUE(text.contains("Számla")) << text.toStdString();
}

TEST_F(ReportsMenu, HtmlExportOfTheShownList) {
    start();
    Beall.Excelbe = true;
    const QString path = dir.filePath("html/cikkek.htm");
    QAction* a = outputMenuAction(win.get(), QString::fromLatin1(Act::aHtml));
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    QString opened;
    onNextModal([&](QWidget* w) {
        opened = w->objectName();
        auto* dlg = qobject_cast<Tfrm_Grid2Html*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->setPath(path);
        dlg->setOpenAfter(false);
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->objectName() == "btnOK")
                b->click();
    });
    a->trigger();
    EXPECT_EQ(opened, "frm_Grid2Html");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString page = decodeCp1250(f.readAll());
    const TListDataset* shown = win->lists().dataset(win->lists().currentView());
    ASSERT_NE(shown, nullptr);
    const int items = sqlInt(listaExportCountSql(*shown), -1);
    EXPECT_GT(items, 0);
    EXPECT_TRUE(page.contains(QStringLiteral("Összesen %1 sor.").arg(items))) << items;
    EXPECT_TRUE(page.contains("charset=windows-1250"));
    // The folder of the export becomes the next one's.
    EXPECT_EQ(Beall.Html, dir.filePath("html") + "/");
}

} // namespace
