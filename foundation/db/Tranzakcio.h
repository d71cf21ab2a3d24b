#pragma once
// The one guard of every write transaction: a transaction object that rolls
// back unless committed, and the runner that re-runs a whole unit of work
// when the server reports a conflict (deadlock, lock-wait timeout, a cluster
// node's certification failure), with a doubling, jittered back-off for as
// long as a time budget allows.
//
// A unit is a function that does all of its work again from the start when
// it is called again: it reads what it decides on inside the unit, so a
// retried unit never repeats what an earlier try did (the rollback undid
// it). A unit run while another unit is active on the same connection is
// part of the outer one; only the outermost unit commits and retries.

#include "foundation/db/Connection.h"

#include <QSqlDatabase>
#include <QString>
#include <chrono>
#include <functional>
#include <type_traits>

namespace db {

// Errors after which a whole unit is run again: the conflicts above, and a
// cluster node that cannot take work for a moment while the cluster forms
// anew around a node that left or joined (1047 with "WSREP" in its text).
bool isRetryableError(const SqlError& error);

// How long a unit is retried. A unit is tried again after a conflict as
// long as the time since its first start, with the next wait added, stays
// within the budget; it is tried at least minTries times (a single try may
// outlast the budget, a lock-wait timeout does), and never more than
// maxTries times, so a conflict that never goes away still surfaces. The
// waits double from firstWait up to maxWait; each is drawn from half to one
// and a half of its step, so workstations that met in a conflict do not
// meet again in step. A conflict between two workstations clears in
// milliseconds; the budget is for a cluster that re-forms: a node that
// leaves stalls the others for seconds, and a node that rejoins by a full
// copy stops its donor's work for as long as the copy takes (about a
// minute on a busy machine).
struct RetryPolicy {
    std::chrono::milliseconds budget{120000};
    std::chrono::milliseconds firstWait{15};
    std::chrono::milliseconds maxWait{1000};
    int minTries = 3;
    int maxTries = 1000;
    // The clock and the wait; tests put in their own (empty: the steady
    // clock and a sleep of the thread).
    std::function<std::chrono::milliseconds()> now;
    std::function<void(std::chrono::milliseconds)> wait;
};

// The unit could not be finished because of conflicts, tries after tries.
// Its text names the work ("Nem sikerült: <what>. ... semmi nem került
// mentésre ...") and ends with the server's number, as every SqlError does.
class GivenUp : public SqlError {
public:
    GivenUp(const QString& what, const SqlError& last);
};

// START TRANSACTION in the constructor, ROLLBACK in the destructor unless
// commit() ran. Throws SqlError when the server refuses.
class Tranzakcio {
public:
    explicit Tranzakcio(QSqlDatabase db);
    Tranzakcio();
    ~Tranzakcio();
    Tranzakcio(const Tranzakcio&) = delete;
    Tranzakcio& operator=(const Tranzakcio&) = delete;

    void commit();
    void rollback();

private:
    QSqlDatabase db_;
    bool open_ = false;
};

// True while a unit runs on this connection (in this thread).
bool inTransactionUnit(const QSqlDatabase& db);

// Runs Unit as one transaction on Db, retrying it on conflicts. What names
// the work for the message shown when the tries run out ("a(z) SA-2026/000001
// számú bizonylat könyvelése"). Other errors are passed on after the
// rollback, without a retry, except those that belong to the connection
// rather than to the work: the connection was lost or killed (2006, 2013,
// 2055, 1927), or its session says a table or view is missing (1146, 1932,
// 1356) that a new connection finds. The guard then closes the connection,
// opens it again with its session settings and the login of the program
// (reopenConnection) and runs the unit again from its start, within the
// same budget: a session that went stale (a cluster node's cached table
// state around a state transfer) never recovers by itself. A connection
// lost while its COMMIT was on the way is passed on: whether that unit got
// through is unknown, and only the caller can ask. A table missing also on
// a new connection stays an error. Policy says how long it is retried.
void runTransaction(const QString& what, const std::function<void()>& unit, QSqlDatabase db,
                    const RetryPolicy& policy = RetryPolicy());
void runTransaction(const QString& what, const std::function<void()>& unit);

// One statement that is atomic by itself (a single INSERT, UPDATE or DELETE
// in autocommit mode), retried the same way without a transaction of its
// own (a connection lost under it is passed on: it may have committed);
// inside a running unit it is simply part of it.
void runStatement(const QString& what, const std::function<void()>& statement, QSqlDatabase db,
                  const RetryPolicy& policy = RetryPolicy());

// The same for a unit that returns a value.
template <class F>
auto runTransactionValue(const QString& what, F&& unit, QSqlDatabase db = mainDb(),
                         const RetryPolicy& policy = RetryPolicy()) -> std::invoke_result_t<F> {
    std::invoke_result_t<F> result{};
    runTransaction(
        what, [&] { result = unit(); }, db, policy);
    return result;
}

} // namespace db
