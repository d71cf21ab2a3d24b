// The private database of the run command, started by its own script as an
// ordinary user: durable settings, no network port, owner-only files,
// socket-only administration, the program's own account, a quiet first
// start of the program on it, and the takeover of a database made by the
// earlier run command. Backups are written readable by the user only.
#include "PennarPaths.h"
#include "admin/data/Backup.h"
#include "foundation/app/MainShared.h"
#include "foundation/app/MainWindowServices.h"
#include "foundation/db/ConStr.h"
#include "foundation/db/Connection.h"
#include "foundation/db/ServerCertificate.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "main_window/Actions.h"
#include "main_window/Main.h"
#include "main_window/Szolgaltatasok.h"
#include "tests/support/PrivateServerUser.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string toStdText(const QString& s) {
    return s.toStdString();
}
std::string toStdText(const QStringList& l) {
    return l.join(QStringLiteral(" | ")).toStdString();
}

// TCP ports on which process Pid listens (from /proc: its socket inodes
// against the listening sockets of the machine).
QSet<int> listeningPorts(qint64 pid) {
    QSet<QString> inodes;
    QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char buf[256];
        const ssize_t n =
            readlink(QFile::encodeName(fds.filePath(fd)).constData(), buf, sizeof buf - 1);
        const QString target = n > 0 ? QString::fromLatin1(buf, int(n)) : QString();
        if (target.startsWith(QLatin1String("socket:[")))
            inodes.insert(target.mid(8, target.size() - 9));
    }
    QSet<int> ports;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile f(QString::fromLatin1(table));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        f.readLine();
        while (!f.atEnd()) {
            const QStringList cols =
                QString::fromLatin1(f.readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (cols.size() < 10 || cols.at(3) != QLatin1String("0A"))
                continue;
            if (inodes.contains(cols.at(9)))
                ports.insert(cols.at(1).section(QLatin1Char(':'), -1).toInt(nullptr, 16));
        }
    }
    return ports;
}

qint64 pidFrom(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed().toLongLong()
                                       : 0;
}

