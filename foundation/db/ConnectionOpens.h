#pragma once
// How many times the connections were opened, and opening one again with
// all that its session carries: what was read, kept or prepared on an
// earlier opening may belong to another database or to a session that is
// gone.

#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>
#include <functional>

// Openings of the main connection (with any database).
quint64 mainConnectionOpens();

// Openings of the connection of this name (openNamedConnection and
// reopenConnection alike): statements prepared on it before the count
// changed are gone with the session they were prepared in.
quint64 connectionOpenCount(const QString& name);

// Closes Db and opens it again with the parameters it was opened with (the
// servers of a profile that names several tried in turn from the first),
// the same session settings as at its first opening, and whatever the
// session restorer puts back (the login of the program). Throws SqlError
// when the server cannot be reached or refuses.
void reopenConnection(QSqlDatabase& db);

// What Db's server is: a single server (wsrep_on OFF), a cluster node that
// is whole (in step and ready for work), or one that is not: joining or
// catching up, giving its copy to a node that joins, desynced, or out of the
// cluster. A connection opened with a profile that names several servers
// goes to a whole node only. Throws SqlError when the server cannot be asked.
enum class ClusterNodeState { SingleServer, Whole, NotWhole };
ClusterNodeState clusterNodeState(QSqlDatabase& db);

// What a reopened connection gets back beyond the session settings; the
// layer that holds the login sets it. It runs on the new session and
// throws SqlError when it cannot restore it.
using SessionRestorer = std::function<void(QSqlDatabase&)>;
void setSessionRestorer(SessionRestorer restorer);

// How long a statement of the program waits for a row or a table that
// another connection holds, in seconds (rows and metadata locks alike; set
// on every session the program opens, with its character set): a
// workstation that holds a row or locks a table stalls no other for
// longer. The transaction guard tries the work again within its budget,
// counting this wait for each further try, and then tells the user that
// another workstation holds the document or the series' number.
inline constexpr int kLockWaitSeconds = 5;

// What closing the main connection (closeMainConnection) ends on its
// session first (the login of
// the program, so that its token opens nothing afterwards); the layer that
// holds the login sets it. It runs on the open session; its errors are
// ignored.
using SessionEnder = std::function<void(QSqlDatabase&)>;
void setSessionEnder(SessionEnder ender);
