// The main window's print commands print the document of the row the user clicked in the
// invoice list, through the menu entries, and count a paper print on that document only; the
// PDF copy by e-mail is made of and mailed for that document only.
#include "tests/support/FakeMailProgram.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MenuAction.h"
#include "tests/support/RecordingPrintOutput.h"

#include "documents/Kozos.h"
#include "foundation/transfer/MapiMail.h"
#include "reports/NyomKozos.h"
#include "reports/engine/Document.h"
#include "tests/support/HeaderReads.h"

#include <QToolBar>

namespace {

// The titles of what the user got: the preview windows and the paper jobs.
class RowPrintRecorder : public RecordingPrintOutput {
public:
    QStringList previewTitles() {
        QStringList out;
        for (const ShownReport& r : previews())
            out << r.title;
        return out;
    }
    QStringList printTitles() {
        QStringList out;
        for (const ShownReport& r : prints())
            out << r.title;
        return out;
    }
};

int printCountOf(int szla) {
    return sqlInt(QStringLiteral("SELECT COALESCE(nyomtatva, 0) FROM szla WHERE szla = ?"), {szla},
                  -1);
}

// The print's title: the document's number with its slashes as dashes.
QString titleOf(int szla) {
    return sqlStr(QStringLiteral("SELECT szlastr FROM szla WHERE szla = ?"), {szla}, QString())
        .replace(QLatin1Char('/'), QLatin1Char('-'));
}

} // namespace

TEST_F(MainwinDemoTest, PrintAndPreviewActOnTheClickedDocument) {
    RowPrintRecorder out;
    Tfrm_Main& w = start();
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    QTableView* g = w.lists().grid(ViewSzla);
    ASSERT_GE(g->model()->rowCount(), 3);
    const int first = w.lists().dataset(ViewSzla)->currentKey().toInt();

    // Paper print of the second row.
    clickRow(g, 1);
    const int second = w.lists().dataset(ViewSzla)->currentKey().toInt();
    ASSERT_NE(second, first);
    const int firstBefore = printCountOf(first);
    const int secondBefore = printCountOf(second);
    QAction* print = menuAction("aNyomtat");
    ASSERT_NE(print, nullptr);
    print->trigger();
    ASSERT_FALSE(out.printTitles().isEmpty());
    for (const QString& title : out.printTitles())
        EXPECT_EQ(title, titleOf(second));
    EXPECT_EQ(printCountOf(second), secondBefore + out.printTitles().size());
    EXPECT_EQ(printCountOf(first), firstBefore) << "the first row was counted";
    EXPECT_EQ(w.lists().dataset(ViewSzla)->currentKey().toInt(), second)
        << "the list stays on the printed document";

    // Preview of the third row: shown, not counted.
    clickRow(g, 2);
    const int third = w.lists().dataset(ViewSzla)->currentKey().toInt();
    ASSERT_NE(third, second);
    const int thirdBefore = printCountOf(third);
    QAction* preview = menuAction("aNyomtatKep");
    ASSERT_NE(preview, nullptr);
    preview->trigger();
    ASSERT_EQ(out.previewTitles().size(), 1);
    EXPECT_EQ(out.previewTitles().first(), titleOf(third));
    EXPECT_EQ(printCountOf(third), thirdBefore);
}

TEST_F(MainwinDemoTest, PdfCopyByMailActsOnTheClickedDocument) {
    RowPrintRecorder out;
    FakeMailProgram mailer;
    Tfrm_Main& w = start();
    Beall.PdfPath = dir.filePath(QStringLiteral("pdf"));
    sqlExec(QStringLiteral("UPDATE ugyfel SET emil = 'vevo@pelda.hu'"));
    sqlExec(QStringLiteral("UPDATE szla SET kuldve = 'N'"));
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    QTableView* g = w.lists().grid(ViewSzla);
    // A booked document below the first row.
    int row = 0;
    int chosen = 0;
    for (int r = 1; r < g->model()->rowCount() && chosen == 0; ++r) {
        clickRow(g, r);
        const int key = w.lists().dataset(ViewSzla)->currentKey().toInt();
        if (sqlStr(QStringLiteral("SELECT konyvelve FROM szla WHERE szla = ?"), {key}, QString()) ==
            QLatin1String("I")) {
            row = r;
            chosen = key;
        }
    }
    ASSERT_GT(chosen, 0) << "the demo has a booked document below the first row";
    clickRow(g, row);
    // The invoice list's own tool bar holds it, under "Nyomtat".
    auto* bar = w.lists().panel(ViewSzla)->findChild<QToolBar*>(QStringLiteral("ToolBarSzla"));
    ASSERT_NE(bar, nullptr);
    QAction* send = outputMenuAction(bar, QStringLiteral("aKuldes"));
    ASSERT_NE(send, nullptr);
    send->trigger();
    QStringList mailed;
    for (const QStringList& run : mailer.runs())
        mailed << run.join(QLatin1Char(' '));
    ASSERT_EQ(mailed.size(), 1) << sink.lastText().toStdString();
    EXPECT_TRUE(
        mailed.first().contains(headerreads::pdfNameNow(chosen, true) + QStringLiteral(".pdf")))
        << mailed.first().toStdString();
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT GROUP_CONCAT(szla) FROM szla WHERE kuldve = 'I'"), {},
                     QString()),
              QString::number(chosen));
}
