// Export definitions run from their list, opened through the main window's
// "Adat export" command: to a file (byte-exact Windows-1250), to the
// clipboard, and to a real FTP server on the loopback address that the test
// starts itself (python3-pyftpdlib) with a temporary folder and a test user.
#include "foundation/text/Seged.h"
#include "master_data/TorzsCsvExp.h"
#include "tests/support/FtpDouble.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModalWindows.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTcpServer>

namespace {

using CsvExpTest = MainwinDemoTest;

// Two jobs whose names hold Hungarian letters and a qualifier character, and
// a long-text column.
const char kSql[] = "SELECT munkaszam, munkaszam_nev, megjegyzes FROM munkaszam ORDER BY munkaszam";

// Worked by hand: tab separators, double-quote qualifiers, a separator after
// every value, CR LF after every line; Ő = D5, ü = FC, á = E1, ű = FB in
// Windows-1250; the TEXT column as BLOB.
const QByteArray kExpected = QByteArray("\"munkaszam\"\t\"munkaszam_nev\"\t\"megjegyzes\"\t\r\n"
                                        "\"A-1\"\t\"\xD5r\xFClt \"\xE1r\"\"\t\"BLOB\"\t\r\n"
                                        "\"B-2\"\t\"T\xFB\"\t\"BLOB\"\t\r\n");

int freePort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

void insertJobs() {
    sqlExec("INSERT INTO munkaszam (munkaszam, munkaszam_nev, megjegyzes) VALUES "
            "('A-1', 'Őrült \"ár\"', 'első\nsor'), ('B-2', 'Tű', NULL)");
}

int insertDefinition(const QString& sql, const QString& file, bool ftp, const QString& host,
                     const QString& folder) {
    sqlExec("INSERT INTO csvexp (csvexp_nev, kategoria, szoveg_sql, hatarolo, szovegjelolo, "
            "file_local, ftp_kell, host_ftp, ftp_user, file_ftp) VALUES ('Munkák', 'Teszt', ?, "
            "1, 0, ?, ?, ?, 'pennar', ?)",
            {sql, file, ftp ? "I" : "N", host, folder});
    return sqlInt("SELECT MAX(csvexp) FROM csvexp", 0);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nincs>");
}

// Opens the list through its menu command and runs Body on it.
template <class T, class F> void onList(T& t, F body) {
    onNextModal([body](QWidget* w) {
        auto* list = qobject_cast<Tfrm_TorzsCsvExp*>(w);
        ASSERT_NE(list, nullptr);
        body(list);
        list->reject();
    });
    QAction* a = t.menuActionPublic("aCsv");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
}

} // namespace

class CsvExpRun : public CsvExpTest {
public:
    QAction* menuActionPublic(const QString& n) { return menuAction(n); }
};

TEST_F(CsvExpRun, ToFileByteExactAndToClipboardLeavingTheFile) {
    start();
    insertJobs();
    insertDefinition(kSql, "munkak.csv", false, QString(), QString());
    ASSERT_TRUE(QDir().mkpath(DataDir));
    const QString path = QDir(DataDir).filePath("munkak.csv");
    QFile::remove(path);
    onList(*this, [&](Tfrm_TorzsCsvExp* list) {
        EXPECT_FALSE(list->aFtpExport->isVisible());
        list->aExport->trigger();
        EXPECT_EQ(sink.lastText(), "Export kész.");
        EXPECT_EQ(readAll(path), kExpected);
        QFile::remove(path);
        QApplication::clipboard()->clear();
        list->aVagolap->trigger();
        EXPECT_EQ(sink.lastText(), "Export vágólapra kész.");
        EXPECT_EQ(QApplication::clipboard()->text(), decodeCp1250(kExpected));
        EXPECT_FALSE(QFile::exists(path));
    });
}

TEST_F(CsvExpRun, ADefinitionHoldingTwoStatementsRunsNone) {
    start();
    insertJobs();
    insertDefinition(QStringLiteral("SELECT munkaszam FROM munkaszam; DELETE FROM munkaszam"),
                     "ketto.csv", false, QString(), QString());
    const QString path = QDir(DataDir).filePath("ketto.csv");
    onList(*this, [&](Tfrm_TorzsCsvExp* list) {
        sink.shown.clear();
        list->aExport->trigger();
        EXPECT_FALSE(sink.texts().contains("Export kész."));
        list->aVagolap->trigger();
        EXPECT_FALSE(sink.texts().contains("Export vágólapra kész."));
    });
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM munkaszam", -1), 2);
    // A statement that returns no rows is not run either.
    sqlExec("UPDATE csvexp SET szoveg_sql = 'DELETE FROM munkaszam'");
    onList(*this, [&](Tfrm_TorzsCsvExp* list) { list->aExport->trigger(); });
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM munkaszam", -1), 2);
}

TEST_F(CsvExpRun, ToTheFtpServerTheWholeFileArrivesAndFailuresAreSaid) {
    FtpDouble server(QStringLiteral("pennar"), QStringLiteral("titok"));
    ASSERT_TRUE(server.ready());
    ASSERT_TRUE(QDir(server.root()).mkdir("be"));
    start();
    insertJobs();
    const int key = insertDefinition(kSql, "feltolt.csv", true, server.host(), "be");
    const QString arrived = QDir(server.root()).filePath("be/feltolt.csv");
    onList(*this, [&](Tfrm_TorzsCsvExp* list) {
        EXPECT_TRUE(list->aFtpExport->isVisible());
        // The password is typed in the editor and kept where the program's
        // role cannot read it.
        onModal<Tfrm_TorzsCsvExp_Szerkeszt>([](Tfrm_TorzsCsvExp_Szerkeszt* ed) {
            EXPECT_TRUE(ed->findChild<QLineEdit*>("ftp_jelszo")->text().isEmpty());
            EXPECT_EQ(ed->findChild<QLineEdit*>("ftp_jelszo")->echoMode(), QLineEdit::Password);
            QTest::keyClicks(ed->findChild<QLineEdit*>("ftp_jelszo"), "titok");
            ed->elfogad();
        });
        list->aSzerkeszt->trigger();
        sink.shown.clear();
        list->aFtpExport->trigger();
        EXPECT_EQ(sink.lastText(), "Export kész.");
        EXPECT_EQ(readAll(arrived), kExpected);

        sqlExec("CALL sp_csvexp_jelszo_ment(?, 'rossz')", {key});
        QFile::remove(arrived);
        list->aFtpExport->trigger();
        EXPECT_TRUE(sink.lastText().contains("elutasította a bejelentkezést"))
            << sink.lastText().toStdString();
        EXPECT_FALSE(sink.lastText().contains("rossz"));
        EXPECT_FALSE(QFile::exists(arrived));

        sqlExec("UPDATE csvexp SET host_ftp = ?", {QString("127.0.0.1:%1").arg(freePort())});
        list->aFtpExport->trigger();
        EXPECT_TRUE(sink.lastText().contains("nem érhető el")) << sink.lastText().toStdString();
    });
    EXPECT_EQ(
        testdb::adminStr(QString("SELECT ftp_jelszo FROM csvexp WHERE csvexp = ?"), {key}, ""),
        "rossz");
}
