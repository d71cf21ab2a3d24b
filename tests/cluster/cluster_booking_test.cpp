// Workstations booking through the document store on a three-node Galera cluster while a node dies
// and rejoins.
#include "documents/data/DocumentStore.h"
#include "foundation/db/Connection.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/Tranzakcio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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
const QString kDb = QStringLiteral("pennar_cluster");

bool galeraInstalled() {
    return QFile::exists(QStringLiteral("/usr/lib/galera/libgalera_smm.so"));
}

QString clusterDir() {
    return QStringLiteral(PENNAR_BINARY_DIR "/cluster-test");
}

// Runs scripts/cluster with its arguments; true when it exited 0.
bool clusterCommand(const QStringList& args, int timeoutMs = 300000) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(kRoot + QStringLiteral("/scripts/cluster"), args);
    if (!p.waitForFinished(timeoutMs)) {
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

QString nodeSocket(int node) {
    return clusterDir() + QStringLiteral("/n%1/mysqld.sock").arg(node);
}

ConnParams nodeParams(int node) {
    ConnParams p;
    p.host = nodeSocket(node);
    p.user = QStringLiteral("root");
    p.database = kDb;
    p.timeoutSeconds = 5;
    return p;
}

// The server is gone (killed, or the connection to it cut): whether the
// last unit got through is unknown until asked again elsewhere.
bool connectionLost(int number) {
    return number == 2002 || number == 2003 || number == 2006 || number == 2013 || number == 2055;
}

// The test's own reads, on a connection of its own.
QVariant scalar(QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(db);
    execBound(q, sql, values);
    return q.next() ? q.value(0) : QVariant();
}

// A node's own account of its state, the tables it lists and whether it
// answers a read of one of the program's tables.
QString nodeReport(int node, const QString& name) {
    QStringList parts;
    {
        try {
            QSqlDatabase db = openNamedConnection(name, nodeParams(node));
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT VARIABLE_NAME, VARIABLE_VALUE FROM "
                                      "information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME IN "
                                      "('WSREP_LOCAL_STATE_COMMENT', 'WSREP_READY', "
                                      "'WSREP_DESYNC_COUNT', 'WSREP_LAST_COMMITTED')")))
                while (q.next())
                    parts << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
            parts << QStringLiteral("tables=") +
                         scalar(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES "
                                                   "WHERE TABLE_SCHEMA = DATABASE()"))
                             .toString();
            parts << QStringLiteral("szla_szamfej=") +
                         scalar(db, QStringLiteral("SELECT COUNT(*) FROM szla_szamfej")).toString();
        } catch (const SqlError& e) {
            parts << e.message();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return parts.join(QLatin1Char(' '));
}

enum class Phase { BeforeKill, NodeDown, Rejoined, Stop };

struct Shared {
    std::mutex lock;
    std::set<int> booked;             // documents the workstations saw booked
    std::map<int, int> cancelledBy;   // original -> its cancelling document
    std::map<int, int> deliveryNotes; // document -> its delivery-note number
    QStringList errors;               // everything that reached a workstation but a lost server
    std::map<int, int> lost;          // connections lost, by workstation
    std::atomic<int> done{0};
    std::atomic<Phase> phase{Phase::BeforeKill};
    QElapsedTimer clock; // since the workstations started
};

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

// One workstation: its own connection to a node and the program's document
// store on it. Every write is the store's, each one unit of the transaction
// guard, which alone deals with conflicts. When the node dies, the
// workstation connects to the next one (as its user would start again with
// another profile) and asks what its last unit left behind before going on;
// once the dead node is back it returns to it.
class Workstation {
public:
    Workstation(int id, int home, Shared& shared)
        : id_(id), home_(home), shared_(shared), name_(QStringLiteral("ws%1").arg(id)) {}
    ~Workstation() {
        store_.reset();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }

