#pragma once
// Fresh databases for tests, made from schema/ on the test server that
// scripts/test started (PENNAR_DB_SOCKET).

#include "foundation/db/Connection.h"

#include <QString>
#include <gtest/gtest.h>

namespace testdb {

// Connection parameters of the test server (no database chosen).
ConnParams ServerParams();

// Drops and creates NAME from schema/*.sql (and schema/demo/*.sql when demo),
// and returns its connection parameters. Fails the test on error.
ConnParams CreateFresh(const QString& name, bool demo = false);

// A database name unique to the running test.
QString NameForCurrentTest();

// Runs an SQL script through the mariadb client against DATABASE.
void RunScript(const QString& database, const QString& sql);

// Drops a test database (a folder the server could not empty is left to
// the throw-away server).
void DropDatabase(const QString& name);

} // namespace testdb

// Fixture: a fresh database for every test, opened as the main connection.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual bool withDemo() const { return false; }
    ConnParams params;
};

class DemoDbTest : public DbTest {
protected:
    bool withDemo() const override { return true; }
};
