// The backups on the program's own database account: what it may not read is left out and named,
// the rest restores into a fresh database, and the full dump says what account it needs.
#include "admin/Adatbazis.h"
#include "admin/data/Backup.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/IniFile.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

// The mode bits of a file (-1 when it is missing).
int modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

// The demo database with a user, service secrets and the program's account
// as the install makes it (only the role).
class ProgramAccountBackup : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        if (HasFailure())
            return;
        ASSERT_TRUE(dir.isValid());
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        Beall = TBeall{};
        Beall.Rendszergazda = true;
        testdb::adminExec(
            "INSERT INTO felhasznalo (felhasznalo, jelszomd5, telephely) VALUES ('kata', "
            "'x', 1)");
        testdb::adminExec("UPDATE tulajdonos SET pirel_login = 'techuser', pirel_pwd = "
                          "'szolgaltatas-jelszo', pirel_xmlsign = 'alairo-kulcs'");
        account = testdb::programAccount(params, QStringLiteral("pb_")).user;
        ASSERT_FALSE(HasFailure());
        program = params;
        program.user = account;
        program.password = "program-jelszo";
    }
    void TearDown() override {
        if (QSqlDatabase::contains("program_mentes")) {
            QSqlDatabase::database("program_mentes", false).close();
            QSqlDatabase::removeDatabase("program_mentes");
        }
        if (!account.isEmpty())
            testdb::runSqlScript("mysql", "DROP USER IF EXISTS '" + account + "'@'localhost';");
        qputenv("XDG_CONFIG_HOME", oldConfig);
        Beall = TBeall{};
        DemoDbTest::TearDown();
    }
    QString profile() const {
        return QStringLiteral("%1;%2;0;%3;%4;Teszt")
            .arg(params.database, params.host, account, program.password);
    }
    // The rows of a table in key order, the given columns (all: "*").
    QStringList rows(const QString& db, const QString& table, const QString& columns = "*") {
        QSqlQuery q(testdb::adminDb());
        EXPECT_TRUE(
            q.exec(QStringLiteral("SELECT %1 FROM `%2`.`%3` ORDER BY 1").arg(columns, db, table)));
        QStringList out;
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < q.record().count(); ++i)
                f << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            out << f.join('|');
        }
        return out;
    }

    QTemporaryDir dir;
    QByteArray oldConfig;
    QString account;
    ConnParams program;
    TestMsgSink sink;
};

} // namespace

