// The document store's daily send against a real FTP server (pyftpdlib): the day's documents of
// the store's customers sent once from the window the menu opens, a failure in the middle kept for
// the next run without a secret in its message, a stop between two documents, the new way through
// the store's web script, the log of the sent documents, and two workstations sending at once.
#include "documents/DocumentOutput.h"
#include "foundation/db/ListDataset.h"
#include "foundation/dialogs/InpDatum.h"
#include "interfaces/Vestora.h"
#include "interfaces/VestoraNapi.h"
#include "main_window/Szolgaltatasok.h"
#include "tests/support/DocumentStoreFixture.h"
#include "tests/support/FtpDouble.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/NavDouble.h"
#include "tests/support/OnlineInvoiceFixture.h"
#include "tests/support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QToolBar>

#include <iostream>
#include <memory>

namespace {

using storewin::kPassword;
using storewin::kUser;
const char* const kDbVar = "PENNAR_VESTORA_MUNKA_DB";
const char* const kPdfVar = "PENNAR_VESTORA_MUNKA_PDF";

std::string toStdText(const QString& s) {
    return s.toStdString();
}

int countRows(const QString& sql, const QVariantList& values = {}) {
    return sqlInt(sql, values, -1);
}

// The PDF copy's name: the document's number with "-" for "/".
QString pdfName(int szla) {
    return sqlStr("SELECT REPLACE(szlastr, '/', '-') FROM szla WHERE szla = ?", {szla}, "<nincs>") +
           ".pdf";
}

} // namespace

// A workstation in a process of its own (started by the test below): it
// sends the day's documents once, their PDF copies made already.
TEST(DISABLED_DocumentStoreWorkstation, Kuld) {
    const QByteArray db = qgetenv(kDbVar);
    ASSERT_FALSE(db.isEmpty()) << "started only by the two-workstation test";
    ConnParams p = testdb::serverConnParams();
    p.database = QString::fromUtf8(db);
    openMainConnection(p);
    navseged::demoIssuerSettings();
    Beall.PdfPath = QString::fromUtf8(qgetenv(kPdfVar));
    TestMsgSink sink;
    VestoraFuttatas f;
    f.nyomtat = false;
    f.pdfVarMs = 0;
    const VestoraEredmeny r = vestoraKuldes(vestoraNapiSorok(serverDate()), f);
    // A send that failed here (the FTP double can be slow to answer on a
    // loaded machine) is kept for the next run; the test runs that one.
    if (!r.hibak.isEmpty())
        std::cout << toStdText(r.hibak.join(" | ")) << std::endl;
    closeMainConnection();
}

class DocumentStoreDailyTest : public DocumentStoreServerTest {
protected:
    void SetUp() override {
        DocumentStoreServerTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(pdf.isValid());
        // Customer 1 takes part in the store, customer 2 does not.
        sqlExec("UPDATE ugyfel SET kellvestora = 'I', emil = 'vevo@pelda.hu' WHERE ugyfel = 1");
        sqlExec("UPDATE ugyfel SET kellvestora = 'N' WHERE ugyfel = 2");
        szolgaltatasokRegisztral();
    }
    void TearDown() override {
        setDocumentOutput(nullptr);
        DocumentStoreServerTest::TearDown();
    }
    // The day's documents: two booked invoices and an unbooked proforma of
    // customer 1 are sent; an unbooked invoice of customer 1 and a booked
    // one of customer 2 are not.
    QList<int> documentsOf() {
        const int a = navseged::konyvelt("S", 1, {{"A4-80", 2, 1890, 1}});
        const int b = navseged::konyvelt("S", 1, {{"A4-80", 1, 1000, 1}});
        const int c = navseged::piszkozat("P", 1, {{"A4-80", 3, 500, 1}});
        navseged::piszkozat("S", 1, {{"A4-80", 1, 700, 1}});
        navseged::konyvelt("S", 2, {{"A4-80", 1, 900, 1}});
        return {a, b, c};
    }
    QString storedPath(const QString& name) { return ftp.root() + "/bejovo/" + name; }
    int rowsOf(int szla) {
        return countRows("SELECT COUNT(*) FROM dokumentum WHERE szla = ?", {szla});
    }
    int logged(int szla) {
        return countRows("SELECT COUNT(*) FROM mozgas_kuldve WHERE mozgas = ? AND ezszamla = 'I'",
                         {szla});
    }
    bool sent(int szla) {
        return countRows(
                   "SELECT COUNT(*) FROM vestora_kuldes WHERE szla = ? AND kuldve IS NOT NULL",
                   {szla}) == 1;
    }
    void usePdfFolder() {
        Beall.PdfPath = pdf.path();
        Beall.Ujvestora = false;
        Beall.Felhasznalo = QStringLiteral("teszt");
        // The invoice layout's formats, as the settings give them.
        if (Beall.Formatft.isEmpty()) {
            Beall.Formatft = QStringLiteral("### ### ##0");
            Beall.Formatdb = QStringLiteral("### ### ##0.##");
            Beall.Alappld = 2;
        }
    }

