// The settings file in the INI shape.
#include "foundation/text/IniFile.h"
#include "foundation/text/Seged.h"

#include <QDialog>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened yields an empty array, so the comparison fails instead of stopping
// the test.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Lookups ignore the case of section and key names, while sections() and keys() return the names
// as written, in file order. Whitespace around section headers and around values is trimmed.
// Everything after the first '=' is kept, so "f=g" stays inside the value. A line without '=' is
// skipped. An empty value counts as present, so the default is not used.
TEST(IniFileTest, ReadsCaseInsensitivelyAndKeepsValuesRaw) {
    IniFile ini(QString{});
    ini.parse(QStringLiteral("; comment\r\n[Adatbazis]\r\nConStr1 = a;b\"c\\d%e,f=g \r\n"
                             "  [Defaults]  \r\nFontSize=9\r\nEmpty=\r\nbad line\r\n"));
    EXPECT_EQ(ini.readString(QStringLiteral("adatbazis"), QStringLiteral("CONSTR1"), QString()),
              QStringLiteral("a;b\"c\\d%e,f=g"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("DEFAULTS"), QStringLiteral("fontsize"), 0), 9);
    EXPECT_EQ(
        ini.readString(QStringLiteral("Defaults"), QStringLiteral("Empty"), QStringLiteral("d")),
        QString());
    EXPECT_EQ(
        ini.readString(QStringLiteral("Defaults"), QStringLiteral("Missing"), QStringLiteral("d")),
        QStringLiteral("d"));
    EXPECT_EQ(ini.readString(QStringLiteral("Nope"), QStringLiteral("x"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1"), -5), -5);
    EXPECT_TRUE(ini.valueExists(QStringLiteral("defaults"), QStringLiteral("empty")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("defaults"), QStringLiteral("bad line")));
    EXPECT_EQ(ini.sections(),
              QStringList({QStringLiteral("Adatbazis"), QStringLiteral("Defaults")}));
    EXPECT_EQ(ini.keys(QStringLiteral("DEFAULTS")),
              QStringList({QStringLiteral("FontSize"), QStringLiteral("Empty")}));
    // readInteger accepts a leading $ or 0x for hexadecimal ($1F = 31, 0x10 = 16) and a minus
    // sign. Trailing junk such as "12abc" gives the default. readBool reads -3 as true.
    ini.parse(QStringLiteral("[N]\na=$1F\nb=0x10\nc=12abc\nd=-3\n"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("n"), QStringLiteral("a"), 0), 31);
    EXPECT_EQ(ini.readInteger(QStringLiteral("n"), QStringLiteral("b"), 0), 16);
    EXPECT_EQ(ini.readInteger(QStringLiteral("n"), QStringLiteral("c"), 7), 7);
    EXPECT_EQ(ini.readInteger(QStringLiteral("n"), QStringLiteral("d"), 7), -3);
    EXPECT_FALSE(ini.readBool(QStringLiteral("n"), QStringLiteral("c"), false));
    EXPECT_TRUE(ini.readBool(QStringLiteral("n"), QStringLiteral("d"), false));
}

// An existing key is rewritten on its own line and keeps the file's spelling (Szla). A new key in
// an existing section goes after that section's last key, ahead of the blank line. A new section
// is added at the end. Comments and unknown sections are untouched, and true is written as 1.
TEST(IniFileTest, WritingKeepsEverythingElse) {
    const QString original =
        QStringLiteral("; kézzel írt megjegyzés\n[Printers]\nSzla=HP "
                       "LaserJet\nPdf=PDF\n\n[frm_Main]\nLeft=5\n\n[Ismeretlen]\nX=1\n");
    IniFile ini(QString{});
    ini.parse(original);
    ini.writeString(QStringLiteral("PRINTERS"), QStringLiteral("szla"), QStringLiteral("Brother"));
    ini.writeInteger(QStringLiteral("frm_main"), QStringLiteral("Top"), 7);
    ini.writeBool(QStringLiteral("Új szakasz"), QStringLiteral("Kapcsoló"), true);
    EXPECT_EQ(ini.text(),
              QStringLiteral("; kézzel írt megjegyzés\n[Printers]\nSzla=Brother\nPdf=PDF\n\n"
                             "[frm_Main]\nLeft=5\nTop=7\n\n[Ismeretlen]\nX=1\n"
                             "[Új szakasz]\nKapcsoló=1\n"));
    EXPECT_TRUE(ini.readBool(QStringLiteral("új szakasz"), QStringLiteral("kapcsoló"), false));
}

// A key's line is removed entirely. Deleting a missing key, or a key in a missing section, changes
// nothing.
TEST(IniFileTest, DeletingKeysAndSections) {
    IniFile ini(QString{});
    ini.parse(QStringLiteral("[Adatbazis]\nConStr1=a\nConStr2=b\n[Other]\nk=v\n"));
    ini.deleteKey(QStringLiteral("adatbazis"), QStringLiteral("constr1"));
    ini.deleteKey(QStringLiteral("adatbazis"), QStringLiteral("nincs"));
    ini.deleteKey(QStringLiteral("nincs"), QStringLiteral("x"));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1")));
    EXPECT_EQ(ini.readString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr2"), QString()),
              QStringLiteral("b"));
    EXPECT_EQ(ini.text(), QStringLiteral("[Adatbazis]\nConStr2=b\n[Other]\nk=v\n"));
}

// A value holding CR LF and a section header must not create that section, either in memory or
// when the saved text is parsed again; only key k exists in S.
TEST(IniFileTest, ALineBreakInAValueCannotAddKeys) {
    IniFile ini(QString{});
    ini.writeString(QStringLiteral("S"), QStringLiteral("k"),
                    QStringLiteral("a\r\n[Adatbazis]\nConStr1=x"));
    EXPECT_FALSE(ini.sections().contains(QStringLiteral("Adatbazis"), Qt::CaseInsensitive));
    IniFile again(QString{});
    again.parse(ini.text());
    EXPECT_FALSE(again.sections().contains(QStringLiteral("Adatbazis"), Qt::CaseInsensitive));
    EXPECT_EQ(again.keys(QStringLiteral("S")), QStringList({QStringLiteral("k")}));
}

// A file without a byte-order mark whose bytes are not UTF-8 is read as windows-1250. Saving
// writes UTF-8 and keeps the CR LF line ends of the loaded text. The file saved this way reads
// back correctly, and a file starting with the UTF-8 byte-order mark is read as UTF-8.
TEST(IniFileTest, ReadsWindows1250OrUtf8AndWritesUtf8) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/Pennar.ini"));
    QStringEncoder cp1250("windows-1250");
    const QString text = QStringLiteral("[Defaults]\r\nAlapvaros=Győr-Moson-Sopron €\r\n");
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sub"))));
    writeAll(path, cp1250.encode(text));
    {
        IniFile ini(path);
        EXPECT_EQ(
            ini.readString(QStringLiteral("defaults"), QStringLiteral("alapvaros"), QString()),
            QStringLiteral("Győr-Moson-Sopron €"));
        ini.writeString(QStringLiteral("Defaults"), QStringLiteral("Html"),
                        QStringLiteral("/home/Ügyfél"));
        ASSERT_TRUE(ini.save());
    }
    EXPECT_EQ(readAll(path),
              QStringLiteral("[Defaults]\r\nAlapvaros=Győr-Moson-Sopron €\r\nHtml=/home/Ügyfél\r\n")
                  .toUtf8());
    IniFile utf8(path);
    EXPECT_EQ(utf8.readString(QStringLiteral("Defaults"), QStringLiteral("Html"), QString()),
              QStringLiteral("/home/Ügyfél"));

    writeAll(path, QByteArray("\xEF\xBB\xBF[A]\nb=\xC5\x91\n"));
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("a"), QStringLiteral("B"), QString()),
              QStringLiteral("ő"));
}

