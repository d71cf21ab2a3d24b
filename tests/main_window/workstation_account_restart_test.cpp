// A workstation account made from the connection list ("Új fiók ennek a
// munkaállomásnak", by an administrator) is what the workstation connects
// with from its next start on, also when the run command starts it and
// hands it the shared program account: the program started again through
// scripts/run shows on the server under the workstation account.
#include "PennarPaths.h"
#include "admin/Adatbazis.h"
#include "admin/Munkaallomas.h"
#include "foundation/db/ConStr.h"
#include "foundation/dialogs/InpStr.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/IniFile.h"
#include "foundation/text/Seged.h"
#include "foundation/users/Login.h"
#include "main_window/Main.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/PrivateServerUser.h"
#include "tests/support/ResultValue.h"
#include "tests/support/TestMsgSink.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The first program the run command starts: it tells what the run command
// handed it and keeps the server in use until it reads "vege".
const char* const kStandIn = R"sh(#!/bin/sh
echo "kapcsolat $PENNAR_DB_NAME|$PENNAR_DB_HOST|$PENNAR_DB_USER"
echo "jelszo $PENNAR_DB_PASSWORD"
while read cmd; do
  [ "$cmd" = vege ] && exit 0
done
)sh";

// One start of the run command with Program as its program, in a process
// group of its own (the command, its lock holder and the program).
class RunStart {
public:
    RunStart(const QProcessEnvironment& env, const QString& program) {
        QProcessEnvironment e = env;
        e.insert(QStringLiteral("PENNAR_RUN_PROGRAM"), program);
        proc_.setProcessEnvironment(e);
        proc_.setProcessChannelMode(QProcess::MergedChannels);
        proc_.setChildProcessModifier([] { ::setpgid(0, 0); });
        proc_.start(QStringLiteral("bash"), {QStringLiteral(PENNAR_SOURCE_DIR "/scripts/run")});
    }
    ~RunStart() { stop(); }
    RunStart(const RunStart&) = delete;
    RunStart& operator=(const RunStart&) = delete;

    QString output() {
        out_ += QString::fromUtf8(proc_.readAll());
        return out_;
    }
    // The text after Prefix on its output line; empty while there is none.
    QString after(const QString& prefix) {
        for (const QString& line : output().split(QLatin1Char('\n')))
            if (line.startsWith(prefix))
                return line.mid(prefix.size()).trimmed();
        return {};
    }
    void write(const QByteArray& text) { proc_.write(text); }
    bool finished(int ms) { return proc_.waitForFinished(ms); }
    void stop() {
        if (proc_.state() == QProcess::NotRunning)
            return;
        ::kill(-pid_t(proc_.processId()), SIGTERM);
        if (!proc_.waitForFinished(20000)) {
            ::kill(-pid_t(proc_.processId()), SIGKILL);
            proc_.waitForFinished(10000);
        }
    }

private:
    QProcess proc_;
    QString out_;
};

class WorkstationAccountRestart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        for (const char* d : {"home", "data", "config", "prog"})
            ASSERT_TRUE(QDir().mkpath(tmp.filePath(QString::fromLatin1(d))));
        env.insert(QStringLiteral("HOME"), tmp.filePath("home"));
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), tmp.filePath("data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.filePath("config"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        setWithoutDiskFlushes(env);
        dbdir = tmp.filePath("data/pennar/db");
        standIn = tmp.filePath("program");
        QFile f(standIn);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kStandIn);
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        oldBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        // This process stands for the workstation's program: the same
        // settings file and password file as the started program reads.
        qputenv("XDG_CONFIG_HOME", tmp.filePath("config").toUtf8());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        segedInitFor(tmp.filePath("prog"));
    }
    void TearDown() override {
        closeMainConnection();
        for (const QString& name : opened)
            QSqlDatabase::removeDatabase(name);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        if (!oldBus.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", oldBus);
        segedInit();
        Beall = TBeall{};
        // The server stops with the last program; whatever a failed check
        // left running is stopped here.
        QFile pidFile(dbdir + QStringLiteral("/run/mysqld.pid"));
        const qint64 server = pidFile.open(QIODevice::ReadOnly)
                                  ? QString::fromLatin1(pidFile.readAll()).trimmed().toLongLong()
                                  : 0;
        const auto alive = [server] { return server > 0 && ::kill(pid_t(server), 0) == 0; };
        if (!QTest::qWaitFor([&] { return !alive(); }, 30000) && alive())
            ::kill(pid_t(server), SIGTERM);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !alive(); }, 30000));
    }
    // A connection of the server's owner (this machine's user, by the
    // socket, no password), to prepare and to look; none while the server
    // does not take it.
    QSqlDatabase owner(const ConnParams& program) {
        ConnParams p = program;
        p.user = QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name);
        p.password.clear();
        const QString name = QStringLiteral("fh_owner_%1").arg(opened.size());
        opened << name;
        try {
            return openNamedConnection(name, p);
        } catch (const SqlError&) {
            return {};
        }
    }
    static QString one(QSqlDatabase db, const QString& sql) {
        QSqlQuery q(db);
        if (!q.exec(sql))
            return QStringLiteral("hiba: ") + q.lastError().text();
        return q.next() ? q.value(0).toString() : QString();
    }

    QTemporaryDir tmp{QStringLiteral(PENNAR_BINARY_DIR "/fh-munkaallomas-XXXXXX")};
    QProcessEnvironment env;
    QString dbdir, standIn;
    QByteArray oldConfig, oldBus;
    QStringList opened;
    TestMsgSink sink;
};

} // namespace

