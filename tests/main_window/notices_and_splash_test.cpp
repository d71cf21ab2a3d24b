// Version and news notices, splash and the deferred file import.
#include "documents/Mozgas.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "main_window/Actions.h"
#include "main_window/Main.h"
#include "main_window/Verzio.h"
#include "tests/support/MainWindowFixture.h"

#include <QtTest/QTest>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabBar>
#include <QThreadPool>
#include <QTimer>
#include <optional>
#include <tuple>

// The table expects a notice only when the offered build number is above both the accepted one and
// the running one (the third argument). For example, 1390 against accepted 1000 and running 1388
// is shown, but 1380 against accepted 1000 is not, because 1380 is below the running 1388. A
// string that is not a version, such as "valami", is never shown.
TEST(MainWindowNotice, VersionAndNewsAnswers) {
    struct Case {
        const char* offered;
        const char* accepted;
        bool show;
    };
    for (const Case& c : QList<Case>{{"24.0.1.1388", "24.0.1.1388", false},
                                     {"24.0.1.1390", "24.0.1.1388", true},
                                     {"24.0.1.1390", "24.0.1.1400", false},
                                     {"24.0.1.1390", "24.0.1.1000", true},
                                     {"24.0.1.1380", "24.0.1.1000", false},
                                     {"valami", "24.0.1.1000", false}})
        EXPECT_EQ(verzioUjabb(c.offered, c.accepted, "24.0.1.1388"), c.show) << c.offered;
    // The build number is the last dotted part of the version, read as an integer.
    EXPECT_EQ(buildNumber("24.0.1.1388"), 1388);

    // Both "0" and an empty answer parse to id 0, which the notice code treats as "no news".
    EXPECT_EQ(hirValaszParse("0").id, 0);
    EXPECT_EQ(hirValaszParse("").id, 0);
    // The answer has the form "id|title|body", split on '|' with each part trimmed; the leading
    // space before 12 and the trailing one after the body are dropped.
    const THirValasz h = hirValaszParse(" 12 | Új funkció |Részletes leírás ");
    EXPECT_EQ(h.id, 12);
    EXPECT_EQ(h.title, "Új funkció");
    EXPECT_EQ(h.body, "Részletes leírás");

    EXPECT_EQ(makerUrl("", "hirek.php?hir=3"), "");
    EXPECT_EQ(makerUrl("pennar.example.hu", "hirek.php?hir=3"),
              "https://pennar.example.hu/hirek.php?hir=3");
    EXPECT_EQ(makerUrl("http://127.0.0.1:8080/", "a.php"), "http://127.0.0.1:8080/a.php");

    // The seasonal logo starts on 15 December, so 14 December still gets the ordinary picture.
    EXPECT_TRUE(logoSeasonal(QDate(2024, 12, 15)));
    EXPECT_FALSE(logoSeasonal(QDate(2024, 12, 14)));
    // The December picture: square, on green; the rest of the year's is wide, on blue.
    for (const auto& [day, size, ground] :
         {std::tuple{QDate(2024, 12, 31), QSize(300, 300), QColor(20, 90, 40)},
          std::tuple{QDate(2024, 12, 14), QSize(400, 250), QColor(0, 84, 147)}}) {
        // The logo window is built for a given day, so the test does not depend on today's date;
        // the colour of its top-left pixel tells which picture was loaded.
        Tfrm_Logo logo(day);
        EXPECT_EQ(logo.size(), size);
        const auto* picture = logo.findChild<QLabel*>();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->pixmap().toImage().pixelColor(0, 0), ground)
            << day.toString().toStdString();
    }
}

using NoticeDbTest = MainwinTest;

