// The connection list and the backups: the program's own dump (batches,
// values, a restore into a fresh database), the zip archive and the full
// dump through mariadb-dump.
#include "admin/Adatbazis.h"
#include "admin/AdatbazisSzerkeszt.h"
#include "admin/data/Backup.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/IniFile.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <zip.h>

namespace {

// Fixture on the administrator account. XDG_CONFIG_HOME points into the temporary directory, and
// the settings are reset around each test.
class BackupTest : public DbTest {
protected:
    // A full backup is the administrator's (the program account's backup has
    // tests of its own), and its scratch tables are made by the administrator.
    bool onProgramAccount() const override { return false; }
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The previous value is kept so that TearDown can put it back.
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // Settings are reset to their defaults, then Rendszergazda is set so that the list and
        // backup code run with administrator rights. NonAdministratorCannotOpenTheList turns it
        // off again.
        Beall = TBeall{};
        Beall.Rendszergazda = true;
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", oldConfig);
        // Reset again so that settings changed by one test do not carry into the next.
        Beall = TBeall{};
        DbTest::TearDown();
    }
    // Profile fields separated by semicolons: database, host, port 0, user root, an empty password
    // and the name Teszt.
    QString profile(const QString& db) const {
        return QStringLiteral("%1;%2;0;root;;Teszt").arg(db, params.host);
    }
    // The list with one row: the test database.
    void loadList(Tfrm_Adatbazis& list) {
        // The INI holds the single entry ConStr1, so row 0 of the loaded list is the test
        // database.
        IniFile ini(dir.filePath("Pennar.ini"));
        ini.writeString("Adatbazis", "ConStr1", conStrToIni(profile(params.database)));
        list.load(ini);
        list.setCurrent(0);
    }
    // Lists the entry names of a zip archive through libzip. An archive that cannot be opened
    // yields an empty list, which then fails the comparisons.
    static QStringList zipMembers(const QString& file) {
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &err);
        if (z == nullptr)
            return {};
        QStringList out;
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
            out << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
        zip_close(z);
        return out;
    }

    // Holds the config directory, the INI and the backup files. QTemporaryDir removes it when the
    // fixture is destroyed.
    QTemporaryDir dir;
    QByteArray oldConfig;
    // Records the messages shown to the user and supplies the answers to questions through
    // answers; lastText is the latest message.
    TestMsgSink sink;
};

// Row counts of the INSERT statements of a dump text.
QList<int> batchSizes(const QString& dump) {
    // Each INSERT IGNORE INTO line opens a new count, and each later line starting with '(' adds
    // one row. Row lines before the first header are ignored. For example, 250 rows give {99, 100,
    // 51}.
    QList<int> sizes;
    // The dump ends its lines with CR LF.
    for (const QString& line : dump.split("\r\n")) {
        if (line.startsWith("INSERT IGNORE INTO "))
            sizes << 0;
        else if (line.startsWith('(') && !sizes.isEmpty())
            ++sizes.last();
    }
    return sizes;
}

} // namespace

// The statements of one table in a whole backup written by backupDump: the
// lines after its TRUNCATE up to the next table's (empty for no rows).
QString dumpedTable(const QString& file, const QString& table) {
    // Writes a whole backup on every call, so each call sees the data as it is at that moment. No
    // progress bar is passed.
    QProgressBar* none = nullptr;
    EXPECT_TRUE(backupDump(mainDb(), none, file).ok());
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(no file)");
    const QString dump = QString::fromUtf8(f.readAll());
    // The table's block starts right after its TRUNCATE line and ends at an empty line, the next
    // TRUNCATE or a SET statement. The marker texts returned above make a missing file or table
    // show up in the comparison.
    const QString start = "TRUNCATE " + table + ";\r\n";
    const qsizetype from = dump.indexOf(start);
    if (from < 0)
        return QStringLiteral("(no table)");
    QStringList lines;
    for (const QString& line : dump.mid(from + start.size()).split("\r\n")) {
        if (line.isEmpty() || line.startsWith("TRUNCATE ") || line.startsWith("SET "))
            break;
        lines << line;
    }
    return lines.join("\r\n");
}

