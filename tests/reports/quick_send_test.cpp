// QuickSend: the range rounded, one job file per listed invoice with an
// address, byte for byte; the sent-mail log of a document.
#include "documents/data/DocumentStore.h"
#include "foundation/dialogs/Inp.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "reports/QuickSend.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/ReportsFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest/QTest>
#include <algorithm>

namespace {

// Each test gets its own temporary folder: the settings in the global Beall are saved, then the
// PDF folder and the job folder are pointed into that folder, and only the job folder is created.
class QuickSendTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        numbering::alapadatok();
        saved_ = Beall;
        // The PDF folder is not made here; the window makes it, as the passing case of the refusal
        // test also shows, while a missing job folder is refused.
        Beall.PdfPath = dir_.filePath(QStringLiteral("pdf"));
        Beall.QuickSendEmil = dir_.filePath(QStringLiteral("jobs"));
        QDir().mkpath(Beall.QuickSendEmil);
    }
    void TearDown() override {
        // Beall is a global, so the saved copy is put back before the database fixture closes, and
        // later tests do not see the temporary paths.
        Beall = saved_;
        DbTest::TearDown();
    }
    TBeall saved_;
    QTemporaryDir dir_;
};

} // namespace

TEST_F(QuickSendTest, JobFilesForInvoicesWithAnAddress) {
    TestMsgSink sink;
    docdata::DocumentStore store;
    const int a = numbering::bookedDocument(store, numbering::newDocument(),
                                            {numbering::bookingLine("A1", 1, 100)});
    const int b = numbering::bookedDocument(store, numbering::newDocument(),
                                            {numbering::bookingLine("A1", 2, 100)});
    // Both booked documents belong to customer 1: clearing its address below also empties the job
    // list for the second one.
    sqlExec(QStringLiteral(
        "UPDATE ugyfel SET emil = 'vevo@pelda.hu', mobil = '+36301234567' WHERE ugyfel = 1"));
    const int na = sqlInt(QStringLiteral("SELECT szlaszam FROM szla WHERE szla = ?"), {a}, 0);
    const int nb = sqlInt(QStringLiteral("SELECT szlaszam FROM szla WHERE szla = ?"), {b}, 0);
    // The range check and the second window rely on the second document having the higher number.
    ASSERT_GT(nb, na);
    // The range typed as 1,4 and nb,4 is asked as the whole numbers 1 and nb.
    int tol = 0, ig = 0;
    // The inner onModal is set up before okClick closes the first prompt, so it is ready when
    // quickSendTartomany opens its second prompt.
    onModal<Tfrm_Inp>([&](Tfrm_Inp* d) {
        d->field()->setText(QStringLiteral("1,4"));
        d->okClick();
        onModal<Tfrm_Inp>([&](Tfrm_Inp* e) {
            e->field()->setText(QString::number(nb) + QStringLiteral(",4"));
            e->okClick();
        });
    });
    // Both prompts answered, so the range is accepted, and each typed value is cut to its whole
    // part.
    ASSERT_TRUE(quickSendTartomany(tol, ig));
    EXPECT_EQ(tol, 1);
    EXPECT_EQ(ig, nb);
    Tfrm_QuickSend w(na, na);
    ASSERT_EQ(w.model()->rowCount(), 1);
    // Column 2 of the list shows the customer's mobile number.
    EXPECT_EQ(w.model()->item(0, 2)->text(), QStringLiteral("+36301234567"));
    // The window first asks for confirmation; answering yes lets the jobs be written.
    sink.answers = {IdYes};
    EXPECT_EQ(w.emailKuldes(), 1);
    // The number is padded to five digits, so 42 gives "00042" and a job file named S00042.txt.
    const QString num = QStringLiteral("%1").arg(na, 5, 10, QLatin1Char('0'));
    QFile f(QDir(Beall.QuickSendEmil).filePath(QStringLiteral("S") + num + QStringLiteral(".txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString szlastr =
        sqlStr(QStringLiteral("SELECT szlastr FROM szla WHERE szla = ?"), {a}, QString());
    // The subject and body are compared as Latin-1 bytes with CRLF line ends, while the attachment
    // path is UTF-8. Slashes in the document's text number become hyphens, so "A/1" names
    // "A-1.pdf".
    const QByteArray expected =
        "#email=vevo@pelda.hu\r\n#subject=Elektronikus sz\xE1mlam\xE1solat "
        "k\xFCld\xE9s\r\n#attachment=" +
        (Beall.PdfPath + QLatin1Char('/') +
         QString(szlastr).replace(QLatin1Char('/'), QLatin1Char('-')) + QStringLiteral(".pdf"))
            .toUtf8() +
        "\r\n#body\r\nElektronikus sz\xE1mlam\xE1solat k\xFCld\xE9s\r\nBizonylatsz\xE1m: " +
        num.toLatin1() + "\r\n";
    EXPECT_EQ(f.readAll(), expected);
    // Without an address no job is written.
    sqlExec(QStringLiteral("UPDATE ugyfel SET emil = '' WHERE ugyfel = 1"));
    Tfrm_QuickSend w2(nb, nb);
    sink.answers = {IdYes};
    EXPECT_EQ(w2.emailKuldes(), 0);
    // Only the first run's file is there: the document without an address got no job.
    EXPECT_EQ(QDir(Beall.QuickSendEmil).entryList(QDir::Files).size(), 1);
}

TEST_F(QuickSendTest, SentMailLogOfADocument) {
    // Two rows belong to movement 7, with the flags 'I' and 'N', and one row belongs to movement
    // 8.
    sqlExec(QStringLiteral(
        "INSERT INTO mozgas_kuldve (mozgas, ezszamla, emil, felhasznalo, rogzitve) VALUES "
        "(7, 'I', 'a@pelda.hu', 'anna', '2026-03-04 05:06:07'), "
        "(7, 'N', 'b@pelda.hu', 'bela', NOW()), (8, 'I', 'c@pelda.hu', 'cili', NOW())"));
    // With the flag true, only the 'I' row of movement 7 is listed, as the address check below
    // confirms.
    Tfrm_MozgasKuldve w(7, true);
    ASSERT_EQ(w.model()->rowCount(), 1);
    // 0.1, 0.5, 0.2 and 0.2 of the grid's width less 44 (50, 250, 100 and
    // 100 of 544), each widened to its heading where the heading is wider
    // (Qt's own size of the heading); the first column marked until another
    // title is clicked.
    auto* grid = w.findChild<QTableView*>(QStringLiteral("DBGrid1"));
    ASSERT_NE(grid, nullptr);
    w.show();
    // Measured at once: the dialog's layout sizes the grid again later.
    grid->resize(544, 200);
    const QList<int> shares{50, 250, 100, 100};
    QList<int> widths, wanted;
    for (int c = 0; c < 4; ++c) {
        widths << grid->columnWidth(c);
        // A column never ends up narrower than Qt's size hint for its heading.
        wanted << std::max(shares[c], grid->horizontalHeader()->sectionSizeHint(c));
    }
    EXPECT_EQ(widths, wanted);
    // The address column's share of 250 is wider than its heading, so the share holds as it is.
    EXPECT_EQ(widths[1], 250);
    EXPECT_EQ(gridColumnColor(grid, 0), SelColor);
    // The click lands 5 pixels inside the second heading, and that moves the marking to that
    // column.
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(gridColumnColor(grid, 1), SelColor);
    EXPECT_NE(gridColumnColor(grid, 0), SelColor);
    EXPECT_EQ(w.model()->item(0, 1)->text(), QStringLiteral("a@pelda.hu"));
    // The timestamp is shown as year.month.day hour:minute, without seconds.
    EXPECT_EQ(w.model()->item(0, 3)->text(), QStringLiteral("2026.03.04 05:06"));
}
