// The stamps a start of the run command reads instead of starting the build
// tool or applying the schema again: on a small tree of its own with the
// tree's shared script, each change a developer makes (an edit, a file
// added, removed or renamed, a time set back, other options, another
// network setting) is seen, and what changes nothing is not.
#include "PennarPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Waits (a bounded number of turns) until the file system's clock has moved
// on from the last change of anything, so that what follows is newer than
// what went before, then runs what the script names.
const char* const kPrelude = R"sh(set -u
source "$T/scripts/common.sh"
tick() {
  local i
  rm -f "$P/a"
  : >"$P/a"
  for i in $(seq 1 1000); do
    rm -f "$P/b"
    : >"$P/b"
    [[ "$(stat -c %z "$P/b")" > "$(stat -c %z "$P/a")" ]] && return 0
  done
  echo "the clock did not move" >&2
  exit 2
}
)sh";

class RunStartStamps : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree_.isValid() && probes_.isValid());
        ASSERT_TRUE(QDir().mkpath(tree_.filePath("scripts")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PENNAR_SOURCE_DIR "/scripts/common.sh"),
                                tree_.filePath("scripts/common.sh")));
        for (const char* f :
             {"src/a.cpp", "schema/1000_tabla.sql", "build/build.ninja", "build/CMakeCache.txt"})
            write(f, "x\n");
    }
    void write(const char* name, const char* text) {
        const QString path = tree_.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Runs Script after the prelude in the small tree; its output.
    QString run(const QString& script, const QStringList& env = {}) {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("T"), tree_.path());
        e.insert(QStringLiteral("P"), probes_.path());
        e.remove(QStringLiteral("PENNAR_DB_LISTEN"));
        e.remove(QStringLiteral("PENNAR_BUILD_DIR"));
        for (const QString& kv : env)
            e.insert(kv.section('=', 0, 0), kv.section('=', 1));
        p.setProcessEnvironment(e);
        p.start(QStringLiteral("bash"),
                {QStringLiteral("-c"), QString::fromLatin1(kPrelude) + script});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    QTemporaryDir tree_;
    QTemporaryDir probes_;
};

struct Change {
    const char* what;
    const char* script; // run after the stamp was made
    bool seen;          // the stamp no longer holds
};

} // namespace