int freePort() {
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

// Entries under Dir whose owner or mode is not the private one: folders
// 0700, files 0600 (sockets live in a 0700 folder and keep their own mode).
QStringList notPrivate(const QString& dir, uid_t owner) {
    QStringList bad;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList all{dir};
    while (it.hasNext())
        all << it.next();
    for (const QString& path : all) {
        struct stat st {};
        if (lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        const mode_t mode = st.st_mode & 07777;
        const bool ok =
            st.st_uid == owner && (S_ISSOCK(st.st_mode) || (S_ISDIR(st.st_mode) && mode == 0700) ||
                                   (S_ISREG(st.st_mode) && mode == 0600));
        if (!ok)
            bad << QStringLiteral("%1 %2").arg(path).arg(mode, 4, 8, QLatin1Char('0'));
    }
    return bad;
}

class PrivateDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(user.ok()) << user.error().toStdString();
        ASSERT_TRUE(tmp.isValid());
        home = tmp.filePath(QStringLiteral("home"));
        src = tmp.filePath(QStringLiteral("src"));
        QDir().mkpath(home);
        QDir().mkpath(src);
        // The user may not reach the checkout (a root's home is closed): the
        // scripts and the schema go with the test.
        ASSERT_EQ(
            runProgram("cp", {"-r", PENNAR_SOURCE_DIR "/scripts", PENNAR_SOURCE_DIR "/schema", src})
                .code,
            0);
        ASSERT_EQ(runProgram("chown", {"-R", user.name() + ":", tmp.path()}).code, 0);
        ASSERT_EQ(runProgram("chmod", {"755", tmp.path()}).code, 0);
        dbdir = home + QStringLiteral("/.local/share/pennar/db");
        socket = dbdir + QStringLiteral("/run/mysqld.sock");
    }
    void TearDown() override {
        for (const QString& name : opened)
            QSqlDatabase::removeDatabase(name);
        user.as(home, {"bash", src + "/scripts/private-db", "stop"});
        Beall = TBeall{};
        StartFailed = false;
    }

    Futas privateDb(const QString& cmd, const QStringList& env = {}) {
        return user.as(home, {"bash", src + "/scripts/private-db", cmd}, env);
    }
    QString password() const {
        QFile f(dbdir + QStringLiteral("/program-jelszo"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
    }
    ConnParams program() const {
        ConnParams p;
        p.database = QStringLiteral("pennar");
        p.host = socket;
        p.user = QStringLiteral("pennar_program");
        p.password = password();
        return p;
    }
    // A connection of this process; the test's own user reaches the server
    // as its administrator through the socket (root as root, an ordinary
    // user as the owner).
    QSqlDatabase connect(const ConnParams& p) {
        const QString name = QStringLiteral("privatedb%1").arg(opened.size());
        opened << name;
        return openNamedConnection(name, p);
    }
    QSqlDatabase admin() {
        ConnParams p;
        p.host = socket;
        p.user = ownUserName();
        return connect(p);
    }
    static QString value(QSqlDatabase db, const QString& sql) {
        QSqlQuery q(db);
        if (!q.exec(sql) || !q.next())
            return QStringLiteral("<error: %1>").arg(q.lastError().text());
        return q.value(0).toString();
    }
    // The client as Who over the socket, run by this test's user.
    Futas client(const QString& who, const QString& sql, const QStringList& more = {}) {
        return user.as(home,
                       QStringList{"mariadb", "--no-defaults", "--socket=" + socket, "-u" + who} +
                           more + QStringList{"-e", sql});
    }

    static QString variable(QSqlDatabase db, const QString& name) {
        QSqlQuery q(db);
        if (!q.exec("SHOW GLOBAL VARIABLES LIKE '" + name + "'") || !q.next())
            return QStringLiteral("<none>");
        return q.value(1).toString();
    }
    QStringList accounts() {
        QSqlQuery q(admin());
        QStringList out;
        if (!q.exec("SELECT CONCAT(User, '@', Host) FROM mysql.global_priv WHERE User <> "
                    "'mariadb.sys'"))
            return {q.lastError().text()};
        while (q.next())
            out << q.value(0).toString();
        out.sort();
        return out;
    }
    QStringList expectedAccounts() const {
        // With the role the program's account holds (a role cannot log in).
        QStringList out{"pennar_program@localhost", "root@localhost", user.name() + "@localhost",
                        "pennar_felhasznalo@"};
        out.sort();
        return out;
    }

    void expectDurableAndClosed(QSqlDatabase db) {
        const QList<std::pair<QString, QString>> expected = {
            {"innodb_flush_log_at_trx_commit", "1"},
            {"innodb_doublewrite", "ON"},
            {"log_bin", "ON"},
            {"sync_binlog", "1"},
            {"binlog_expire_logs_seconds", "2592000"},
            {"skip_networking", "ON"},
            {"socket", socket},
        };
        for (const auto& [name, want] : expected)
            EXPECT_EQ(toStdText(variable(db, name)), toStdText(want)) << toStdText(name);
        EXPECT_TRUE(listeningPorts(pidFrom(dbdir + "/run/mysqld.pid")).isEmpty());
        EXPECT_EQ(toStdText(notPrivate(dbdir, user.uid())), "");
        EXPECT_EQ(toStdText(accounts()), toStdText(expectedAccounts()));
        // Root has no password: only the operating system's root gets in.
        EXPECT_NE(client("root", "SELECT 1").code, 0);
        EXPECT_NE(client("root", "SELECT 1", {"--password="}).code, 0);
    }

    DesktopUser user;
    QTemporaryDir tmp;
    QString home, src, dbdir, socket;
    QStringList opened;
};

} // namespace

TEST_F(PrivateDbTest, FirstStartAsOrdinaryUserIsDurableClosedAndQuiet) {
    const Futas start = privateDb("start");
    ASSERT_EQ(start.code, 0) << start.out.toStdString() << start.err.toStdString();

    QSqlDatabase db = connect(program());
    ASSERT_TRUE(db.isOpen());
    expectDurableAndClosed(db);
    EXPECT_EQ(QFileInfo(dbdir + "/program-jelszo").permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser);
    EXPECT_GE(password().size(), 24);

    // The owner administers through the socket; another local user does
    // not even reach it.
    const Futas owner = client(user.name(), "SELECT CURRENT_USER()", {"-N"});
    EXPECT_EQ(owner.code, 0) << owner.err.toStdString();
    EXPECT_EQ(toStdText(owner.out.trimmed()), toStdText(user.name() + "@localhost"));
    if (user.canActAsOthers()) {
        const Futas other =
            runProgram("runuser", {"-u", "nobody", "--", "mariadb", "--no-defaults",
                                   "--socket=" + socket, "-unobody", "-e", "SELECT 1"});
        EXPECT_NE(other.code, 0);
        EXPECT_TRUE(other.err.contains("(13)")) << other.err.toStdString();
    }

    // The program's account works on its database and nothing else.
    EXPECT_EQ(toStdText(value(db, "SELECT COUNT(*) > 0 FROM ugyfel")), "1");
    QSqlQuery q(db);
    EXPECT_FALSE(q.exec("CREATE TABLE proba (x INT)"));
    EXPECT_EQ(q.lastError().nativeErrorCode(), "1142");
    EXPECT_FALSE(q.exec("SELECT COUNT(*) FROM mysql.global_priv"));

    // The program starts on it through the run command's settings with no
    // message box, and its status poll of the online service is on.
    {
        TestMsgSink sink;
        QTemporaryDir config;
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.filePath("config").toUtf8());
        segedInitFor(config.filePath("prog"));
        szolgaltatasokRegisztral();
        QProcessEnvironment env;
        env.insert("PENNAR_DB_NAME", "pennar");
        env.insert("PENNAR_DB_HOST", socket);
        env.insert("PENNAR_DB_USER", "pennar_program");
        env.insert("PENNAR_DB_PASSWORD", password());
        {
            Tfrm_Main w;
            EXPECT_TRUE(w.FormCreate({"Pennar"}, env)) << sink.texts().join(" | ").toStdString();
            w.show();
            QTRY_VERIFY(FormShown);
            QCoreApplication::processEvents();
            EXPECT_EQ(toStdText(sink.texts()), "");
            EXPECT_TRUE(w.findChild<QTimer*>("PirelTimer")->isActive());
        }
        closeMainConnection();
        qputenv("XDG_CONFIG_HOME", oldConfig);
        segedInit();
    }

    // A second start leaves the running server; a start after a stop keeps
    // the data and the password.
    const QString pw = password();
    ASSERT_EQ(privateDb("start").code, 0);
    EXPECT_EQ(password(), pw);
    ASSERT_EQ(privateDb("stop").code, 0);
    const Futas again = privateDb("start");
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_EQ(password(), pw);
    EXPECT_FALSE(again.out.contains("első telepítése"));

    // A shared server is asked for by address and port: then, and only
    // then, it listens there, for the program's account and not for root.
    ASSERT_EQ(privateDb("stop").code, 0);
    // A port found free may be taken by someone else before the server
    // binds it: the server then stops with "Address already in use" (which
    // the start passes on), and the start is tried again on another port.
    int port = 0;
    Futas shared;
    for (int attempt = 0; attempt < 10; ++attempt) {
        port = freePort();
        ASSERT_GT(port, 0);
        shared = privateDb("start", {QStringLiteral("PENNAR_DB_LISTEN=127.0.0.1:%1").arg(port)});
        if (shared.code == 0 || !shared.err.contains("Address already in use"))
            break;
    }
    ASSERT_EQ(shared.code, 0) << shared.err.toStdString();
    EXPECT_EQ(listeningPorts(pidFrom(dbdir + "/run/mysqld.pid")), QSet<int>{port});
    ConnParams tcp = program();
    tcp.host = QStringLiteral("127.0.0.1");
    tcp.port = port;
    // Over TLS, with the server's own certificate kept.
    QFile cert(dbdir + "/tls/server-cert.pem");
    ASSERT_TRUE(cert.open(QIODevice::ReadOnly));
    pinCertificate(tcp.host, port, QString::fromLatin1(cert.readAll()));
    EXPECT_EQ(toStdText(value(connect(tcp), "SELECT COUNT(*) > 0 FROM cikkszam")), "1");
    EXPECT_TRUE(accounts().contains("pennar_program@%"));
    EXPECT_NE(user.as(home, {"mariadb", "--no-defaults", "-h127.0.0.1",
                             "-P" + QString::number(port), "-uroot", "-e", "SELECT 1"})
                  .code,
              0);
    ASSERT_EQ(privateDb("stop").code, 0);
    EXPECT_NE(privateDb("start", {"PENNAR_DB_LISTEN=127.0.0.1"}).code, 0);
    ASSERT_EQ(privateDb("start").code, 0);
    expectDurableAndClosed(connect(program()));
}