// The first batch holds 99 rows and later ones 100 each, so 250 rows split 99 + 100 + 51. Rows end
// with ',' except the last of a batch, which ends with ';'.
TEST_F(BackupTest, BatchesOf99ThenHundreds) {
    sqlExec("CREATE TABLE sok (a INT PRIMARY KEY, b VARCHAR(10))");
    const QString file = dir.filePath("mentes.sql");
    // The table exists but has no rows, so nothing follows its TRUNCATE.
    EXPECT_EQ(dumpedTable(file, "sok"), QString());
    // seq_1_to_250 is the MariaDB sequence table yielding 1 to 250.
    sqlExec("INSERT INTO sok SELECT seq, CONCAT('x', seq) FROM seq_1_to_250");
    const QString dump = dumpedTable(file, "sok");
    EXPECT_EQ(batchSizes(dump), (QList<int>{99, 100, 51}));
    const QStringList lines = dump.split("\r\n");
    EXPECT_EQ(lines.first(), "INSERT IGNORE INTO sok (a,b) VALUES");
    EXPECT_EQ(lines.at(1), "(1,'x1'),");
    // Row 99 closes the first statement with a semicolon, and the next line opens the second
    // batch.
    EXPECT_EQ(lines.at(99), "(99,'x99');");
    EXPECT_EQ(lines.at(100), "INSERT IGNORE INTO sok (a,b) VALUES");
    EXPECT_EQ(lines.last(), "(250,'x250');");
}

// Each type comes back as its SQL literal. Strings are quoted with the quote doubled and the
// backslash escapes kept, dates and times are quoted, the decimal is bare, the blob is lowercase
// hex and NULL is bare. Column names are written in lowercase.
TEST_F(BackupTest, ValuesOfEveryKind) {
    sqlExec("CREATE TABLE fajta (Id INT, Szoveg TEXT, Datum DATE, Ido DATETIME, Ora TIME, "
            "Osszeg DECIMAL(15,4), Kep BLOB, Ures VARCHAR(5))");
    // Through the C++ and SQL escapes, the stored string is a'b\c, CR, LF, d. The dump must write
    // the same escapes back.
    sqlExec("INSERT INTO fajta VALUES (1, 'a''b\\\\c\\r\\nd', '2024-03-05', '2024-03-05 10:11:12', "
            "'08:30:00', 1234.5678, 0x00FF27, NULL)");
    const QStringList lines = dumpedTable(dir.filePath("mentes.sql"), "fajta").split("\r\n");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0),
              "INSERT IGNORE INTO fajta (id,szoveg,datum,ido,ora,osszeg,kep,ures) VALUES");
    EXPECT_EQ(lines.at(1), "(1,'a''b\\\\c\\r\\nd','2024-03-05','2024-03-05 10:11:12','08:30:00',"
                           "1234.5678,0x00ff27,NULL);");
}

