// The main window's keys of Pennar.ini: defaults, reading, writing back, and
// a golden round trip that keeps everything the program does not own.
#include "PennarPaths.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/IniFile.h"
#include "foundation/text/Seged.h"
#include "main_window/IniCatalog.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString golden(const char* name) {
    return QStringLiteral(PENNAR_TESTS_DIR "/main_window/connections_golden/") +
           QString::fromLatin1(name);
}

// Returns an empty string when the file cannot be opened, so a missing golden file shows up as a
// failed text comparison rather than a crash.
QString readUtf8(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Each test gets its own temporary folder, and SetUp points the program's folders at its "prog"
// subfolder through segedInitFor. DataDir and ProgDir, which the defaults below are compared
// against, therefore lie inside that folder. TearDown resets them with segedInit().
class IniCatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        segedInitFor(dir.filePath("prog"));
    }
    void TearDown() override { segedInit(); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(IniCatalogTest, MissingFileGivesEveryDefault) {
    IniFile ini(dir.filePath("nincs.ini"));
    TBeall b;
    // Every mode flag starts false, so each true value seen after beolvas was set by the read and
    // not left over.
    TSzurMod m{false, false, false};
    TIniCatalog cat;
    cat.beolvas(ini, b, m);
    EXPECT_EQ(b.BizonylatSzures, 1);
    EXPECT_EQ(b.PdfDelay, 200);
    EXPECT_FALSE(b.CurlDownload);
    EXPECT_FALSE(b.KellPirelFigyelo);
    EXPECT_EQ(b.SzlaImpMappa, DataDir);
    EXPECT_EQ(b.AktivFul, 0);
    EXPECT_TRUE(m.cikk);
    EXPECT_TRUE(m.vevo);
    EXPECT_TRUE(m.szla);
    EXPECT_EQ(b.MaxDb, Decimal(1000000));
    EXPECT_EQ(b.MaxAr, Decimal(1000000));
    EXPECT_EQ(b.PdfPath, "");
    EXPECT_EQ(b.PrnSzla, "");
    EXPECT_EQ(b.SHMezo, "NNNNNNNNN");
    EXPECT_EQ(b.SHImpRend, 0);
    EXPECT_EQ(b.Pic1, ""); // the default logo does not exist
    EXPECT_EQ(b.Pic2, "");
    EXPECT_EQ(b.Html, QDir(ProgDir).filePath("Html"));
    EXPECT_EQ(b.FontSize, 9);
    EXPECT_EQ(b.ScreenLeft, 0);
    EXPECT_EQ(b.ScreenTop, 0);
    EXPECT_EQ(b.ScreenWidth, 770);
    EXPECT_EQ(b.ScreenHeight, 550);
    EXPECT_EQ(b.KEmil, "");
}

// The test reads settings_in.ini and checks typed values, including mixed-case names and a number
// that does not parse. It then writes back and compares the whole text with settings_out.ini.
// Last, it reads and writes that output again, which must leave it unchanged.
TEST_F(IniCatalogTest, GoldenRoundTripKeepsForeignKeys) {
    IniFile ini(golden("settings_in.ini"));
    TBeall b;
    TSzurMod m;
    TIniCatalog cat;
    cat.beolvas(ini, b, m);
    EXPECT_EQ(b.BizonylatSzures, 5); // section and key names ignore case
    EXPECT_EQ(b.PdfDelay, 350);
    EXPECT_EQ(b.PrnSzallLev, "Epson LX");
    EXPECT_EQ(b.PdfPath, "/tmp");
    EXPECT_TRUE(b.CurlDownload);
    EXPECT_TRUE(m.cikk);
    EXPECT_TRUE(m.vevo);
    EXPECT_FALSE(m.szla);
    EXPECT_EQ(b.MaxDb, Decimal(5000));
    EXPECT_EQ(b.MaxAr, Decimal(1000000)); // not a number: the default
    EXPECT_EQ(b.SHMezo, "IINNINNNN");
    EXPECT_TRUE(b.SHAtnevez);
    EXPECT_EQ(b.Pic1, "");
    EXPECT_EQ(b.Pic2, "/bin/sh");
    EXPECT_EQ(b.FontSize, 10);
    EXPECT_EQ(b.KEmil, "vevo@example.hu;masik@example.hu");
    EXPECT_EQ(b.CF_http, "https://example.hu/cikk.csv?a=1&b=2");
    EXPECT_EQ(b.ScreenWidth, 1000);
    EXPECT_EQ(b.SLeft, 1);
    EXPECT_EQ(b.QuickSendSMS, "");

    // The run switches the invoice list to filter mode and moves the window.
    m.szla = true;
    // The window rectangle is passed in separately from b, so the expected text depends on these
    // four numbers as well as on b and m.
    cat.kiir(ini, b, m, QRect(40, 50, 1024, 768));
    // The comparison uses the in-memory text without saving. The golden file on disk is only read
    // here, never overwritten.
    EXPECT_EQ(ini.text(), readUtf8(golden("settings_out.ini")));

    // Writing what was read again changes nothing.
    IniFile again(golden("settings_out.ini"));
    TBeall b2;
    TSzurMod m2;
    TIniCatalog cat2;
    cat2.beolvas(again, b2, m2);
    // The same rectangle must be passed here; a different one would change the window keys and
    // break the comparison.
    cat2.kiir(again, b2, m2, QRect(40, 50, 1024, 768));
    EXPECT_EQ(again.text(), readUtf8(golden("settings_out.ini")));
}

// Shorter strings are padded with 'N' to nine characters. Longer or full-length strings come back
// unchanged: the ten-character "INININI NI", space included, is kept as it is.
TEST_F(IniCatalogTest, ShMezoPadding) {
    EXPECT_EQ(shMezoPad(""), "NNNNNNNNN");
    EXPECT_EQ(shMezoPad("IIIII"), "IIIIINNNN");
    EXPECT_EQ(shMezoPad("INININI NI"), "INININI NI");
    EXPECT_EQ(shMezoPad("IIIIIIIII"), "IIIIIIIII");
}

TEST_F(IniCatalogTest, MissingFolderReadsEmptyButTheSettingIsKept) {
    const QString path = dir.filePath("Pennar.ini");
    {
        IniFile ini(path);
        // The file is never saved in this test, so only the in-memory copy holds the path.
        ini.writeString("Printers", "PdfPath", "/mnt/halozat/pdf");
        TBeall b;
        TSzurMod m;
        TIniCatalog cat;
        cat.beolvas(ini, b, m);
        EXPECT_EQ(b.PdfPath, "");
        // With b.PdfPath empty, writing back leaves the stored folder alone instead of clearing
        // it.
        cat.kiir(ini, b, m, QRect(0, 0, 770, 550));
        EXPECT_EQ(ini.readString("Printers", "PdfPath", ""), "/mnt/halozat/pdf");
        // A folder chosen during the run wins.
        b.PdfPath = dir.path();
        cat.kiir(ini, b, m, QRect(0, 0, 770, 550));
        EXPECT_EQ(ini.readString("Printers", "PdfPath", ""), dir.path());
    }
}

TEST_F(IniCatalogTest, Windows1250FileIsReadAndWrittenBackAsUtf8) {
    const QString path = dir.filePath("Pennar.ini");
    QStringEncoder enc("windows-1250");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The text is written as windows-1250 bytes, so its accented letters are not valid UTF-8 in
    // the file.
    f.write(enc(QStringLiteral(
        "[Defaults]\r\nKEmil=Győri Árpád <gyori@example.hu>\r\n[Más]\r\nNév=Tűzoltó\r\n")));
    f.close();
    IniFile ini(path);
    TBeall b;
    TSzurMod m;
    TIniCatalog cat;
    cat.beolvas(ini, b, m);
    EXPECT_EQ(b.KEmil, "Győri Árpád <gyori@example.hu>");
    cat.kiir(ini, b, m, QRect(0, 0, 770, 550));
    // The save is needed because the IniFile opened next reads the file from disk.
    ASSERT_TRUE(ini.save());
    IniFile back(path);
    EXPECT_EQ(back.readString("Defaults", "KEmil", ""), "Győri Árpád <gyori@example.hu>");
    EXPECT_EQ(back.readString("Más", "Név", ""), "Tűzoltó");
    // Reading the raw bytes as UTF-8 proves the encoding on disk changed. It also shows that a
    // section the catalog does not own was carried over.
    EXPECT_TRUE(readUtf8(path).contains("Tűzoltó"));
}
