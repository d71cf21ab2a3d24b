// The transaction guard: begin/rollback object and the retrying runner.
#include "foundation/db/Tranzakcio.h"
#include "foundation/db/ConnectionOpens.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>

namespace db {

namespace {

// Units active per connection name in this thread: Qt connections belong to
// the thread that opened them, so one counter table per thread suffices.
QHash<QString, int>& depths() {
    thread_local QHash<QString, int> d;
    return d;
}

void execControl(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw SqlError::fromQt(q.lastError(), sql);
}

// The savepoint every transaction of the guard starts at.
const QString kSavepoint = QStringLiteral("pennar_tranzakcio");

// Turns autocommit on again, after the transaction ended only: turning it
// on commits an open one. A failure here is the connection's, which the
// next statement meets.
void restoreAutocommit(QSqlDatabase& db) {
    QSqlQuery q(db);
    q.exec(QStringLiteral("SET autocommit = 1"));
}

// The session's counts of statements that end a transaction, "ends,rollbacks":
// COMMIT and the statements that commit implicitly (the account and grant
// statements the workstation and rights routines run), then ROLLBACK; those
// of routines included. Read where a transaction of the guard starts (into
// @pennar_tranzakcio_vegek) and where it ended early.
const QString kEndCounts = QStringLiteral(
    "(SELECT CONCAT(SUM(IF(VARIABLE_NAME = 'COM_ROLLBACK', 0, VARIABLE_VALUE)), ',', "
    "SUM(IF(VARIABLE_NAME = 'COM_ROLLBACK', VARIABLE_VALUE, 0))) FROM "
    "information_schema.SESSION_STATUS WHERE VARIABLE_NAME IN ('COM_COMMIT', 'COM_ROLLBACK', "
    "'COM_CREATE_USER', 'COM_DROP_USER', 'COM_ALTER_USER', 'COM_RENAME_USER', 'COM_GRANT', "
    "'COM_REVOKE', 'COM_REVOKE_ALL', 'COM_CREATE_ROLE', 'COM_DROP_ROLE', 'COM_GRANT_ROLE', "
    "'COM_REVOKE_ROLE'))");

// Whether the transaction Tranzakcio started on Db is still the session's:
// false when it ended under the work (the server rolled it back, or a
// routine committed or rolled back inside it), as its savepoint went with
// it. Any other failure is thrown.
bool transactionStillOpen(QSqlDatabase& db) {
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("RELEASE SAVEPOINT ") + kSavepoint))
        return true;
    const SqlError e = SqlError::fromQt(q.lastError());
    // 1305: no such savepoint.
    if (e.number() != 1305)
        throw e;
    return false;
}

std::chrono::milliseconds steadyNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// The wait before the try after Retry conflicts (1 the first): the step
// doubles from firstWait up to maxWait, the wait is drawn from half to one
// and a half of it.
std::chrono::milliseconds backOff(const RetryPolicy& p, int retry) {
    const qint64 first = std::max<qint64>(1, p.firstWait.count());
    const qint64 cap = std::max<qint64>(first, p.maxWait.count());
    qint64 step = first;
    for (int i = 1; i < retry && step < cap; ++i)
        step *= 2;
    step = std::min(step, cap);
    return std::chrono::milliseconds(
        step / 2 + qint64(QRandomGenerator::global()->bounded(quint64(step) + 1)));
}

class DepthGuard {
public:
    explicit DepthGuard(const QString& name) : name_(name) { ++depths()[name_]; }
    ~DepthGuard() {
        if (--depths()[name_] <= 0)
            depths().remove(name_);
    }

private:
    QString name_;
};

bool connectionLost(int number) {
    return number == 2006 || number == 2013 || number == 2055 || number == 1927;
}

bool missingTable(int number) {
    return number == 1146 || number == 1932 || number == 1356;
}

// A table's triggers that the server could not read back (1710 an error in
// a trigger's body, 1602 a corrupted trigger file, or a parse error the
// server names a trigger's, "Unknown trigger has an error in its body"):
// what a cluster node answers while its state changes under a session, or
// when a replicated transaction aborts a statement while it reads them.
bool triggerUnreadable(const SqlError& e) {
    return e.number() == 1710 || e.number() == 1602 ||
           (e.number() == 1064 && e.message().contains(QStringLiteral("has an error in its body")));
}

