// "Excelbe (CSV)" of a list report's print-type choice: the main window's
// "Cikktörzs nyomtatás" opens the delimited-text export window over the
// report's rows, and the file the user starts there holds them.
#include "exports/Hatarolt.h"
#include "reports/NyomValaszt.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModalWindows.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

class ListReportExport : public MainwinTest {
protected:
    // Two items in two categories and a deleted one the list leaves out; the
    // names carry accented letters, the prices more digits than a double keeps.
    static void addItems() {
        testdb::adminExec(
            "INSERT INTO cikkszam (cikkszam, cikkszam_nev, kategoria, netto, afa, brutto, "
            "torolve) VALUES "
            "('B200', 'Fúró', 'K2', 123456789012.345678, 33333333033.333333, "
            "156790122045.679011, 'N'), "
            "('A100', 'Csavar \"M8\"', 'K1', 10.5, 2.835, 13.335, 'N'), "
            "('C300', 'Törölt', 'K1', 1, 0.27, 1.27, 'I')");
    }

    // In the print-type dialog the user picks the item Choice and presses
    // the button Button.
    static void answerPrintType(const QString& choice, const QString& button, bool* seen) {
        onModal<Tfrm_NyomValaszt>([choice, button, seen](Tfrm_NyomValaszt* d) {
            *seen = true;
            for (QRadioButton* r : d->findChildren<QRadioButton*>())
                if (r->text() == choice)
                    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->text() == button)
                    QTest::mouseClick(b, Qt::LeftButton);
        });
    }
};

TEST_F(ListReportExport, TheCsvChoiceWritesTheReportRowsToTheFileChosenInTheExportWindow) {
    addItems();
    Tfrm_Main& w = start();
    const QString path = dir.filePath("cikkek.csv");
    bool choiceSeen = false, exportSeen = false;
    QString proposedFile;
    answerPrintType("Excelbe (CSV)", "OK", &choiceSeen);
    onModal<Tfrm_Hatarolt>([&](Tfrm_Hatarolt* f) {
        exportSeen = true;
        auto* file = f->findChild<QLineEdit*>("edFile");
        proposedFile = file->text();
        file->clear();
        QTest::keyClicks(file, path);
        // The code, the name and the two prices, in quotation marks.
        QTest::mouseClick(f->findChild<QPushButton*>("bEgyikSem"), Qt::LeftButton);
        auto* fields = f->findChild<QListWidget*>("lbFields");
        for (int i = 0; i < fields->count(); ++i)
            if (QStringList{"cikkszam", "cikkszam_nev", "netto", "brutto"}.contains(
                    fields->item(i)->text()))
                fields->item(i)->setCheckState(Qt::Checked);
        auto* quote = f->findChild<QRadioButton*>("rbIdezojel");
        QTest::mouseClick(quote, Qt::LeftButton, {}, QPoint(6, quote->height() / 2));
        QTest::mouseClick(f->findChild<QPushButton*>("bExport"), Qt::LeftButton);
        QTest::mouseClick(f->findChild<QPushButton*>("bBezar"), Qt::LeftButton);
    });
    EXPECT_TRUE(w.execute("aCikkNyom"));
    EXPECT_TRUE(choiceSeen);
    ASSERT_TRUE(exportSeen) << "the export window did not open";
    // No file name is proposed: the window's own default stands.
    EXPECT_EQ(proposedFile, QDir(myDocumentsDir()).filePath("File001.csv"));
    EXPECT_EQ(sink.lastText(), path + " file kész.");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // By category, then code; Windows-1250, CR LF; the DECIMALs as the
    // server holds them, without the trailing zeros of their scale.
    const QByteArray expected = "\"cikkszam\";\"cikkszam_nev\";\"netto\";\"brutto\"\r\n"
                                "\"A100\";\"Csavar \"M8\"\";\"10.5\";\"13.335\"\r\n"
                                "\"B200\";\"F\xfar\xf3\";\"123456789012.345678\";"
                                "\"156790122045.679011\"\r\n";
    EXPECT_EQ(file.readAll(), expected);
}

} // namespace