// Round trip: the whole dump is loaded into a new database, and every base table must give the
// same CHECKSUM TABLE value there.
TEST_F(BackupTest, DumpRestoresIntoAFreshDatabaseWithNothingLost) {
    sqlExec("INSERT INTO nyelv (nyelv, nyelv1) VALUES ('Számla', 'Invoice'), ('Idéző \"jel\" és "
            "\\\\', NULL)");
    testdb::adminExec(
        "INSERT INTO naplo (felhasznalo, datum, sikeres) VALUES ('a''b', '2024-01-02', 'I')");
    sqlExec("UPDATE tulajdonos SET tulajdonos = 'Árvíztűrő € Kft.\\r\\nmásodik sor'");
    const QString file = dir.filePath("mentes.sql");
    QProgressBar* none = nullptr;
    ASSERT_TRUE(backupDump(mainDb(), none, file).ok());

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString dump = QString::fromUtf8(f.readAll());
    // The column list starts with ny, a column the INSERT above left for the database to fill.
    EXPECT_TRUE(dump.contains("TRUNCATE nyelv;\r\nINSERT IGNORE INTO nyelv (ny,nyelv,"));
    // Views get no TRUNCATE block; only base tables are dumped as data.
    QSqlQuery views(mainDb());
    ASSERT_TRUE(views.exec("SHOW FULL TABLES WHERE Table_type = 'VIEW'"));
    while (views.next())
        EXPECT_FALSE(dump.contains("TRUNCATE " + views.value(0).toString() + ";"));
    // A key 0 of an AUTO_INCREMENT column must come back as 0.
    EXPECT_TRUE(dump.contains("NO_AUTO_VALUE_ON_ZERO"));

    // Taking at most 50 characters plus "_m" keeps the name within MariaDB's 64-character limit
    // for database names.
    const QString copy = params.database.left(50) + "_m";
    testdb::createFresh(copy);
    testdb::runSqlScript(copy, dump);

    QSqlQuery tables(mainDb());
    ASSERT_TRUE(tables.exec("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'"));
    int compared = 0;
    while (tables.next()) {
        const QString t = tables.value(0).toString();
        QSqlQuery sum(mainDb());
        // One statement over both databases returns two rows, the original first and the copy
        // second. Column 1 holds the checksum.
        ASSERT_TRUE(sum.exec(
            QStringLiteral("CHECKSUM TABLE `%1`.`%2`, `%3`.`%2`").arg(params.database, t, copy)));
        ASSERT_TRUE(sum.next());
        const QVariant a = sum.value(1);
        ASSERT_TRUE(sum.next());
        EXPECT_EQ(a, sum.value(1)) << t.toStdString();
        ++compared;
    }
    // More than 20 tables must have been compared, so an empty table list cannot pass.
    EXPECT_GT(compared, 20);
    // Accented letters, the euro sign and CR LF must come back byte for byte.
    EXPECT_EQ(sqlStr("SELECT tulajdonos FROM `" + copy + "`.tulajdonos", ""),
              "Árvíztűrő € Kft.\r\nmásodik sor");
    testdb::runSqlScript("mysql", "DROP DATABASE `" + copy + "`;");
}

TEST_F(BackupTest, ListBackupAsZipLeavesOnlyTheArchive) {
    Tfrm_Adatbazis list(true, false);
    loadList(list);
    const QString zipName = dir.filePath("pennar-2024.zip");
    ASSERT_TRUE(list.mentes(zipName)) << sink.lastText().toStdString();
    EXPECT_TRUE(QFile::exists(zipName));
    EXPECT_FALSE(QFile::exists(dir.filePath("pennar-2024.sql")));
    EXPECT_EQ(zipMembers(zipName), QStringList{"pennar-2024.sql"});

    const QString sqlName = dir.filePath("sima.sql");
    ASSERT_TRUE(list.mentes(sqlName));
    EXPECT_TRUE(QFile::exists(sqlName));
    EXPECT_FALSE(QFile::exists(dir.filePath("sima.zip")));
}

