// The customer's address label: opened by its command on the customer list,
// laid out by the report engine on one 89 x 36 mm label and sent to the
// chosen printer or the preview (read back here as PDF); quotes and "ő" in
// the address are printed as typed, and the contact equal to the name is
// left out; on a label printer of CUPS the job carries the label's own paper.
#include "tests/support/MainWindowFixture.h"

#include "foundation/db/ListDataset.h"
#include "interfaces/DymoUgyf.h"
#include "main_window/ListController.h"
#include "tests/support/CupsServer.h"
#include "tests/support/PdfText.h"
#include "tests/support/ReportsFixture.h"

#include <QComboBox>

class ExportsCimke : public MainwinDemoTest {
protected:
    // Starts the main window as the program's one main window (the commands
    // reach it so); its label command.
    QAction* startWithLabelCommand() {
        Tfrm_Main& w = start();
        frm_Main = &w;
        for (QAction* a : w.findChildren<QAction*>())
            if (a->objectName() == "aDymoUgyf")
                return a;
        return nullptr;
    }
};

TEST_F(ExportsCimke, TheSelectedCustomersLabelGoesThroughTheReportEngine) {
    sqlExec("INSERT INTO ugyfel (ugyfel_nev, kapcsolat, cim_irsz, cim_varos, cim_cim, torolve) "
            "VALUES ('Ősz \"Öcsi\" & Társa Bt.', 'Ősz \"Öcsi\" & Társa Bt.', '9400', 'Sopron', "
            "'Fő tér 1. ; 2/B', 'N'), ('Kis Kft.', 'Nagy Ödön', '1011', 'Budapest', 'Fő u. 2.', "
            "'N')");
    const int first = sqlInt("SELECT MIN(ugyfel) FROM ugyfel WHERE ugyfel_nev LIKE 'Ősz%'", 0);
    const int second = sqlInt("SELECT ugyfel FROM ugyfel WHERE ugyfel_nev = 'Kis Kft.'", 0);
    QAction* label = startWithLabelCommand();
    ASSERT_NE(label, nullptr);
    Tfrm_Main& w = *frm_Main;
    struct Case {
        int customer;
        const char* lines[4]; // as the label shows them
    } cases[] = {
        {first, {"Ősz \"Öcsi\" & Társa Bt.", "9400 Sopron", "Fő tér 1. ; 2/B", nullptr}},
        {second, {"Kis Kft.", "Nagy Ödön", "1011 Budapest", "Fő u. 2."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.customer);
        w.lists().selectView(ViewVevo);
        ASSERT_TRUE(w.lists().dataset(ViewVevo)->locateKey(c.customer));
        RecordingPrintOutput out;
        QString shown;
        onNextModal([&](QWidget* d) {
            auto* f = qobject_cast<Tfrm_DymoUgyf*>(d);
            ASSERT_NE(f, nullptr);
            shown = f->lblMinta->text();
            f->cbPrinter->setCurrentIndex(0); // the preview
            QTest::mouseClick(f->findChild<QPushButton*>("bOK"), Qt::LeftButton);
        });
        label->trigger();
        QStringList expected;
        for (const char* l : c.lines)
            if (l != nullptr)
                expected << QString::fromUtf8(l);
        EXPECT_EQ(shown.split('\n'), expected);
        ASSERT_EQ(out.docs().size(), 1u);
        EXPECT_EQ(out.docs().back().pageSize, QSizeF(89, 36));
        const QString text = out.lastPdfText();
        qsizetype at = -1;
        for (const QString& l : expected) {
            const qsizetype next = text.indexOf(l);
            EXPECT_GT(next, at) << l.toStdString() << "\n" << text.toStdString();
            at = next;
        }
        // The contact equal to the name is not printed twice.
        EXPECT_EQ(text.count(expected.first()), 1) << text.toStdString();
    }
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.texts().join(" | ").toStdString();
}

TEST_F(ExportsCimke, TheLabelReachesACupsLabelPrinterOnItsOwnPaper) {
    CupsServer cups;
    if (!cups.ok())
        GTEST_SKIP() << cups.error().toStdString();
    ASSERT_TRUE(cups.addQueue("Cimkenyomtato")) << cups.error().toStdString();
    sqlExec("INSERT INTO ugyfel (ugyfel_nev, kapcsolat, cim_irsz, cim_varos, cim_cim, torolve) "
            "VALUES ('Őrség \"Fa\" Kft.', 'Szűcs Éva', '9941', 'Őriszentpéter', "
            "'Templom u. 3.; 1/2', 'N')");
    const int customer = sqlInt("SELECT MAX(ugyfel) FROM ugyfel WHERE ugyfel_nev LIKE 'Őrség%'", 0);
    QAction* label = startWithLabelCommand();
    ASSERT_NE(label, nullptr);
    Tfrm_Main& w = *frm_Main;
    w.lists().selectView(ViewVevo);
    ASSERT_TRUE(w.lists().dataset(ViewVevo)->locateKey(customer));
    onNextModal([&](QWidget* d) {
        auto* f = qobject_cast<Tfrm_DymoUgyf*>(d);
        ASSERT_NE(f, nullptr);
        const int at = f->cbPrinter->findText("Cimkenyomtato");
        ASSERT_GT(at, 0);
        f->cbPrinter->setCurrentIndex(at);
        QTest::mouseClick(f->findChild<QPushButton*>("bOK"), Qt::LeftButton);
    });
    label->trigger();
    ASSERT_TRUE(cups.waitForJobs(1)) << sink.texts().join(" | ").toStdString();
    const CupsServer::Job job = cups.jobs().front();
    EXPECT_EQ(job.queue, QStringLiteral("Cimkenyomtato"));
    // The job names the label's own paper, 89 x 36 mm (CUPS writes the
    // shorter side first), not A4 or Letter.
    EXPECT_TRUE(job.media.contains("36x89mm") || job.media.contains("89x36mm"))
        << job.media.toStdString() << "\n"
        << cups.log().toStdString();
    // One label, its lines in order, as typed (quotes, ";", "ő" and "ű").
    const QStringList pages = ::pdfToText(job.file).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 1) << job.file.toStdString();
    qsizetype at = -1;
    for (const char* l :
         {"Őrség \"Fa\" Kft.", "Szűcs Éva", "9941 Őriszentpéter", "Templom u. 3.; 1/2"}) {
        const qsizetype next = pages[0].indexOf(QString::fromUtf8(l));
        EXPECT_GT(next, at) << l << "\n" << pages[0].toStdString();
        at = next;
    }
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.texts().join(" | ").toStdString();
}
