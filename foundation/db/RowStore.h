#pragma once
// A table's store as code sees it that walks the table without knowing its
// record type (the shared code-table list and editor): the one description
// of the table over Values, and the writes of named columns of one row, made
// by the table's own store, so that store stays the table's only writer.

#include "foundation/db/Table.h"

#include <functional>
#include <memory>

namespace db {

class RowStore {
public:
    template <class R>
    explicit RowStore(const Store<R>& store)
        : table_(sharedValuesTable(store.table())),
          insert_([store](const BoundValues& values) { return store.insertColumns(values); }),
          update_([store](const QVariant& key, const BoundValues& values) {
              return store.updateColumns(key, values);
          }),
          remove_([store](const QVariant& key) { return store.remove(key); }) {}

    // The description the list and the editor of the table share.
    const std::shared_ptr<const Table<Values>>& table() const { return table_; }

    // As the store's insertColumns, updateColumns and remove.
    QVariant insertColumns(const BoundValues& values) const { return insert_(values); }
    bool updateColumns(const QVariant& key, const BoundValues& values) const {
        return update_(key, values);
    }
    bool remove(const QVariant& key) const { return remove_(key); }

private:
    std::shared_ptr<const Table<Values>> table_;
    std::function<QVariant(const BoundValues&)> insert_;
    std::function<bool(const QVariant&, const BoundValues&)> update_;
    std::function<bool(const QVariant&)> remove_;
};

} // namespace db
