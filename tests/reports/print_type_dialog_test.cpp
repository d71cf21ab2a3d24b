// The print-type dialog and the run of a list report around it.
#include "foundation/settings/Beall.h"
#include "reports/NyomKozos.h"
#include "reports/NyomValaszt.h"
#include "tests/support/RecordingPrintOutput.h"
#include "tests/support/TestDb.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(PrintingDialog, PrinterListOnlyForPrintingAndNameAsTyped) {
    // With false the dialog offers three choices; with true it offers a fourth.
    Tfrm_NyomValaszt dlg({"Irodai HP", "Címke"}, false);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Nyomtatás típusa"));
    EXPECT_EQ(dlg.itemCount(), 3);
    // The printer box starts disabled and is enabled only while choice 1 is picked.
    EXPECT_EQ(dlg.choice(), 0);
    EXPECT_FALSE(dlg.findChild<QComboBox*>("cbNyomtato")->isEnabled());
    dlg.setChoice(1);
    EXPECT_TRUE(dlg.findChild<QComboBox*>("cbNyomtato")->isEnabled());
    dlg.setPrinterName("kézzel írt");
    dlg.setChoice(2);
    EXPECT_FALSE(dlg.findChild<QComboBox*>("cbNyomtato")->isEnabled());
    // A typed name survives the box being disabled again.
    EXPECT_EQ(dlg.printerName(), QStringLiteral("kézzel írt"));
    EXPECT_EQ(Tfrm_NyomValaszt({}, true).itemCount(), 4);
}

class PrintingListRun : public DemoDbTest {};

TEST_F(PrintingListRun, ChoiceDecidesOutputAndTheProposalIsNeverKept) {
    // Records each print and preview with the printer it went to.
    RecordingPrintOutput out({QStringLiteral("Lista_nyomtato"), QStringLiteral("Raktar")});
    // The dialog proposes this setting as the printer name.
    Beall.PrnEgyeb = "Lista_nyomtato";
    int answer = 1;
    QStringList proposed;
    // The user reads the proposal; to print, picks "Nyomtatás" and types
    // another printer's name.
    const RepChoice choice([&](Tfrm_NyomValaszt& d) {
        EXPECT_EQ(d.itemCount(), 3);
        proposed << d.printerName();
        if (answer == 1) {
            // The second radio button is "Nyomtatás". The click at x = 6 lands on its indicator.
            QRadioButton* print = d.findChildren<QRadioButton*>().at(1);
            QTest::mouseClick(print, Qt::LeftButton, {}, QPoint(6, print->height() / 2));
            QLineEdit* name = d.findChild<QComboBox*>()->lineEdit();
            // Selecting first makes the typed text replace the proposal instead of adding to it.
            name->selectAll();
            QTest::keyClicks(name, "Raktar");
        }
        return answer;
    });

    rpt::Table rows(QStringList{"nev"});
    rows.addRow({"Első"});
    rpt::Report r;
    listReportFurniture(r, "Próba lista", "qrProba");
    r.setData(std::make_shared<rpt::Table>(rows));
    r.detail().height = 5;
    r.detail().add(rpt::fieldElement("nev", {0, 0, 50, 4}));

    runListReport(r, rows);
    EXPECT_EQ(out.prints().size(), 1u);
    answer = 0;
    runListReport(r, rows);
    EXPECT_EQ(out.previews().size(), 1u);
    answer = -1;
    runListReport(r, rows);

    // The proposal is read on every run, the cancelled one included.
    EXPECT_EQ(proposed, QStringList({"Lista_nyomtato", "Lista_nyomtato", "Lista_nyomtato"}));
    // Only the print and the preview reached the output: the print on the
    // printer typed, the preview on the proposed one.
    EXPECT_EQ(out.docs().size(), 2u);
    EXPECT_EQ(out.printers(), QStringList({"Raktar", "Lista_nyomtato"}));
    // The typed printer is used once and is never written back to the setting.
    EXPECT_EQ(Beall.PrnEgyeb, QStringLiteral("Lista_nyomtato"));
    const QString text = out.docs()[0].pages.value(0);
    for (const char* s :
         {"Próba lista", "Példa Kereskedelmi Kft.", "Első", "Pennar", "oldal: 1", "www.pennar.hu"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // The footer names the report that printed the page.
    EXPECT_TRUE(text.contains("qrProba")) << text.toStdString();
}

} // namespace