// save creates the missing folders. It returns false when a plain file sits where a folder is
// needed; a new file's lines end in a single \n.
TEST(IniFileTest, SaveCreatesTheFolderAndReportsFailure) {
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("new/folder/Pennar.ini")));
    ini.writeString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c"));
    EXPECT_TRUE(ini.save());
    EXPECT_EQ(readAll(ini.path()), QByteArray("[A]\nb=c\n"));

    writeAll(dir.filePath(QStringLiteral("plainfile")), "x");
    IniFile blocked(dir.filePath(QStringLiteral("plainfile/Pennar.ini")));
    blocked.writeString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c"));
    EXPECT_FALSE(blocked.save());
}

// ---- Settings-file values and window placement ---------------------------------------

class IniPlacementTest : public ::testing::Test {
protected:
    // IniPath and WorkArea are globals, so they are pointed at a temporary file and a fixed 1280 x
    // 1000 area here and restored in TearDown.
    void SetUp() override {
        savedIni = IniPath;
        savedArea = WorkArea;
        IniPath = dir.filePath(QStringLiteral("Pennar.ini"));
        WorkArea = QRect(0, 0, 1280, 1000);
    }
    void TearDown() override {
        IniPath = savedIni;
        WorkArea = savedArea;
    }
    QTemporaryDir dir;
    QString savedIni;
    QRect savedArea;
};