// A lock another connection held past the session's lock wait (1205, rows
// and tables alike): the guard's text says that another workstation holds
// the series' number when a counter's routine said so in the server's
// text, else the document the work is on.
QString heldText(const SqlError& last) {
    if (last.message().contains(QStringLiteral("számlálóját")))
        return QStringLiteral("A sorozat következő sorszámát most más munkaállomás tartja "
                              "foglalva");
    return QStringLiteral("A bizonylatot most más munkaállomás tartja foglalva");
}

QString giveUpText(const QString& what, const SqlError& last) {
    if (triggerUnreadable(last))
        return QStringLiteral("Nem sikerült: %1. Az adatbázis-fürt kiszolgálója most csatlakozik "
                              "a fürthöz vagy adatot másol; a program többször újrapróbálta, de "
                              "nem járt sikerrel, ezért semmi nem került mentésre. Várjon egy "
                              "kicsit, majd próbálja újra! (%2)")
            .arg(what)
            .arg(last.number());
    if (last.number() == 1205)
        return QStringLiteral("Nem sikerült: %1. %2; a program többször újrapróbálta, de nem "
                              "járt sikerrel, ezért semmi nem került mentésre. Várjon egy kicsit, "
                              "majd próbálja újra! (%3)")
            .arg(what, heldText(last))
            .arg(last.number());
    return QStringLiteral("Nem sikerült: %1. Más munkaállomás ugyanekkor ugyanezeket az adatokat "
                          "módosította; a program többször újrapróbálta, de nem járt sikerrel, "
                          "ezért semmi nem került mentésre. Próbálja újra! (%2)")
        .arg(what)
        .arg(last.number());
}

} // namespace

bool isRetryableError(const SqlError& error) {
    return isConflict(error.number()) ||
           (error.number() == 1047 && error.message().contains(QLatin1String("WSREP")));
}

GivenUp::GivenUp(const QString& what, const SqlError& last)
    : SqlError(giveUpText(what, last), last.number()) {}

// The transaction runs with autocommit off and starts at a savepoint of its
// own. A cluster node may roll a transaction back under its session (a
// replicated one that conflicts with it) without the session being told;
// the statements after that would each be committed on their own, and the
// COMMIT would report a success with nothing of the work in it. With
// autocommit off they wait in a new transaction instead, and the savepoint,
// gone with the transaction it belonged to, tells the guard before it
// commits (transactionStillOpen()).
//
// The end is two round trips: the savepoint released, then autocommit
// turned on again, which commits the transaction (no COMMIT of its own).
// The start stays three: the routines that open a transaction of their own
// unless the caller has one (the payments among them) ask the server
// whether one is open, which only START TRANSACTION makes so before the
// first table is read.
Tranzakcio::Tranzakcio(QSqlDatabase db) : db_(db) {
    execControl(db_,
                QStringLiteral("SET autocommit = 0, @pennar_tranzakcio_vegek = ") + kEndCounts);
    try {
        execControl(db_, QStringLiteral("START TRANSACTION"));
        open_ = true;
        execControl(db_, QStringLiteral("SAVEPOINT ") + kSavepoint);
    } catch (const SqlError&) {
        if (open_)
            rollback();
        else
            restoreAutocommit(db_);
        throw;
    }
}

Tranzakcio::Tranzakcio() : Tranzakcio(mainDb()) {}

Tranzakcio::~Tranzakcio() {
    if (!open_)
        return;
    try {
        rollback();
    } catch (...) {
        // A lost connection has rolled back on the server already.
    }
}

// A commit the server refuses (a conflict found at the commit, a cluster's
// certification) leaves autocommit off: the transaction is rolled back and
// autocommit turned on again before the error goes on, so the session's
// later statements are not held in a transaction nobody commits.
void Tranzakcio::commit() {
    open_ = false;
    const QString sql = QStringLiteral("SET autocommit = 1");
    QSqlQuery q(db_);
    if (q.exec(sql))
        return;
    const SqlError e = SqlError::fromQt(q.lastError(), sql);
    QSqlQuery rollback(db_);
    rollback.exec(QStringLiteral("ROLLBACK"));
    restoreAutocommit(db_);
    throw e;
}

void Tranzakcio::rollback() {
    open_ = false;
    try {
        execControl(db_, QStringLiteral("ROLLBACK"));
    } catch (const SqlError&) {
        restoreAutocommit(db_);
        throw;
    }
    restoreAutocommit(db_);
}

