// Workstations booking on a three-node Galera cluster, one node killed in the middle.
#include "foundation/db/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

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

// Errors after which a workstation runs its unit of work again: conflicts
// (a deadlock, a lock wait, a commit refused by the cluster's certification)
// and a node that is leaving or not yet ready.
bool isConflict(int number) {
    return number == 1213 || number == 1205 || number == 1047;
}

// Errors after which the workstation connects to another node, as the
// program's reconnection does when its server goes away.
bool isConnectionLost(int number) {
    return number == 2002 || number == 2006 || number == 2013 || number == 2026 || number == 0;
}

// A node that answers for a moment, while the cluster re-forms around a
// killed peer, that a table or view it holds is missing: it is not serving
// yet, and the workstation goes on on another node. Whether anything
// committed was lost is what the test checks afterwards, on every node.
bool isNodeNotServing(int number) {
    return number == 1146 || number == 1356;
}

// One workstation: its own connection to a node, moving on to the next node
// when its node goes away.
class Workstation {
public:
    Workstation(int id, int node) : id_(id), node_(node) {}
    ~Workstation() {
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name());
    }

    int node() const { return node_; }

    // Runs one unit of work until it goes through; false when it never does.
    template <typename Unit> bool run(Unit&& unit) {
        for (int attempt = 0; attempt < 40; ++attempt) {
            try {
                ensureOpen();
                unit(db_);
                return true;
            } catch (const SqlError& e) {
                if (isConnectionLost(e.number()) || isNodeNotServing(e.number())) {
                    db_.close();
                    node_ = node_ % 3 + 1;
                } else if (!isConflict(e.number())) {
                    ADD_FAILURE() << "workstation " << id_ << ": " << e.message().toStdString();
                    return false;
                }
                QThread::msleep(20 + (attempt * 37 + id_ * 11) % 80);
            }
        }
        ADD_FAILURE() << "workstation " << id_ << " never got its work through";
        return false;
    }

private:
    QString name() const { return QStringLiteral("ws%1").arg(id_); }
    void ensureOpen() {
        if (!db_.isOpen())
            db_ = OpenNamedConnection(name(), nodeParams(node_));
    }
    int id_;
    int node_;
    QSqlDatabase db_;
};

// Keys are the test's own integers; procedures are called unprepared, the
// way their result sets come back through the driver.
QSqlQuery exec(QSqlDatabase& db, QString sql, const QVariantList& keys = {}) {
    for (const QVariant& k : keys)
        sql.replace(sql.indexOf(QLatin1Char('?')), 1, QString::number(k.toInt()));
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw SqlError::fromQt(q.lastError());
    return q;
}

QVariant scalar(QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q = exec(db, sql, values);
    return q.next() ? q.value(0) : QVariant();
}

struct Shared {
    std::mutex lock;
    std::set<int> booked;    // documents the workstations saw booked
    std::set<int> cancelled; // originals the workstations saw cancelled
    std::vector<int> notes;  // delivery-note numbers handed out
    std::atomic<int> done{0};
    std::atomic<bool> failed{false};
};

// A header and two lines made and booked; every few documents a delivery
// note number, and every fifth booked invoice cancelled. A unit whose answer
// was lost with its node is asked about again rather than done twice.
void workstationLoop(int id, int count, Shared& shared) {
    Workstation ws(id, id % 3 + 1);
    for (int k = 0; k < count; ++k) {
        int key = 0;
        bool ok = ws.run([&](QSqlDatabase& db) {
            if (key != 0)
                return; // the header exists: its answer came back before
            QSqlQuery q = exec(db, QStringLiteral("CALL sp_szlafej(1, 'S', 'N', 'N', 'teszt', 1)"));
            if (!q.next())
                throw SqlError(QStringLiteral("no key"), -1);
            key = q.value(0).toInt();
        });
        ok = ok && ws.run([&](QSqlDatabase& db) {
            const int lines =
                scalar(db, QStringLiteral("SELECT COUNT(*) FROM szla_sor1 WHERE szla = ?"), {key})
                    .toInt();
            for (int l = lines; l < 2; ++l)
                exec(db, QStringLiteral("CALL sp_sorhozza(?, 'A4-80', 2, 1000, 'N', 1)"), {key});
        });
        ok = ok && ws.run([&](QSqlDatabase& db) {
            if (scalar(db, QStringLiteral("SELECT konyvelve FROM szla WHERE szla = ?"), {key}) ==
                QStringLiteral("I"))
                return;
            exec(db, QStringLiteral("CALL sp_konyveles(?)"), {key});
        });
        if (!ok) {
            shared.failed = true;
            return;
        }
        {
            std::lock_guard<std::mutex> g(shared.lock);
            shared.booked.insert(key);
        }
        if (k % 3 == 0) {
            int number = 0;
            ws.run([&](QSqlDatabase& db) {
                QSqlQuery q = exec(db, QStringLiteral("CALL sp_szallevujszam()"));
                if (q.next())
                    number = q.value(0).toInt();
            });
            std::lock_guard<std::mutex> g(shared.lock);
            shared.notes.push_back(number);
        }
        if (k % 5 == 4) {
            int cancelling = 0;
            ws.run([&](QSqlDatabase& db) {
                if (scalar(db, QStringLiteral("SELECT storno FROM szla WHERE szla = ?"), {key}) ==
                    QStringLiteral("I"))
                    return;
                QSqlQuery q = exec(db, QStringLiteral("CALL sp_szlasztorno(?, 'teszt')"), {key});
                if (q.next())
                    cancelling = q.value(0).toInt();
            });
            if (cancelling != 0)
                ws.run([&](QSqlDatabase& db) {
                    if (scalar(db, QStringLiteral("SELECT konyvelve FROM szla WHERE szla = ?"),
                               {cancelling}) == QStringLiteral("I"))
                        return;
                    exec(db, QStringLiteral("CALL sp_konyveles(?)"), {cancelling});
                });
            std::lock_guard<std::mutex> g(shared.lock);
            shared.cancelled.insert(key);
        }
        ++shared.done;
    }
}

