// A cluster node that keeps a cut read of a table's triggers in its table cache (what a replicated
// transaction leaves when it aborts a statement that was reading them) is mended by the
// transaction guard through the program's account: the booking goes through, and the node answers
// every workstation again.
#include "documents/data/DocumentStore.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Tranzakcio.h"
#include "tests/support/ProgramCluster.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace {

using docdata::DocumentStore;
using docdata::NewDocument;

class ClusterCachedTriggers : public ProgramClusterTest {
protected:
    ClusterCachedTriggers()
        : ProgramClusterTest(QStringLiteral("cluster-cached-triggers"),
                             QStringLiteral("pennar_gyorsitotar")) {}

    // Leaves on Node a cached copy of Table whose triggers did not parse,
    // while their definitions stay sound: the table is opened once while
    // its trigger file is cut, then the file is put back as it was.
    void cacheACutTriggerRead(int node, const QString& table) {
        QFile file(cluster.dataDir(node) + QLatin1Char('/') + table + QStringLiteral(".TRG"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QByteArray sound = file.readAll();
        file.close();
        QByteArray cut = sound;
        cut.replace("FOR EACH ROW", "FOR EACH ROW )");
        ASSERT_NE(cut, sound);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(cut);
        file.close();
        cluster.adminExec(node, QStringLiteral("FLUSH LOCAL TABLES ") + table);
        cluster.adminExec(node, QStringLiteral("SELECT COUNT(*) FROM ") + table);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(sound);
        file.close();
    }
};

// What a booking through the guard came to.
struct Outcome {
    int tries = 0;
    int error = 0; // the number passed on; 0: booked
    QString message;
    int node = 0;
};

// Books one invoice (a taxed line of 2 x 1500 and an exempt one of 400) on
// a connection of Params as one unit of the guard, with a budget that runs
// out in seconds.
Outcome book(const ProgramCluster& cluster, const ConnParams& params, const QString& marker) {
    Outcome o;
    const QString name = QStringLiteral("ws_") + marker;
    {
        QSqlDatabase db = openNamedConnection(name, params);
        DocumentStore store(db);
        NewDocument head;
        head.kind = DocKind::Invoice;
        head.customer = 2;
        head.user = QStringLiteral("teszt");
        db::RetryPolicy shortBudget;
        shortBudget.budget = std::chrono::milliseconds(3000);
        shortBudget.firstWait = std::chrono::milliseconds(10);
        shortBudget.maxWait = std::chrono::milliseconds(100);
        try {
            db::runTransaction(
                QStringLiteral("a(z) %1 bizonylat könyvelése").arg(marker),
                [&] {
                    ++o.tries;
                    store.book(store.create(
                        head, {clusterLine(marker, 2, 1500, 1), clusterLine(marker, 1, 400, 5)}));
                },
                db, shortBudget);
        } catch (const SqlError& e) {
            o.error = e.number();
            o.message = e.message();
        }
        o.node = cluster.nodeOf(db);
    }
    QSqlDatabase::removeDatabase(name);
    return o;
}

// The booked invoice with Marker on Node: net|VAT|gross, empty when none.
std::string bookedOn(const ProgramCluster& cluster, int node, const QString& marker) {
    return cluster
        .adminValue(node,
                    QStringLiteral("SELECT CONCAT(h.netto, '|', h.afa, '|', h.brutto) FROM szla h "
                                   "WHERE h.konyvelve = 'I' AND h.szla IN (SELECT szla FROM "
                                   "szla_sor WHERE megjegyzes = ?)"),
                    {marker})
        .toString()
        .toStdString();
}

TEST_F(ClusterCachedTriggers, TheGuardHasTheNodeReadTheTriggersAgainAndTheBookingGoesThrough) {
    // Net 3000 + 400, VAT 27 % of 3000 only.
    const std::string totals = "3400.00|810.00|4210.00";
    struct Case {
        const char* marker;
        bool profile; // a profile naming every node, node 2 first; else node 2 alone
    };
    for (const Case c : {Case{"egyedul", false}, Case{"profil", true}}) {
        SCOPED_TRACE(c.marker);
        const QString marker = QString::fromLatin1(c.marker);
        cacheACutTriggerRead(2, QStringLiteral("szla_sor1"));
        const ConnParams params = c.profile ? cluster.profileOf(2) : cluster.accountOn(2);
        // The first try meets the cut read and is tried again on a node
        // that has read the triggers again.
        const Outcome first = book(cluster, params, marker);
        EXPECT_EQ(first.error, 0) << first.message.toStdString();
        EXPECT_EQ(first.tries, 2);
        EXPECT_EQ(first.node, 2);
        // A workstation that comes to node 2 after it books at once.
        const Outcome next = book(cluster, cluster.accountOn(2), marker + QStringLiteral("_utana"));
        EXPECT_EQ(next.error, 0) << next.message.toStdString();
        EXPECT_EQ(next.tries, 1);
        for (int node = 1; node <= 3; ++node) {
            EXPECT_EQ(bookedOn(cluster, node, marker), totals) << "node " << node;
            EXPECT_EQ(bookedOn(cluster, node, marker + QStringLiteral("_utana")), totals)
                << "node " << node;
        }
    }
}

} // namespace
