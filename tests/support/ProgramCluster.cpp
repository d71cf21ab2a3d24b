// The tests' own three-node cluster with the schema and the program's account.
#include "tests/support/ProgramCluster.h"

#include "foundation/db/ConnectionOpens.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/money/Decimal.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

#include "PennarPaths.h"

namespace {

const QString kRoot = QStringLiteral(PENNAR_SOURCE_DIR);
// The account every cluster workstation uses; its password reaches the program-account script
// through PENNAR_PROGRAM_PASSWORD.
const QString kAccount = QStringLiteral("pennar_furt_ws");
const QString kPassword = QStringLiteral("program-jelszo");

QString connectionName(const QString& what) {
    // The counter is atomic and never reset, so each helper connection gets its own Qt connection
    // name, e.g. cluster_admin_0 and then cluster_read_1.
    static std::atomic<int> seq{0};
    return QStringLiteral("cluster_%1_%2").arg(what).arg(seq.fetch_add(1));
}

} // namespace

QVariant clusterScalar(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    QSqlQuery q(db);
    execBound(q, sql, values);
    // Only the first column of the first row; an empty QVariant when the query returns no row.
    return q.next() ? q.value(0) : QVariant();
}

ProgramCluster::ProgramCluster(const QString& dir, const QString& db)
    : dir_(QStringLiteral(PENNAR_BINARY_DIR "/") + dir), db_(db) {}

// SetUp skips the tests when this provider library is absent, and TearDown then stops nothing.
bool ProgramCluster::galeraInstalled() {
    return QFile::exists(QStringLiteral("/usr/lib/galera/libgalera_smm.so"));
}

bool ProgramCluster::script(const QString& name, const QStringList& args) const {
    QProcess p;
    // The scripts always run as root against node 1's socket, and the rest of the test's
    // environment is passed on to them.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PENNAR_DB_SOCKET"), socket(1));
    env.insert(QStringLiteral("PENNAR_DB_USER"), QStringLiteral("root"));
    env.insert(QStringLiteral("PENNAR_PROGRAM_PASSWORD"), kPassword);
    p.setProcessEnvironment(env);
    // Output and errors are merged so that a failure report shows them in the order they were
    // printed.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(kRoot + QStringLiteral("/scripts/") + name, args);
    // Each script gets five minutes; a hung script is killed and recorded as a test failure.
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << name.toStdString() << " " << args.join(' ').toStdString() << " timed out";
        return false;
    }
    if (p.exitCode() != 0) {
        ADD_FAILURE() << name.toStdString() << " " << args.join(' ').toStdString() << ":\n"
                      << p.readAll().toStdString();
        return false;
    }
    return true;
}

bool ProgramCluster::start() {
    if (!(script(QStringLiteral("cluster"), {QStringLiteral("start"), dir_}) &&
          script(QStringLiteral("install-schema"), {db_, QStringLiteral("--demo")}) &&
          script(QStringLiteral("program-account"), {db_, kAccount})))
        return false;
    // The install and the account's grants ran on the first node; the others
    // apply them a moment later. A workstation that connects to one of them
    // before would be refused the database: each node is read once after it
    // has applied all that the cluster committed.
    for (int node = 1; node <= 3; ++node)
        if (adminValue(node,
                       QStringLiteral("SELECT COUNT(*) FROM mysql.global_priv WHERE "
                                      "User = ?"),
                       {kAccount})
                .toInt() < 1)
            return false;
    return true;
}

void ProgramCluster::stop() {
    // The result is not checked; script itself records a failed stop with ADD_FAILURE.
    script(QStringLiteral("cluster"), {QStringLiteral("stop"), dir_});
}

bool ProgramCluster::command(const QString& command, int node) {
    // E.g. command("stop", 2) runs scripts/cluster stop Dir 2.
    return script(QStringLiteral("cluster"), {command, dir_, QString::number(node)});
}

QString ProgramCluster::socket(int node) const {
    // Each node keeps its files under Dir/nN, e.g. node 2's socket is Dir/n2/mysqld.sock.
    return dir_ + QStringLiteral("/n%1/mysqld.sock").arg(node);
}

QString ProgramCluster::dataDir(int node) const {
    return dir_ + QStringLiteral("/n%1/data/").arg(node) + db_;
}

