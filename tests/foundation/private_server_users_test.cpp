// Several starts of the run command on one private server: the second start
// joins the running server, a program that closes or crashes does not stop
// it under the others, and the server stops when the last one is gone,
// however it ended. The program is a stand-in (a shell script that reaches
// the database as the program would, with what the run command hands it),
// so nothing is built and no window opens. A program whose local server is
// gone says so in plain words.
#include "PennarPaths.h"
#include "foundation/app/AppErr.h"
#include "tests/support/PrivateServerUser.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include <csignal>
#include <sys/types.h>

namespace {

// The stand-in: starts a program of its own that outlives it (as a browser
// or a PDF viewer the program opens does), names both processes, then
// answers "q" with the account it reached the database as, and ends at
// "vege".
const char* const kStandIn = R"sh(#!/bin/sh
sleep 600 </dev/null >/dev/null 2>&1 &
echo "gyerek $!"
echo "program $$"
while read cmd; do
  case "$cmd" in
    q) MYSQL_PWD="$PENNAR_DB_PASSWORD" mariadb --no-defaults --socket="$PENNAR_DB_HOST" \
         -u "$PENNAR_DB_USER" "$PENNAR_DB_NAME" -N -e "SELECT CONCAT('valasz ', CURRENT_USER())" \
         || echo "hiba";;
    vege) exit 0;;
  esac
done
)sh";

qint64 pidFrom(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed().toLongLong()
                                       : 0;
}

bool alive(qint64 pid) {
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// One start of the run command with the stand-in as its program.
class Start {
public:
    Start(const QString& home, const QString& standIn) {
        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("PENNAR_RUN_PROGRAM"), standIn);
        setWithoutDiskFlushes(env);
        proc_.setProcessEnvironment(env);
        proc_.setProcessChannelMode(QProcess::MergedChannels);
        proc_.start(QStringLiteral("bash"), {QStringLiteral(PENNAR_SOURCE_DIR "/scripts/run")});
    }
    ~Start() {
        if (proc_.state() != QProcess::NotRunning) {
            crash();
            proc_.waitForFinished(10000);
        }
        if (const qint64 child = numberAfter(QStringLiteral("gyerek ")); child > 0)
            ::kill(pid_t(child), SIGKILL);
    }
    Start(const Start&) = delete;
    Start& operator=(const Start&) = delete;

    QString output() {
        out_ += QString::fromUtf8(proc_.readAll());
        return out_;
    }
    // The stand-in's process, once it runs.
    qint64 program() { return numberAfter(QStringLiteral("program ")); }
    // The number on the output line that starts with Prefix; 0 when none.
    qint64 numberAfter(const QString& prefix) {
        for (const QString& line : output().split(QLatin1Char('\n')))
            if (line.startsWith(prefix))
                return line.mid(prefix.size()).trimmed().toLongLong();
        return 0;
    }
    bool running() { return program() > 0 && proc_.state() == QProcess::Running; }
    // Asks the stand-in to reach the database; its answer line.
    QString ask() {
        const qsizetype before = output().size();
        proc_.write("q\n");
        QString answer;
        for (int i = 0; i < 600 && answer.isEmpty(); ++i) {
            proc_.waitForReadyRead(100);
            const QString fresh = output().mid(before);
            if (fresh.contains(QLatin1Char('\n')))
                answer = fresh.section(QLatin1Char('\n'), 0, 0).trimmed();
        }
        return answer;
    }
    // Closes the program as a user would; the run command's exit code.
    int close() {
        proc_.write("vege\n");
        proc_.closeWriteChannel();
        if (!proc_.waitForFinished(60000))
            return -1;
        output();
        return proc_.exitStatus() == QProcess::NormalExit ? proc_.exitCode() : -1;
    }
    // Both the program and its script end at once, as a crash or a kill
    // from outside ends them: nothing of theirs runs after.
    void crash() {
        if (program() > 0)
            ::kill(pid_t(program()), SIGKILL);
        proc_.kill();
        proc_.waitForFinished(10000);
    }

private:
    QProcess proc_;
    QString out_;
};

class PrivateServerUsers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        home = tmp.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        dbdir = home + QStringLiteral("/.local/share/pennar/db");
        standIn = tmp.filePath(QStringLiteral("program"));
        QFile f(standIn);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kStandIn);
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    void TearDown() override {
        // Whatever a failed check left running.
        const qint64 server = serverPid();
        if (alive(server))
            ::kill(pid_t(server), SIGTERM);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !alive(server); }, 30000));
    }
    qint64 serverPid() const { return pidFrom(dbdir + QStringLiteral("/run/mysqld.pid")); }
    QProcess::ExitStatus privateDb(const QString& cmd, QString* out) const {
        QProcess p;
        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
        setWithoutDiskFlushes(env);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"),
                {QStringLiteral(PENNAR_SOURCE_DIR "/scripts/private-db"), cmd});
        p.waitForFinished(60000);
        *out = QString::fromUtf8(p.readAll());
        return p.exitStatus();
    }

    QTemporaryDir tmp;
    QString home, dbdir, standIn;
};

const QString kAnswer = QStringLiteral("valasz pennar_program@localhost");

} // namespace

