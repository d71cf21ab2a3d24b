// The rights tests' users: logins required, a clerk and an administrator.
#include "tests/support/ClerkAndAdministrator.h"

#include "foundation/settings/Beall.h"
#include "foundation/users/Login.h"

namespace testdb {

void clerkAndAdministrator() {
    // The settings row is changed first and both accounts are inserted after it, all on the
    // administrator's connection.
    adminExec(QStringLiteral("UPDATE beallit SET belepjelszo = 'I'"));
    adminExec(QStringLiteral("INSERT INTO felhasznalo (felhasznalo, jelszomd5, telephely) "
                             "VALUES ('kata', ?, 1)"),
              {jelszoHash(QStringLiteral("k1")).value()});
    adminExec(QStringLiteral("INSERT INTO felhasznalo (felhasznalo, jelszomd5, telephely, "
                             "rendszergazda) VALUES ('fonok', ?, 1, 'I')"),
              {jelszoHash(QStringLiteral("f1")).value()});
}

} // namespace testdb

void ClerkAndAdministratorTest::SetUp() {
    DbTest::SetUp();
    // Skipped when the base setup failed, so no settings reset or inserts follow a failed database
    // setup.
    if (HasFailure())
        return;
    Beall = TBeall{};
    testdb::clerkAndAdministrator();
}

void ClerkAndAdministratorTest::TearDown() {
    // Reset again before the base teardown so settings a test changed do not carry into the next
    // test.
    Beall = TBeall{};
    DbTest::TearDown();
}

QString ClerkAndAdministratorTest::rootStr(const QString& sql, const QVariantList& values) const {
    // Runs on adminDb rather than the main connection, which uses the program's account.
    return testdb::textOf(testdb::adminDb(), sql, values);
}