TEST_F(PrivateDbTest, DatabaseOfTheEarlierRunCommandIsTakenOverWithItsData) {
    // The earlier run command's server: TCP on loopback, socket in the data
    // folder, root without password, no binary log, lazy flushing.
    const QString old = QString::fromUtf8(R"sh(set -e
d="$HOME/.local/share/pennar/db"
mkdir -p "$d/tmp"
mariadb-install-db --no-defaults --auth-root-authentication-method=normal \
  --datadir="$d/data" --user="$(id -un)" --skip-test-db >"$d/install.log" 2>&1 ||
  { cat "$d/install.log" >&2; exit 1; }
# A port is free only until someone binds it: a server that finds it taken
# stops at once, and the next try goes to another port.
port=$(( 20000 + RANDOM % 20000 ))
for try in $(seq 1 20); do
  echo "$port" >"$d/port"
  : >"$d/mysqld.err"
  /usr/sbin/mariadbd --no-defaults --user="$(id -un)" --datadir="$d/data" \
    --socket="$d/mysqld.sock" --port="$port" --bind-address=127.0.0.1 \
    --pid-file="$d/mysqld.pid" --log-error="$d/mysqld.err" --tmpdir="$d/tmp" \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_hungarian_ci \
    --sql-mode=STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION \
    --innodb-flush-log-at-trx-commit=2 --innodb-doublewrite=0 --skip-log-bin \
    --log-bin-trust-function-creators=1 >/dev/null 2>&1 &
  server=$!
  for i in $(seq 1 600); do
    mariadb --no-defaults --socket="$d/mysqld.sock" -uroot -e 'SELECT 1' >/dev/null 2>&1 && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$server" 2>/dev/null && break
  grep -q 'Address already in use' "$d/mysqld.err" || { cat "$d/mysqld.err" >&2; exit 1; }
  port=$(( 20000 + RANDOM % 20000 ))
done
PENNAR_DB_SOCKET="$d/mysqld.sock" PENNAR_DB_USER=root "$SRC/scripts/install-schema" pennar --demo
mariadb --no-defaults --default-character-set=utf8mb4 --socket="$d/mysqld.sock" -uroot pennar \
  -e "INSERT INTO ugyfel (ugyfel_nev, szla_varos) VALUES ('Megőrzött Ügyfél Kft.', 'Pécs')"
)sh");
    const Futas made = user.as(home, {"bash", "-c", old}, {"SRC=" + src});
    ASSERT_EQ(made.code, 0) << made.out.toStdString() << made.err.toStdString();
    QFile portFile(dbdir + "/port");
    ASSERT_TRUE(portFile.open(QIODevice::ReadOnly));
    const int port = QString::fromLatin1(portFile.readAll()).trimmed().toInt();
    ASSERT_GT(port, 0);
    const qint64 oldPid = pidFrom(dbdir + "/mysqld.pid");
    ASSERT_GT(oldPid, 0);
    ASSERT_EQ(listeningPorts(oldPid), QSet<int>{port}) << "the fixture is the open kind";

    // The next start stops the old server and goes on with its data.
    const Futas start = privateDb("start");
    ASSERT_EQ(start.code, 0) << start.out.toStdString() << start.err.toStdString();
    EXPECT_FALSE(start.out.contains("első telepítése"));
    EXPECT_NE(kill(pid_t(oldPid), 0), 0) << "the old server still runs";
    QSqlDatabase db = connect(program());
    ASSERT_TRUE(db.isOpen());
    EXPECT_EQ(toStdText(value(
                  db, "SELECT szla_varos FROM ugyfel WHERE ugyfel_nev = 'Megőrzött Ügyfél Kft.'")),
              "Pécs");
    expectDurableAndClosed(db);
    for (const char* gone : {"port", "mysqld.sock", "mysqld.pid"})
        EXPECT_FALSE(QFileInfo::exists(dbdir + "/" + gone)) << gone;

    // Taken over once: a later start finds nothing more to do.
    ASSERT_EQ(privateDb("stop").code, 0);
    const Futas again = privateDb("start");
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_FALSE(again.out.contains("átállítása"));
}

