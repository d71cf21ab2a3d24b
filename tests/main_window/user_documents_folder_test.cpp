// A fresh Hungarian desktop account whose documents folder ("Dokumentumok")
// does not exist yet: the PDF copy and the list export go there, the folder
// is made, and the messages say where the file went, in Hungarian.
#include "tests/support/FakeMailProgram.h"
#include "tests/support/MainWindowFixture.h"

#include "tests/support/RecordingLauncher.h"

#include "documents/Kozos.h"
#include "exports/Hatarolt.h"
#include "foundation/db/ListDataset.h"
#include "foundation/transfer/MapiMail.h"
#include "main_window/ListController.h"
#include "reports/SzlaNyomtat.h"
#include "tests/support/HeaderReads.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace {

using actionpdf::findAction;

class UserDocumentsFolder : public MainwinDemoTest {
protected:
    void SetUp() override {
        MainwinDemoTest::SetUp();
        oldHome_ = qgetenv("HOME");
        home_ = dir.filePath("home");
        ASSERT_TRUE(QDir().mkpath(home_));
        qputenv("HOME", home_.toUtf8());
        // The desktop names the documents folder in Hungarian; it is not made yet.
        ASSERT_TRUE(QDir().mkpath(dir.filePath("config")));
        QFile dirs(dir.filePath("config/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokumentumok\"\n");
        dirs.close();
        documents_ = home_ + "/Dokumentumok";
        ASSERT_EQ(myDocumentsDir(), documents_);
        ASSERT_FALSE(QFileInfo::exists(documents_));
    }
    void TearDown() override {
        qputenv("HOME", oldHome_);
        MainwinDemoTest::TearDown();
    }
    // A command of the menu bar or of a tool bar's drop-down menu.
    QAction* command(const QString& name) {
        if (QAction* a = findAction(win->menuBar()->actions(), name))
            return a;
        for (QMenu* m : win->findChildren<QMenu*>())
            if (QAction* a = findAction(m->actions(), name))
                return a;
        return nullptr;
    }

    QString home_, documents_;
    QByteArray oldHome_;
};

} // namespace

TEST_F(UserDocumentsFolder, PdfCopyGoesToTheDocumentsFolderAndTheMessageSaysWhere) {
    const int k = szlaLetrehoz("S", 1, false);
    szlaSorHozza(k, 1, "A4-80", QString(), "N", 2, 1890, 0, QString());
    ASSERT_TRUE(spKonyveles(k));
    // The workstation has xdg-email but no mail program behind it.
    FakeMailProgram mailer;
    mailer.exitWith(3);
    Tfrm_Main& w = start();
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    ASSERT_TRUE(w.lists().dataset(ViewSzla)->locateKey(k));
    QAction* copy = command("aKuldes");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), "Elektronikus másolat (pdf)");
    sink.shown.clear();
    copy->trigger();
    const QString pdf = documents_ + "/" + headerreads::pdfNameNow(k, true) + ".pdf";
    EXPECT_TRUE(QFileInfo(pdf).isFile()) << pdf.toStdString();
    ASSERT_EQ(sink.shown.size(), 1) << sink.texts().join(" | ").toStdString();
    EXPECT_EQ(sink.lastText(), "A PDF fájl itt van: " + pdf +
                                   "\r\nA levél átadása a levelezőprogramnak nem sikerült: ezen a "
                                   "gépen nincs beállítva levelezőprogram (a rendszer "
                                   "alapértelmezett levelezője).");
    // Without an address the copy is made and the user is told where it is.
    sqlExec("UPDATE ugyfel SET emil = '' WHERE ugyfel = 1");
    sink.shown.clear();
    copy->trigger();
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.lastText().startsWith("A PDF másolat elkészült: " + pdf + "\r\n"))
        << sink.lastText().toStdString();
}

TEST_F(UserDocumentsFolder, ExportGoesToTheDocumentsFolderWithAsManyHeaderFieldsAsRowFields) {
    Tfrm_Main& w = start();
    Beall.Excelbe = true;
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    ASSERT_GT(w.lists().dataset(ViewSzla)->totalCount(), 0);
    const QString path = documents_ + "/szla.csv";
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<Tfrm_Hatarolt*>(QApplication::activeModalWidget());
        if (f == nullptr)
            return;
        seen = true;
        EXPECT_EQ(f->findChild<QLineEdit*>("edFile")->text(), path);
        QTest::mouseClick(f->findChild<QPushButton*>("bExport"), Qt::LeftButton);
        QTest::mouseClick(f->findChild<QPushButton*>("bBezar"), Qt::LeftButton);
    });
    QAction* excel = command("aExcelbe");
    ASSERT_NE(excel, nullptr);
    excel->trigger();
    ASSERT_TRUE(seen) << "the export window did not open";
    EXPECT_EQ(sink.lastText(), path + " file kész.");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GT(lines.size(), 2);
    const qsizetype fields = lines[0].count(';') + 1;
    EXPECT_GT(fields, 10);
    for (int i = 1; i < lines.size() - 1; ++i)
        EXPECT_EQ(lines[i].count(';') + 1, fields) << i << ": " << lines[i].toStdString();
}

// A folder the user typed that does not exist is not made behind their back:
// the error names the file, in Hungarian.
TEST_F(UserDocumentsFolder, ExportIntoAMissingFolderFailsInHungarian) {
    Tfrm_Main& w = start();
    Beall.Excelbe = true;
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    const QString path = home_ + "/nincs/szla.csv";
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<Tfrm_Hatarolt*>(QApplication::activeModalWidget());
        if (f == nullptr)
            return;
        f->findChild<QLineEdit*>("edFile")->setText(path);
        QTest::mouseClick(f->findChild<QPushButton*>("bExport"), Qt::LeftButton);
        QTest::mouseClick(f->findChild<QPushButton*>("bBezar"), Qt::LeftButton);
    });
    command("aExcelbe")->trigger();
    EXPECT_EQ(sink.lastText(), "Hiba: A fájl nem nyitható meg: " + path +
                                   " (a mappa nem létezik, vagy nincs hozzá jogosultság).");
}
