#pragma once
// The code tables that have no record of their own, described for the
// shared code-table editor: each column with its kind, over a row of values.

#include "foundation/db/Table.h"

namespace masterdata {

const db::Table<db::Values>& AdoszamTable();
const db::Table<db::Values>& CsomanyagTable();
const db::Table<db::Values>& EprDijkatTable();
const db::Table<db::Values>& CmrFuvarosTable();
const db::Table<db::Values>& LevelszovegTable();
const db::Table<db::Values>& SzlatipTable();
const db::Table<db::Values>& VtszTable();
const db::Table<db::Values>& SzjTable();
const db::Table<db::Values>& ZaradekTable();

// A small named code table: the key column named as the table (a typed
// text code, or a number the database gives), its name in "<table>_nev",
// the column of the parent row it belongs to, when it has one, and its
// "torolve" mark where its rows are only marked deleted. Made once for
// each such table and kept for the process: its list and its editor share it.
const db::Table<db::Values>& namedCodeTable(const QString& table, bool textKey,
                                            const QString& parentColumn = {},
                                            bool softDelete = false);

} // namespace masterdata
