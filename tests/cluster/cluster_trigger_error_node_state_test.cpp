// Bookings on a three-node Galera cluster, on the program's own account, while a node is desynced:
// a trigger error a node gives while its state changes is tried again, never passed to a
// workstation; on a node in step too, within the budget, as a replicated transaction that aborts a
// statement while it reads the triggers gives the same error.
#include "documents/data/DocumentStore.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Tranzakcio.h"
#include "tests/support/ProgramCluster.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using docdata::DocumentStore;
using docdata::NewDocument;

// The server's answer of a node's trigger it cannot read, while the
// session's @hibas_trigger is set.
const char* kFailingTrigger =
    "CREATE TRIGGER proba_hibas BEFORE INSERT ON szla FOR EACH ROW "
    "IF @hibas_trigger = 1 THEN SIGNAL SQLSTATE 'HY000' SET MYSQL_ERRNO = 1710, MESSAGE_TEXT = "
    "'Trigger ''szla_konyvelt_modosit'' has an error in its body: ''proba'''; END IF";

NewDocument head(int customer) {
    NewDocument h;
    h.kind = DocKind::Invoice;
    h.customer = customer;
    h.user = QStringLiteral("teszt");
    return h;
}

// What a unit that met the failing trigger came to.
struct Outcome {
    int tries = 0;
    int error = 0; // the number passed on; 0: the unit went through
    QString message;
    int nodeAfter = 0;
};

class ClusterTriggerError : public ProgramClusterTest {
protected:
    ClusterTriggerError()
        : ProgramClusterTest(QStringLiteral("cluster-rejoin"), QStringLiteral("pennar_rejoin")) {}

    Outcome bookWithFailingTrigger(QSqlDatabase db, const QString& marker,
                                   const db::RetryPolicy& policy = {});
    int documentsWith(const QString& marker);
};

Outcome ClusterTriggerError::bookWithFailingTrigger(QSqlDatabase db, const QString& marker,
                                                    const db::RetryPolicy& policy) {
    Outcome o;
    DocumentStore store(db);
    clusterScalar(db, QStringLiteral("SET @hibas_trigger = 1"));
    try {
        db::runTransaction(
            QStringLiteral("a(z) %1 bizonylat könyvelése").arg(marker),
            [&] {
                ++o.tries;
                store.book(store.create(head(2), {clusterLine(marker, 1, 1000)}));
            },
            db, policy);
    } catch (const SqlError& e) {
        o.error = e.number();
        o.message = e.message();
    }
    clusterScalar(db, QStringLiteral("SET @hibas_trigger = NULL"));
    o.nodeAfter = cluster.nodeOf(db);
    return o;
}

int ClusterTriggerError::documentsWith(const QString& marker) {
    return cluster
        .adminValue(1,
                    QStringLiteral("SELECT COUNT(DISTINCT szla) FROM (SELECT szla FROM szla_sor "
                                   "WHERE megjegyzes = ? UNION ALL SELECT szla FROM szla_sor1 "
                                   "WHERE megjegyzes = ?) x"),
                    {marker, marker})
        .toInt();
}

TEST_F(ClusterTriggerError, ATriggerErrorIsTriedAgainOnAClusterNodeAndPassedOnWhenItLasts) {
    cluster.adminExec(1, QString::fromLatin1(kFailingTrigger));
    const QString single = QStringLiteral("single");
    const QString profile = QStringLiteral("profile");
    {
        QSqlDatabase one = openNamedConnection(single, cluster.accountOn(2));
        QSqlDatabase several = openNamedConnection(profile, cluster.profileOf(2));
        ASSERT_EQ(cluster.nodeOf(several), 2);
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

        ASSERT_TRUE(cluster.setDesynced(2, true));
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
        cluster.adminExec(1, QStringLiteral("DROP TRIGGER proba_hibas"));
        cluster.adminExec(
            1, QString::fromLatin1(kFailingTrigger)
                   .replace(QStringLiteral("@hibas_trigger = 1"),
                            QStringLiteral("USER() LIKE '%1@%'").arg(cluster.account())));
        const Outcome givenUp = bookWithFailingTrigger(one, QStringLiteral("feladta"), shortBudget);
        EXPECT_GE(givenUp.tries, 3);
        EXPECT_EQ(givenUp.error, 1710);
        EXPECT_TRUE(givenUp.message.startsWith(
            QStringLiteral("Nem sikerült: a(z) feladta bizonylat könyvelése. Az adatbázis-fürt "
                           "kiszolgálója most csatlakozik a fürthöz vagy adatot másol;")))
            << givenUp.message.toStdString();
        EXPECT_EQ(documentsWith(QStringLiteral("feladta")), 0);
        ASSERT_TRUE(cluster.setDesynced(2, false));
        // Node 2 in step again, the trigger failing on every session: tried
        // within the budget, then the error, nothing saved.
        const Outcome broken = bookWithFailingTrigger(one, QStringLiteral("hibas"), shortBudget);
        EXPECT_GE(broken.tries, 3);
        EXPECT_EQ(broken.error, 1710);
        EXPECT_EQ(documentsWith(QStringLiteral("hibas")), 0);
        cluster.adminExec(1, QStringLiteral("DROP TRIGGER proba_hibas"));
    }
    QSqlDatabase::removeDatabase(single);
    QSqlDatabase::removeDatabase(profile);
}

} // namespace
