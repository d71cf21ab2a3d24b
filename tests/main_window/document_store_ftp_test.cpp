// The document store against a real FTP server (pyftpdlib) and the service double's web-script
// stand-in: upload of one file, its row and notification, a refused login, a server that goes
// away mid-transfer, and the browser opened from the menu with its search, colours and deletions.
#include "foundation/db/ListDataset.h"
#include "foundation/dialogs/InpDatum.h"
#include "interfaces/Vestora.h"
#include "tests/support/DocumentStoreFixture.h"
#include "tests/support/FtpDouble.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/NavDouble.h"
#include "tests/support/OnlineInvoiceFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolBar>

#include <atomic>
#include <thread>

namespace {

using storewin::kPassword;
using storewin::kUser;

std::string toStdText(const QString& s) {
    return s.toStdString();
}

QByteArray readFileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nincs>");
}

QString documentColumn(int key, const char* column) {
    return sqlStr(
        QStringLiteral("SELECT %1 FROM dokumentum WHERE dokumentum = ?").arg(QLatin1String(column)),
        {key}, QStringLiteral("<nincs>"));
}

} // namespace

class DocumentStoreFtpTest : public DocumentStoreServerTest {
protected:
    void SetUp() override {
        DocumentStoreServerTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(local.isValid());
    }
    int rowsOf() { return sqlInt("SELECT COUNT(*) FROM dokumentum", -1); }
    VestoraFajl Fajl(const QString& name) {
        VestoraFajl f;
        f.ugyfel = 1;
        f.szla = 77;
        f.ezszamla = true;
        f.leiras = QStringLiteral("Számla");
        f.path = local.filePath(name);
        return f;
    }

    QTemporaryDir local;
};

TEST(DocumentStoreUrl, NotificationAddress) {
    struct Case {
        const char* betoltphp;
        const char* expected;
    } cases[] = {
        {"http://store.example/Betoltes.php?kulcs=1&x=2",
         "http://store.example/csakemil.php?dokumentum=42&ids=7"},
        {"https://store.example/BETOLTES/betoltes.php",
         "https://store.example/csakemil/csakemil.php?dokumentum=42&ids=7"},
        {"  https://store.example/x.php  ", "https://store.example/x.php?dokumentum=42&ids=7"},
        {"ftp://store.example/betoltes.php", ""},
        {"file:///etc/betoltes.php", ""},
        {"javascript:alert(1)", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vestoraErtesitoUrl(QString::fromUtf8(c.betoltphp), 42, 7),
                  QString::fromUtf8(c.expected))
            << c.betoltphp;
}

// The file arrives, then its row is written and the store's script is told;
// a second file of the same name replaces the first and adds a row; a file
// that shows up only after OK was pressed is still sent; a missing one is
// reported and leaves nothing.
TEST_F(DocumentStoreFtpTest, UploadWritesTheRowAfterTheFileAndNotifies) {
    const QByteArray first(3000, 'A');
    storewin::writeWholeFile(local.filePath("SA-0001.pdf"), first);
    const Result<int> stored1 = vestoraFeltolt(Fajl("SA-0001.pdf"), true);
    ASSERT_TRUE(stored1.ok()) << toStdText(stored1.error());
    const int k1 = stored1.value();
    ASSERT_GT(k1, 0);
    EXPECT_EQ(readFileBytes(ftp.root() + "/bejovo/SA-0001.pdf"), first);
    EXPECT_EQ(documentColumn(k1, "eredetifilenev"), "SA-0001.pdf");
    EXPECT_EQ(documentColumn(k1, "ujfilenev"), "SA-0001.pdf");
    EXPECT_EQ(documentColumn(k1, "teljesfilenev"), local.filePath("SA-0001.pdf"));
    EXPECT_EQ(documentColumn(k1, "tipus"), "application/pdf");
    EXPECT_EQ(documentColumn(k1, "filemeret"), "3000");
    EXPECT_EQ(documentColumn(k1, "szla"), "77");
    EXPECT_EQ(documentColumn(k1, "ezszamla"), "I");
    EXPECT_EQ(documentColumn(k1, "ezmozgas"), "N");
    EXPECT_EQ(documentColumn(k1, "leiras"), "Számla");
    ASSERT_EQ(scriptCalls().size(), 1);
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^/vestora/csakemil\\.php\\?dokumentum=%1&ids=[0-9]+$").arg(k1))
                    .match(scriptCalls().first())
                    .hasMatch())
        << toStdText(scriptCalls().first());

    // Through the dialog, the letter cleared: the server's file replaced, a
    // second row, no script called.
    const QByteArray second(1500, 'B');
    storewin::writeWholeFile(local.filePath("SA-0001.pdf"), second);
    Tfrm_DokuFeltolt dialog(Fajl("SA-0001.pdf"), true);
    EXPECT_EQ(dialog.windowTitle(), "Vestora feltöltés");
    EXPECT_TRUE(dialog.findChild<QCheckBox*>("cbLevel")->isChecked());
    dialog.findChild<QCheckBox*>("cbLevel")->setChecked(false);
    dialog.findChild<QPushButton*>("BtnOK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << toStdText(sink.texts().join(" | "));
    const int k2 = dialog.dokumentum();
    EXPECT_GT(k2, k1);
    ASSERT_NE(dialog.findChild<QProgressBar*>("ProgressBar1"), nullptr);
    EXPECT_EQ(dialog.findChild<QProgressBar*>("ProgressBar1")->value(), 6);
    EXPECT_EQ(readFileBytes(ftp.root() + "/bejovo/SA-0001.pdf"), second);
    EXPECT_EQ(documentColumn(k2, "filemeret"), "1500");
    EXPECT_EQ(scriptCalls().size(), 1);
    EXPECT_EQ(rowsOf(), 2);

    // Written by the PDF printer a moment after OK.
    QTimer::singleShot(700,
                       [&] { storewin::writeWholeFile(local.filePath("SA-0002.pdf"), "late"); });
    const Result<int> stored3 = vestoraFeltolt(Fajl("SA-0002.pdf"), false, 3000);
    EXPECT_TRUE(stored3.ok()) << toStdText(stored3.error());
    EXPECT_GT(stored3.valueOr(0), 0);
    EXPECT_EQ(readFileBytes(ftp.root() + "/bejovo/SA-0002.pdf"), "late");

    const Result<int> missing = vestoraFeltolt(Fajl("NINCS.pdf"), true, 200);
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "File nem létezik: \r\n" + local.filePath("NINCS.pdf"));
    EXPECT_EQ(rowsOf(), 3);
}