// What a node holds of the documents: key, kind, number text and state.
std::map<int, QString> documentsOn(int node) {
    std::map<int, QString> rows;
    const QString name = QStringLiteral("check%1").arg(node);
    {
        QSqlDatabase db = OpenNamedConnection(name, nodeParams(node));
        QSqlQuery q = exec(db, QStringLiteral("SELECT szla, szlatip, szlastr, konyvelve, storno, "
                                              "szlaszam FROM szla ORDER BY szla"));
        while (q.next())
            rows[q.value(0).toInt()] =
                QStringList{q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                            q.value(4).toString(), q.value(5).toString()}
                    .join(QLatin1Char('|'));
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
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

TEST_F(ClusterBooking, NumbersStayUniqueAndGaplessWhenANodeDiesAndNothingCommittedIsLost) {
    constexpr int kWorkstations = 6;
    constexpr int kPerWorkstation = 15;
    // The demo documents stay out of the counts; their numbers are the
    // series' start.
    const auto before = documentsOn(1);
    const int lastDemoKey = before.empty() ? 0 : before.rbegin()->first;
    Shared shared;
    std::vector<std::thread> threads;
    for (int i = 0; i < kWorkstations; ++i)
        threads.emplace_back(workstationLoop, i, kPerWorkstation, std::ref(shared));

    // A third of the way in, node 3 dies as in a power cut.
    for (int i = 0; i < 6000 && shared.done < kWorkstations * kPerWorkstation / 3 && !shared.failed;
         ++i)
        QThread::msleep(50);
    ASSERT_TRUE(clusterCommand({QStringLiteral("kill"), clusterDir(), QStringLiteral("3")}));
    for (auto& t : threads)
        t.join();
    ASSERT_FALSE(shared.failed);
    EXPECT_EQ(shared.done, kWorkstations * kPerWorkstation);

    // The dead node comes back and catches up with the others.
    ASSERT_TRUE(clusterCommand({QStringLiteral("rejoin"), clusterDir(), QStringLiteral("3")}));

    const auto first = documentsOn(1);
    EXPECT_EQ(documentsOn(2), first);
    EXPECT_EQ(documentsOn(3), first);

    // Every booking a workstation saw is there, booked, with a number.
    std::map<QString, std::vector<int>> numbersByKind;
    std::set<QString> texts;
    for (const auto& [key, row] : first) {
        const QStringList f = row.split(QLatin1Char('|'));
        if (f[2] != QStringLiteral("I") || f[1].isEmpty())
            continue;
        EXPECT_TRUE(texts.insert(f[1]).second) << "number text twice: " << f[1].toStdString();
        if (key > lastDemoKey)
            numbersByKind[f[0]].push_back(f[4].toInt());
    }
    for (int key : shared.booked) {
        ASSERT_TRUE(first.count(key)) << key;
        EXPECT_EQ(first.at(key).split(QLatin1Char('|'))[2], QStringLiteral("I")) << key;
    }
    for (int key : shared.cancelled)
        EXPECT_EQ(first.at(key).split(QLatin1Char('|'))[3], QStringLiteral("I")) << key;
    EXPECT_EQ(numbersByKind[QStringLiteral("S")].size(), size_t(kWorkstations * kPerWorkstation));
    EXPECT_EQ(numbersByKind[QStringLiteral("W")].size(), shared.cancelled.size());

    // Each kind's new numbers follow one another with no gap.
    for (auto& [kind, numbers] : numbersByKind) {
        std::sort(numbers.begin(), numbers.end());
        for (size_t i = 1; i < numbers.size(); ++i)
            ASSERT_EQ(numbers[i], numbers[0] + int(i)) << "kind " << kind.toStdString();
    }
    // Delivery-note numbers are never handed out twice.
    std::set<int> notes(shared.notes.begin(), shared.notes.end());
    EXPECT_EQ(notes.size(), shared.notes.size());
}

} // namespace
