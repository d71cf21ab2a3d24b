// A job for paper that no printer takes, from the main window's own print
// command and from a list report's print-type window: the reason with the
// offer of the preview or a PDF copy is asked over the window that runs the
// print, the copy made is told after it, word for word as before, and a
// cancelled offer writes nothing.
#include "tests/support/ProgramAccountWindow.h"

#include "foundation/db/ListDataset.h"
#include "main_window/ListController.h"
#include "reports/NyomKozos.h"
#include "reports/NyomValaszt.h"
#include "tests/support/MenuAction.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/PdfText.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include <functional>

namespace {

class PrintOffer : public ProgramAccountWindow {
protected:
    // The print commands, each run from its menu as the user runs it; Run
    // returns when the command has finished.
    struct PrintCommand {
        const char* what;
        std::function<void(PrintOffer&)> run;
        const char* text; // a text of the printed list
    };
    static std::vector<PrintCommand> commands() {
        return {
            {"Nyomtatás on the customer list",
             [](PrintOffer& t) {
                 Tfrm_Main& w = *t.win;
                 w.lists().selectView(ViewVevo);
                 ASSERT_GT(w.lists().grid(ViewVevo)->model()->rowCount(), 0);
                 clickRow(w.lists().grid(ViewVevo), 0);
                 QAction* a = outputMenuAction(&w, QStringLiteral("aNyomtat"));
                 ASSERT_NE(a, nullptr);
                 a->trigger();
             },
             "Ügyféltörzs"},
            {"Cikktörzs with Nyomtatás in the print-type window",
             [](PrintOffer& t) {
                 bool chosen = false;
                 onModal<Tfrm_NyomValaszt>([&chosen](Tfrm_NyomValaszt* d) {
                     chosen = true;
                     d->setChoice(1);
                     for (QPushButton* b : d->findChildren<QPushButton*>())
                         if (b->text() == QStringLiteral("OK"))
                             QTest::mouseClick(b, Qt::LeftButton);
                 });
                 QAction* a = outputMenuAction(t.win.get(), QStringLiteral("aCikkNyom"));
                 ASSERT_NE(a, nullptr);
                 a->trigger();
                 EXPECT_TRUE(chosen) << "the print-type window did not open";
             },
             "Cikktörzs"},
        };
    }
};

} // namespace

TEST_F(PrintOffer, TheOfferIsAskedAndTheCopyToldInTheirOrder) {
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    ASSERT_TRUE(installedPrinters().isEmpty());
    for (const PrintCommand& c : commands()) {
        SCOPED_TRACE(c.what);
        // No: the PDF copy, then where it is.
        const QStringList before = pdfsInDocuments();
        sink.shown.clear();
        sink.answers = {IdNo};
        c.run(*this);
        ASSERT_EQ(sink.shown.size(), 2) << sink.texts().join(" | ").toStdString();
        const MsgRequest question = sink.shown[0];
        EXPECT_EQ(question.caption, "Nyomtatás");
        EXPECT_EQ(question.buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(question.icon, MsgIcon::Question);
        EXPECT_TRUE(question.text.startsWith(
            "A nyomtatás nem sikerült. Nincs nyomtató beállítva ezen a gépen."))
            << question.text.toStdString();
        const QStringList after = pdfsInDocuments();
        ASSERT_EQ(after.size(), before.size() + 1) << after.join(",").toStdString();
        QString made;
        for (const QString& f : after)
            if (!before.contains(f))
                made = documents_ + "/" + f;
        EXPECT_TRUE(question.text.endsWith(
            "\n\nIgen: a nyomtatási kép megnyitása.\nNem: PDF másolat mentése ide: " + made))
            << question.text.toStdString();
        const MsgRequest told = sink.shown[1];
        EXPECT_EQ(told.caption, "Üzenet");
        EXPECT_EQ(told.icon, MsgIcon::Information);
        EXPECT_EQ(told.buttons, MsgButtons::Ok);
        EXPECT_EQ(told.text, "A PDF másolat elkészült: " + made);
        const QString text = pdfToText(made);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.text))) << text.toStdString();

        // Mégse: the question alone, and nothing written.
        sink.shown.clear();
        sink.answers = {IdCancel};
        c.run(*this);
        ASSERT_EQ(sink.shown.size(), 1) << sink.texts().join(" | ").toStdString();
        EXPECT_TRUE(sink.shown[0].text.startsWith("A nyomtatás nem sikerült. "))
            << sink.shown[0].text.toStdString();
        EXPECT_EQ(pdfsInDocuments(), after);
    }
}

// A PDF folder that cannot be made: the offer is the preview alone, with
// why no copy can be made, and a "Nem" writes nothing and tells nothing more.
TEST_F(PrintOffer, WithoutAPdfFolderOnlyThePreviewIsOffered) {
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    // A file where the folder should be.
    QFile blocker(dir.filePath("nem-mappa"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Beall.PdfPath = dir.filePath("nem-mappa/pdf");
    for (const PrintCommand& c : commands()) {
        SCOPED_TRACE(c.what);
        sink.shown.clear();
        sink.answers = {IdNo};
        c.run(*this);
        ASSERT_EQ(sink.shown.size(), 1) << sink.texts().join(" | ").toStdString();
        const MsgRequest question = sink.shown[0];
        EXPECT_EQ(question.caption, "Nyomtatás");
        EXPECT_EQ(question.buttons, MsgButtons::YesNo);
        EXPECT_EQ(question.icon, MsgIcon::Warning);
        EXPECT_TRUE(question.text.startsWith(
            "A nyomtatás nem sikerült. Nincs nyomtató beállítva ezen a gépen."))
            << question.text.toStdString();
        EXPECT_TRUE(question.text.endsWith("\n\nMegnyitja a nyomtatási képet?\n\n(PDF másolat "
                                           "sem készíthető: A PDF mappa nem hozható létre: " +
                                           Beall.PdfPath + ")"))
            << question.text.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(Beall.PdfPath));
}
