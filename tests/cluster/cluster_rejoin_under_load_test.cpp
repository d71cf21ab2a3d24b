// Workstations booking on a three-node cluster through the program's account while nodes are shut
// down, killed and rejoined again and again: every booking completes or gets a Hungarian message,
// no trigger error reaches a workstation, and every booking reported done is on every node.
#include "documents/data/DocumentStore.h"
#include "foundation/db/Connection.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/money/Decimal.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/ProgramCluster.h"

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
#include <thread>
#include <vector>

namespace {

using docdata::DocumentLine;
using docdata::DocumentStore;
using docdata::NewDocument;

// What reached a clerk from a unit of the guard that did not go through.
// The guard's own Hungarian text after its tries ("Nem sikerült: ...") or a
// connection cut while the commit was on its way: the clerk looks whether
// the booking is there and does it again. A trigger or routine the server
// could not read is never the clerk's, in whatever text it comes.
bool triggerOrRoutineError(const SqlError& e) {
    return e.number() == 1064 || e.number() == 1710 || e.number() == 1711 || e.number() == 1602 ||
           e.number() == 1305 || e.message().contains(QStringLiteral("has an error in its body"));
}

bool shownToTheClerk(const SqlError& e) {
    if (triggerOrRoutineError(e))
        return false;
    return e.message().startsWith(QStringLiteral("Nem sikerült:")) || e.number() == 2006 ||
           e.number() == 2013 || e.number() == 2055;
}

// One booking a workstation reported done, with what it was given.
struct Booking {
    QString marker;
    int taxedNet = 0;  // lines at 27 %
    int exemptNet = 0; // lines exempt from VAT
    int tries = 0;     // runs of the unit, on all of the clerk's goes
    int goes = 0;      // the clerk's goes (1: done at once)
    int node = 0;      // the node the last run was on
    QStringList runs;  // each run: its node and session, and how it ended
};

struct Load {
    std::mutex lock;
    std::map<int, Booking> booked; // key -> booking
    QStringList failures;          // what no clerk may be shown
    QStringList shown;             // the Hungarian messages the clerks got
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
};

// One workstation: its own connection with a profile naming every node,
// its home node first, and the document store on it. Each document is
// made and booked as one unit of the guard: the unit looks first whether
// an earlier go of the clerk got through.
void workstation(const ProgramCluster& cluster, int id, Load& load) {
    const QString name = QStringLiteral("ws%1").arg(id);
    {
        QSqlDatabase db;
        try {
            db = openNamedConnection(name, cluster.profileOf(id % 3 + 1));
        } catch (const SqlError& e) {
            std::lock_guard<std::mutex> g(load.lock);
            load.failures << QStringLiteral("ws%1 indul: %2").arg(id).arg(e.message());
            return;
        }
        DocumentStore store(db);
        for (int k = 0; !load.stop; ++k) {
            Booking b;
            b.marker = QStringLiteral("rj%1-%2").arg(id).arg(k);
            const int taxedQuantity = 1 + k % 3;
            const int taxedPrice = 1000 + 100 * id;
            b.taxedNet = taxedQuantity * taxedPrice;
            b.exemptNet = k % 2 ? 250 : 0;
            QList<DocumentLine> lines = {clusterLine(b.marker, taxedQuantity, taxedPrice, 1)};
            if (b.exemptNet)
                lines << clusterLine(b.marker, 1, b.exemptNet, 5);
            NewDocument head;
            head.kind = DocKind::Invoice;
            // Customers without a discount: the totals are those of the lines.
            head.customer = 2 + (id + k) % 2;
            head.user = QStringLiteral("teszt");
            int key = 0;
            // The clerk's work: whether an earlier go got through, and what
            // is left of it.
            auto work = [&] {
                key = clusterScalar(db,
                                    QStringLiteral("SELECT szla FROM szla_sor WHERE megjegyzes = ? "
                                                   "UNION SELECT szla FROM szla_sor1 WHERE "
                                                   "megjegyzes = ? LIMIT 1"),
                                    {b.marker, b.marker})
                          .toInt();
                b.runs.last() += QStringLiteral(" talált %1").arg(key);
                if (key == 0)
                    key = store.create(head, lines);
                b.runs.last() += QStringLiteral(" kulcs %1").arg(key);
                // A header the session no longer sees (the server ended the
                // transaction under the work) is not booked here: the guard
                // finds the transaction ended and runs the work again.
                const std::optional<docdata::Document> doc = headerreads::readHeader(store, key);
                if (doc && !doc->booked)
                    store.book(key);
            };
            bool booked = false;
            for (int go = 1; go <= 5 && !booked; ++go) {
                b.goes = go;
                try {
                    db::runTransaction(
                        QStringLiteral("a(z) %1 bizonylat könyvelése").arg(b.marker),
                        [&] {
                            ++b.tries;
                            // A run after one whose work was done was ended
                            // by its commit.
                            b.runs << QStringLiteral("csomópont %1").arg(cluster.nodeOf(db));
                            try {
                                b.runs.last() +=
                                    QStringLiteral(" kapcsolat ") +
                                    clusterScalar(db, QStringLiteral("SELECT CONNECTION_ID()"))
                                        .toString();
                                work();
                                b.runs.last() += QStringLiteral(": kész");
                            } catch (const SqlError& e) {
                                b.runs.last() += QStringLiteral(": ") + e.message();
                                throw;
                            }
                        },
                        db);
                    booked = true;
                } catch (const SqlError& e) {
                    std::lock_guard<std::mutex> g(load.lock);
                    if (!shownToTheClerk(e)) {
                        load.failures << QStringLiteral("ws%1 %2 (csomópont %3): %4")
                                             .arg(id)
                                             .arg(b.marker)
                                             .arg(cluster.nodeOf(db))
                                             .arg(e.message());
                        break;
                    }
                    load.shown << e.message();
                }
            }
            if (!booked)
                break;
            b.node = cluster.nodeOf(db);
            {
                std::lock_guard<std::mutex> g(load.lock);
                load.booked[key] = b;
            }
            ++load.done;
        }
    }
    QSqlDatabase::removeDatabase(name);
}

// Waits (bounded) until the workstations have booked Count more documents.
void waitForBookings(Load& load, int count) {
    const int target = load.done + count;
    for (int i = 0; i < 1200 && load.done < target; ++i) {
        {
            std::lock_guard<std::mutex> g(load.lock);
            if (!load.failures.isEmpty())
                return;
        }
        QThread::msleep(50);
    }
}

// Every document a node holds after the demo's, as it holds it:
// key -> kind|number|booked|net|VAT|gross|the remark of its first line.
std::map<int, QString> documentsOn(const ProgramCluster& cluster, int node, int after) {
    std::map<int, QString> rows;
    const QString name = QStringLiteral("read%1").arg(node);
    {
        QSqlDatabase db = openNamedConnection(name, cluster.adminOn(node));
        clusterScalar(db, QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
        QSqlQuery q(db);
        execBound(q,
                  QStringLiteral("SELECT h.szla, h.szlatip, h.szlaszam, h.konyvelve, h.netto, "
                                 "h.afa, h.brutto, (SELECT MIN(l.megjegyzes) FROM szla_sor l "
                                 "WHERE l.szla = h.szla) FROM szla h WHERE h.szla > ? "
                                 "ORDER BY h.szla"),
                  {after});
        while (q.next()) {
            QStringList f;
            for (int i = 1; i < 8; ++i)
                f << q.value(i).toString();
            rows[q.value(0).toInt()] = f.join(QLatin1Char('|'));
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

class ClusterRejoin : public ProgramClusterTest {
protected:
    ClusterRejoin()
        : ProgramClusterTest(QStringLiteral("cluster-rejoin-load"), QStringLiteral("pennar_ujra")) {
    }
};

// Four workstations book while node 3 is shut down and rejoins, node 2 is
// killed as in a power cut and rejoins by a full copy, and node 3 is killed
// and rejoins again. A clerk shown a Hungarian message or a cut commit looks
// and tries again; nothing else reaches one. Afterwards every node holds the
// same documents, each booking reported done is there once, booked, with
// the totals of its lines (gross = net + 27 % of the taxed lines), and the
// invoices' numbers follow one another without a gap.
TEST_F(ClusterRejoin, EveryBookingReportedDoneIsOnEveryNodeAfterNodesRejoinUnderLoad) {
    constexpr int kWorkstations = 4;
    constexpr int kPerPhase = 12;
    const int lastDemoKey =
        cluster.adminValue(1, QStringLiteral("SELECT COALESCE(MAX(szla), 0) FROM szla")).toInt();

    Load load;
    std::vector<std::thread> threads;
    for (int i = 0; i < kWorkstations; ++i)
        threads.emplace_back([this, i, &load] { workstation(cluster, i, load); });
    waitForBookings(load, kPerPhase);

    struct Step {
        const char* down;
        int node;
    };
    const std::vector<Step> steps = {{"leave", 3}, {"kill", 2}, {"kill", 3}};
    bool changed = true;
    for (const Step& s : steps) {
        std::cout << s.down << " " << s.node << " at " << load.done << " bookings" << std::endl;
        changed = changed && cluster.command(QString::fromLatin1(s.down), s.node);
        waitForBookings(load, kPerPhase);
        changed = changed && cluster.command(QStringLiteral("rejoin"), s.node);
        waitForBookings(load, kPerPhase);
    }
    load.stop = true;
    for (auto& t : threads)
        t.join();
    ASSERT_TRUE(changed);

    EXPECT_TRUE(load.failures.isEmpty()) << load.failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(load.done, kPerPhase * int(2 * steps.size() + 1));
    // How often a node was made to read its triggers again since it last
    // started (for the log of the run: a cut read is rare and comes by chance).
    std::cout << "bookings " << load.done << ", messages shown " << load.shown.size()
              << ", trigger rereads on the nodes";
    for (int node = 1; node <= 3; ++node)
        std::cout << " "
                  << cluster
                         .adminValue(node, QStringLiteral("SELECT VARIABLE_VALUE FROM "
                                                          "information_schema.GLOBAL_STATUS WHERE "
                                                          "VARIABLE_NAME = 'COM_FLUSH'"))
                         .toString()
                         .toStdString();
    std::cout << std::endl;

    // Every node holds the same documents.
    const std::map<int, QString> first = documentsOn(cluster, 1, lastDemoKey);
    EXPECT_EQ(documentsOn(cluster, 2, lastDemoKey), first);
    EXPECT_EQ(documentsOn(cluster, 3, lastDemoKey), first);

    // Each booking reported done is there, booked, with the totals of its
    // lines; a missing one is told with what its clerk saw and whether its
    // lines are anywhere.
    for (const auto& [key, b] : load.booked) {
        if (!first.count(key)) {
            const QVariant elsewhere = cluster.adminValue(
                1,
                QStringLiteral("SELECT GROUP_CONCAT(DISTINCT szla) FROM (SELECT szla FROM "
                               "szla_sor WHERE megjegyzes = ? UNION ALL SELECT szla FROM "
                               "szla_sor1 WHERE megjegyzes = ?) x"),
                {b.marker, b.marker});
            ADD_FAILURE() << "booking " << key << " (" << b.marker.toStdString()
                          << ") reported done after " << b.tries << " runs in " << b.goes
                          << " goes, last on node " << b.node
                          << ", is on no node; its lines are on: "
                          << elsewhere.toString().toStdString() << "\n"
                          << b.runs.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        const QStringList f = first.at(key).split(QLatin1Char('|'));
        EXPECT_EQ(f[0], QStringLiteral("S")) << key;
        EXPECT_EQ(f[2], QStringLiteral("I")) << key;
        EXPECT_EQ(f[6], b.marker) << key;
        const Decimal net(b.taxedNet + b.exemptNet);
        const Decimal vat(b.taxedNet / 100 * 27);
        EXPECT_EQ(Decimal::parse(f[3]), std::optional<Decimal>(net)) << key;
        EXPECT_EQ(Decimal::parse(f[4]), std::optional<Decimal>(vat)) << key;
        EXPECT_EQ(Decimal::parse(f[5]), std::optional<Decimal>(net + vat)) << key;
    }
    // Nothing was made twice, and no document but the bookings was left.
    EXPECT_EQ(first.size(), load.booked.size());
    // The new invoices' numbers follow one another without a gap.
    std::vector<int> numbers;
    for (const auto& [key, row] : first)
        numbers.push_back(row.split(QLatin1Char('|'))[1].toInt());
    std::sort(numbers.begin(), numbers.end());
    for (size_t i = 1; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], numbers[0] + int(i));
}

} // namespace