    void run() {
        for (int k = 0; shared_.phase != Phase::Stop; ++k) {
            if (!document(k))
                return;
            ++shared_.done;
        }
    }

private:
    // Runs Work until it gets through, reconnecting after a lost server;
    // Done tells after a reconnection whether the lost try got through.
    // False after any other error (recorded).
    template <typename Work, typename Done> bool perform(Work work, Done done) {
        for (int reconnects = 0; reconnects < 20; ++reconnects) {
            try {
                ensureConnected();
                if (reconnects > 0 && done())
                    return true;
                work(*store_);
                return true;
            } catch (const SqlError& e) {
                if (!connectionLost(e.number())) {
                    fail(e.message());
                    return false;
                }
                {
                    std::lock_guard<std::mutex> g(shared_.lock);
                    ++shared_.lost[id_];
                }
                store_.reset();
                db_.close();
                node_ = node_ % 3 + 1;
                QThread::msleep(100);
            }
        }
        fail(QStringLiteral("no node answers"));
        return false;
    }

    void ensureConnected() {
        // Back home once the node has rejoined; between two documents, so
        // no unit is cut.
        if (db_.isOpen() && node_ != home_ && shared_.phase == Phase::Rejoined &&
            atDocumentStart_) {
            store_.reset();
            db_.close();
            node_ = home_;
        }
        if (!db_.isOpen()) {
            db_ = openNamedConnection(name_, nodeParams(node_));
            if (connectedBefore_)
                catchUp();
            connectedBefore_ = true;
            store_.emplace(db_);
        }
    }