TEST_F(BackupTest, FullDumpPassesThePasswordOutsideTheCommandLine) {
    // The user name is "d" plus the last 12 characters of the database name.
    const QString user = "d" + params.database.right(12);
    // The password holds a double quote, a backslash, a non-ASCII letter, a space and '#'. The SQL
    // below escapes the backslash once more so that the stored password is this exact text.
    const QString password = "Jel\"sz\\ó #1";
    testdb::runSqlScript(
        "mysql", QStringLiteral("DROP USER IF EXISTS '%1'@'localhost';"
                                "CREATE USER '%1'@'localhost' IDENTIFIED BY 'Jel\"sz\\\\ó #1';"
                                "GRANT ALL ON `%2`.* TO '%1'@'localhost';")
                     .arg(user, params.database));
    const QString prof =
        QStringLiteral("%1;%2;0;%3;%4;Teszt").arg(params.database, params.host, user, password);
    const QStringList args = fullBackupArgs(prof, "x.sql");
    // "Jel" appears only in the password, so no argument may carry it.
    EXPECT_FALSE(args.join(' ').contains("Jel")) << args.join(' ').toStdString();
    EXPECT_TRUE(args.contains("--databases"));
    // A snapshot, not table locks: the dump stalls no workstation.
    EXPECT_TRUE(args.contains("--single-transaction"));
    EXPECT_TRUE(args.contains("--user=" + user));
    // Of a profile naming several servers, the first gives the copy.
    for (const auto& [host, expected] :
         {std::pair{QStringLiteral("n1.example.hu:3310,n2.example.hu"),
                    QStringList{"--port=3310", "--host=n1.example.hu"}},
          std::pair{QStringLiteral("/tmp/n1.sock,n2.example.hu:3310"),
                    QStringList{"--socket=/tmp/n1.sock"}}}) {
        // For a host list, only its first entry becomes arguments. host:port gives --host and a
        // --port that replaces the profile's 3307, and a path gives --socket. The second server
        // appears nowhere.
        const QStringList several = fullBackupArgs(
            QStringLiteral("%1;%2;3307;%3;;Fürt").arg(params.database, host, user), "x.sql");
        for (const QString& arg : expected)
            EXPECT_TRUE(several.contains(arg)) << several.join(' ').toStdString();
        EXPECT_EQ(several.filter("n2.example.hu").size(), 0) << several.join(' ').toStdString();
    }

    const QString zipName = dir.filePath("teljes.zip");
    // dumpProgram is given an empty path. The run must leave only teljes.zip, with teljes.sql
    // inside it.
    const Result<void> saved = fullBackup(dumpProgram(QString()), prof, zipName);
    ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
    EXPECT_EQ(zipMembers(zipName), QStringList{"teljes.sql"});
    EXPECT_FALSE(QFile::exists(dir.filePath("teljes.sql")));

    // A wrong password is a failure, reported as one.
    const QString wrong =
        QStringLiteral("%1;%2;0;%3;rossz;Teszt").arg(params.database, params.host, user);
    // A wrong password must fail, and the error must not echo "rossz;", the password field of the
    // profile.
    const Result<void> refused =
        fullBackup(dumpProgram(QString()), wrong, dir.filePath("rossz.sql"));
    EXPECT_FALSE(refused.ok());
    QString err = refused.error();
    EXPECT_FALSE(err.isEmpty());
    EXPECT_FALSE(err.contains("rossz;")) << err.toStdString();
    // The user is dropped once both runs that need it are done.
    testdb::runSqlScript("mysql", QStringLiteral("DROP USER '%1'@'localhost';").arg(user));

    // A program that cannot be started yields an error that starts with the "not startable"
    // message.
    const Result<void> noProgram = fullBackup(dir.filePath("nincs-ilyen-program"),
                                              profile(params.database), dir.filePath("x.sql"));
    EXPECT_FALSE(noProgram.ok());
    err = noProgram.error();
    EXPECT_TRUE(err.startsWith("A mentő program nem indítható")) << err.toStdString();
}