    QTemporaryDir pdf;
};

// "Vestora küldés: összes" of the invoice list's "Vestora" menu asks the
// day and opens the window over the day's documents; "PDF generálás" prints
// the three PDF copies, stores them with their rows and logs them; a second
// run sends nothing again.
TEST_F(DocumentStoreDailyTest, TheDaysThreeDocumentsAreSentOnceAndLogged) {
    const QList<int> docs = documentsOf();
    sqlExec("UPDATE beallit SET vanvestora = 'I', ujvestora = 'N'");
    frm_Main = &start();
    usePdfFolder();
    QAction* open = storewin::findMenuAction(win->menuBar(), "aVestoraOsszes");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled());
    struct Seen {
        QString caption, dateCaption, storageBefore, storageAfter, first, second;
        int rows = -1;
        bool pdfStepShown = false;
    } seen;
    bool closed = false;
    onNextModal([&](QWidget* d) {
        auto* date = qobject_cast<Tfrm_Datumbe*>(d);
        ASSERT_NE(date, nullptr) << d->metaObject()->className();
        seen.dateCaption = date->windowTitle();
        date->setDate(serverDate());
        onNextModal(
            [&](QWidget* dlg) {
                auto* v = qobject_cast<Tfrm_Vestora*>(dlg);
                ASSERT_NE(v, nullptr) << dlg->metaObject()->className();
                seen.caption = v->windowTitle();
                auto* grid = v->findChild<QTableView*>("Grid");
                ASSERT_NE(grid, nullptr);
                seen.rows = grid->model()->rowCount();
                seen.storageBefore = v->findChild<QLabel*>("VestoraTarhely")->text();
                seen.pdfStepShown = v->action("a1")->isVisible();
                ASSERT_TRUE(storewin::clickToolButton(v, "a1"));
                seen.first = sink.lastText();
                seen.storageAfter = v->findChild<QLabel*>("VestoraTarhely")->text();
                ASSERT_TRUE(storewin::clickToolButton(v, "a1"));
                seen.second = sink.lastText();
                ASSERT_TRUE(storewin::clickToolButton(v, "aBezar"));
                closed = true;
            },
            date);
        date->findChild<QPushButton*>("btnOk")->click();
    });
    open->trigger();
    ASSERT_TRUE(closed) << toStdText(sink.texts().join(" | "));
    EXPECT_EQ(seen.dateCaption, "Számlák dátuma");
    EXPECT_EQ(seen.caption, "Vestora");
    EXPECT_EQ(seen.rows, 3);
    EXPECT_TRUE(seen.pdfStepShown);
    EXPECT_EQ(seen.storageBefore, "Teljes tárhely felhasználás: 0");
    EXPECT_EQ(seen.first, "Küldések kész.\r\nElküldve: 3, korábban vagy másik gépen küldve: 0.");
    EXPECT_EQ(seen.second, "Küldések kész.\r\nElküldve: 0, korábban vagy másik gépen küldve: 3.");
    qint64 total = 0;
    for (int k : docs) {
        SCOPED_TRACE(k);
        const QString name = pdfName(k);
        const QFileInfo stored(storedPath(name));
        EXPECT_TRUE(stored.isFile()) << toStdText(name);
        EXPECT_GT(stored.size(), 1000);
        total += stored.size();
        EXPECT_FALSE(QFileInfo::exists(pdf.filePath(name))) << "the stored copy is removed";
        EXPECT_EQ(rowsOf(k), 1);
        EXPECT_EQ(sqlStr("SELECT CONCAT(eredetifilenev, '|', ezszamla, '|', filemeret) FROM "
                         "dokumentum WHERE szla = ?",
                         {k}, ""),
                  name + "|I|" + QString::number(stored.size()));
        EXPECT_TRUE(sent(k));
        // The log: the document, the user, the customer's address.
        EXPECT_EQ(sqlStr("SELECT CONCAT(felhasznalo, '|', emil) FROM mozgas_kuldve WHERE mozgas = "
                         "? AND ezszamla = 'I'",
                         {k}, ""),
                  "teszt|vevo@pelda.hu");
    }
    EXPECT_EQ(sqlStr("SELECT GROUP_CONCAT(leiras ORDER BY szla) FROM dokumentum", ""),
              "Számla,Számla,Díjbekérő");
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM dokumentum"), 3);
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM mozgas_kuldve"), 3);
    EXPECT_EQ(QDir(ftp.root() + "/bejovo").entryList(QDir::Files).size(), 3);
    // Grouped by thousands with blanks.
    QString grouped = QString::number(total);
    for (qsizetype i = grouped.size() - 3; i > 0; i -= 3)
        grouped.insert(i, QLatin1Char(' '));
    EXPECT_EQ(seen.storageAfter, "Teljes tárhely felhasználás: " + grouped);
    EXPECT_EQ(LastAction, "Tfrm_Vestora.aBezar");
    EXPECT_TRUE(scriptCalls().isEmpty()) << "letters are a step of their own";
}

