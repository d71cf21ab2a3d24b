// The outside-interface files that cannot be written or read are answered
// with the Hungarian reason and leave nothing behind: the accounting, courier,
// form and tax-audit XML exports into a folder that is not there, the AS400 file with a bad
// line (nothing of it stored), and the Rlb60 and address-label windows that
// cannot remember their settings (the reason shown, the window closed all
// the same).
#include "interfaces/As400.h"
#include "interfaces/DymoUgyf.h"
#include "interfaces/Gls.h"
#include "interfaces/Konyveles.h"
#include "interfaces/NavXml.h"
#include "interfaces/Ptgszlah.h"
#include "interfaces/Rlb60.h"
#include "tests/support/ExchangeFileFixture.h"

#include "foundation/db/KozosDB.h"
#include "foundation/text/ProcessValues.h"
#include "foundation/text/SegedUtil.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

using ExportRefusals = DemoDbTest;

// Every file the folder holds, by name.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

// Each writer aimed at a folder that does not exist: the failure names the
// file, and no file (nor a half-written temporary one) appears anywhere.
TEST_F(ExportRefusals, AWriterThatCannotWriteNamesTheFileAndLeavesNothing) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("nincs"));
    const QDate today = QDate::currentDate();
    const struct {
        const char* what;
        QString file;
        std::function<QString(const QString&)> run; // the failure's text; "ok" when written
    } cases[] = {
        {"the accounting writer", QStringLiteral("ki.csv"),
         [](const QString& path) {
             const Result<qint64> r = konyvelesFajl(QStringLiteral("SELECT 1 AS a"), {}, path,
                                                    QLatin1Char(';'), {}, false);
             return r.ok() ? QStringLiteral("ok") : r.error();
         }},
        {"the Kulcs-Soft files", QStringLiteral("kulcs.csv"),
         [today](const QString& path) {
             TKulcsValasztas v;
             v.from = today;
             v.to = today;
             const Result<bool> r = kulcsExport(v, path);
             return r.ok() ? QStringLiteral("ok") : r.error();
         }},
        {"the Novitax customers", QStringLiteral("ugyfelek.csv"),
         [](const QString& path) {
             const Result<bool> r = novitaxUgyfelek(path);
             return r.ok() ? QStringLiteral("ok") : r.error();
         }},
        {"the GLS courier file", QStringLiteral("gls.csv"),
         [](const QString& path) {
             const Result<qint64> r = glsFajl(path);
             return r.ok() ? QStringLiteral("ok") : r.error();
         }},
        {"the PTGSZLAH form", QStringLiteral("ptgszlah.xml"),
         [today](const QString& path) {
             const Result<int> r = ptgSzlahFajl(today, today, path);
             return r.ok() ? QStringLiteral("ok") : r.error();
         }},
        {"the tax-audit XML", QStringLiteral("adougy.xml"),
         [today](const QString& path) {
             navxml::Selection sel;
             sel.firstKey = 1;
             sel.lastKey = std::numeric_limits<int>::max();
             const navxml::Result r = navxml::writeNavXmlFile(sel, true, path, today);
             if (r.written())
                 return QStringLiteral("ok");
             return r.problems.size() == 1 && r.problems[0].invoice.isEmpty()
                        ? r.problems[0].text
                        : QStringLiteral("%1 problems").arg(r.problems.size());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = QDir(missing).filePath(c.file);
        const QString error = c.run(path);
        EXPECT_TRUE(error.startsWith(QStringLiteral("A fájl nem írható: ") + path + " ("))
            << error.toStdString();
        EXPECT_FALSE(QDir(missing).exists());
        EXPECT_EQ(filesIn(dir.path()), QStringList());
    }
    // The same writer into a folder that is there writes its file.
    const QString written = dir.filePath(QStringLiteral("ki.csv"));
    const Result<qint64> rows = konyvelesFajl(QStringLiteral("SELECT 1 AS a UNION ALL SELECT 2"),
                                              {}, written, QLatin1Char(';'), {}, false);
    ASSERT_TRUE(rows.ok()) << rows.error().toStdString();
    EXPECT_EQ(rows.value(), 2);
    EXPECT_EQ(exports::readFileBytes(written), QByteArray("1;\r\n2;\r\n"));
}

// An AS400 file whose third line has more fields than the table: the file is
// refused with the line named, and its good second line is not kept either.
TEST_F(ExportRefusals, AnAs400FileWithABadLineStoresNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("as400.txt"));
    const auto write = [&](const QByteArray& lines) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("fejlec\r\n" + lines);
    };
    // 27 fields, the 11th and 12th dates as "yyyymmdd".
    QStringList fields;
    for (int i = 1; i <= 27; ++i)
        fields << (i == 11 || i == 12 ? QStringLiteral("20261216") : QStringLiteral("m%1").arg(i));
    const QByteArray good = fields.join(QLatin1Char(';')).toLatin1() + "\r\n";
    const QByteArray tooLong = fields.join(QLatin1Char(';')).toLatin1() + ";tobb\r\n";
    const QString count = QStringLiteral("SELECT COUNT(*) FROM as400");
    const int before = testdb::adminInt(count, -1);
    ASSERT_GE(before, 0);

    write(good + tooLong);
    const Result<int> loaded = as400Fogad(path);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(),
              QStringLiteral("Az AS400 állomány 3. sora hibás (28 mező van benne 27 helyett); az "
                             "állományból semmi nem került betöltésre."));
    EXPECT_EQ(testdb::adminInt(count, -1), before);

    // Without the bad line both good lines are stored.
    write(good + good);
    const Result<int> stored = as400Fogad(path);
    ASSERT_TRUE(stored.ok()) << stored.error().toStdString();
    EXPECT_EQ(stored.value(), 2);
    EXPECT_EQ(testdb::adminInt(count, -1), before + 2);
    EXPECT_EQ(testdb::adminInt(QStringLiteral("SELECT COUNT(*) FROM as400 WHERE mezo1 = 'm1' AND "
                                              "mezo11 = '2026-12-16' AND mezo27 = 'm27'"),
                               -1),
              2);
}

