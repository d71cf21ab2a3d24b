#pragma once
// Fresh databases for tests, made from schema/ on the test server that
// scripts/test started (PENNAR_DB_SOCKET).

#include "foundation/db/Connection.h"
#include "foundation/money/Decimal.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <gtest/gtest.h>

#include <optional>

// A decimal in a failed check reads as its digits.
inline void PrintTo(const Decimal& d, std::ostream* os) {
    *os << d.toString().toStdString();
}

namespace testdb {

// Connection parameters of the test server (no database chosen).
ConnParams serverConnParams();

// Drops and creates NAME from schema/*.sql (and schema/demo/*.sql when demo),
// and returns its connection parameters. Fails the test on error.
ConnParams createFresh(const QString& name, bool demo = false);

// A database name unique to the running test.
QString nameForCurrentTest();

// Runs an SQL script through the mariadb client against DATABASE.
void runSqlScript(const QString& database, const QString& sql);

// Drops a test database with what was granted on it (a folder the server
// could not empty is left to the throw-away server).
void dropDatabase(const QString& name);

// A program account of DATABASE as the install makes it
// (scripts/program-account): named from PREFIX and the database, password
// "program-jelszo". Returns its connection parameters; fails the test on
// error. dropAccount removes it.
ConnParams programAccount(const ConnParams& database, const QString& prefix);
void dropAccount(const ConnParams& account);

// The administrator's (root's) connection to the database of the running
// DbTest. It only prepares what the program's account may not write itself
// (counters, booked documents, users, protected settings) and reads what the
// account may not read; the steps under test run on the main connection.
QSqlDatabase adminDb();
// Runs SQL on adminDb() with Values bound to its "?" marks; a server error
// is thrown as SqlError.
void adminExec(const QString& sql, const QVariantList& values = {});
// Readings on adminDb() for checks of what the account may not read, as
// sqlStr, sqlInt and sqlRows read on the main connection.
QString adminStr(const QString& sql, const QString& def);
QString adminStr(const QString& sql, const QVariantList& values, const QString& def);
int adminInt(const QString& sql, int def);
int adminInt(const QString& sql, const QVariantList& values, int def);
QList<QSqlRecord> adminRows(const QString& sql, const QVariantList& values = {});

// Runs SQL on a connection: the server's error number, 0 when it ran.
int errorOf(QSqlDatabase db, const QString& sql);
// The same with Values bound to the "?" marks of SQL (the program's one
// executor, execBound).
int errorOf(QSqlDatabase db, const QString& sql, const QVariantList& values);
// The first value of the first row; "<hiba>" when there is none.
QString textOf(QSqlDatabase db, const QString& sql);
// The same with Values bound to the "?" marks of SQL ("<hiba>" for an error
// too).
QString textOf(QSqlDatabase db, const QString& sql, const QVariantList& values);
// The first value of the first row of SQL with Values bound; a null value
// when there is no row. Throws SqlError as execBound does.
QVariant valueOf(QSqlDatabase db, const QString& sql, const QVariantList& values);

// Readings on the main connection for checks (Values bound to the "?" marks
// of SQL): the first value of the first row as an exact decimal (none when
// there is no row or it is NULL or no number), as a date (a null date then),
// and every first value joined with Sep.
std::optional<Decimal> queryDecimal(const QString& sql, const QVariantList& values = {});
QDate queryDate(const QString& sql, const QVariantList& values = {});
QString joinedOf(const QString& sql, const QString& sep);

} // namespace testdb

// Fixture: a fresh database for every test, made by the administrator, and
// the program's own account of it as an install makes it (programAccount),
// on which the main connection is opened. Params are the account's
// connection parameters (what a workstation connects with), AdminParams the
// administrator's, and testdb::adminDb() a connection on them.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual bool withDemo() const { return false; }
    // False only for tests that need the administrator on the main
    // connection itself (each says why); Params are then AdminParams.
    virtual bool onProgramAccount() const { return true; }
    ConnParams params;
    ConnParams adminParams;
};

// The database layer's own tests on scratch tables (CREATE TABLE, which is
// the administrator's): the main connection is the administrator's.
class AdminDbTest : public DbTest {
protected:
    bool onProgramAccount() const override { return false; }
};

class DemoDbTest : public DbTest {
protected:
    bool withDemo() const override { return true; }
};