// ---- backups ----

class BackupModeTest : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        oldMask = umask(022); // the usual desktop umask: new files 0644
    }
    void TearDown() override {
        umask(oldMask);
        DemoDbTest::TearDown();
    }
    static QFileDevice::Permissions privateMode() {
        return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
               QFileDevice::WriteUser;
    }
    QTemporaryDir dir;
    mode_t oldMask = 0;
};

TEST_F(BackupModeTest, BackupsAreReadableByTheUserOnly) {
    ASSERT_TRUE(dir.isValid());
    // A new dump, and one over an older backup that others could read.
    const QString fresh = dir.filePath("uj.sql");
    const QString older = dir.filePath("regi.sql");
    {
        QFile f(older);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("régi\n");
    }
    ASSERT_TRUE(QFile::setPermissions(older, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadGroup | QFileDevice::ReadOther));
    for (const QString& file : {fresh, older}) {
        ASSERT_TRUE(backupDump(mainDb(), nullptr, file).ok());
        EXPECT_EQ(QFileInfo(file).permissions(), privateMode()) << file.toStdString();
        EXPECT_GT(QFileInfo(file).size(), 1000);
    }
    const QString zip = dir.filePath("uj.zip");
    const Result<void> zipped = zipOneFile(zip, fresh);
    ASSERT_TRUE(zipped.ok()) << zipped.error().toStdString();
    EXPECT_EQ(QFileInfo(zip).permissions(), privateMode());

    // The full dump through the dump program, plain and zipped, on the
    // administrator's profile (the files' modes are what is tested here).
    const QString profile = QStringList{adminParams.database, adminParams.host,     "0",
                                        adminParams.user,     adminParams.password, "Próba"}
                                .join(';');
    for (const QString& name : {QStringLiteral("teljes.sql"), QStringLiteral("teljes.zip")}) {
        const QString file = dir.filePath(name);
        const Result<void> saved = fullBackup(dumpProgram({}), profile, file);
        ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
        EXPECT_EQ(QFileInfo(file).permissions(), privateMode()) << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("teljes.sql.zip")));
}
