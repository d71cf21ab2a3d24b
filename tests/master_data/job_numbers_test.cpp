// Job numbers and job costing, opened through their main-window menu
// commands: the editor's refusals, closing, status, attached files that are
// never run as programs, and lines moved between jobs with the totals after.
#include "foundation/app/MainShared.h"
#include "master_data/TorzsMunkaszam.h"
#include "master_data/TorzsSzerkeszt.h"
#include "master_data/Torzsadat.h"
#include "reports/Kontir.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/RecordingPrintOutput.h"
#include "tests/support/TestDb.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>

namespace {

// Demo main-window fixture with job numbers switched on through vanmunkaszam = 'I'.
class JobTest : public MainwinDemoTest {
protected:
    void SetUp() override {
        MainwinDemoTest::SetUp();
        testdb::runSqlScript(params.database, "UPDATE beallit SET vanmunkaszam = 'I';");
    }
};

// A booked document of Kind with its lines (item name, quantity, net unit
// price), written as the demo data is: the header first, then its lines,
// then the booking.
void bookedDocument(int szla, const char* kind, const char* number,
                    const QList<std::tuple<const char*, int, int>>& lines) {
    testdb::adminExec(
        QString("INSERT INTO szla (szla, szlatip, szlastr, ugyfel, ugyfel_nev, vat, dat_kiadva, "
                "konyvelve) VALUES (?, ?, ?, 1, 'Teszt Partner', 'HUF', CURDATE(), 'N')"),
        {szla, QString::fromLatin1(kind), QString::fromLatin1(number)});
    // Line numbers start at 1 within each document.
    int sor = 0;
    // Each line stores the unit price both as egysar and as netto; netto is not multiplied by the
    // quantity.
    for (const auto& [name, db, price] : lines)
        testdb::adminExec(
            QString("INSERT INTO szla_sor (szla, sor, cikkszam, cikkszam_nev, db, egysar, "
                    "netto, afakod, afakulcs) VALUES (?, ?, 'A4-80', ?, ?, ?, ?, 1, 27)"),
            {szla, ++sor, QString::fromUtf8(name), db, price, price});
    // The booking flag is set only after the lines exist.
    testdb::adminExec(QString("UPDATE szla SET konyvelve = 'I' WHERE szla = ?"), {szla});
}

// Gives "cost/revenue" for a job: lines of kind "B" sum as cost and every other kind as revenue,
// each as db × egysar. A job with no lines gives "0.00/0.00"; J-2 with 4 × 50 gives "0.00/200.00".
QString jobSums(const QString& job) {
    // Summed here from the stored lines, not through the costing views.
    return sqlStr(QString("SELECT CONCAT(CAST(COALESCE(SUM(IF(h.szlatip = 'B', l.db * l.egysar, "
                          "0)), 0) AS DECIMAL(18,2)), '/', CAST(COALESCE(SUM(IF(h.szlatip <> 'B', "
                          "l.db * l.egysar, 0)), 0) AS DECIMAL(18,2))) FROM szla_sor l JOIN szla h "
                          "ON (h.szla = l.szla) WHERE l.munkaszam = ?"),
                  {job}, QString());
}

} // namespace