// A refused login and a server that goes away in the middle of a transfer:
// nothing is recorded, and neither the password nor the server's address
// shows in the message.
TEST_F(DocumentStoreFtpTest, RefusedLoginAndVanishingServerRecordNothing) {
    storewin::writeWholeFile(local.filePath("SA-0003.pdf"), QByteArray(2000, 'C'));
    setVestoraSettings(ftp.host(), "rossz-jelszo", scripts());
    const Result<int> refused = vestoraFeltolt(Fajl("SA-0003.pdf"), true);
    EXPECT_FALSE(refused.ok());
    const QString err = refused.error();
    EXPECT_TRUE(err.contains("elutasította")) << toStdText(err);
    EXPECT_FALSE(err.contains("rossz-jelszo"));
    EXPECT_FALSE(err.contains(ftp.host())) << toStdText(err);
    EXPECT_EQ(rowsOf(), 0);
    EXPECT_TRUE(scriptCalls().isEmpty());

    // A slow server killed while the file is on its way.
    FtpDouble slow(QString::fromLatin1(kUser), QString::fromLatin1(kPassword), 16384);
    ASSERT_TRUE(slow.ready());
    ASSERT_TRUE(QDir(slow.root()).mkdir("bejovo"));
    setVestoraSettings(slow.host(), kPassword, scripts());
    storewin::writeWholeFile(local.filePath("SA-0004.pdf"), QByteArray(400 * 1024, 'D'));
    std::atomic<bool> killed{false};
    std::thread killer([&] {
        const QString target = slow.root() + "/bejovo/SA-0004.pdf";
        for (int i = 0; i < 600 && !killed; ++i) {
            if (QFileInfo(target).size() > 0) {
                slow.kill();
                killed = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const Result<int> broken = vestoraFeltolt(Fajl("SA-0004.pdf"), true);
    killed = true;
    killer.join();
    EXPECT_FALSE(broken.ok());
    EXPECT_FALSE(broken.error().isEmpty());
    EXPECT_FALSE(broken.error().contains(slow.host())) << toStdText(broken.error());
    EXPECT_EQ(rowsOf(), 0);
    EXPECT_TRUE(scriptCalls().isEmpty());
}

// "Vestora böngésző" from the menu: the stored files, the read ones in
// green, the search, one deletion, and deletion by date; a file the server
// cannot delete keeps its row and is reported.
TEST_F(DocumentStoreFtpTest, BrowserSearchesColoursAndDeletes) {
    sqlExec("UPDATE beallit SET vanvestora = 'I'");
    for (const char* name : {"SA-1.pdf", "SA-2.pdf", "SZ-3.pdf"})
        storewin::writeWholeFile(ftp.root() + "/bejovo/" + name, "pdf");
    sqlExec("INSERT INTO dokumentum (dokumentum, ugyfel, leiras, eredetifilenev, ujfilenev, datum, "
            "olvasva) VALUES "
            "(1, 0, 'Számla', 'SA-1.pdf', 'SA-1.pdf', NOW(), 'I'), "
            "(2, 0, 'Számla', 'SA-2.pdf', 'SA-2.pdf', NOW() - INTERVAL 2 DAY, 'N'), "
            "(3, 0, 'Szerződés', 'SZ-3.pdf', 'SZ-3.pdf', NOW() - INTERVAL 5 DAY, 'N'), "
            "(4, 0, 'Számla', 'HIANYZIK.pdf', 'HIANYZIK.pdf', NOW() - INTERVAL 6 DAY, 'N')");
    frm_Main = &start();
    QAction* open = storewin::findMenuAction(win->menuBar(), "aDokuNez");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled());
    struct Seen {
        QString caption;
        int rows = -1, rowsSearched = -1, rowsAfterOne = -1, rowsAfterOlder = -1,
            rowsAfterNewer = -1;
        QVariant readBackground, unreadBackground;
    } seen;
    bool closed = false;
    onNextModal([&](QWidget* dlg) {
        auto* v = qobject_cast<Tfrm_DokuNez*>(dlg);
        ASSERT_NE(v, nullptr);
        v->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(v));
        seen.caption = v->windowTitle();
        seen.rows = v->grid()->model()->rowCount();
        seen.readBackground = v->list()->data(v->list()->index(0, 1), Qt::BackgroundRole);
        seen.unreadBackground = v->list()->data(v->list()->index(1, 1), Qt::BackgroundRole);
        QTest::keyClicks(v->search(), "sz-3");
        seen.rowsSearched = v->grid()->model()->rowCount();
        v->search()->clear();
        // SA-2: the second row.
        clickRow(v->grid(), 1);
        sink.answers = {IdYes};
        ASSERT_TRUE(storewin::clickToolButton(v, "aTorol"));
        seen.rowsAfterOne = v->grid()->model()->rowCount();
        // Older than three days ago: SZ-3 goes, HIANYZIK stays (no such file).
        onNextModal([](QWidget* d) {
            auto* date = qobject_cast<Tfrm_Datumbe*>(d);
            ASSERT_NE(date, nullptr);
            date->setDate(QDate::currentDate().addDays(-3));
            date->findChild<QPushButton*>("btnOk")->click();
        });
        sink.answers = {IdYes};
        v->action("aCsoportos")->trigger();
        seen.rowsAfterOlder = v->grid()->model()->rowCount();
        // Newer than today: today's file stays.
        onNextModal([](QWidget* d) {
            auto* date = qobject_cast<Tfrm_Datumbe*>(d);
            ASSERT_NE(date, nullptr);
            date->setDate(QDate::currentDate());
            date->findChild<QPushButton*>("btnOk")->click();
        });
        sink.answers = {IdYes};
        v->action("aCsopTorol2")->trigger();
        seen.rowsAfterNewer = v->grid()->model()->rowCount();
        ASSERT_TRUE(storewin::clickToolButton(v, "aBezar"));
        closed = true;
    });
    open->trigger();
    ASSERT_TRUE(closed);
    EXPECT_EQ(seen.caption, "Dokumentumok");
    EXPECT_EQ(seen.rows, 4);
    EXPECT_EQ(seen.readBackground.value<QColor>(), QColor(193, 255, 224));
    EXPECT_FALSE(seen.unreadBackground.isValid());
    EXPECT_EQ(seen.rowsSearched, 1);
    EXPECT_EQ(seen.rowsAfterOne, 3);
    EXPECT_FALSE(QFileInfo::exists(ftp.root() + "/bejovo/SA-2.pdf"));
    EXPECT_EQ(seen.rowsAfterOlder, 2);
    EXPECT_FALSE(QFileInfo::exists(ftp.root() + "/bejovo/SZ-3.pdf"));
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM dokumentum WHERE dokumentum = 4", -1), 1);
    EXPECT_TRUE(sink.texts().join(" | ").contains("HIANYZIK.pdf"))
        << toStdText(sink.texts().join(" | "));
    EXPECT_EQ(seen.rowsAfterNewer, 2);
    EXPECT_TRUE(QFileInfo::exists(ftp.root() + "/bejovo/SA-1.pdf"));
    EXPECT_EQ(LastAction, "Tfrm_DokuNez.aBezar");
    EXPECT_TRUE(scriptCalls().isEmpty());
}
