#pragma once
// The exception that carries a server error (message and number) to the
// caller, and the note of a conflict that the transaction guard reads.

#include <QString>
#include <stdexcept>

class QSqlError;

class SqlError : public std::runtime_error {
public:
    SqlError(const QString& message, int number);
    // The server's (or client library's) error number; 0 when unknown.
    int number() const { return number_; }
    QString message() const { return QString::fromUtf8(what()); }

    // "message (number)", the shape the error handler's advice rules look for.
    static SqlError fromQt(const QSqlError& err, const QString& context = {});

private:
    int number_;
};

namespace db {

// Conflict numbers: 1213 deadlock (also what a Galera node reports when a
// transaction fails certification or is aborted by a replicated one), 1205
// lock-wait timeout, 1180 an error during COMMIT (a certification failure
// met at commit on some cluster versions).
bool isConflict(int number);
// Called for every SqlError made: remembers a conflict met inside a unit.
void noteError(int number);
// Whether a conflict was noted in this thread since the last clearConflict().
bool conflictNoted();
void clearConflict();

} // namespace db
