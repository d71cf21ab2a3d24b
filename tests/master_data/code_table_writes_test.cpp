// Rows of the code tables written only through their stores, driven as the
// user does: a job's attached files added by keys in the window its menu
// entry opens and read back with their keys, a list's delete command
// removing (or marking) exactly the chosen row and refusing where the row
// is in use, and a list and the editor it opens holding one description.
#include "master_data/TorzsFiztip.h"
#include "master_data/TorzsMe.h"
#include "master_data/TorzsMunkaszam.h"
#include "master_data/TorzsOrszag.h"
#include "master_data/TorzsSzerkeszt.h"
#include "master_data/TorzsTelephely.h"
#include "master_data/Torzsadat.h"
#include "tests/support/CodeTableFixture.h"
#include "tests/support/MainWindowFixture.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <functional>
#include <memory>

namespace {

bool activate(QWidget* w) {
    return QTest::qWaitFor(
        [w] {
            w->activateWindow();
            return QApplication::activeWindow() == w;
        },
        5000);
}

// A key pressed on the window's grid, as the user does.
void pressOnGrid(Tfrm_TorzsLista* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTableView* grid = w->panel()->grid();
    grid->setFocus();
    QTest::keyClick(grid, key, mods);
}

// The list opened, shown, active and on the row of Key.
bool openOn(Tfrm_TorzsLista* f, const QVariant& key) {
    f->open();
    f->show();
    return activate(f) && f->panel()->locateKey(key);
}

class JobFiles : public MainwinDemoTest {
protected:
    void SetUp() override {
        MainwinDemoTest::SetUp();
        testdb::runSqlScript(params.database, "UPDATE beallit SET vanmunkaszam = 'I';");
    }
};

} // namespace

TEST_F(JobFiles, FilesAttachedByKeysAreStoredInOrderAndOneIsDeletedByItsCommand) {
    start();
    sqlExec("INSERT INTO munkaszam (munkaszam, munkaszam_nev, ugyfel) VALUES ('M-7', 'Hét', 1), "
            "('M-8', 'Nyolc', 1)");
    // A file of another job with key 40: the keys run on from it, 41 and 42.
    sqlExec("INSERT INTO mszam_dok (mszam_dok, munkaszam, doknev, doknev_rovid, datum) VALUES "
            "(40, 'M-8', '/regi/terv.pdf', 'terv.pdf', '2026-01-05')");
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    // 84 characters; the short name keeps the first 75.
    const QString longName = QStringLiteral("Árajánlat_").repeated(8) + QStringLiteral(".pdf");
    const QString longShort = QStringLiteral("Árajánlat_").repeated(7) + QStringLiteral("Árajá");
    const QStringList paths = {files.filePath(QStringLiteral("alaprajz.pdf")),
                               files.filePath(longName)};
    for (const QString& p : paths) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }

    QList<int> currentAfterInsert;
    int rowsShown = -1;
    QString confirm;
    onNextModal([&](QWidget* w) {
        auto* list = qobject_cast<Tfrm_TorzsMunkaszam*>(w);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->panel()->locateKey(QStringLiteral("M-7")));
        onModal<Tfrm_MSzamDok>([&](Tfrm_MSzamDok* docs) {
            ASSERT_TRUE(activate(docs));
            for (const QString& path : paths) {
                onModal<QFileDialog>([path](QFileDialog* d) {
                    d->selectFile(path);
                    static_cast<QDialog*>(d)->accept(); // "Megnyitás"
                });
                ASSERT_TRUE(activate(docs));
                pressOnGrid(docs, Qt::Key_Insert); // "Új dokumentum"
                currentAfterInsert << docs->panel()->currentKey().toInt();
            }
            rowsShown = docs->panel()->rowCount();
            // The first file is deleted through the list's own command.
            docs->panel()->setCurrentRow(0);
            sink.answers = {IdYes};
            ASSERT_TRUE(activate(docs));
            pressOnGrid(docs, Qt::Key_Delete, Qt::ControlModifier);
            confirm = sink.lastText();
            docs->reject();
        });
        list->aCsatolt->trigger();
        list->reject();
    });
    menuAction("aMunkaszam")->trigger();

    EXPECT_EQ(currentAfterInsert, (QList<int>{41, 42}));
    EXPECT_EQ(rowsShown, 2);
    EXPECT_EQ(confirm, "Valóban töröljem a sort?");
    // Only the first file's row is gone; the other job's row is untouched.
    const QList<QSqlRecord> rows =
        sqlRows("SELECT mszam_dok, munkaszam, doknev, doknev_rovid, datum = CURDATE() AS ma "
                "FROM mszam_dok ORDER BY mszam_dok");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("mszam_dok").toInt(), 40);
    EXPECT_EQ(rows[0].value("doknev_rovid").toString(), "terv.pdf");
    EXPECT_EQ(rows[1].value("mszam_dok").toInt(), 42);
    EXPECT_EQ(rows[1].value("munkaszam").toString(), "M-7");
    EXPECT_EQ(rows[1].value("doknev").toString(), paths[1]);
    EXPECT_EQ(rows[1].value("doknev_rovid").toString(), longShort);
    EXPECT_EQ(rows[1].value("ma").toInt(), 1);
}

using CodeTableWrites = CodeTableTest;