TEST_F(ProgramAccountBackup, LeavesOutWhatItMayNotReadAndTheRestRestores) {
    const QString file = dir.filePath("mentes.sql");
    QStringList leftOut;
    {
        QSqlDatabase db = openNamedConnection("program_mentes", program);
        const Result<QStringList> dumped = backupDump(db, nullptr, file);
        ASSERT_TRUE(dumped.ok()) << dumped.error().toStdString();
        leftOut = dumped.value();
    }
    // The users and the log are not the account's to read; the issuer's
    // row goes without its service secrets.
    EXPECT_TRUE(leftOut.contains("felhasznalo")) << leftOut.join(", ").toStdString();
    EXPECT_TRUE(leftOut.contains("naplo")) << leftOut.join(", ").toStdString();
    EXPECT_TRUE(leftOut.contains("tulajdonos (a titkos oszlopai)"))
        << leftOut.join(", ").toStdString();
    EXPECT_FALSE(leftOut.contains("szla"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString dump = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(dump.startsWith("-- Kimaradt (a fiók nem olvashatja): " + leftOut.join(", ")));
    EXPECT_FALSE(dump.contains("szolgaltatas-jelszo"));
    EXPECT_FALSE(dump.contains("alairo-kulcs"));
    EXPECT_FALSE(dump.contains("'kata'"));
    EXPECT_EQ(modeOf(file), 0600);

    // Restored by the administrator into a database made from the schema:
    // every table the account read whole comes back the same; the issuer
    // without its secrets; the users as the schema made them.
    const QString copy = params.database.left(50) + "_r";
    testdb::createFresh(copy);
    testdb::runSqlScript(copy, dump);
    QSqlQuery tables(mainDb());
    ASSERT_TRUE(tables.exec("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'"));
    int compared = 0;
    while (tables.next()) {
        const QString t = tables.value(0).toString();
        if (leftOut.contains(t) || leftOut.contains(t + " (a titkos oszlopai)"))
            continue;
        EXPECT_EQ(rows(copy, t), rows(params.database, t)) << t.toStdString();
        ++compared;
    }
    EXPECT_GT(compared, 40);
    EXPECT_EQ(rows(copy, "szla", "szla, szlastr, netto, brutto"),
              rows(params.database, "szla", "szla, szlastr, netto, brutto"));
    EXPECT_EQ(rows(copy, "tulajdonos", "tulajdonos, adoszam, pirel_login"),
              rows(params.database, "tulajdonos", "tulajdonos, adoszam, pirel_login"));
    EXPECT_FALSE(rows(copy, "tulajdonos", "pirel_pwd").join("").contains("szolgaltatas-jelszo"));
    EXPECT_FALSE(rows(copy, "felhasznalo", "felhasznalo").contains("kata"));

    // Restored over the database it came from, it keeps what it could not
    // read.
    sqlExec("UPDATE ugyfel SET ugyfel_nev = 'Átírva' WHERE ugyfel = 1");
    testdb::runSqlScript(params.database, dump);
    EXPECT_EQ(rows(params.database, "ugyfel", "ugyfel_nev").contains("Átírva"), false);
    EXPECT_EQ(rows(params.database, "tulajdonos", "pirel_pwd").join(""), "szolgaltatas-jelszo");
    EXPECT_TRUE(rows(params.database, "felhasznalo", "felhasznalo").contains("kata"));
    testdb::dropDatabase(copy);
}

TEST_F(ProgramAccountBackup, TheListSaysWhatWasLeftOutAndTheFullDumpWhatAccountItNeeds) {
    Tfrm_Adatbazis list(true, false);
    IniFile ini(dir.filePath("Pennar.ini"));
    ini.writeString("Adatbazis", "ConStr1", conStrToIni(profile()));
    list.load(ini);
    list.setCurrent(0);
    const QString zipName = dir.filePath("mentes.zip");
    // Before it starts, the backup asks whether to go on without what the
    // account may not read, naming it and where the full backups are; a
    // "No" writes nothing.
    sink.answers = {IdNo};
    EXPECT_FALSE(list.mentes(zipName));
    ASSERT_EQ(sink.shown.size(), 1);
    const QString asked = sink.shown.first().text;
    for (const char* part : {"kimarad belőle: ", "felhasznalo", "naplo", "munkamenet",
                             "tulajdonos (a titkos oszlopai)", "~/.local/share/pennar/db/mentes",
                             "scripts/private-db restore", "Elkészítsem a mentést így"})
        EXPECT_TRUE(asked.contains(QString::fromUtf8(part))) << part << ": " << asked.toStdString();
    EXPECT_FALSE(QFile::exists(zipName));
    EXPECT_FALSE(QFile::exists(dir.filePath("mentes.sql")));

    sink.answers = {IdYes};
    ASSERT_TRUE(list.mentes(zipName)) << sink.lastText().toStdString();
    EXPECT_EQ(sink.shown.size(), 3);
    EXPECT_TRUE(sink.lastText().startsWith("A mentés elkészült, de az adatbázis-fiók nem olvashat "
                                           "mindent, ezért kimaradt belőle: "))
        << sink.lastText().toStdString();
    EXPECT_TRUE(sink.lastText().contains("felhasznalo"));
    EXPECT_EQ(sink.shown.last().icon, MsgIcon::Information);
    EXPECT_EQ(modeOf(zipName), 0600);

    // mariadb-dump cannot dump tables, views and triggers the account may
    // not read: no half-made file, and the message says what is needed.
    const QString full = dir.filePath("teljes.sql");
    const Result<void> saved = fullBackup(dumpProgram(QString()), profile(), full);
    EXPECT_FALSE(saved.ok());
    const QString err = saved.error();
    EXPECT_TRUE(err.startsWith("A teljes mentéshez olyan adatbázis-fiók kell"))
        << err.toStdString();
    EXPECT_FALSE(QFile::exists(full));
}
