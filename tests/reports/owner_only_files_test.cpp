// Every file the program writes is readable by the user only: the PDF copy of an invoice, the
// exports, the log, the settings file and the invoice data copy, new or replacing an older file.
#include "exports/Hatarolt.h"
#include "foundation/app/AppErr.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/IniFile.h"
#include "foundation/text/Seged.h"
#include "foundation/transfer/CsvTransfer.h"
#include "foundation/transfer/ExportSource.h"
#include "interfaces/MakeXml.h"
#include "reports/SzlaNyomtat.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QFile>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>

namespace {

// Each writer below creates a file under a 022 umask, and the test checks that the file's mode is
// 0600. It then widens the file to 0644 and writes it again, and checks that the mode is back to
// 0600. modeOf returns the nine permission bits from stat(), or -1 when the path cannot be
// stat'ed, so a missing file fails the 0600 comparison. The FileModes fixture points the PDF
// folder and the data folder into a temporary directory and restores both settings afterwards.
int modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

// The usual umask of a desktop session while the test runs: the program
// must not rely on its own.
class OpenUmask {
public:
    // umask() returns the previous mask, and the destructor puts it back. With 022 a file created
    // as 0666 would come out 0644, so a 0600 result must come from the writer itself. Copying is
    // deleted so the old mask is restored only once.
    OpenUmask() : old_(::umask(022)) {}
    ~OpenUmask() { ::umask(old_); }
    OpenUmask(const OpenUmask&) = delete;
    OpenUmask& operator=(const OpenUmask&) = delete;

private:
    mode_t old_;
};

class FileModes : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Beall and DataDir are globals, so they are saved before this test changes them. TearDown
        // writes them back so later tests see the original values.
        saved = Beall;
        savedDataDir = DataDir;
        // The PDF and data folders are created inside the temporary directory, so the written
        // files are removed along with it.
        Beall.PdfPath = dir.filePath("pdf");
        QDir().mkpath(Beall.PdfPath);
        Beall.Formatft = QStringLiteral("### ### ##0");
        Beall.Formatdb = QStringLiteral("### ### ##0.##");
        Beall.Alappld = 2;
        Beall.Szlaforma = 0;
        DataDir = dir.filePath("adat");
        QDir().mkpath(DataDir);
    }
    void TearDown() override {
        Beall = saved;
        DataDir = savedDataDir;
        DemoDbTest::TearDown();
    }

    QTemporaryDir dir;
    TBeall saved;
    QString savedDataDir;
    TestMsgSink sink;
};

} // namespace

TEST_F(FileModes, EveryWrittenFileIsTheUsersOnly) {
    QStandardItemModel model(2, 2);
    model.setHorizontalHeaderLabels({"Kód", "Név"});
    model.setItem(0, 0, new QStandardItem("1"));
    model.setItem(0, 1, new QStandardItem("Alfa Kft."));
    model.setItem(1, 0, new QStandardItem("2"));
    model.setItem(1, 1, new QStandardItem("Béta Bt."));

    struct Writer {
        const char* what;
        // Writes the file and returns its path.
        std::function<QString()> write;
    };
    // Each lambda writes one file and returns its path. The invoice PDF writer returns an empty
    // path on failure, and the assertion in the loop then prints the sink's last message.
    const Writer writers[] = {
        {"the PDF copy of an invoice",
         [] { return szlaPdfKeszit(1, msgAskerOver(nullptr)).valueOr(QString()); }},
        {"a delimited export",
         [&] {
             const QString path = dir.filePath("export.csv");
             auto src = modelExportSource(&model);
             EXPECT_TRUE(hataroltWriteDelimited(*src, path, THataroltOptions{}).ok());
             return path;
         }},
        {"an Excel export",
         [&] {
             const QString path = dir.filePath("export.xlsx");
             auto src = modelExportSource(&model);
             EXPECT_TRUE(hataroltWriteExcel(*src, path, THataroltOptions{}).ok());
             return path;
         }},
        {"an XML export",
         [&] {
             const QString path = dir.filePath("export.xml");
             auto src = modelExportSource(&model);
             EXPECT_TRUE(hataroltWriteXml(*src, path).ok());
             return path;
         }},
        {"the error log",
         [] {
             appErrLogWrite(QStringLiteral("próba bejegyzés"));
             return appErrLogPath();
         }},
        {"the settings file",
         [&] {
             const QString path = dir.filePath("Pennar.ini");
             IniFile ini(path);
             ini.writeString("Adatbazis", "ConStr1", "titkos");
             EXPECT_TRUE(ini.save());
             return path;
         }},
        {"the invoice data copy",
         [&] {
             const QString path = dir.filePath("szamla.xml");
             TXml xml;
             xml.AddHeader(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
             EXPECT_TRUE(xml.Save(path));
             return path;
         }},
    };
    // The umask is set after the writers are built but before any of them runs, and it stays set
    // until the test ends.
    const OpenUmask umask022;
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.what);
        // A new file, then the same file written again over an older one
        // that others could read.
        const QString path = w.write();
        ASSERT_FALSE(path.isEmpty()) << sink.lastText().toStdString();
        EXPECT_EQ(modeOf(path), 0600);
        // Owner read/write plus group and other read is 0644. The second write therefore has to
        // narrow an existing file, not just create a new one with the right mode.
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup |
                                                    QFileDevice::ReadOther));
        // Getting the same path back shows that the older file was written over, not replaced by a
        // file under a new name.
        EXPECT_EQ(w.write(), path);
        EXPECT_EQ(modeOf(path), 0600);
    }
}