TEST_F(JobTest, EditorRefusesDuplicatesAndListClosesSetsStatusAndAttaches) {
    start();
    sqlExec("INSERT INTO munkaszam (munkaszam, munkaszam_nev, ugyfel) VALUES ('M-1', 'Első', 1)");
    actionpdf::RecordingLauncher launcher;
    QTemporaryDir files;
    const QString doc = files.filePath("terv.pdf");
    const QString prog = files.filePath("indito.sh");
    // Both files begin with a shell line, and only the program is made executable.
    for (const QString& p : {doc, prog}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    QFile(prog).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The handler runs when the menu command at the end opens the job list modally.
    onNextModal([&](QWidget* w) {
        auto* list = qobject_cast<Tfrm_TorzsMunkaszam*>(w);
        ASSERT_NE(list, nullptr);
        // Opened from the menu, the list offers no accept action.
        EXPECT_FALSE(list->aElfogad->isVisible());
        EXPECT_EQ(list->panel()->rowCount(), 1);
        struct Case {
            const char* typed;
            bool saved;
        };
        // "m-1" becomes M-1, which already exists, so the save fails and the editor stays open.
        // "m-2a" is new and is saved.
        for (const Case c : {Case{"m-1", false}, Case{"m-2a", true}}) {
            SCOPED_TRACE(c.typed);
            sink.shown.clear();
            bool stayedOpen = false;
            onModal<Tfrm_TorzsSzerkeszt>([&](Tfrm_TorzsSzerkeszt* ed) {
                auto* key = qobject_cast<QLineEdit*>(ed->field("munkaszam"));
                ASSERT_NE(key, nullptr);
                key->setFocus();
                QTest::keyClicks(key, c.typed);
                QTest::mouseClick(ed->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
                // A visible editor after OK means the save was refused; it is cancelled so the
                // loop can go on.
                stayedOpen = ed->isVisible();
                if (stayedOpen)
                    ed->reject();
            });
            // The editor handler is registered before the command that opens it.
            list->aUj->trigger();
            EXPECT_EQ(stayedOpen, !c.saved);
            if (!c.saved) {
                EXPECT_TRUE(sink.lastText().startsWith("Hiba a mentés közben: "))
                    << sink.lastText().toStdString();
            }
        }
        // Typed letters are stored as capitals; the new number is current.
        EXPECT_EQ(list->panel()->rowCount(), 2);
        EXPECT_EQ(list->panel()->currentKey().toString(), "M-2A");

        // Closing asks, then the closed number leaves the open list.
        sink.answers = {IdYes};
        // The current number, M-2A, is closed after a Yes. The check after the menu command reads
        // lezarva "I" and a closing date of today, giving "I1".
        list->aLezar->trigger();
        EXPECT_EQ(list->panel()->rowCount(), 1);
        list->aSzur->trigger(); // "Csak élő" off
        EXPECT_EQ(list->panel()->rowCount(), 2);

        // Status: the picker's chosen row.
        ASSERT_TRUE(list->panel()->locateKey(QStringLiteral("M-1")));
        int chosen = -1;
        // The status picker accepts its current row, and that key is stored as M-1's status.
        onModal<Tfrm_Torzsadat>([&](Tfrm_Torzsadat* picker) {
            chosen = picker->panel()->currentKey().toInt();
            picker->aElfogadExecute();
        });
        list->aStatusz->trigger();
        EXPECT_GT(chosen, 0);
        EXPECT_EQ(sqlInt("SELECT munkaszam_statusz FROM munkaszam WHERE munkaszam = 'M-1'", -1),
                  chosen);

        // Attached files: the same file twice gives two rows; a document is
        // opened, a program never.
        onModal<Tfrm_MSzamDok>([&](Tfrm_MSzamDok* docs) {
            // Attaching the same file twice gives two rows.
            docs->attach(doc);
            docs->attach(doc);
            docs->attach(prog);
            EXPECT_EQ(docs->panel()->rowCount(), 3);
            docs->panel()->setCurrentRow(0);
            docs->aMegnyit->trigger();
            // Opening the document records one OpenUrl plan; QTRY waits in case the launch happens
            // later.
            QTRY_COMPARE(launcher.plans().size(), 1u);
            EXPECT_EQ(launcher.plans()[0].kind, ExePlan::OpenUrl);
            EXPECT_EQ(launcher.plans()[0].url.toLocalFile(), doc);
            sink.shown.clear();
            docs->panel()->setCurrentRow(2);
            // The executable is refused with a message, and no new plan is recorded.
            docs->aMegnyit->trigger();
            EXPECT_EQ(launcher.plans().size(), 1u);
            EXPECT_TRUE(sink.lastText().contains("program nem indítható"));
            docs->reject();
        });
        list->aCsatolt->trigger();
        list->reject();
    });
    menuAction("aMunkaszam")->trigger();
    EXPECT_EQ(sqlStr("SELECT CONCAT(lezarva, dat_lezar = CURDATE()) FROM munkaszam WHERE "
                     "munkaszam = 'M-2A'",
                     QString()),
              "I1");
    // All three attachments stay stored for M-1.
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM mszam_dok WHERE munkaszam = 'M-1'", -1), 3);
}

TEST_F(JobTest, CostingMovesLinesBetweenJobsAndFollowsTheTotals) {
    start();
    sqlExec("INSERT INTO munkaszam (munkaszam, munkaszam_nev, ugyfel) VALUES ('J-1', 'Egy', 1), "
            "('J-2', 'Kettő', 1)");
    // Worked by hand: cost 3 x 1000; revenue 2 x 2500 and 1 x 700; J-2 has 4 x 50 already.
    bookedDocument(9001, "B", "BE-9001", {{"Zebra alkatrész", 3, 1000}});
    bookedDocument(9002, "S", "SZ-9002",
                   {{"Zebra munkadíj", 2, 2500}, {"Zebra szállítás", 1, 700}});
    bookedDocument(9003, "S", "SZ-9003", {{"Zebra egyéb", 4, 50}});
    // The line of 9003 belongs to J-2 from the start and must stay there.
    sqlExec("UPDATE szla_sor SET munkaszam = 'J-2' WHERE szla = 9003");

    onNextModal([&](QWidget* w) {
        auto* picker = qobject_cast<Tfrm_TorzsMunkaszam*>(w);
        ASSERT_NE(picker, nullptr);
        // Opened for costing, the picker offers accept; accepting J-1 at the end opens the costing
        // window.
        EXPECT_TRUE(picker->aElfogad->isVisible());
        ASSERT_TRUE(picker->panel()->locateKey(QStringLiteral("J-1")));
        onModal<Tfrm_Kontir>([&](Tfrm_Kontir* k) {
            // The window shows the chosen job, with no lines and no totals yet.
            EXPECT_EQ(k->findChild<QLabel*>("lbMunkaszam")->text(), "J-1");
            EXPECT_EQ(k->findChild<QTableView*>("grdJobb")->model()->rowCount(), 0);
            EXPECT_EQ(k->findChild<QLabel*>("lbOsszesen0")->text(), "");
            // Only the incoming lines with "Zebra": the received invoice's one.
            k->findChild<QTabBar*>("tcIrany")->setCurrentIndex(1);
            QTest::keyClicks(k->findChild<QLineEdit*>("edKeres"), "zebra");
            ASSERT_EQ(k->findChild<QTableView*>("grdBal")->model()->rowCount(), 1);
            // Moving every shown line to the job books the cost 3 × 1000 = 3000.
            QTest::mouseClick(k->findChild<QPushButton*>("btnaJobbra2"), Qt::LeftButton);
            EXPECT_EQ(k->findChild<QTableView*>("grdBal")->model()->rowCount(), 0);
            EXPECT_EQ(k->findChild<QTableView*>("grdJobb")->model()->rowCount(), 1);
            EXPECT_EQ(jobSums("J-1"), "3000.00/0.00");
            // The outgoing "Zebra munkadíj" line alone with ">".
            k->findChild<QTabBar*>("tcIrany")->setCurrentIndex(2);
            k->findChild<QLineEdit*>("edKeres")->setText("zebra munkadíj");
            ASSERT_EQ(k->findChild<QTableView*>("grdBal")->model()->rowCount(), 1);
            k->findChild<QTableView*>("grdBal")->setCurrentIndex(
                k->findChild<QTableView*>("grdBal")->model()->index(0, 0));
            // aJobbra moves only the current line, adding 2 × 2500 = 5000 revenue.
            k->aJobbra->trigger();
            EXPECT_EQ(k->findChild<QTableView*>("grdJobb")->model()->rowCount(), 2);
            EXPECT_EQ(jobSums("J-1"), "3000.00/5000.00");
            // In the money format of the demo settings (whole forints).
            EXPECT_EQ(k->findChild<QLabel*>("lbOsszesen0")->text().remove(' '), "3000");
            EXPECT_EQ(k->findChild<QLabel*>("lbOsszesen1")->text().remove(' '), "5000");
            // The balance is revenue minus cost: 5000 − 3000 = 2000.
            EXPECT_EQ(k->findChild<QLabel*>("lbOsszesen2")->text().remove(' '), "2000");
            // "<" puts one line back; "<<" empties the job and leaves J-2 alone.
            k->findChild<QTableView*>("grdJobb")->setCurrentIndex(
                k->findChild<QTableView*>("grdJobb")->model()->index(0, 0));
            k->aBalra->trigger();
            EXPECT_EQ(k->findChild<QTableView*>("grdJobb")->model()->rowCount(), 1);
            // aBalra returned one line and aBalra2 returns the rest; J-2's line is untouched.
            k->aBalra2->trigger();
            EXPECT_EQ(k->findChild<QTableView*>("grdJobb")->model()->rowCount(), 0);
            EXPECT_EQ(k->findChild<QLabel*>("lbOsszesen2")->text(), "");
            k->reject();
        });
        picker->aElfogadExecute();
    });
    menuAction("aKontir")->trigger();
    EXPECT_EQ(jobSums("J-1"), "0.00/0.00");
    EXPECT_EQ(jobSums("J-2"), "0.00/200.00");
    // With no cost, J-2's balance equals its revenue of 200.
    EXPECT_EQ(sqlStr("SELECT CONCAT(bekerules, '/', bevetel, '/', egyenleg) FROM vw_kontir WHERE "
                     "munkaszam = 'J-2'",
                     QString()),
              "0.00/200.00/200.00");
}

TEST_F(JobTest, TheCostingPrintOfWhatTheListShowsHoldsOnlyTheRowsFound) {
    start();
    sqlExec(
        "INSERT INTO munkaszam (munkaszam, munkaszam_nev, ugyfel) VALUES ('K-1', 'Karbantartás', "
        "1), ('K-2', 'Festés', 1)");
    bookedDocument(9011, "B", "BE-9011", {{"Anyag", 3, 1000}});
    bookedDocument(9012, "S", "SZ-9012", {{"Munka", 1, 700}});
    sqlExec("UPDATE szla_sor SET munkaszam = 'K-1' WHERE szla = 9011");
    sqlExec("UPDATE szla_sor SET munkaszam = 'K-2' WHERE szla = 9012");
    // Printed documents are captured by out instead of being produced.
    RecordingPrintOutput out;
    RepChoice preview(0);
    onNextModal([&](QWidget* w) {
        auto* list = qobject_cast<Tfrm_TorzsMunkaszam*>(w);
        ASSERT_NE(list, nullptr);
        // The search "karbant" leaves only K-1 listed.
        list->findChild<QLineEdit*>("Edit1")->setText("karbant");
        ASSERT_EQ(list->panel()->rowCount(), 1);
        // Showing the costs, opening the costing and printing give three documents in all.
        list->aKoltsegLatszik->trigger();
        list->aKoltseg->trigger();
        list->aNyomtat->trigger();
        list->reject();
    });
    menuAction("aMunkaszam")->trigger();
    ASSERT_EQ(out.docs().size(), 3u);
    // The rows found only, with the job's cost and a total of them.
    const QString shown = out.text(0);
    EXPECT_TRUE(shown.contains("K-1")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("K-2"));
    EXPECT_TRUE(shown.contains("Összesen"));
    // Without the search: every open job, in both prints.
    for (size_t i : {size_t(1), size_t(2)}) {
        EXPECT_TRUE(out.text(i).contains("K-1"));
        EXPECT_TRUE(out.text(i).contains("K-2"));
    }
}
