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

// What a reopened connection gets back beyond the session settings; the
// layer that holds the login sets it. It runs on the new session and
// throws SqlError when it cannot restore it.
using SessionRestorer = std::function<void(QSqlDatabase&)>;
void setSessionRestorer(SessionRestorer restorer);