TEST_F(WorkstationAccountRestart, TheNewAccountIsUsedAfterARestartThroughTheRunCommand) {
    ConnParams program;
    {
        // The first start makes the private database with the demo data.
        RunStart first(env, standIn);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !first.after("jelszo ").isEmpty(); }, 300000))
            << first.output().toStdString();
        const QStringList given = first.after("kapcsolat ").split(QLatin1Char('|'));
        ASSERT_EQ(given.size(), 3) << first.output().toStdString();
        program.database = given.at(0);
        program.host = given.at(1);
        program.user = given.at(2);
        program.password = first.after("jelszo ");
        EXPECT_EQ(program.user, "pennar_program");

        // An administrator of the program.
        QSqlDatabase root = owner(program);
        ASSERT_TRUE(root.isOpen());
        QSqlQuery q(root);
        ASSERT_TRUE(q.exec("UPDATE beallit SET belepjelszo = 'I'"))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.prepare("INSERT INTO felhasznalo (felhasznalo, jelszomd5, telephely, "
                              "rendszergazda) VALUES ('fonok', ?, 1, 'I')"));
        q.addBindValue(jelszoHash("f1").value());
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        q.finish();
        root.close();

        // The workstation as the run command starts it, its administrator
        // logged in, makes its account from the connection list.
        openMainConnection(program);
        Beall.ConStr = startConStr(program);
        Beall.ConStrIndex = 1;
        ASSERT_EQ(loginBelep("fonok", "f1"), LoginEredmeny::Sikeres);
        Beall.Rendszergazda = true;
        Tfrm_Adatbazis list(true, false);
        list.load(IniFile(IniPath));
        QPushButton* accounts = nullptr;
        for (QPushButton* b : list.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Munkaállomás fiókok"))
                accounts = b;
        ASSERT_NE(accounts, nullptr);
        list.show();
        onModal<Tfrm_Munkaallomas>([&](Tfrm_Munkaallomas* w) {
            onModal<Tfrm_InpStr>([&](Tfrm_InpStr* d) {
                d->field()->clear();
                QTest::keyClicks(d->field(), QStringLiteral("pennar_irodai"));
                QTest::mouseClick(d->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
            });
            QTest::mouseClick(w->findChild<QPushButton*>("aUj"), Qt::LeftButton);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QTest::mouseClick(accounts, Qt::LeftButton);
        EXPECT_EQ(sink.lastText(),
                  "A(z) „pennar_irodai” munkaállomás fiók elkészült, és ennek a munkaállomásnak "
                  "a kapcsolatában van; a jelszavát csak ez a munkaállomás őrzi. A program a "
                  "következő indításkor már ezzel a fiókkal kapcsolódik.");
        list.close();
        closeMainConnection();

        // The program closes, and with it the private server.
        QFile pidFile(dbdir + QStringLiteral("/run/mysqld.pid"));
        const qint64 server = pidFile.open(QIODevice::ReadOnly)
                                  ? QString::fromLatin1(pidFile.readAll()).trimmed().toLongLong()
                                  : 0;
        first.write("vege\n");
        ASSERT_TRUE(first.finished(60000)) << first.output().toStdString();
        EXPECT_TRUE(QTest::qWaitFor(
            [server] { return server <= 0 || ::kill(pid_t(server), 0) != 0; }, 60000));
    }

    // Started again through the run command, which hands it the shared
    // program account: it connects with the workstation account.
    RunStart again(env, QStringLiteral(PENNAR_BINARY_DIR "/Pennar"));
    QSqlDatabase look;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!QFile::exists(program.host))
                return false;
            if (!look.isOpen())
                look = owner(program);
            const QString n =
                one(look, QStringLiteral(
                              "SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                              "WHERE DB = '%1' AND USER <> SUBSTRING_INDEX(CURRENT_USER(), '@', 1)")
                              .arg(program.database));
            // A connection to the server of the start before is opened again.
            if (n.startsWith(QStringLiteral("hiba")))
                look.close();
            return n.toInt() > 0;
        },
        120000))
        << again.output().toStdString();
    EXPECT_EQ(one(look, QStringLiteral("SELECT GROUP_CONCAT(DISTINCT USER) FROM "
                                       "information_schema.PROCESSLIST WHERE DB = '%1' AND USER "
                                       "<> SUBSTRING_INDEX(CURRENT_USER(), '@', 1)")
                            .arg(program.database)),
              "pennar_irodai")
        << again.output().toStdString();
    look.close();
    again.stop();
}