TEST_F(IniPlacementTest, SingleValues) {
    EXPECT_EQ(iniReadStr(QStringLiteral("Defaults"), QStringLiteral("Html"), QStringLiteral("d")),
              QStringLiteral("d"));
    ASSERT_TRUE(
        iniWriteStr(QStringLiteral("Defaults"), QStringLiteral("Html"), QStringLiteral("/tmp/x y"))
            .ok());
    EXPECT_EQ(iniReadStr(QStringLiteral("DEFAULTS"), QStringLiteral("html"), QString()),
              QStringLiteral("/tmp/x y"));
    // Placing the path under a plain file makes the write fail. The failure comes back as a Result
    // whose error names the path.
    IniPath = dir.filePath(QStringLiteral("Pennar.ini/blocked"));
    writeAll(dir.filePath(QStringLiteral("Pennar.ini")), "[A]\n");
    const Result<void> blocked =
        iniWriteStr(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c"));
    EXPECT_FALSE(blocked.ok());
    EXPECT_EQ(blocked.error(), QStringLiteral("A beállítások nem írhatók a fájlba: ") + IniPath);
}

// With no section the position is 10, 10. A saved position is read back unchanged even when it
// lies off the screen, and a failing save does not throw.
TEST_F(IniPlacementTest, PositionWithoutASectionIsTenTen) {
    int left = -1, top = -1;
    formPosLoad(QStringLiteral("frm_Valami"), left, top);
    EXPECT_EQ(left, 10);
    EXPECT_EQ(top, 10);
    formPosSave(QStringLiteral("frm_Valami"), 3000, -20);
    formPosLoad(QStringLiteral("FRM_VALAMI"), left, top);
    EXPECT_EQ(left, 3000) << "a position is read back without any check against the screen";
    EXPECT_EQ(top, -20);
    IniPath = dir.filePath(QStringLiteral("Pennar.ini/blocked"));
    EXPECT_NO_THROW(formPosSave(QStringLiteral("frm_Valami"), 1, 1));
}

// Fitting is done per axis. A window wider or taller than the area is cut to the area and moved to
// its start. One starting past the right edge moves to 0. One partly past the right or bottom edge
// is pulled back, for example 1100 + 400 = 1500 > 1280 gives 1280 - 400 = 880. Negative positions
// are kept.
TEST_F(IniPlacementTest, BoundsAreFittedIntoTheWorkArea) {
    struct Case {
        int left, top, width, height;
        int eLeft, eTop, eWidth, eHeight;
    } cases[] = {
        {1800, 10, 300, 200, 0, 10, 300, 200},    // past the right edge
        {100, 10, 1400, 200, 0, 10, 1280, 200},   // wider than the screen
        {1100, 10, 400, 200, 880, 10, 400, 200},  // right part off the screen
        {-50, -30, 400, 200, -50, -30, 400, 200}, // partly left and above: kept
        {10, 900, 400, 200, 10, 800, 400, 200},   // bottom part off the screen
        {10, 1200, 400, 1200, 10, 0, 400, 1000},  // below and taller than the screen
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(formBoundsSave(QStringLiteral("frm_X"), c.left, c.top, c.width, c.height).ok());
        int l = 0, t = 0, w = 111, h = 222;
        formBoundsLoad(QStringLiteral("frm_X"), l, t, w, h);
        EXPECT_EQ(l, c.eLeft) << c.left;
        EXPECT_EQ(t, c.eTop) << c.top;
        EXPECT_EQ(w, c.eWidth) << c.width;
        EXPECT_EQ(h, c.eHeight) << c.height;
    }
    // A work area that does not start at the origin (a panel on the left).
    int l = 1100, t = 10, w = 400, h = 100;
    // The area's right edge is 64 + 1216 = 1280, so the left edge again becomes 1280 - 400 = 880.
    fitBoundsToWorkArea(QRect(64, 0, 1216, 1000), l, t, w, h);
    EXPECT_EQ(l, 880);
}

// With no section the designed size stays and the position is 10, 10. A failing save reports the
// same error text as iniWriteStr.
TEST_F(IniPlacementTest, BoundsWithoutASectionKeepTheDesignedSize) {
    int l = 0, t = 0, w = 640, h = 480;
    formBoundsLoad(QStringLiteral("frm_Uj"), l, t, w, h);
    EXPECT_EQ(l, 10);
    EXPECT_EQ(t, 10);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    IniPath = dir.filePath(QStringLiteral("Pennar.ini/blocked"));
    writeAll(dir.filePath(QStringLiteral("Pennar.ini")), "");
    const Result<void> blocked = formBoundsSave(QStringLiteral("frm_Uj"), 1, 2, 3, 4);
    EXPECT_FALSE(blocked.ok());
    EXPECT_EQ(blocked.error(), QStringLiteral("A beállítások nem írhatók a fájlba: ") + IniPath);
}

// The object name is used as the section. The stored 1100, 40 with a width of 400 is restored as
// 880, 40 because bounds are fitted into WorkArea. A dialog without an object name uses its class
// name, and formPosRestore sets the position as stored, without fitting.
TEST_F(IniPlacementTest, FormsRestoreWhereTheyWereLeft) {
    QDialog form;
    form.setObjectName(QStringLiteral("frm_SorHozzaImport"));
    form.resize(500, 300);
    formBoundsRestore(&form);
    EXPECT_EQ(form.pos(), QPoint(10, 10));
    EXPECT_EQ(form.size(), QSize(500, 300));

    form.move(1100, 40);
    form.resize(400, 250);
    ASSERT_TRUE(formBoundsStore(&form).ok());
    IniFile ini(IniPath);
    EXPECT_EQ(ini.readInteger(QStringLiteral("frm_SorHozzaImport"), QStringLiteral("Left"), 0),
              1100);
    EXPECT_EQ(ini.readInteger(QStringLiteral("frm_SorHozzaImport"), QStringLiteral("Width"), 0),
              400);

    QDialog again;
    again.setObjectName(QStringLiteral("frm_SorHozzaImport"));
    formBoundsRestore(&again);
    EXPECT_EQ(again.pos(), QPoint(880, 40));
    EXPECT_EQ(again.size(), QSize(400, 250));

    QDialog fixed;
    formPosStore(&fixed);
    EXPECT_EQ(formSection(&fixed), QStringLiteral("QDialog"));
    fixed.move(3000, 5);
    formPosStore(&fixed);
    QDialog fixedAgain;
    formPosRestore(&fixedAgain);
    EXPECT_EQ(fixedAgain.pos(), QPoint(3000, 5));
}
