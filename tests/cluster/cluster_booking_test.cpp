// Workstations booking through the document store on a three-node Galera cluster while a node dies
// and rejoins, each connected with a profile that names all three nodes.
#include "documents/data/DocumentStore.h"
#include "foundation/db/Connection.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/money/Decimal.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/ProgramCluster.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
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

// What the program reports when the server went away under work it cannot
// run again by itself: a commit on its way (whether it got through is
// unknown), or a read.
bool connectionLost(int number) {
    return number == 2002 || number == 2003 || number == 2006 || number == 2013 || number == 2055;
}

// A node's own account of its state, the tables it lists and whether it
// answers a read of one of the program's tables.
QString nodeReport(const ProgramCluster& cluster, int node, const QString& name) {
    QStringList parts;
    {
        try {
            QSqlDatabase db = openNamedConnection(name, cluster.adminOn(node));
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT VARIABLE_NAME, VARIABLE_VALUE FROM "
                                      "information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME IN "
                                      "('WSREP_LOCAL_STATE_COMMENT', 'WSREP_READY', "
                                      "'WSREP_DESYNC_COUNT', 'WSREP_LAST_COMMITTED')")))
                while (q.next())
                    parts << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
            parts << QStringLiteral("tables=") +
                         clusterScalar(
                             db, QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES "
                                                "WHERE TABLE_SCHEMA = DATABASE()"))
                             .toString();
            parts << QStringLiteral("szla_szamfej=") +
                         clusterScalar(db, QStringLiteral("SELECT COUNT(*) FROM szla_szamfej"))
                             .toString();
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
    std::map<int, int> net;           // document -> the net of the lines it was given
    QStringList errors;               // everything that reached a workstation but a lost server
    std::map<int, int> lost;          // lost connections reported, by workstation
    std::atomic<int> moved{0};        // units that ended on another node than they began
    std::atomic<int> done{0};
    std::atomic<Phase> phase{Phase::BeforeKill};
    QElapsedTimer clock; // since the workstations started
};

// One workstation: its own connection, opened with its profile, and the
// program's document store on it. Every write is the store's, each one unit
// of the transaction guard, which alone deals with conflicts and, when its
// node dies under a unit, opens the connection again on the next node of
// the profile. What the program reports to its user is a lost connection
// whose commit was on its way: the user starts the program again and looks
// whether the document is there before doing the work again. Once the dead
// node is back, the users of its workstations start the program again and
// the profile takes them home.
class Workstation {
public:
    Workstation(const ProgramCluster& cluster, int id, int home, Shared& shared)
        : cluster_(cluster), id_(id), home_(home), shared_(shared),
          name_(QStringLiteral("ws%1").arg(id)), profile_(cluster.profileOf(home)) {}
    ~Workstation() {
        store_.reset();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }

    void run() {
        if (!start())
            return;
        bool backHome = false;
        for (int k = 0; shared_.phase != Phase::Stop; ++k) {
            if (!backHome && home_ == 3 && shared_.phase == Phase::Rejoined) {
                backHome = true;
                if (!start())
                    return;
            }
            if (!document(k))
                return;
            ++shared_.done;
        }
    }

private:
    // The program started with the profile (while every node is up: once
    // running, a connection that is lost is the guard's to open again).
    bool start() {
        store_.reset();
        try {
            db_ = openNamedConnection(name_, profile_);
            node_ = currentNode();
            store_.emplace(db_);
            return true;
        } catch (const SqlError& e) {
            fail(QStringLiteral("a profil egyik csomóponton sem nyílik meg: ") + e.message());
            return false;
        }
    }

    // The node the connection is on, by the socket it was opened through.
    int currentNode() const { return cluster_.nodeOf(db_); }

    // Notes the node the connection is on now: a unit that ended on
    // another node than the one it began on was moved there by the guard,
    // which opened the connection again.
    void noteNode() {
        const int now = currentNode();
        if (node_ != 0 && now != node_)
            ++shared_.moved;
        node_ = now;
    }

    // Runs Work through the store. After a lost connection the program
    // reports, the user looks whether the lost try got through (Done) and
    // does the work again only when it did not: one unit of the guard, which
    // opens the connection again on a node of the profile that takes it and
    // runs the look and the work again when that connection is lost too.
    // False after any other error (recorded).
    template <typename Work, typename Done> bool perform(Work work, Done done) {
        try {
            work(*store_);
            noteNode();
            return true;
        } catch (const SqlError& e) {
            if (!connectionLost(e.number())) {
                noteNode();
                fail(e.message());
                return false;
            }
            std::lock_guard<std::mutex> g(shared_.lock);
            ++shared_.lost[id_];
        }
        try {
            db::runTransaction(
                QStringLiteral("a munka ellenőrzése és pótlása"),
                [&] {
                    if (!done())
                        work(*store_);
                },
                db_);
            noteNode();
            return true;
        } catch (const SqlError& e) {
            noteNode();
            fail(e.message());
            return false;
        }
    }