// The mark of the last build: made, then one change, then asked.
TEST_F(RunStartStamps, TheBuildToolStartsOnlyWhenSomethingOfTheTreeChanged) {
    const Change changes[] = {
        {"nothing", "", false},
        {"a file in the build folder", "echo y >>\"$T/build/build.ninja\"", false},
        {"an edit", "echo y >>\"$T/src/a.cpp\"", true},
        {"a file added", "echo y >\"$T/src/b.cpp\"", true},
        {"a file renamed", "mv \"$T/src/b.cpp\" \"$T/src/c.cpp\"", true},
        {"a file removed", "rm \"$T/src/c.cpp\"", true},
        {"a time set back", "touch -d 2000-01-01 \"$T/src/a.cpp\"", true},
        {"a schema file", "echo y >>\"$T/schema/1000_tabla.sql\"", true},
        {"other options", "echo -DX=1 >\"$T/build/.built-pennar\"", true},
        {"a folder not configured", "rm \"$T/build/CMakeCache.txt\"", true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        write("build/CMakeCache.txt", "x\n");
        const QString out = run(QStringLiteral(R"sh(
tick
echo >"$T/build/.built-pennar"
tick
%1
pennar_build_unchanged "$T/build" "$T/build/.built-pennar" "" && echo unchanged || echo changed
)sh")
                                    .arg(QString::fromLatin1(c.script)));
        EXPECT_EQ(out, c.seen ? "changed" : "unchanged");
    }
}

// The stamp of the schema applied to the private database: written for a
// network setting, then one change, then asked.
TEST_F(RunStartStamps, TheSchemaIsAppliedAgainOnlyWhenItsFilesOrTheNetworkChanged) {
    struct Case {
        Change change;
        const char* listen; // the network setting of the start
    };
    const Case cases[] = {
        {{"nothing", "", false}, ""},
        {{"a source file", "echo y >>\"$T/src/a.cpp\"", false}, ""},
        {{"an edit", "echo y >>\"$T/schema/1000_tabla.sql\"", true}, ""},
        {{"a file added", "echo y >\"$T/schema/2000_nezet.sql\"", true}, ""},
        {{"a file removed", "rm \"$T/schema/2000_nezet.sql\"", true}, ""},
        {{"the shared script", "echo '# y' >>\"$T/scripts/common.sh\"", true}, ""},
        {{"another network setting", "", true}, "127.0.0.1:3399"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change.what);
        const QString out =
            run(QStringLiteral(R"sh(
tick
printf '\nx\n' >"$T/sema-pecset"
tick
%1
pennar_schema_unchanged "$T/sema-pecset" && echo unchanged || echo changed
)sh")
                    .arg(QString::fromLatin1(c.change.script)),
                {QStringLiteral("PENNAR_DB_LISTEN=") + QString::fromLatin1(c.listen)});
        EXPECT_EQ(out, c.change.seen ? "changed" : "unchanged");
    }
}

// The tree's folder and the database's folder as absolute paths without
// "." or "..", worked out without a process (the run command's start).
TEST_F(RunStartStamps, FoldersAreMadeAbsoluteWithoutAProcess) {
    struct Case {
        const char* path;
        const char* from; // the working folder
        const char* absolute;
    };
    const Case cases[] = {
        {"/a/b/c", "/", "/a/b/c"},     {"/a/b/../c/./d//", "/", "/a/c/d"},
        {"b/c", "/tmp", "/tmp/b/c"},   {"../x", "/tmp", "/x"},
        {"..", "/tmp", "/"},           {"/../..", "/", "/"},
        {".", "/usr/lib", "/usr/lib"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString out = run(QStringLiteral("cd '%1'\nPATH=/nincs-ilyen-mappa pennar_abs_dir "
                                               "got '%2' && echo \"$got\"")
                                    .arg(QString::fromLatin1(c.from), QString::fromLatin1(c.path)));
        EXPECT_EQ(out, c.absolute);
    }
    // Sourced by a relative path, from the scripts folder and from elsewhere.
    EXPECT_EQ(run("cd \"$T/scripts\" && source ./common.sh && echo \"$PENNAR_ROOT\""),
              QDir(tree_.path()).canonicalPath());
    EXPECT_EQ(run("cd \"$T\" && source scripts/../scripts/common.sh && echo \"$PENNAR_ROOT\""),
              QDir(tree_.path()).canonicalPath());
}

// With the private server running and nothing to do, the start reads files
// only: whether the server of the folder runs (its pid file naming a live
// MariaDB server, its socket there), whether a watcher waits already, and
// whether a backup is due. Each is asked with no program reachable, so a
// process it started would fail it; starting a watcher or a backup is seen
// by name.
TEST_F(RunStartStamps, AStartWithNothingToDoReadsFilesOnly) {
    // A stand-in for the server: a process named as the server is.
    const QString server = QDir(probes_.path()).filePath("mariadbd");
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), server));
    const QString prepare = QStringLiteral(R"sh(
D="$P/db"
mkdir -p "$D/run" "$D/mentes"
python3 -c 'import socket,sys; s=socket.socket(socket.AF_UNIX); s.bind(sys.argv[1])' "$D/run/mysqld.sock"
# Waits (bounded) until process Pid runs the program whose line holds Word.
runs() {
  local i
  for i in $(seq 1 200); do
    grep -qa -- "$2" "/proc/$1/cmdline" && return 0
    sleep 0.05
  done
  echo "process $1 did not start $2" >&2
  exit 2
}
"$P/mariadbd" 30 >/dev/null & echo $! >"$D/run/mysqld.pid"
runs $! mariadbd
sleep 30 >/dev/null & other=$!
# A watcher's stand-in: named and given its folder as the run command does.
watcher() {
  bash -c 'trap "kill \$!" TERM; sleep 30 & wait' pennar-figyelo common.sh "$1" >/dev/null &
  echo $! >"$D/run/figyelo.pid"
  runs $! pennar-figyelo
}
# What the script starts in the background, by name (its output goes nowhere).
rm -f "$P/inditott"
setsid() { echo "started: $5" >>"$P/inditott"; }
asked() { PATH=/nincs-ilyen-mappa "$@" && echo yes || echo no; }
)sh");
    struct Case {
        const char* what;
        const char* script;
        const char* out;
    };
    const Case cases[] = {
        {"the server runs", "asked pennar_private_running \"$D\"", "yes"},
        {"its socket is gone", "rm \"$D/run/mysqld.sock\"; asked pennar_private_running \"$D\"",
         "no"},
        {"its pid names another program",
         "echo $other >\"$D/run/mysqld.pid\"; asked pennar_private_running \"$D\"", "no"},
        {"its pid names no process",
         "echo 999999999 >\"$D/run/mysqld.pid\"; asked pennar_private_running \"$D\"", "no"},
        {"an older server with a port", ": >\"$D/port\"; asked pennar_private_running \"$D\"",
         "no"},
        {"a backup of an hour ago",
         "printf -v f 'pennar-%(%Y%m%d-%H%M%S)T.sql' $((EPOCHSECONDS - 3600)); : "
         ">\"$D/mentes/$f\"\n"
         "PATH=/nincs-ilyen-mappa pennar_private_backup_if_due \"$D\"; echo done",
         "done"},
        {"the last backup of two days ago",
         "printf -v f 'pennar-%(%Y%m%d-%H%M%S)T.sql' $((EPOCHSECONDS - 172800)); : "
         ">\"$D/mentes/$f\"\nPATH=/nincs-ilyen-mappa pennar_private_backup_if_due \"$D\"",
         "started: pennar-mentes"},
        {"no backup yet", "PATH=/nincs-ilyen-mappa pennar_private_backup_if_due \"$D\"",
         "started: pennar-mentes"},
        {"a watcher of this folder waits",
         "watcher \"$D\"\nPATH=/nincs-ilyen-mappa pennar_private_watch \"$D\"; echo done", "done"},
        {"the watcher of another folder",
         "watcher /mas\nPATH=/nincs-ilyen-mappa pennar_private_watch \"$D\"",
         "started: pennar-figyelo"},
        {"a watcher that ended",
         "echo 999999999 >\"$D/run/figyelo.pid\"\n"
         "PATH=/nincs-ilyen-mappa pennar_private_watch \"$D\"",
         "started: pennar-figyelo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString out = run(prepare + QString::fromUtf8(c.script) +
                                QStringLiteral("\n[ ! -f \"$P/inditott\" ] || cat \"$P/inditott\"\n"
                                               "kill $(jobs -p) 2>/dev/null; rm -rf \"$D\"\n"));
        EXPECT_EQ(out, c.out);
    }
}
