// Bookings on a three-node Galera cluster, on the program's own account, while a node is desynced:
// a trigger error a node gives while its state changes is tried again, never passed to a
// workstation; on a node in step too, within the budget, as a replicated transaction that aborts a
// statement while it reads the triggers gives the same error.
#include "documents/data/DocumentStore.h"
#include "foundation/db/Connection.h"
#include "foundation/db/ConnectionOpens.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/money/Decimal.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include "PennarPaths.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace {

using docdata::DocumentLine;
using docdata::DocumentStore;
using docdata::NewDocument;

const QString kRoot = QStringLiteral(PENNAR_SOURCE_DIR);
const QString kDb = QStringLiteral("pennar_rejoin");
const QString kAccount = QStringLiteral("pennar_rejoin_ws");
const QString kPassword = QStringLiteral("program-jelszo");

QString clusterDir() {
    return QStringLiteral(PENNAR_BINARY_DIR "/cluster-rejoin");
}

bool clusterCommand(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(kRoot + QStringLiteral("/scripts/cluster"), args);
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "scripts/cluster " << args.join(' ').toStdString() << " timed out";
        return false;
    }
    if (p.exitCode() != 0)
        ADD_FAILURE() << "scripts/cluster " << args.join(' ').toStdString() << ":\n"
                      << p.readAll().toStdString();
    return p.exitCode() == 0;
}

// Runs one of the install's scripts against node 1 as the administrator.
bool installScript(const QString& script, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PENNAR_DB_SOCKET"),
               clusterDir() + QStringLiteral("/n1/mysqld.sock"));
    env.insert(QStringLiteral("PENNAR_DB_USER"), QStringLiteral("root"));
    env.insert(QStringLiteral("PENNAR_PROGRAM_PASSWORD"), kPassword);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(kRoot + QStringLiteral("/scripts/") + script, args);
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        ADD_FAILURE() << script.toStdString() << ": " << p.readAll().toStdString();
        return false;
    }
    return true;
}

QString nodeSocket(int node) {
    return clusterDir() + QStringLiteral("/n%1/mysqld.sock").arg(node);
}

// The administrator on one node: prepares and reads what the test checks.
ConnParams adminOn(int node) {
    ConnParams p;
    p.host = nodeSocket(node);
    p.user = QStringLiteral("root");
    p.database = kDb;
    p.timeoutSeconds = 5;
    return p;
}

// The program's account, as a workstation's profile names the cluster:
// one node alone, or every node with its home node first.
ConnParams accountOn(int node) {
    ConnParams p = adminOn(node);
    p.user = kAccount;
    p.password = kPassword;
    return p;
}

ConnParams profileOf(int home) {
    ConnParams p = accountOn(home);
    QStringList servers;
    for (int i = 0; i < 3; ++i)
        servers << nodeSocket((home - 1 + i) % 3 + 1);
    p.host = servers.join(QLatin1Char(','));
    return p;
}

int nodeOf(const QSqlDatabase& db) {
    for (int n = 1; n <= 3; ++n)
        if (db.connectOptions().endsWith(nodeSocket(n)))
            return n;
    return 0;
}

QVariant scalar(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(db);
    execBound(q, sql, values);
    return q.next() ? q.value(0) : QVariant();
}

// Runs SQL as the administrator on Node.
void adminExecOn(int node, const QString& sql) {
    const QString name = QStringLiteral("admin%1").arg(node);
    {
        QSqlDatabase db = openNamedConnection(name, adminOn(node));
        QSqlQuery q(db);
        if (!q.exec(sql))
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(name);
}

// Desyncs Node or takes it back in step, and waits (bounded) until it says
// it is in the state asked for.
bool setDesynced(int node, bool on) {
    adminExecOn(node, on ? QStringLiteral("SET GLOBAL wsrep_desync = ON")
                         : QStringLiteral("SET GLOBAL wsrep_desync = OFF"));
    const QString name = QStringLiteral("state%1").arg(node);
    bool reached = false;
    {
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

// The server's answer of a node's trigger it cannot read, while the
// session's @hibas_trigger is set.
const char* kFailingTrigger =
    "CREATE TRIGGER proba_hibas BEFORE INSERT ON szla FOR EACH ROW "
    "IF @hibas_trigger = 1 THEN SIGNAL SQLSTATE 'HY000' SET MYSQL_ERRNO = 1710, MESSAGE_TEXT = "
    "'Trigger ''szla_konyvelt_modosit'' has an error in its body: ''proba'''; END IF";

// Prices in hundreds: 27 % of each line's net is whole forints.
DocumentLine line(const QString& marker, int quantity, int price) {
    DocumentLine l;
    l.item = QStringLiteral("A4-80");
    l.name = QStringLiteral("Másolópapír A4 80g 500 lap");
    l.remark = marker;
    l.quantity = Decimal(quantity);
    l.unitPrice = Decimal(price);
    l.vatCode = 1;
    return l;
}

NewDocument head(int customer) {
    NewDocument h;
    h.kind = DocKind::Invoice;
    h.customer = customer;
    h.user = QStringLiteral("teszt");
    return h;
}

class ClusterTriggerError : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(QStringLiteral("/usr/lib/galera/libgalera_smm.so")))
            GTEST_SKIP() << "galera-4 is not installed";
        ASSERT_TRUE(clusterCommand({QStringLiteral("start"), clusterDir()}));
        ASSERT_TRUE(
            installScript(QStringLiteral("install-schema"), {kDb, QStringLiteral("--demo")}));
        ASSERT_TRUE(installScript(QStringLiteral("program-account"), {kDb, kAccount}));
    }
    void TearDown() override {
        if (QFile::exists(QStringLiteral("/usr/lib/galera/libgalera_smm.so")))
            clusterCommand({QStringLiteral("stop"), clusterDir()});
    }
};