    void fail(const QString& message) {
        // What the node said of itself when it gave the error, on a
        // connection of its own, so that a failure can be told apart: a
        // node out of step, or one in step that still answers so.
        const QString report = nodeReport(cluster_, node_, QStringLiteral("diag%1").arg(id_));
        std::lock_guard<std::mutex> g(shared_.lock);
        shared_.errors << QStringLiteral("munkaállomás %1 (csomópont %2, fázis %3, %4 ms): %5")
                              .arg(id_)
                              .arg(node_)
                              .arg(int(shared_.phase.load()))
                              .arg(shared_.clock.elapsed())
                              .arg(message + QStringLiteral(" [") + report + QLatin1Char(']'));
    }

    // A step of the document as one unit of the guard: the store's work in
    // it takes no transaction of its own, so a connection lost before the
    // commit is the guard's to mend on the next node. The delivery-note
    // number and the cancel are routines of their own transaction: a
    // connection lost under them is reported.
    void unit(const QString& marker, const std::function<void()>& work) {
        db::runTransaction(QStringLiteral("a(z) %1 bizonylat").arg(marker), work, db_);
    }

    // The document whose lines carry Marker (booked or draft); 0: none.
    int keyOf(const QString& marker) {
        const QVariant v =
            clusterScalar(db_,
                          QStringLiteral("SELECT szla FROM szla_sor WHERE megjegyzes = ? "
                                         "UNION SELECT szla FROM szla_sor1 WHERE "
                                         "megjegyzes = ? LIMIT 1"),
                          {marker, marker});
        return v.isValid() ? v.toInt() : 0;
    }