// Pressing OK without "noMore" checked leaves verzioelfogadva at the fixture's 24.0.1.1388. With
// it checked, the offered version is stored, so the same notice is not offered again.
TEST_F(NoticeDbTest, AcceptingANoticeStoresItsValue) {
    Tfrm_Verziokovetes v("24.0.1.1400", "Javítások");
    EXPECT_EQ(v.windowTitle(), "Verziókövetés: 24.0.1.1400");
    v.ok();
    EXPECT_EQ(sqlStr("SELECT verzioelfogadva FROM beallit", ""), "24.0.1.1388");
    v.noMore->setChecked(true);
    v.ok();
    EXPECT_EQ(sqlStr("SELECT verzioelfogadva FROM beallit", ""), "24.0.1.1400");

    // The accepted news id only rises: news 12 is below the stored 20 and leaves it unchanged,
    // while news 25 replaces it.
    sqlExec("UPDATE beallit SET hirelfogadva = 20");
    Tfrm_Hirfolyam older({12, "Régi", "Szöveg"}, "https://x/hirek.php?hir=12");
    older.noMore->setChecked(true);
    older.ok();
    EXPECT_EQ(sqlInt("SELECT hirelfogadva FROM beallit", 0), 20);
    Tfrm_Hirfolyam newer({25, "Új", "Szöveg"}, "https://x/hirek.php?hir=25");
    newer.noMore->setChecked(true);
    newer.ok();
    EXPECT_EQ(sqlInt("SELECT hirelfogadva FROM beallit", 0), 25);
}

TEST_F(NoticeDbTest, OfflineChecksEndQuietly) {
    // No host set: nothing is fetched.
    verzioKovet();
    hirfolyamMutat();
    // A host that does not answer.
    EXPECT_TRUE(iniWriteStr("Web", "Host", "http://127.0.0.1:9").ok());
    verzioKovet();
    hirfolyamMutat();
    // The downloads run on the worker threads; their answers come back as
    // events of this thread.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
    // Without this, the answers posted back to this thread would still be queued when the checks
    // below run.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(sink.shown.isEmpty());
    // A failed check must not leave any notice window (object name "frm_…") visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->objectName().startsWith("frm_"))
            << w->objectName().toStdString();
    EXPECT_FALSE(QFile::exists(QDir(DataDir).filePath("Verkov.txt")));
}

TEST_F(NoticeDbTest, DeferredImportOpensOnlyTheInvoiceItCreated) {
    Tfrm_Main w;
    // The "file=" start argument is stored as the import file and arms Timer4 for the deferred
    // import.
    ASSERT_TRUE(runStart(w, {"file=/tmp/be.szla"}));
    EXPECT_EQ(w.importFile(), "/tmp/be.szla");
    EXPECT_TRUE(w.findChild<QTimer*>("Timer4")->isActive());
    // The timer is stopped so that the test alone decides when the import runs.
    w.findChild<QTimer*>("Timer4")->stop();
    // R-1 exists before the import runs, so opening it would mean the editor picked a document the
    // import did not create.
    sqlExec("INSERT INTO szla (szlatip, szlastr, dat_kiadva) VALUES ('S', 'R-1', CURDATE())");
    // The document editor that the list's edit command opens.
    // What it shows as the document's number, once one opened.
    std::optional<QString> edited;
    // Every 5 ms, this polls for a modal document editor, records its number label and rejects the
    // editor so that its modal loop returns to the test.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* editor = qobject_cast<Tfrm_Mozgas*>(QApplication::activeModalWidget())) {
            auto* number = editor->findChild<QLabel*>("szlastr");
            edited = number != nullptr ? number->text() : QStringLiteral("(no number label)");
            editor->reject();
        }
    });
    watch.start(5);
    bool fail = true;
    registerMainCommand(ActionId::SzlaImportFile, [&] {
        if (!fail)
            sqlExec(
                "INSERT INTO szla (szlatip, szlastr, dat_kiadva) VALUES ('S', 'R-2', CURDATE())");
    });
    // With no new document, no editor may open, and the main window still switches to the invoice
    // list.
    w.onImportTimer();
    EXPECT_FALSE(edited.has_value()) << edited->toStdString();
    EXPECT_EQ(w.lists().tabs()->currentIndex(), ViewSzla);
    fail = false;
    // The filter is set to all documents so that the newly inserted row is in the list the editor
    // is opened from.
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    w.onImportTimer();
    EXPECT_EQ(edited.value_or("(none opened)"), "R-2");
}