// A document the server refuses in the middle of the run is listed, keeps
// its PDF and no row, and is sent by the next run; the others are not sent
// again. A refused login names neither the password nor the server. A stop
// ends the run between two documents and leaves the rest for the next.
TEST_F(DocumentStoreDailyTest, FailureInTheMiddleIsKeptForTheNextRun) {
    const QList<int> docs = documentsOf();
    usePdfFolder();
    const QDate today = serverDate();
    const QString middle = pdfName(docs[1]);
    // A folder of that name on the server: the store refuses the file.
    ASSERT_TRUE(QDir(ftp.root() + "/bejovo").mkdir(middle));

    VestoraEredmeny r = vestoraKuldes(vestoraNapiSorok(today), VestoraFuttatas{});
    EXPECT_EQ(r.kuldve, 2);
    ASSERT_EQ(r.hibak.size(), 1);
    const QString number = sqlStr("SELECT szlastr FROM szla WHERE szla = ?", {docs[1]}, "");
    EXPECT_TRUE(r.hibak.first().startsWith(number + ": ")) << toStdText(r.hibak.first());
    EXPECT_FALSE(r.hibak.first().contains(kPassword));
    EXPECT_FALSE(r.hibak.first().contains(ftp.host())) << toStdText(r.hibak.first());
    EXPECT_EQ(rowsOf(docs[1]), 0);
    EXPECT_EQ(logged(docs[1]), 0);
    EXPECT_FALSE(sent(docs[1]));
    EXPECT_FALSE(sqlStr("SELECT hiba FROM vestora_kuldes WHERE szla = ?", {docs[1]}, "").isEmpty());
    EXPECT_TRUE(QFileInfo::exists(pdf.filePath(middle))) << "kept for the next run";

    // The next run, with the server's folder gone: only that one goes.
    ASSERT_TRUE(QDir(ftp.root() + "/bejovo").rmdir(middle));
    r = vestoraKuldes(vestoraNapiSorok(today), VestoraFuttatas{});
    EXPECT_EQ(r.kuldve, 1);
    EXPECT_EQ(r.kihagyva, 2);
    EXPECT_TRUE(r.hibak.isEmpty()) << toStdText(r.hibak.join(" | "));
    for (int k : docs) {
        EXPECT_EQ(rowsOf(k), 1) << k;
        EXPECT_EQ(logged(k), 1) << k;
    }
    EXPECT_TRUE(QFileInfo(storedPath(middle)).isFile());

    // Three more documents; the login refused: each one listed, no secret.
    testdb::adminExec("DELETE FROM vestora_kuldes");
    sqlExec("DELETE FROM dokumentum");
    sqlExec("DELETE FROM mozgas_kuldve");
    setVestoraSettings(ftp.host(), "Rossz-Titok-55", scripts());
    r = vestoraKuldes(vestoraNapiSorok(today), VestoraFuttatas{});
    EXPECT_EQ(r.kuldve, 0);
    ASSERT_EQ(r.hibak.size(), 3);
    for (const QString& h : r.hibak) {
        EXPECT_FALSE(h.contains("Rossz-Titok-55")) << toStdText(h);
        EXPECT_FALSE(h.contains(ftp.host())) << toStdText(h);
    }
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM dokumentum"), 0);
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM mozgas_kuldve"), 0);
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM vestora_kuldes WHERE jel IS NOT NULL"), 0);

    // A stop after the first document: the other two wait unclaimed.
    setVestoraSettings(ftp.host(), kPassword, scripts());
    VestoraFuttatas f;
    int asked = 0;
    f.leall = [&] { return ++asked > 1; };
    r = vestoraKuldes(vestoraNapiSorok(today), f);
    EXPECT_TRUE(r.leallitva);
    EXPECT_EQ(r.kuldve, 1);
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM dokumentum"), 1);
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM vestora_kuldes WHERE jel IS NOT NULL"), 0);
    r = vestoraKuldes(vestoraNapiSorok(today), VestoraFuttatas{});
    EXPECT_EQ(r.kuldve, 2);
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM dokumentum"), 3);
}