    // One document: made as a draft and booked, or made as a draft, a line
    // added and booked; some get their delivery-note number, every fifth is
    // cancelled.
    bool document(int k) {
        const QString marker = QStringLiteral("ws%1-%2").arg(id_).arg(k);
        NewDocument head;
        head.kind = DocKind::Invoice;
        // Customers without a discount: the totals are those of the lines.
        head.customer = 2 + (id_ + k) % 2;
        head.user = QStringLiteral("teszt");
        const QList<DocumentLine> lines = {clusterLine(marker, 1 + k % 4, 1000 + 100 * id_),
                                           clusterLine(marker, 2, 200)};
        int net = (1 + k % 4) * (1000 + 100 * id_) + 2 * 200;
        int key = 0;
        auto made = [&] {
            key = keyOf(marker);
            return key != 0;
        };
        if (k % 3 == 1) {
            if (!perform(
                    [&](DocumentStore& s) { unit(marker, [&] { key = s.create(head, lines); }); },
                    made))
                return false;
            net += 100;
            if (!perform(
                    [&](DocumentStore& s) {
                        unit(marker, [&] { s.appendLines(key, {clusterLine(marker, 1, 100)}); });
                    },
                    [&] {
                        return clusterScalar(db_,
                                             QStringLiteral("SELECT COUNT(*) FROM szla_sor1 WHERE "
                                                            "szla = ?"),
                                             {key})
                                   .toInt() == 3;
                    }))
                return false;
            if (!perform([&](DocumentStore& s) { unit(marker, [&] { s.book(key); }); },
                         [&] { return headerreads::readHeader(*store_, key)->booked; }))
                return false;
        } else {
            if (!perform(
                    [&](DocumentStore& s) { unit(marker, [&] { key = s.create(head, lines); }); },
                    made))
                return false;
            if (!perform([&](DocumentStore& s) { unit(marker, [&] { s.book(key); }); },
                         [&] { return headerreads::readHeader(*store_, key)->booked; }))
                return false;
        }
        {
            std::lock_guard<std::mutex> g(shared_.lock);
            shared_.booked.insert(key);
            shared_.net[key] = net;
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
                             cancelling =
                                 clusterScalar(db_,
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

    const ProgramCluster& cluster_;
    int id_;
    int home_;
    int node_ = home_;
    Shared& shared_;
    QString name_;
    ConnParams profile_;
    QSqlDatabase db_;
    std::optional<DocumentStore> store_;
};

// What a node holds of the documents, the counters and the delivery notes.
struct NodeState {
    std::map<int, QString> documents; // key -> kind|number text|booked|cancelled|number|net|gross
    std::map<QString, int> counters;  // series row -> last number
    bool operator==(const NodeState&) const = default;
};

NodeState stateOf(const ProgramCluster& cluster, int node) {
    NodeState s;
    const QString name = QStringLiteral("check%1").arg(node);
    {
        QSqlDatabase db = openNamedConnection(name, cluster.adminOn(node));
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

class ClusterBooking : public ProgramClusterTest {
protected:
    ClusterBooking()
        : ProgramClusterTest(QStringLiteral("cluster-test"), QStringLiteral("pennar_cluster")) {}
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
bool answersTheProgramsTables(const ProgramCluster& cluster, int node) {
    const QString name = QStringLiteral("ready%1").arg(node);
    bool ready = false;
    QString last;
    for (int i = 0; i < 600 && !ready; ++i) {
        try {
            QSqlDatabase db = openNamedConnection(name, cluster.adminOn(node));
            clusterScalar(db, QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
            clusterScalar(
                db, QStringLiteral("SELECT (SELECT COUNT(*) FROM szla) + (SELECT COUNT(*) FROM "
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
// guard opens that workstation's connection again and carries on. The
// workstations of the killed node go on on the next node of their profiles.
TEST_F(ClusterBooking, SixWorkstationsBookThroughANodeKillAndRejoinWithoutErrors) {
    constexpr int kWorkstations = 6;
    // Enough documents in each phase for the workstations to meet on the
    // counter rows many times over.
    constexpr int kPerPhase = 60;
    const NodeState before = stateOf(cluster, 1);
    // Every node has the whole schema before a workstation uses it: each
    // read waits until its node has applied what the install committed.
    ASSERT_TRUE(stateOf(cluster, 2) == before);
    ASSERT_TRUE(stateOf(cluster, 3) == before);
    const int lastDemoKey = before.documents.empty() ? 0 : before.documents.rbegin()->first;

    Shared shared;
    shared.clock.start();
    std::vector<std::thread> threads;
    for (int i = 0; i < kWorkstations; ++i)
        threads.emplace_back(
            [this, i, &shared] { Workstation(cluster, i, i % 3 + 1, shared).run(); });

    waitForDocuments(shared, kPerPhase);
    // Node 3 dies as in a power cut, its two workstations in the middle of
    // their work; the others go on against the two left.
    shared.phase = Phase::NodeDown;
    std::cout << "node 3 killed at " << shared.clock.elapsed() << " ms" << std::endl;
    const bool killed = cluster.command(QStringLiteral("kill"), 3);
    waitForDocuments(shared, kPerPhase);
    // It comes back and catches up while the others keep booking.
    const bool rejoined =
        cluster.command(QStringLiteral("rejoin"), 3) && answersTheProgramsTables(cluster, 3);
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
    // Only the killed node's workstations were told of a lost server.
    int lostReported = 0;
    for (const auto& [id, n] : shared.lost) {
        EXPECT_EQ(id % 3 + 1, 3) << "workstation " << id << " lost its server " << n << " times";
        lostReported += n;
    }
    EXPECT_GE(shared.done, 3 * kPerPhase);
    // The killed node's two workstations were at work on it: each went over
    // to another node, by the guard opening its connection again or by its
    // user after a cut commit.
    EXPECT_GE(shared.moved + lostReported, 2);
    std::cout << "documents " << shared.done << ", moved to another node " << shared.moved
              << ", lost connections reported " << lostReported << std::endl;

    // Every node holds the same.
    const NodeState first = stateOf(cluster, 1);
    EXPECT_TRUE(stateOf(cluster, 2) == first);
    EXPECT_TRUE(stateOf(cluster, 3) == first);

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
    // ... with the totals of the lines it was given.
    for (int key : shared.booked) {
        ASSERT_TRUE(first.documents.count(key)) << key;
        const QStringList f = first.documents.at(key).split(QLatin1Char('|'));
        EXPECT_EQ(f[2], QStringLiteral("I")) << key;
        const int net = shared.net.at(key);
        EXPECT_EQ(Decimal::parse(f[5]), std::optional<Decimal>(Decimal(net)))
            << key << " net " << f[5].toStdString();
        EXPECT_EQ(Decimal::parse(f[6]), std::optional<Decimal>(Decimal(net / 100 * 127)))
            << key << " gross " << f[6].toStdString();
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