// A settings file that cannot be written: closing the window shows why and
// the window closes all the same.
TEST_F(ExportRefusals, AWindowThatCannotRememberItsSettingsSaysSoAndCloses) {
    QTemporaryDir dir;
    const QString savedIni = IniPath;
    // A file stands where the settings file's folder would be.
    QFile blocker(dir.filePath(QStringLiteral("Pennar.ini")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    IniPath = dir.filePath(QStringLiteral("Pennar.ini/Pennar.ini"));
    const QString expected = QStringLiteral("A beállítások nem írhatók a fájlba: ") + IniPath;
    {
        TestMsgSink sink;
        Tfrm_Rlb60 rlb60;
        rlb60.show();
        rlb60.reject();
        EXPECT_FALSE(rlb60.isVisible());
        EXPECT_EQ(sink.texts(), QStringList{expected});
    }
    {
        TestMsgSink sink;
        Tfrm_DymoUgyf label(1);
        label.show();
        label.reject();
        EXPECT_FALSE(label.isVisible());
        EXPECT_EQ(sink.texts(), QStringList{expected});
    }
    // With a settings file that can be written nothing is shown.
    IniPath = dir.filePath(QStringLiteral("irhato.ini"));
    {
        TestMsgSink sink;
        Tfrm_Rlb60 rlb60;
        rlb60.edUtvonal->setText(QStringLiteral("/adat/rlb60"));
        rlb60.show();
        rlb60.reject();
        EXPECT_TRUE(sink.texts().isEmpty()) << sink.lastText().toStdString();
        EXPECT_EQ(
            iniReadStr(QStringLiteral("frm_Rlb60"), QStringLiteral("kszlautvonal"), QString()),
            QStringLiteral("/adat/rlb60"));
    }
    IniPath = savedIni;
}
