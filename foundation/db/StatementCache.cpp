// Prepared statements kept per connection and run again with new values.
#include "foundation/db/StatementCache.h"

#include "foundation/db/Connection.h"
#include "foundation/db/ConnectionOpens.h"
#include "foundation/db/SqlBuilder.h"

#include <utility>

namespace db {

StatementCache::StatementCache(QSqlDatabase db, std::size_t limit)
    : db_(std::move(db)), limit_(limit), opens_(connectionOpenCount(db_.connectionName())) {}

QSqlQuery& StatementCache::run(const QString& sql, const QVariantList& values,
                               const QString& context) {
    Entry& e = get(sql, context);
    try {
        execPrepared(e.query, values, context);
    } catch (const SqlError&) {
        // The use is erased before the entry. Erasing the map entry destroys e, and with it the
        // iterator e.use.
        uses_.erase(e.use);
        queries_.erase(sql);
        throw;
    }
    return e.query;
}

StatementCache::Entry& StatementCache::get(const QString& sql, const QString& context) {
    const quint64 opens = connectionOpenCount(db_.connectionName());
    // A changed open count means the connection was opened again, and every prepared query belongs
    // to the old session.
    if (opens != opens_) {
        queries_.clear();
        uses_.clear();
        opens_ = opens;
    }
    auto it = queries_.find(sql);
    if (it != queries_.end()) {
        // splice moves the node to the front without invalidating the iterator kept in the entry.
        uses_.splice(uses_.begin(), uses_, it->second.use);
        return it->second;
    }
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Preparing comes before eviction, so a prepare that throws leaves the cache as it was.
    prepareBound(q, sql, context);
    if (limit_ > 0 && queries_.size() >= limit_) {
        // With limit 2 and uses_ {B, A}, preparing C evicts A, the least recently run.
        queries_.erase(uses_.back());
        uses_.pop_back();
    }
    uses_.push_front(sql);
    return queries_.emplace(sql, Entry{std::move(q), uses_.begin()}).first->second;
}

} // namespace db