    // On another node than before, the workstation goes on only once that
    // node has applied what the cluster committed: what the lost node
    // committed for it a moment ago may still be on its way (bounded).
    void catchUp() {
        for (int i = 0; i < 600; ++i) {
            try {
                scalar(db_, QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
                scalar(db_, QStringLiteral("SELECT COUNT(*) FROM szla"));
                scalar(db_, QStringLiteral("SET SESSION wsrep_sync_wait = 0"));
                return;
            } catch (const SqlError& e) {
                if (connectionLost(e.number()))
                    throw;
                QThread::msleep(100);
            }
        }
    }

    void fail(const QString& message) {
        // What the node said of itself when it gave the error, on a
        // connection of its own, so that a failure can be told apart: a
        // node out of step, or one in step that still answers so.
        const QString report = nodeReport(node_, QStringLiteral("diag%1").arg(id_));
        std::lock_guard<std::mutex> g(shared_.lock);
        shared_.errors << QStringLiteral("munkaállomás %1 (csomópont %2, fázis %3, %4 ms): %5")
                              .arg(id_)
                              .arg(node_)
                              .arg(int(shared_.phase.load()))
                              .arg(shared_.clock.elapsed())
                              .arg(message + QStringLiteral(" [") + report + QLatin1Char(']'));
    }

    // The document whose lines carry Marker (booked or draft); 0: none.
    int keyOf(const QString& marker) {
        const QVariant v = scalar(db_,
                                  QStringLiteral("SELECT szla FROM szla_sor WHERE megjegyzes = ? "
                                                 "UNION SELECT szla FROM szla_sor1 WHERE "
                                                 "megjegyzes = ? LIMIT 1"),
                                  {marker, marker});
        return v.isValid() ? v.toInt() : 0;
    }

    // One document: made and booked at once, or made as a draft, a line
    // added and booked; some get their delivery-note number, every fifth is
    // cancelled.
    bool document(int k) {
        atDocumentStart_ = true;
        const QString marker = QStringLiteral("ws%1-%2").arg(id_).arg(k);
        NewDocument head;
        head.kind = DocKind::Invoice;
        head.customer = 1 + (id_ + k) % 3;
        head.user = QStringLiteral("teszt");
        const QList<DocumentLine> lines = {line(marker, 1 + k % 4, 1000 + id_),
                                           line(marker, 2, 250)};
        int key = 0;
        auto made = [&] {
            key = keyOf(marker);
            return key != 0;
        };
        if (k % 3 == 1) {
            if (!perform([&](DocumentStore& s) { key = s.create(head, lines); }, made))
                return false;
            atDocumentStart_ = false;
            if (!perform([&](DocumentStore& s) { s.appendLines(key, {line(marker, 1, 10)}); },
                         [&] {
                             return scalar(db_,
                                           QStringLiteral("SELECT COUNT(*) FROM szla_sor1 WHERE "
                                                          "szla = ?"),
                                           {key})
                                        .toInt() == 3;
                         }))
                return false;
            if (!perform([&](DocumentStore& s) { s.book(key); },
                         [&] { return store_->read(key)->booked; }))
                return false;
        } else if (!perform([&](DocumentStore& s) { key = s.createAndBook(head, lines); }, made)) {
            return false;
        }
        atDocumentStart_ = false;
        {
            std::lock_guard<std::mutex> g(shared_.lock);
            shared_.booked.insert(key);
        }
        if (k % 3 == 2) {
            int number = 0;
            // The document's own number is given once and kept: asking
            // again after a lost answer gives the same one.
            if (!perform([&](DocumentStore& s) { number = s.deliveryNumber(key); },
                         [] { return false; }))
                return false;
            std::lock_guard<std::mutex> g(shared_.lock);
            shared_.deliveryNotes[key] = number;
        }
        if (k % 5 == 4) {
            int cancelling = 0;
            if (!perform([&](DocumentStore& s) { cancelling = s.cancel(key, head.user); },
                         [&] {
                             cancelling = scalar(db_,
                                                 QStringLiteral("SELECT szla FROM szla WHERE "
                                                                "eredeti = ? AND szlatip = 'W'"),
                                                 {key})
                                              .toInt();
                             return cancelling != 0;
                         }))
                return false;
            std::lock_guard<std::mutex> g(shared_.lock);
            shared_.cancelledBy[key] = cancelling;
        }
        return true;
    }

    int id_;
    int home_;
    int node_ = home_;
    Shared& shared_;
    QString name_;
    QSqlDatabase db_;
    std::optional<DocumentStore> store_;
    bool atDocumentStart_ = true;
    bool connectedBefore_ = false;
};

// What a node holds of the documents, the counters and the delivery notes.
struct NodeState {
    std::map<int, QString> documents; // key -> kind|number text|booked|cancelled|number|net|gross
    std::map<QString, int> counters;  // series row -> last number
    bool operator==(const NodeState&) const = default;
};

NodeState stateOf(int node) {
    NodeState s;
    const QString name = QStringLiteral("check%1").arg(node);
    {
        QSqlDatabase db = openNamedConnection(name, nodeParams(node));
        QSqlQuery q(db);
        // A node applies what the others committed a moment later: the read
        // waits until it has.
        if (!q.exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1")))
            ADD_FAILURE() << q.lastError().text().toStdString();
        if (!q.exec(QStringLiteral("SELECT szla, szlatip, szlastr, konyvelve, storno, szlaszam, "
                                   "netto, brutto, szallev FROM szla ORDER BY szla")))
            ADD_FAILURE() << q.lastError().text().toStdString();
        while (q.next()) {
            QStringList f;
            for (int i = 1; i < 9; ++i)
                f << q.value(i).toString();
            s.documents[q.value(0).toInt()] = f.join(QLatin1Char('|'));
        }
        if (!q.exec(QStringLiteral("SELECT CONCAT(szlatip, '/', szlabetu, '/', ev), utolso FROM "
                                   "szlasorszam")))
            ADD_FAILURE() << q.lastError().text().toStdString();
        while (q.next())
            s.counters[q.value(0).toString()] = q.value(1).toInt();
    }
    QSqlDatabase::removeDatabase(name);
    return s;
}

class ClusterBooking : public ::testing::Test {
protected:
    void SetUp() override {
        if (!galeraInstalled())
            GTEST_SKIP() << "galera-4 is not installed";
        ASSERT_TRUE(clusterCommand({QStringLiteral("start"), clusterDir()}));
        QProcess install;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PENNAR_DB_SOCKET"), nodeSocket(1));
        env.insert(QStringLiteral("PENNAR_DB_USER"), QStringLiteral("root"));
        install.setProcessEnvironment(env);
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(kRoot + QStringLiteral("/scripts/install-schema"),
                      {kDb, QStringLiteral("--demo")});
        ASSERT_TRUE(install.waitForFinished(300000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    }
    void TearDown() override {
        if (galeraInstalled())
            clusterCommand({QStringLiteral("stop"), clusterDir()});
    }
};

// Waits until the workstations have done Count more documents (bounded).
void waitForDocuments(Shared& shared, int count) {
    const int target = shared.done + count;
    for (int i = 0; i < 3000 && shared.done < target; ++i) {
        {
            std::lock_guard<std::mutex> g(shared.lock);
            if (!shared.errors.isEmpty())
                return;
        }
        QThread::msleep(50);
    }
}

// A node that says it is in step is given its workstations back once it
// also answers a read of the program's tables with all the cluster
// committed applied, as a user would try it before sending the clerks back
// (bounded).
bool answersTheProgramsTables(int node) {
    const QString name = QStringLiteral("ready%1").arg(node);
    bool ready = false;
    QString last;
    for (int i = 0; i < 600 && !ready; ++i) {
        try {
            QSqlDatabase db = openNamedConnection(name, nodeParams(node));
            scalar(db, QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
            scalar(db, QStringLiteral("SELECT (SELECT COUNT(*) FROM szla) + (SELECT COUNT(*) FROM "
                                      "szla_sor) + (SELECT COUNT(*) FROM szlasorszam) + "
                                      "(SELECT COUNT(*) FROM szla_szamfej)"));
            ready = true;
        } catch (const SqlError& e) {
            last = e.message();
            QThread::msleep(100);
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!ready)
        ADD_FAILURE() << "node " << node << " does not answer: " << last.toStdString();
    return ready;
}

// Now and then a workstation's own session on the node that gives its copy
// to the rejoining one keeps being told that a table is missing (1146),
// although the node is in step and a new connection reads the table: the
// guard opens that workstation's connection again and carries on.
TEST_F(ClusterBooking, SixWorkstationsBookThroughANodeKillAndRejoinWithoutErrors) {
    constexpr int kWorkstations = 6;
    // Enough documents in each phase for the workstations to meet on the
    // counter rows many times over.
    constexpr int kPerPhase = 60;
    const NodeState before = stateOf(1);
    // Every node has the whole schema before a workstation uses it: each
    // read waits until its node has applied what the install committed.
    ASSERT_TRUE(stateOf(2) == before);
    ASSERT_TRUE(stateOf(3) == before);
    const int lastDemoKey = before.documents.empty() ? 0 : before.documents.rbegin()->first;
    const db::Szamlalok guardBefore = db::guardCounters();

    Shared shared;
    shared.clock.start();
    std::vector<std::thread> threads;
    for (int i = 0; i < kWorkstations; ++i)
        threads.emplace_back([i, &shared] { Workstation(i, i % 3 + 1, shared).run(); });

    waitForDocuments(shared, kPerPhase);
    // Node 3 dies as in a power cut, its two workstations in the middle of
    // their work; the others go on against the two left.
    shared.phase = Phase::NodeDown;
    std::cout << "node 3 killed at " << shared.clock.elapsed() << " ms" << std::endl;
    const bool killed = clusterCommand({QStringLiteral("kill"), clusterDir(), QStringLiteral("3")});
    waitForDocuments(shared, kPerPhase);
    // It comes back and catches up while the others keep booking.
    const bool rejoined =
        clusterCommand({QStringLiteral("rejoin"), clusterDir(), QStringLiteral("3")}) &&
        answersTheProgramsTables(3);
    shared.phase = Phase::Rejoined;
    std::cout << "node 3 rejoined at " << shared.clock.elapsed() << " ms" << std::endl;
    waitForDocuments(shared, kPerPhase);
    shared.phase = Phase::Stop;
    for (auto& t : threads)
        t.join();
    ASSERT_TRUE(killed);
    ASSERT_TRUE(rejoined);

    // Not one error reached a workstation: every conflict was the guard's.
    EXPECT_TRUE(shared.errors.isEmpty()) << shared.errors.join(QLatin1Char('\n')).toStdString();
    // Only the killed node's workstations lost their server.
    for (const auto& [id, n] : shared.lost)
        EXPECT_EQ(id % 3 + 1, 3) << "workstation " << id << " lost its server " << n << " times";
    EXPECT_GE(shared.done, 3 * kPerPhase);
    const db::Szamlalok guard = db::guardCounters();
    EXPECT_EQ(guard.givenUp, guardBefore.givenUp);
    std::cout << "documents " << shared.done << ", units " << guard.units - guardBefore.units
              << ", retries " << guard.retries - guardBefore.retries << ", reopened "
              << guard.reopened - guardBefore.reopened << ", connections lost "
              << shared.lost.size() << std::endl;

    // Every node holds the same.
    const NodeState first = stateOf(1);
    EXPECT_TRUE(stateOf(2) == first);
    EXPECT_TRUE(stateOf(3) == first);

    // Every booking a workstation saw is there, booked once, with a number.
    std::map<QString, std::vector<int>> numbersByKind;
    std::set<QString> texts;
    std::map<int, int> delivery;
    for (const auto& [key, row] : first.documents) {
        const QStringList f = row.split(QLatin1Char('|'));
        if (f[7].toInt() != 0 && key > lastDemoKey)
            delivery[key] = f[7].toInt();
        if (f[2] != QStringLiteral("I") || f[1].isEmpty())
            continue;
        EXPECT_TRUE(texts.insert(f[1]).second) << "number text twice: " << f[1].toStdString();
        if (key > lastDemoKey)
            numbersByKind[f[0]].push_back(f[4].toInt());
    }
    for (int key : shared.booked) {
        ASSERT_TRUE(first.documents.count(key)) << key;
        EXPECT_EQ(first.documents.at(key).split(QLatin1Char('|'))[2], QStringLiteral("I")) << key;
    }
    for (const auto& [key, cancelling] : shared.cancelledBy) {
        EXPECT_EQ(first.documents.at(key).split(QLatin1Char('|'))[3], QStringLiteral("I")) << key;
        ASSERT_TRUE(first.documents.count(cancelling)) << cancelling;
        EXPECT_EQ(first.documents.at(cancelling).split(QLatin1Char('|'))[2], QStringLiteral("I"));
    }
    // Nothing was made twice: one invoice per document a workstation did,
    // one cancelling document per cancel.
    EXPECT_EQ(numbersByKind[QStringLiteral("S")].size(), shared.booked.size());
    EXPECT_EQ(numbersByKind[QStringLiteral("W")].size(), shared.cancelledBy.size());
    // Each kind's new numbers follow one another with no gap, and the
    // counter row stands at the last.
    for (auto& [kind, numbers] : numbersByKind) {
        std::sort(numbers.begin(), numbers.end());
        for (size_t i = 1; i < numbers.size(); ++i)
            ASSERT_EQ(numbers[i], numbers[0] + int(i)) << "kind " << kind.toStdString();
    }
    // Delivery-note numbers: the ones the workstations were given are the
    // documents' own, and no two documents share one.
    EXPECT_EQ(delivery, shared.deliveryNotes);
    std::set<int> distinct;
    for (const auto& [key, number] : delivery)
        EXPECT_TRUE(distinct.insert(number).second) << "delivery note " << number << " twice";
}

} // namespace
