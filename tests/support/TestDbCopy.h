#pragma once
// Test databases copied from a template built once a run from schema/: the
// same tables, rows, routines, views, triggers, events and role grants as
// a fresh install, in a fraction of its time (DbTest's databases).

#include "foundation/db/Connection.h"

#include <QString>

namespace testdb {

// Drops and creates NAME as a copy of a database built from schema/ (and
// schema/demo/ when demo) once a run, with the role's grants an install
// gives it: what createFresh and scripts/program-account make. The template
// is built by the first test that asks for it, from what schema/ holds then.
// Fails the test on error.
ConnParams createCopy(const QString& name, bool demo = false);

// The name of the template database createCopy copies from, for what
// schema/ holds now and for today (the demo data is dated from the install).
QString templateName(bool demo);

// The next DbTest's database is built from schema/ as an install builds it,
// not copied: for the tests of the install itself.
void buildNextFromSchema();

} // namespace testdb