// Each list's delete by its key (Ctrl+Del) on the chosen row: the state of
// the table after it, worked out from the seed rows.
TEST_F(CodeTableWrites, DeleteRemovesOrMarksExactlyTheChosenRowOrRefuses) {
    sqlExec("INSERT INTO telephely (telephely, telephely_nev) VALUES (2, 'Raktár')");
    sqlExec(
        "INSERT INTO csoport (csoport, csoport_nev) VALUES (1, 'Viszonteladó'), (2, 'Nagyker')");
    struct Case {
        const char* what;
        std::function<Tfrm_TorzsLista*()> make;
        QVariant key;
        const char* message; // the last message shown
        const char* state;   // SQL of the table's state afterwards
        const char* expected;
        bool listed; // the row is in the list afterwards
    };
    const Case cases[] = {
        {"a unit is removed", [] { return new Tfrm_TorzsMe(false); }, QStringLiteral("fm"),
         "Valóban töröljem a sort?",
         "SELECT CONCAT(COUNT(*), '/', SUM(mert = 'fm'), '/', SUM(mert = 'm')) FROM mert", "20/0/1",
         false},
        {"a payment type is marked deleted",
         [] { return new Tfrm_TorzsFiztip(false, false, false); }, 2, "Valóban töröljem a sort?",
         "SELECT GROUP_CONCAT(CONCAT(fiztip, torolve) ORDER BY fiztip) FROM fiztip", "1N,2I,3N,4N",
         false},
        {"the default payment type is refused",
         [] { return new Tfrm_TorzsFiztip(false, false, false); }, 1,
         "Alapértelmezett fizetési mód nem törölhető",
         "SELECT GROUP_CONCAT(CONCAT(fiztip, torolve) ORDER BY fiztip) FROM fiztip", "1N,2N,3N,4N",
         true},
        {"the home country is refused", [] { return new Tfrm_TorzsOrszag(false); },
         QStringLiteral("HU"), "Ez az országkód nem szerkeszthető.",
         "SELECT COUNT(*) FROM orszag WHERE orszag = 'HU'", "1", true},
        {"the base site is refused", [] { return new Tfrm_TorzsTelephely(false); }, 1,
         "Alap telephely nem törölhető, csak átnevezhető.",
         "SELECT GROUP_CONCAT(CONCAT(telephely, torolve) ORDER BY telephely) FROM telephely",
         "1N,2N", true},
        {"another site is marked deleted", [] { return new Tfrm_TorzsTelephely(false); }, 2,
         "Valóban töröljem a sort?",
         "SELECT GROUP_CONCAT(CONCAT(telephely, torolve) ORDER BY telephely) FROM telephely",
         "1N,2I", true}, // the upkeep list shows deleted sites too
        {"a group of a list that keeps deleted rows",
         [] {
             return new Tfrm_Torzsadat(false, QStringLiteral("csoport"), QStringLiteral("Csoport"),
                                       -1, QString(), true, false);
         },
         2, "Valóban töröljem a sort?",
         "SELECT GROUP_CONCAT(CONCAT(csoport, torolve) ORDER BY csoport) FROM csoport", "1N,2I",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Tfrm_TorzsLista> f(c.make());
        ASSERT_TRUE(openOn(f.get(), c.key));
        sink.shown.clear();
        sink.answers = {IdYes};
        pressOnGrid(f.get(), Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(sink.lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(sqlStr(QString::fromUtf8(c.state), QString()), QString::fromUtf8(c.expected));
        EXPECT_EQ(f->panel()->locateKey(c.key), c.listed);
        // Undo a mark so that the next case starts from the seed rows.
        sqlExec("UPDATE fiztip SET torolve = 'N'");
        sqlExec("UPDATE telephely SET torolve = 'N'");
    }
}

// The editor a list opens holds the very description the list holds.
TEST_F(CodeTableWrites, AListAndItsEditorHoldOneDescription) {
    struct Case {
        const char* what;
        std::function<Tfrm_TorzsLista*()> make;
        QVariant key;
    };
    sqlExec("INSERT INTO munkaszam (munkaszam, munkaszam_nev, ugyfel) VALUES ('M-1', 'Egy', 0)");
    sqlExec("INSERT INTO csoport (csoport, csoport_nev) VALUES (1, 'Viszonteladó')");
    const Case cases[] = {
        {"job numbers", [] { return new Tfrm_TorzsMunkaszam(false, -1); }, QStringLiteral("M-1")},
        {"units", [] { return new Tfrm_TorzsMe(false); }, QStringLiteral("kg")},
        {"payment types", [] { return new Tfrm_TorzsFiztip(false, false, false); }, 2},
        {"groups",
         [] {
             return new Tfrm_Torzsadat(false, QStringLiteral("csoport"), QStringLiteral("Csoport"),
                                       -1, QString(), true, false);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Tfrm_TorzsLista> f(c.make());
        ASSERT_TRUE(openOn(f.get(), c.key));
        const void* listed = f->panel()->tabla().stored.get();
        const void* edited = nullptr;
        onModal<Tfrm_TorzsSzerkeszt>([&](Tfrm_TorzsSzerkeszt* d) {
            edited = d->def().table.get();
            d->reject();
        });
        pressOnGrid(f.get(), Qt::Key_F2); // "Szerkeszt"
        EXPECT_NE(edited, nullptr);
        EXPECT_EQ(edited, listed);
    }
}