bool inTransactionUnit(const QSqlDatabase& db) {
    return depths().value(db.connectionName(), 0) > 0;
}

namespace {

// A cluster node whose state is changing may answer for a moment that a
// table is missing or that a table's trigger cannot be read; on a single
// server, or on a node in step, that stays an error.
bool nodeNotWhole(QSqlDatabase& db) {
    try {
        return clusterNodeState(db) == ClusterNodeState::NotWhole;
    } catch (const SqlError&) {
        return false;
    }
}

QString quotedName(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + q + QLatin1Char('`');
}

// Whether the table or view the message names ("Table 'db.t' doesn't
// exist", "View 'db.v' references invalid table(s) ...") is there for a
// new connection with the same parameters: read by it, or refused only
// for want of a right.
bool namedTableOnNewConnection(const QSqlDatabase& db, const SqlError& e) {
    static const QRegularExpression named(QStringLiteral("(?:Table|View) '([^'.]+)\\.([^']+)'"));
    const QRegularExpressionMatch m = named.match(e.message());
    if (!m.hasMatch() || !db.isValid())
        return false;
    static std::atomic<int> seq{0};
    const QString name = QStringLiteral("pennar_ellenor_%1").arg(seq.fetch_add(1));
    bool exists = false;
    {
        QSqlDatabase fresh = QSqlDatabase::cloneDatabase(db, name);
        if (fresh.open()) {
            QSqlQuery q(fresh);
            if (q.exec(QStringLiteral("SELECT 1 FROM %1.%2 LIMIT 0")
                           .arg(quotedName(m.captured(1)), quotedName(m.captured(2))))) {
                exists = true;
            } else {
                const int number = q.lastError().nativeErrorCode().toInt();
                exists = number == 1142 || number == 1143;
            }
            fresh.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return exists;
}

// The server keeps the triggers it read with the table in its table cache,
// for every session that opens the table after: a read that a replicated
// transaction cut short stays there, and a new session gets the same
// answer. The node's cached copies of the tables with triggers are closed
// (on that node only), so the next try reads the triggers again. Outside a
// transaction: the server's flush would commit one. Where the node cannot
// (a database of an earlier version, a table held for the whole wait), the
// tries go on as before.
void reloadTriggers(QSqlDatabase& db) {
    QSqlQuery q(db);
    q.exec(QStringLiteral("ROLLBACK"));
    q.exec(QStringLiteral("CALL sp_triggerek_ujratolt()"));
}

// What the guard does after an error: pass it on, run the unit again on
// the same session, or on the connection opened again. Besides conflicts
// and lost connections: a cluster node whose state is changing (joining,
// giving its copy, desynced: asked of the node after the error) may answer
// for a while that a table is missing or that a table's trigger cannot be
// read; the unit then runs again, for a trigger on a connection opened
// again (through a node that is whole when the profile names several). On
// a single server or a node in step those stay errors.
enum class Mend { None, Retry, Reopen };

Mend mendFor(QSqlDatabase& db, const SqlError& e, bool beforeCommit) {
    if (isRetryableError(e))
        return Mend::Retry;
    if (connectionLost(e.number()))
        return beforeCommit && db.isValid() ? Mend::Reopen : Mend::None;
    if (missingTable(e.number())) {
        if (namedTableOnNewConnection(db, e))
            return Mend::Reopen;
        if (db.isValid() && nodeNotWhole(db))
            return Mend::Retry;
    }
    // The work goes on on a new session, through a node that is whole when
    // the profile names several. A node in step gives the same error when a
    // replicated transaction aborts a statement while the statement reads a
    // table's triggers (the parse of the trigger is cut where it was): on a
    // cluster node that is a conflict like any other, tried again within the
    // budget; a trigger that is really broken fails every try. A routine the
    // cut statement was loading is named missing (1305) the same way.
    if ((triggerUnreadable(e) || e.number() == 1305) && db.isValid()) {
        ClusterNodeState state = ClusterNodeState::SingleServer;
        try {
            state = clusterNodeState(db);
        } catch (const SqlError&) {
        }
        if (state != ClusterNodeState::SingleServer) {
            if (triggerUnreadable(e))
                reloadTriggers(db);
            return beforeCommit ? Mend::Reopen : Mend::Retry;
        }
    }
    return Mend::None;
}

// The unit's transaction ended before the guard's commit. When a routine
// the unit called committed it (a routine of its own transaction, or an
// account statement, which commits by itself), what it did is saved, and
// the rest of the unit is committed after it, as ever.
// Otherwise it was rolled back: by a routine, or by a cluster node for a
// replicated transaction without telling the session. What the unit wrote
// is gone; that is a conflict, and the unit runs again (what it wrote since,
// held by autocommit being off, is rolled back with the try).
void checkTransactionEnd(QSqlDatabase& db) {
    QSqlQuery q(db);
    const QString sql = QStringLiteral("SELECT @pennar_tranzakcio_vegek, ") + kEndCounts;
    if (!q.exec(sql))
        throw SqlError::fromQt(q.lastError(), sql);
    const QStringList before =
        q.next() ? q.value(0).toString().split(QLatin1Char(',')) : QStringList();
    const QStringList now = q.value(1).toString().split(QLatin1Char(','));
    // A routine may roll back and then commit what it did again (the
    // numbering's retry after a missing counter row), so a commit counts,
    // whatever rollbacks came before it.
    const bool committedByRoutine =
        before.size() == 2 && now.size() == 2 && now[0].toLongLong() > before[0].toLongLong();
    if (!committedByRoutine)
        throw SqlError(QStringLiteral("A tranzakció a munka közben visszagördült (1213)"), 1213);
}

void runGuarded(const QString& what, const std::function<void()>& unit, QSqlDatabase& db,
                bool ownTransaction, const RetryPolicy& policy) {
    if (inTransactionUnit(db)) {
        unit();
        return;
    }
    const auto now = policy.now ? policy.now : steadyNow;
    const std::chrono::milliseconds start = now();
    bool reopen = false;
    for (int attempt = 1;; ++attempt) {
        // A statement that is a routine of its own transaction may commit
        // inside the unit: a connection lost there leaves it unknown
        // whether the unit got through.
        bool beforeCommit = ownTransaction;
        try {
            if (reopen) {
                reopenConnection(db);
                reopen = false;
            }
            DepthGuard depth(db.connectionName());
            clearConflict();
            std::optional<Tranzakcio> t;
            if (ownTransaction)
                t.emplace(db);
            unit();
            if (conflictNoted())
                throw SqlError(QStringLiteral("Ütközés a munka közben (1213)"), 1213);
            if (t && !transactionStillOpen(db))
                checkTransactionEnd(db);
            beforeCommit = false;
            if (t)
                t->commit();
            return;
        } catch (const SqlError& e) {
            const Mend mend = mendFor(db, e, beforeCommit);
            if (mend == Mend::None)
                throw;
            // A statement that was a routine of its own transaction may
            // have been cut inside it (a cluster node aborts it for a
            // replicated one): the session must not go on in what is left.
            if (!ownTransaction && mend == Mend::Retry) {
                QSqlQuery rollback(db);
                rollback.exec(QStringLiteral("ROLLBACK"));
            }
            reopen = reopen || mend == Mend::Reopen;
            const std::chrono::milliseconds pause = backOff(policy, attempt);
            // A row or table held by another connection may hold the next
            // try for the whole lock wait too: the tries end within the
            // budget, the user's wait with them.
            const std::chrono::milliseconds nextWait =
                e.number() == 1205 ? std::chrono::milliseconds(kLockWaitSeconds * 1000)
                                   : std::chrono::milliseconds(0);
            const bool budgetLeft = now() - start + pause + nextWait <= policy.budget;
            if (attempt >= policy.maxTries || (attempt >= policy.minTries && !budgetLeft)) {
                throw GivenUp(what, e);
            }
            if (policy.wait)
                policy.wait(pause);
            else
                QThread::msleep(ulong(pause.count()));
        }
    }
}

} // namespace

void runTransaction(const QString& what, const std::function<void()>& unit, QSqlDatabase db,
                    const RetryPolicy& policy) {
    runGuarded(what, unit, db, true, policy);
}

void runStatement(const QString& what, const std::function<void()>& statement, QSqlDatabase db,
                  const RetryPolicy& policy) {
    runGuarded(what, statement, db, false, policy);
}

void runTransaction(const QString& what, const std::function<void()>& unit) {
    runTransaction(what, unit, mainDb());
}

} // namespace db