// The new way: the store's web script takes each document with the letter
// text; each one is logged once, and a second run calls the script no more.
TEST_F(DocumentStoreDailyTest, NewWayThroughTheWebScriptLogsEachOnce) {
    const QList<int> docs = documentsOf();
    setVestoraSettings(ftp.host(), kPassword,
                       QStringLiteral("http://127.0.0.1:%1/vestora/Betoltes.php").arg(nav.port()));
    Beall.Ujvestora = true;
    Beall.Felhasznalo = QStringLiteral("teszt");
    VestoraFuttatas f;
    f.mod = VestoraMod::Web;
    f.levelSzoveg = 5;
    VestoraEredmeny r = vestoraKuldes(vestoraNapiSorok(serverDate()), f);
    EXPECT_EQ(r.kuldve, 3);
    EXPECT_TRUE(r.hibak.isEmpty()) << toStdText(r.hibak.join(" | "));
    const QStringList calls = scriptCalls();
    ASSERT_EQ(calls.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(QRegularExpression(
                        QStringLiteral(
                            "^/vestora/Betoltes\\.php\\?szla=%1&levelszoveg=5&timestamp=[0-9]{6}$")
                            .arg(docs[i]))
                        .match(calls[i])
                        .hasMatch())
            << toStdText(calls[i]);
        EXPECT_EQ(logged(docs[i]), 1);
        EXPECT_TRUE(sent(docs[i]));
    }
    r = vestoraKuldes(vestoraNapiSorok(serverDate()), f);
    EXPECT_EQ(r.kuldve, 0);
    EXPECT_EQ(r.kihagyva, 3);
    EXPECT_EQ(scriptCalls().size(), 3);
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM mozgas_kuldve"), 3);
}

