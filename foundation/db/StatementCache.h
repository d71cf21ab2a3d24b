#pragma once
// Statements prepared once on a connection and run again with other values.
// A store that writes many documents, or a list that reads page after page,
// saves the server a parse and the connection two round trips (prepare and
// close) at every run. A statement whose run failed is prepared again at its
// next use, and all of them once the connection was opened again (by the
// guard, after its session went stale or was lost): they belonged to the old
// session. Values are bound by the executor's one rule (SqlBuilder.h); the
// queries read exact decimals, forward only.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <cstddef>
#include <list>
#include <map>

namespace db {

class StatementCache {
public:
    // Keeps at most Limit statements (0: no limit), the least recently run
    // closed first.
    explicit StatementCache(QSqlDatabase db, std::size_t limit = 0);

    // Runs Sql with Values on its prepared statement and hands it back to be
    // read; it stays valid until the next run of the same text. Throws
    // SqlError with Context as execBound does.
    QSqlQuery& run(const QString& sql, const QVariantList& values,
                   const QString& context = QString());

private:
    struct Entry {
        QSqlQuery query;
        std::list<QString>::iterator use;
    };
    Entry& get(const QString& sql, const QString& context);

    QSqlDatabase db_;
    std::size_t limit_;
    quint64 opens_;
    std::map<QString, Entry> queries_;
    std::list<QString> uses_; // most recently run first
};

} // namespace db
