// The shared set-up of the rights tests that act as a plain client of the program's account.
#include "tests/support/PlainClientRights.h"

#include "foundation/settings/Beall.h"
#include "foundation/users/Login.h"
#include "tests/support/ResultValue.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <gtest/gtest.h>

namespace testdb {

// One line of the JSON array that newDocument wraps in brackets. The item, quantity and price are
// put into the fixed template as quoted strings without escaping, so they must not hold quotes.
// The other fields are fixed empty, zero or null.
QString documentLine(const char* item, const char* qty, const char* price) {
    return QStringLiteral("[\"%1\",\"\",\"\",\"%2\",\"%3\",0,\"\",null,\"\",null]")
        .arg(QString::fromLatin1(item), QString::fromLatin1(qty), QString::fromLatin1(price));
}

} // namespace testdb

void PlainClientRightsTest::SetUp() {
    DemoDbTest::SetUp();
    // The settings are reset to their defaults so nothing carries over from an earlier test.
    Beall = TBeall{};
}

void PlainClientRightsTest::TearDown() {
    // Only requireLogins makes this account; while it has not run the user is empty and nothing is
    // dropped.
    if (!workstation.user.isEmpty())
        testdb::dropAccount(workstation);
    Beall = TBeall{};
    DemoDbTest::TearDown();
}

void PlainClientRightsTest::requireLogins(const QString& prefix) {
    testdb::clerkAndAdministrator();
    workstation = testdb::programAccount(params, prefix);
}

void PlainClientRightsTest::connectAs(const ConnParams& account, const QString& user,
                                      const QString& password) {
    Beall = TBeall{};
    openMainConnection(account);
    if (!user.isEmpty()) {
        ASSERT_EQ(loginBelep(user, password), LoginEredmeny::Sikeres);
    }
}

int PlainClientRightsTest::newDocument(QSqlDatabase db, const char* kind, const QString& lines,
                                       bool book) {
    // The lines become an array inside brackets, and the booking flag is sent as 'I' or 'N'. Any
    // nonzero error code makes the result 0.
    if (testdb::errorOf(db, "CALL szla_uj_zar(1, ?, 'N', 'N', 'teszt', 1, ?, ?, @uj)",
                        {QString::fromLatin1(kind), QLatin1Char('[') + lines + QLatin1Char(']'),
                         book ? QStringLiteral("I") : QStringLiteral("N")}) != 0)
        return 0;
    // The new key comes back in the session variable @uj, so it must be read on the same Db.
    return testdb::textOf(db, "SELECT @uj").toInt();
}

QString PlainClientRightsTest::checksums(const char* tables) {
    QSqlQuery q(testdb::adminDb());
    // When CHECKSUM TABLE fails, the error text is returned in place of the checksums.
    if (!q.exec(QStringLiteral("CHECKSUM TABLE ") + QString::fromLatin1(tables)))
        return q.lastError().text();
    QStringList out;
    // Each row gives table=checksum, and the rows are joined with spaces, e.g. "db.szla=123
    // db.szla_sorok=456".
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    return out.join(QLatin1Char(' '));
}
