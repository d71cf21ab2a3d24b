// A unit of work that answers in a Result: a failure undoes what it wrote.
#include "foundation/db/TranzakcioEredmeny.h"
#include "foundation/db/SqlError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace db {

namespace {

void execControl(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw SqlError::fromQt(q.lastError(), sql);
}

} // namespace

Result<void> runTransactionResult(const QString& what, const std::function<Result<void>()>& unit,
                                  QSqlDatabase db, const RetryPolicy& policy) {
    // The unit's work starts at a savepoint of its own: a failure goes back
    // to it, so an outermost unit commits nothing of it, and a unit inside a
    // running one leaves the outer one's work as it was.
    static std::atomic<int> seq{0};
    Result<void> outcome;
    auto undoable = [&] {
        const QString savepoint = QStringLiteral("pennar_egyseg_%1").arg(seq.fetch_add(1));
        execControl(db, QStringLiteral("SAVEPOINT ") + savepoint);
        outcome = unit();
        execControl(db, (outcome.ok() ? QStringLiteral("RELEASE SAVEPOINT ")
                                      : QStringLiteral("ROLLBACK TO SAVEPOINT ")) +
                            savepoint);
    };
    runTransaction(what, undoable, db, policy);
    return outcome;
}

} // namespace db
