#pragma once
// What the rights tests of a plain client share: the demo database whose
// documents are made while logins are off, then logins required with a
// clerk and an administrator and a second program account as a
// workstation's own; the main connection opened afresh on an account
// without a login (a plain client) or logged in as a user.

#include "foundation/db/Connection.h"
#include "tests/support/ClerkAndAdministrator.h"

#include <QSqlDatabase>
#include <QString>

namespace testdb {

// One line of szla_sorok_beir's array: item, quantity, unit price.
QString documentLine(const char* item, const char* qty, const char* price);

} // namespace testdb

class PlainClientRightsTest : public DemoDbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Logins required, the clerk ("kata", "k1") and the administrator
    // ("fonok", "f1"), and a workstation's own program account named from
    // Prefix: the rows a test needs are made before.
    void requireLogins(const QString& prefix);
    // The main connection afresh on Account (no login on it), then logged in
    // as User when one is given.
    void connectAs(const ConnParams& account, const QString& user, const QString& password);

    // A document of Kind with Lines (a JSON array's items) made in one call
    // of szla_uj_zar on Db, booked when Book; its key, 0 when the call failed.
    static int newDocument(QSqlDatabase db, const char* kind, const QString& lines, bool book);
    // The checksums of Tables (a list for CHECKSUM TABLE), read by the
    // administrator.
    static QString checksums(const char* tables);

    ConnParams workstation;
    TestMsgSink sink;
};
