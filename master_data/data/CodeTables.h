#pragma once
// The code tables that have no record of their own, described for the
// shared code-table editor: each column with its kind, over a row of values.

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

// A small named code table: the key column named as the table (a typed
// text code, or a number the database gives), its name in "<table>_nev",
// the column of the parent row it belongs to, when it has one, and its
// "torolve" mark where its rows are only marked deleted. Made once for
// each such table and kept for the process: its list and its editor share it.
const db::Table<db::Values>& namedCodeTable(const QString& table, bool textKey,
                                            const QString& parentColumn = {},
                                            bool softDelete = false);

} // namespace masterdata