// Entries ConStr2, ConStr5 and ConStr9 load as three rows ordered by name: Alfa, Bravo, Charlie.
// save renumbers them 1 to 3, and after one deletion ConStr3 is gone.
TEST_F(BackupTest, ListRenumbersTestsAndDeletes) {
    IniFile ini(dir.filePath("Pennar.ini"));
    ini.writeString("Adatbazis", "ConStr2", conStrToIni("b;h;3306;u;pb;Bravo"));
    ini.writeString("Adatbazis", "ConStr5",
                    conStrToIni(profile(params.database).replace("Teszt", "Alfa")));
    ini.writeString("Adatbazis", "ConStr9",
                    conStrToIni("nincs_ilyen_x;" + params.host + ";0;root;;Charlie"));
    ini.writeString("frm_Adatbazis", "MysqlDump", "/usr/bin/mariadb-dump");
    Tfrm_Adatbazis list(true, true);
    list.load(ini);
    EXPECT_EQ(list.windowTitle(), "Tárhelyek");
    auto* grid = list.findChild<QTableWidget*>("grdTarhelyek");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(0, 0)->text(), "Alfa");
    EXPECT_EQ(list.findChild<QLineEdit*>("edDump")->text(), "/usr/bin/mariadb-dump");

    // Row 0 is the real test database, so teszt succeeds and fills column 5 with the text expected
    // here. Row 2 names a database that does not exist: it fails with a "Hiba: " message and
    // column 5 stays empty.
    list.setCurrent(0);
    EXPECT_TRUE(list.teszt());
    EXPECT_EQ(sink.lastText(), "Kapcsolat vizsgálata sikeres");
    EXPECT_EQ(grid->item(0, 5)->text(), "24.0.1.1388");
    list.setCurrent(2);
    EXPECT_FALSE(list.teszt());
    EXPECT_TRUE(sink.lastText().startsWith("Hiba: "));
    EXPECT_EQ(grid->item(2, 0)->text(), "Charlie");
    EXPECT_EQ(grid->item(2, 5)->text(), "");

    list.setCurrent(1);
    // IdNo answers the confirmation, so torol returns false and all three rows stay.
    sink.answers = {IdNo};
    EXPECT_FALSE(list.torol());
    EXPECT_EQ(sink.lastText(), "Valóban töröljem az adatbázist a listából?");
    EXPECT_EQ(grid->rowCount(), 3);

    // Keys are written from 1 in row order, without the gaps of 2, 5 and 9.
    list.save(ini);
    const auto all = conStrReadAll(ini);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all.at(0).n, 1);
    EXPECT_EQ(all.at(2).n, 3);
    EXPECT_EQ(conStrParse(all.at(0).profile).nev, "Alfa");
    EXPECT_EQ(all.at(1).profile, "b;h;3306;u;pb;Bravo");
    // rowText adds a trailing semicolon after the six fields.
    EXPECT_EQ(Tfrm_Adatbazis::rowText(conStrParse(all.at(1).profile)), "b;h;3306;u;pb;Bravo;");

    list.setCurrent(1);
    // IdYes confirms the deletion of Bravo. Row 0 is still Alfa, and valaszt makes it the chosen
    // profile, again with a trailing semicolon.
    sink.answers = {IdYes};
    EXPECT_TRUE(list.torol());
    list.setCurrent(0);
    list.valaszt();
    EXPECT_EQ(list.chosen(), profile(params.database).replace("Teszt", "Alfa") + ";");
    list.save(ini);
    EXPECT_EQ(conStrReadAll(ini).size(), 2);
    // Saving two rows removes the ConStr3 key left over from three.
    EXPECT_FALSE(ini.valueExists("Adatbazis", "ConStr3"));
}

// A host field naming several servers is shown in the list as it stands,
// and its editor takes a new one as typed.
TEST_F(BackupTest, SeveralServersAreShownAndTypedAsOneField) {
    // A plain host, a host:port and a socket path share one field. Grid column 2 shows them
    // unchanged.
    const QString servers = QStringLiteral("n1.example.hu,n2.example.hu:3310,/run/n3.sock");
    IniFile ini(dir.filePath("Pennar.ini"));
    ini.writeString("Adatbazis", "ConStr1", conStrToIni("db;" + servers + ";3306;u;pw;Fürt"));
    Tfrm_Adatbazis list(true, true);
    list.load(ini);
    auto* grid = list.findChild<QTableWidget*>("grdTarhelyek");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Kiszolgáló");
    EXPECT_EQ(grid->item(0, 2)->text(), servers);

    Tfrm_Adatbazis_Szerkeszt edit;
    edit.setProfil(conStrParse("db;" + servers + ";3306;u;pw;Fürt"));
    // The fields in the order of the form: name, host, ...
    QLineEdit* host = edit.findChildren<QLineEdit*>().at(1);
    EXPECT_EQ(host->text(), servers);
    // Selecting everything first makes the typed text replace the old one, and profil() reads it
    // back exactly as typed.
    host->selectAll();
    QTest::keyClicks(host, QStringLiteral("n4.example.hu:3311,n5.example.hu"));
    EXPECT_EQ(edit.profil().kiszolgalo, "n4.example.hu:3311,n5.example.hu");
}

TEST_F(BackupTest, NonAdministratorCannotOpenTheList) {
    Beall.Rendszergazda = false;
    QString chosen = "x";
    // Without Rendszergazda, the list refuses with the no-permission message and clears the chosen
    // text, which came in as "x".
    adatbazisLista(true, false, chosen);
    EXPECT_EQ(sink.lastText(), "Nincs jogosultság a művelethez.");
    EXPECT_EQ(chosen, "");
}