// Two workstations send the same day at once: every document is stored,
// recorded and logged once.
TEST_F(DocumentStoreDailyTest, TwoWorkstationsSendEachDocumentOnce) {
    usePdfFolder();
    QList<int> docs;
    for (int i = 0; i < 10; ++i)
        docs << navseged::konyvelt("S", 1, {{"A4-80", 1.0 + i, 1000, 1}});
    for (int k : docs)
        storewin::writeWholeFile(pdf.filePath(pdfName(k)), QByteArray(20000 + k, 'P'));
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < 2; ++i) {
        auto proc = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kDbVar), params.database);
        env.insert(QString::fromLatin1(kPdfVar), pdf.path());
        proc->setProcessEnvironment(env);
        proc->setProcessChannelMode(QProcess::MergedChannels);
        proc->start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=DISABLED_DocumentStoreWorkstation.Kuld")});
        ASSERT_TRUE(proc->waitForStarted(10000));
        procs.push_back(std::move(proc));
    }
    QStringList said;
    for (auto& proc : procs) {
        ASSERT_TRUE(proc->waitForFinished(240000));
        said << QString::fromUtf8(proc->readAll());
        EXPECT_EQ(proc->exitStatus(), QProcess::NormalExit) << toStdText(said.last());
        EXPECT_EQ(proc->exitCode(), 0) << toStdText(said.last());
    }
    SCOPED_TRACE(toStdText(said.join(QStringLiteral("\n----\n"))));
    // The next run sends what a workstation could not, and nothing twice.
    VestoraFuttatas next;
    next.nyomtat = false;
    next.pdfVarMs = 0;
    const VestoraEredmeny rest = vestoraKuldes(vestoraNapiSorok(serverDate()), next);
    EXPECT_TRUE(rest.hibak.isEmpty()) << toStdText(rest.hibak.join(" | "));
    EXPECT_EQ(rest.kuldve + rest.kihagyva, 10);
    for (int k : docs) {
        SCOPED_TRACE(k);
        EXPECT_EQ(rowsOf(k), 1);
        EXPECT_EQ(logged(k), 1);
        EXPECT_TRUE(sent(k));
        EXPECT_EQ(QFileInfo(storedPath(pdfName(k))).size(), 20000 + k);
    }
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM dokumentum"), 10);
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM mozgas_kuldve"), 10);
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM vestora_kuldes WHERE jel IS NOT NULL"), 0);
}

// The old way's letters: each invoice row not yet announced gets one call of
// the store's notification script and is marked; a row that needs no letter
// is marked without a call; a call that fails leaves its row for the next
// run and is listed.
TEST_F(DocumentStoreDailyTest, LettersOfTheOldWayAnnounceEachRowOnce) {
    sqlExec("INSERT INTO dokumentum (dokumentum, ugyfel, leiras, eredetifilenev, ujfilenev, "
            "feldolgozva) VALUES "
            "(1, 1, 'Számla', 'SA-1.pdf', 'SA-1.pdf', 'N'), "
            "(2, 1, 'Számla', 'SA-2.pdf', 'SA-2.pdf', 'I'), "
            "(3, 1, 'Szerződés', 'SZ-3.pdf', 'SZ-3.pdf', 'N'), "
            "(4, 1, 'Számla', 'SA-4.pdf', 'SA-4.pdf', 'N')");
    VestoraEredmeny r = vestoraLevelek();
    EXPECT_EQ(r.kuldve, 2);
    EXPECT_TRUE(r.hibak.isEmpty()) << toStdText(r.hibak.join(" | "));
    const QStringList calls = scriptCalls();
    ASSERT_EQ(calls.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(QRegularExpression(
                        QStringLiteral("^/vestora/csakemil\\.php\\?dokumentum=%1&ids=[0-9]+$")
                            .arg(i == 0 ? 1 : 4))
                        .match(calls[i])
                        .hasMatch())
            << toStdText(calls[i]);
    EXPECT_EQ(sqlStr("SELECT GROUP_CONCAT(feldolgozva ORDER BY dokumentum SEPARATOR '') FROM "
                     "dokumentum",
                     ""),
              "IIII");
    EXPECT_EQ(vestoraLevelek().kuldve, 0);
    EXPECT_EQ(scriptCalls().size(), 2);

    // The store's script does not answer: the row waits, listed.
    sqlExec("INSERT INTO dokumentum (dokumentum, ugyfel, leiras, eredetifilenev, ujfilenev, "
            "feldolgozva) VALUES (5, 1, 'Számla', 'SA-5.pdf', 'SA-5.pdf', 'N')");
    setVestoraSettings(ftp.host(), kPassword,
                       QStringLiteral("http://127.0.0.1:%1/Betoltes.php").arg(1));
    r = vestoraLevelek();
    EXPECT_EQ(r.kuldve, 0);
    ASSERT_EQ(r.hibak.size(), 1);
    EXPECT_TRUE(r.hibak.first().startsWith("0000005: ")) << toStdText(r.hibak.first());
    EXPECT_FALSE(r.hibak.first().contains("127.0.0.1")) << toStdText(r.hibak.first());
    EXPECT_EQ(sqlStr("SELECT feldolgozva FROM dokumentum WHERE dokumentum = 5", ""), "N");
}
