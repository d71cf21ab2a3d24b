#pragma once
// The users of the rights tests: logins required, a clerk without rights
// ("kata", password "k1") and an administrator ("fonok", "f1").

#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QString>

namespace testdb {

// Requires logins and adds the clerk and the administrator, on the
// administrator's connection.
void clerkAndAdministrator();

} // namespace testdb

// A fresh database with the clerk and the administrator, the main connection
// on the program's account (Params); settings reset before and after, and
// message boxes answered.
class ClerkAndAdministratorTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The first value of the first row on the administrator's connection,
    // for what the program's account may not read; "<hiba>" when there is none.
    QString rootStr(const QString& sql, const QVariantList& values = {}) const;

    TestMsgSink sink;
};
