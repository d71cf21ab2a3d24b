#pragma once
// The code tables that have no record of their own, described for the
// shared code-table editor (each column with its kind, over a row of
// values), and their stores.

#include "foundation/db/RowStore.h"
#include "foundation/db/Table.h"

namespace masterdata {

const db::Table<db::Values>& adoszamTable();
const db::Table<db::Values>& csomanyagTable();
const db::Table<db::Values>& eprDijkatTable();
const db::Table<db::Values>& cmrFuvarosTable();
const db::Table<db::Values>& levelszovegTable();
const db::Table<db::Values>& szlatipTable();
const db::Table<db::Values>& vtszTable();
const db::Table<db::Values>& szjTable();
const db::Table<db::Values>& zaradekTable();

// The stores of these tables, each the only writer of its table.
db::Store<db::Values> adoszamStore();
db::Store<db::Values> csomanyagStore();
db::Store<db::Values> eprDijkatStore();
db::Store<db::Values> cmrFuvarosStore();
db::Store<db::Values> levelszovegStore();
db::Store<db::Values> szlatipStore();
db::Store<db::Values> vtszStore();
db::Store<db::Values> szjStore();
db::Store<db::Values> zaradekStore();

// The store of a small named code table: the key column named as the table
// (a typed text code, or a number the database gives), its name in
// "<table>_nev", the column of the parent row it belongs to, when it has
// one, and its "torolve" mark where its rows are only marked deleted. A
// table with a record of its own (csoport, csomagolas, kategoria,
// szarmazas) is its record's store; any other is described once for each
// such use and kept for the process, so its list and its editor share the
// description. What names a row of it in messages ("a(z) Státusz").
db::RowStore namedCodeStore(const QString& table, const QString& what, bool textKey,
                            const QString& parentColumn = {}, bool softDelete = false);

} // namespace masterdata