TEST_F(PrivateServerUsers, TheServerStopsWithTheLastProgramWhicheverWayItEnds) {
    // The first start makes the database; the two next ones join its server.
    Start first(home, standIn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.running(); }, 240000))
        << first.output().toStdString();
    const qint64 server = serverPid();
    ASSERT_TRUE(alive(server)) << first.output().toStdString();
    EXPECT_EQ(first.ask().toStdString(), kAnswer.toStdString());
    Start second(home, standIn);
    Start third(home, standIn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.running() && third.running(); }, 120000));
    EXPECT_EQ(serverPid(), server) << "a second server was started";
    EXPECT_EQ(second.ask().toStdString(), kAnswer.toStdString());
    EXPECT_EQ(third.ask().toStdString(), kAnswer.toStdString());
    // A joining start leaves the schema and the account alone under the
    // running programs.
    EXPECT_FALSE(third.output().contains(QStringLiteral("telepítése")));

    // The first one crashes, the second closes: the third works on.
    first.crash();
    EXPECT_EQ(second.ask().toStdString(), kAnswer.toStdString());
    EXPECT_EQ(second.close(), 0) << second.output().toStdString();
    EXPECT_EQ(third.ask().toStdString(), kAnswer.toStdString());
    EXPECT_TRUE(alive(server));

    // The last one crashes: nothing is left to use the server, it stops,
    // although what the programs started still runs.
    third.crash();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alive(server); }, 60000));
    EXPECT_FALSE(QFile::exists(dbdir + QStringLiteral("/run/mysqld.sock")));
    EXPECT_TRUE(alive(third.numberAfter(QStringLiteral("gyerek "))));

    // A start after it starts the server again; a stop asked meanwhile
    // waits for the program, whose closing then stops the server.
    Start again(home, standIn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.running(); }, 240000));
    const qint64 restarted = serverPid();
    ASSERT_TRUE(alive(restarted)) << again.output().toStdString();
    EXPECT_EQ(again.ask().toStdString(), kAnswer.toStdString());
    QString said;
    ASSERT_EQ(privateDb(QStringLiteral("stop"), &said), QProcess::NormalExit);
    EXPECT_TRUE(said.contains(QStringLiteral("még program használja"))) << said.toStdString();
    EXPECT_EQ(again.ask().toStdString(), kAnswer.toStdString());
    EXPECT_EQ(again.close(), 0) << again.output().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alive(restarted); }, 60000));
    EXPECT_TRUE(alive(again.numberAfter(QStringLiteral("gyerek "))));
}

// A server started by itself for other workstations stays up when a
// program started beside it closes, until it is stopped.
TEST_F(PrivateServerUsers, AServerStartedByItselfOutlivesTheProgramsUntilStopped) {
    QString said;
    ASSERT_EQ(privateDb(QStringLiteral("start"), &said), QProcess::NormalExit);
    const qint64 server = serverPid();
    ASSERT_TRUE(alive(server)) << said.toStdString();
    {
        Start program(home, standIn);
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.running(); }, 120000));
        EXPECT_EQ(program.ask().toStdString(), kAnswer.toStdString());
        EXPECT_EQ(program.close(), 0) << program.output().toStdString();
    }
    {
        Start crashing(home, standIn);
        ASSERT_TRUE(QTest::qWaitFor([&] { return crashing.running(); }, 120000));
        crashing.crash();
    }
    Start later(home, standIn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return later.running(); }, 120000));
    EXPECT_EQ(later.ask().toStdString(), kAnswer.toStdString());
    EXPECT_EQ(serverPid(), server) << "the server was stopped and started again";
    EXPECT_EQ(later.close(), 0);
    ASSERT_EQ(privateDb(QStringLiteral("stop"), &said), QProcess::NormalExit);
    EXPECT_FALSE(said.contains(QStringLiteral("használja"))) << said.toStdString();
    EXPECT_FALSE(alive(server));
}

// A lost local server: the socket refuses (2002), also after a lost
// connection (2006) the guard tried to open again.
TEST(LocalServerGone, SaysTheServerOnThisMachineIsNotRunning) {
    const QString local = QStringLiteral(
        "A gépen futó adatbázis-szerver nem érhető el: leállt, vagy nem indult el. Indítsa újra a "
        "programot (a saját adatbázissal a scripts/run parancs a szervert is elindítja).");
    const QString net = QStringLiteral(
        "Internet kapcsolat megszakadt. Ellenőrizze, majd a program újraindítása szükséges.");
    const struct {
        const char* msg;
        QString advice;
    } cases[] = {
        {"frm_Main.aFrissit-Can't connect to local server through socket "
         "'/home/x/.local/share/pennar/db/run/mysqld.sock' (2) QMYSQL: Unable to connect (2002)",
         local},
        {"frm_Main.aKonyvel-MySQL server has gone away (2006); Can't connect to local server "
         "through socket '/tmp/s' (2) (2002)",
         local},
        {"frm_Main.aKonyvel-Can't connect to server on '10.0.0.5' (115) (2003)", net},
        {"frm_Main.aKonyvel-MySQL server has gone away (2006)", net},
    };
    for (const auto& c : cases) {
        const AppErrDecision d = appErrDecide(QString::fromUtf8(c.msg), QStringLiteral("frm_Main"));
        EXPECT_EQ(d.kind, AppErrDecision::Advice) << c.msg;
        EXPECT_EQ(d.advice.toStdString(), c.advice.toStdString()) << c.msg;
    }
}