// What a unit that met the failing trigger came to.
struct Outcome {
    int tries = 0;
    int error = 0; // the number passed on; 0: the unit went through
    QString message;
    int nodeAfter = 0;
};

Outcome bookWithFailingTrigger(QSqlDatabase db, const QString& marker,
                               const db::RetryPolicy& policy = {}) {
    Outcome o;
    DocumentStore store(db);
    scalar(db, QStringLiteral("SET @hibas_trigger = 1"));
    try {
        db::runTransaction(
            QStringLiteral("a(z) %1 bizonylat könyvelése").arg(marker),
            [&] {
                ++o.tries;
                store.book(store.create(head(2), {line(marker, 1, 1000)}));
            },
            db, policy);
    } catch (const SqlError& e) {
        o.error = e.number();
        o.message = e.message();
    }
    scalar(db, QStringLiteral("SET @hibas_trigger = NULL"));
    o.nodeAfter = nodeOf(db);
    return o;
}

int documentsWith(const QString& marker) {
    const QString name = QStringLiteral("count");
    int n = -1;
    {
        QSqlDatabase db = openNamedConnection(name, adminOn(1));
        scalar(db, QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
        n = scalar(db,
                   QStringLiteral("SELECT COUNT(DISTINCT szla) FROM (SELECT szla FROM szla_sor "
                                  "WHERE megjegyzes = ? UNION ALL SELECT szla FROM szla_sor1 "
                                  "WHERE megjegyzes = ?) x"),
                   {marker, marker})
                .toInt();
    }
    QSqlDatabase::removeDatabase(name);
    return n;
}

TEST_F(ClusterTriggerError, ATriggerErrorIsTriedAgainOnAClusterNodeAndPassedOnWhenItLasts) {
    adminExecOn(1, QString::fromLatin1(kFailingTrigger));
    const QString single = QStringLiteral("single");
    const QString profile = QStringLiteral("profile");
    {
        QSqlDatabase one = openNamedConnection(single, accountOn(2));
        QSqlDatabase several = openNamedConnection(profile, profileOf(2));
        ASSERT_EQ(nodeOf(several), 2);
        db::RetryPolicy shortBudget;
        shortBudget.budget = std::chrono::milliseconds(300);
        shortBudget.firstWait = std::chrono::milliseconds(10);
        shortBudget.maxWait = std::chrono::milliseconds(50);

        // Node 2 in step: tried again on a new session (a replicated
        // transaction that aborts a statement while it reads the triggers
        // gives the same error), which no longer meets the switch.
        const Outcome synced = bookWithFailingTrigger(one, QStringLiteral("szinkron"));
        EXPECT_EQ(synced.tries, 2);
        EXPECT_EQ(synced.error, 0) << synced.message.toStdString();
        EXPECT_EQ(documentsWith(QStringLiteral("szinkron")), 1);

        ASSERT_TRUE(setDesynced(2, true));
        // Node 2 desynced, the connection on it alone: the unit runs again
        // on a new session (without the trigger's switch) and is done once.
        const Outcome alone = bookWithFailingTrigger(one, QStringLiteral("egyedul"));
        EXPECT_EQ(alone.tries, 2);
        EXPECT_EQ(alone.error, 0) << alone.message.toStdString();
        EXPECT_EQ(alone.nodeAfter, 2);
        EXPECT_EQ(documentsWith(QStringLiteral("egyedul")), 1);
        // A profile naming every node: the new session is on the next node
        // that is whole, not on the desynced one.
        const Outcome moved = bookWithFailingTrigger(several, QStringLiteral("atkoltozott"));
        EXPECT_EQ(moved.tries, 2);
        EXPECT_EQ(moved.error, 0) << moved.message.toStdString();
        EXPECT_EQ(moved.nodeAfter, 3);
        EXPECT_EQ(documentsWith(QStringLiteral("atkoltozott")), 1);
        // Still failing when the budget runs out: a Hungarian message, nothing saved.
        adminExecOn(1, QStringLiteral("DROP TRIGGER proba_hibas"));
        adminExecOn(1, QString::fromLatin1(kFailingTrigger)
                           .replace(QStringLiteral("@hibas_trigger = 1"),
                                    QStringLiteral("USER() LIKE 'pennar_rejoin_ws@%'")));
        const Outcome givenUp = bookWithFailingTrigger(one, QStringLiteral("feladta"), shortBudget);
        EXPECT_GE(givenUp.tries, 3);
        EXPECT_EQ(givenUp.error, 1710);
        EXPECT_TRUE(givenUp.message.startsWith(
            QStringLiteral("Nem sikerült: a(z) feladta bizonylat könyvelése. Az adatbázis-fürt "
                           "kiszolgálója most csatlakozik a fürthöz vagy adatot másol;")))
            << givenUp.message.toStdString();
        EXPECT_EQ(documentsWith(QStringLiteral("feladta")), 0);
        ASSERT_TRUE(setDesynced(2, false));
        // Node 2 in step again, the trigger failing on every session: tried
        // within the budget, then the error, nothing saved.
        const Outcome broken = bookWithFailingTrigger(one, QStringLiteral("hibas"), shortBudget);
        EXPECT_GE(broken.tries, 3);
        EXPECT_EQ(broken.error, 1710);
        EXPECT_EQ(documentsWith(QStringLiteral("hibas")), 0);
        adminExecOn(1, QStringLiteral("DROP TRIGGER proba_hibas"));
    }
    QSqlDatabase::removeDatabase(single);
    QSqlDatabase::removeDatabase(profile);
}

} // namespace
