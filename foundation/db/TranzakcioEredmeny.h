#pragma once
// The transaction guard's way for a unit of work to undo itself: the unit
// answers in a Result, and a failure rolls back what it wrote.

#include "foundation/db/Tranzakcio.h"
#include "foundation/result/Result.h"

namespace db {

// Runs a unit that may decide that its work must not stay: when it returns
// a failure, what it wrote is rolled back (the whole transaction; inside a
// running unit only its own part, back to a savepoint taken at its start),
// nothing is retried and the failure is handed back as the unit gave it.
// A success is committed as runTransaction commits. Server errors are
// handled as runTransaction handles them (retried, or thrown as SqlError).
Result<void> runTransactionResult(const QString& what, const std::function<Result<void>()>& unit,
                                  QSqlDatabase db = mainDb(),
                                  const RetryPolicy& policy = RetryPolicy());

} // namespace db