ConnParams ProgramCluster::adminOn(int node) const {
    ConnParams p;
    p.host = socket(node);
    p.user = QStringLiteral("root");
    p.database = db_;
    p.timeoutSeconds = 5;
    return p;
}

ConnParams ProgramCluster::accountOn(int node) const {
    ConnParams p = adminOn(node);
    p.user = kAccount;
    p.password = kPassword;
    return p;
}

ConnParams ProgramCluster::profileOf(int home) const {
    ConnParams p = accountOn(home);
    QStringList servers;
    // Lists all three sockets, starting at Home and wrapping round. For home 2 the order is n2,
    // n3, n1, and the host field carries them separated by commas.
    for (int i = 0; i < 3; ++i)
        servers << socket((home - 1 + i) % 3 + 1);
    p.host = servers.join(QLatin1Char(','));
    return p;
}

int ProgramCluster::nodeOf(const QSqlDatabase& db) const {
    // Matches on the end of the connect options, where a node's socket path is looked for; 0 when
    // none of the three nodes matches.
    for (int n = 1; n <= 3; ++n)
        if (db.connectOptions().endsWith(socket(n)))
            return n;
    return 0;
}

QString ProgramCluster::account() const {
    return kAccount;
}

bool ProgramCluster::setDesynced(int node, bool on) const {
    // With wsrep_desync ON the node may fall behind the cluster. The loop then polls every 100 ms,
    // up to 300 times (30 s), until the node has left the Whole state (on) or come back to it
    // (off).
    adminExec(node, on ? QStringLiteral("SET GLOBAL wsrep_desync = ON")
                       : QStringLiteral("SET GLOBAL wsrep_desync = OFF"));
    const QString name = connectionName(QStringLiteral("state"));
    bool reached = false;
    {
        // The connection is kept inside this block so that it is destroyed before removeDatabase
        // releases its name.
        QSqlDatabase db = openNamedConnection(name, adminOn(node));
        for (int i = 0; i < 300 && !reached; ++i) {
            reached = (clusterNodeState(db) == ClusterNodeState::Whole) != on;
            if (!reached)
                QThread::msleep(100);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return reached;
}

void ProgramCluster::adminExec(int node, const QString& sql, const QVariantList& values) const {
    const QString name = connectionName(QStringLiteral("admin"));
    {
        // SQL errors are recorded as test failures and not rethrown, so the caller carries on.
        try {
            QSqlDatabase db = openNamedConnection(name, adminOn(node));
            QSqlQuery q(db);
            execBound(q, sql, values);
        } catch (const SqlError& e) {
            ADD_FAILURE() << sql.toStdString() << ": " << e.message().toStdString();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

QVariant ProgramCluster::adminValue(int node, const QString& sql,
                                    const QVariantList& values) const {
    const QString name = connectionName(QStringLiteral("read"));
    QVariant v;
    {
        try {
            QSqlDatabase db = openNamedConnection(name, adminOn(node));
            // wsrep_sync_wait = 1 makes the read wait until the node has applied all that the
            // cluster committed before it; start depends on this.
            clusterScalar(db, QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
            v = clusterScalar(db, sql, values);
        } catch (const SqlError& e) {
            ADD_FAILURE() << sql.toStdString() << ": " << e.message().toStdString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    // The value is empty when the query failed or returned no row, and start's toInt then reads it
    // as 0.
    return v;
}

// A line of one fixed paper item with Marker in its remark; the quantity and price are whole
// numbers.
docdata::DocumentLine clusterLine(const QString& marker, int quantity, int price, int vatCode) {
    docdata::DocumentLine l;
    l.item = QStringLiteral("A4-80");
    l.name = QStringLiteral("Másolópapír A4 80g 500 lap");
    l.remark = marker;
    l.quantity = Decimal(quantity);
    l.unitPrice = Decimal(price);
    l.vatCode = vatCode;
    return l;
}

void ProgramClusterTest::SetUp() {
    // Without Galera the test is skipped. TearDown checks again, so a skipped test stops no
    // cluster.
    if (!ProgramCluster::galeraInstalled())
        GTEST_SKIP() << "galera-4 is not installed";
    ASSERT_TRUE(cluster.start());
}

void ProgramClusterTest::TearDown() {
    if (ProgramCluster::galeraInstalled())
        cluster.stop();
}
