#pragma once
// A three-node Galera cluster of the tests' own (scripts/cluster) with the
// schema and the demo data installed through the first node and the
// program's account made as an install makes it: the administrator prepares
// and reads, the workstations book through the program's account with a
// profile that names the nodes.

#include "documents/data/DocumentStore.h"
#include "foundation/db/Connection.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <gtest/gtest.h>

class ProgramCluster {
public:
    // Dir: the cluster's folder under the build tree (one per test, as
    // the tests may run beside each other); Db: the database it installs.
    ProgramCluster(const QString& dir, const QString& db);

    static bool galeraInstalled();

    // Starts the cluster, installs the schema with the demo data and makes
    // the program's account; false (with the failure added) when a step fails.
    bool start();
    void stop();

    // Runs scripts/cluster Command on Node (leave, kill, rejoin); true when
    // it exited 0.
    bool command(const QString& command, int node);

    QString dir() const { return dir_; }
    QString database() const { return db_; }
    QString socket(int node) const;
    // The node's data folder of the database (its table and trigger files).
    QString dataDir(int node) const;

    // The administrator on one node.
    ConnParams adminOn(int node) const;
    // The program's account on one node alone.
    ConnParams accountOn(int node) const;
    // The program's account, the profile naming every node, Home first.
    ConnParams profileOf(int home) const;
    // The node a connection is on (0: none of them).
    int nodeOf(const QSqlDatabase& db) const;
    // The program's account the cluster's workstations use.
    QString account() const;

    // Desyncs Node or takes it back in step, and waits (bounded) until it
    // says it is in the state asked for; false when it did not get there.
    bool setDesynced(int node, bool on) const;

    // Runs Sql as the administrator on Node (a failure is added to the test).
    void adminExec(int node, const QString& sql, const QVariantList& values = {}) const;
    // The first value of Sql run as the administrator on Node, after the node
    // applied all the cluster committed.
    QVariant adminValue(int node, const QString& sql, const QVariantList& values = {}) const;

private:
    bool script(const QString& name, const QStringList& args) const;
    QString dir_;
    QString db_;
};

// The first value of Sql on Db (invalid when there is no row); throws SqlError.
QVariant clusterScalar(QSqlDatabase db, const QString& sql, const QVariantList& values = {});

// A line of the copy paper item "A4-80" whose remark is Marker, so that a
// test finds the document it made; VAT code 1 is 27 %, 5 exempt. Prices in
// hundreds keep 27 % of a taxed line's net whole forints.
docdata::DocumentLine clusterLine(const QString& marker, int quantity, int price, int vatCode = 1);

// A test on a cluster of its own (its folder and database named by the
// test, as the cluster tests may run beside each other): started with the
// schema, the demo data and the program's account before the test, stopped
// after it; skipped where Galera is not installed.
class ProgramClusterTest : public ::testing::Test {
protected:
    ProgramClusterTest(const QString& dir, const QString& db) : cluster(dir, db) {}
    void SetUp() override;
    void TearDown() override;
    ProgramCluster cluster;
};
