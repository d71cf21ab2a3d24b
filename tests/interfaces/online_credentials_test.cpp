// The credentials typed into the issuer data window reach the online
// invoice service as the service checks them, although only the password's
// digest was stored; the exchange log holds neither the password nor the
// digest nor a key.
#include "admin/TulajdonosForm.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/TulajdonosTar.h"
#include "foundation/users/Login.h"
#include "interfaces/Pirel.h"
#include "tests/support/NavDouble.h"
#include "tests/support/SettingsFormInput.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

using settingsseged::clickButton;
using settingsseged::typeIntoField;

// The double's technical user; its last field is the tax number that Beall.Adoszam8 is set to
// before the token request, and its password, signing key and exchange key are the secrets
// searched for in the exchange log.
const NavDouble::User kUser{"pennarteszt9", QStringLiteral("Szolgáltatás-Jelszó-9"),
                            "ab-cd12-3456789ef0gh1ABCDEFGHIJK", "abcdef0123456789", "12345676"};

} // namespace

class AdminSettingsOnline : public DbTest {};

TEST_F(AdminSettingsOnline, StoredDigestLogsInAndStaysOutOfTheExchangeLog) {
    TestMsgSink sink;
    NavDouble nav;
    nav.addUser(kUser);
    // The global settings start empty so that nothing from an earlier test reaches the form, and
    // they are emptied again at the end so these secrets do not leak into later tests.
    Beall = TBeall{};
    beallNoLogin(Beall);
    {
        // The window lives in its own block, so it is destroyed after OK is clicked and before the
        // stored row is read.
        Tfrm_Reg f;
        f.betolt();
        f.show();
        typeIntoField(&f, "adoszam", "12345676-2-41");
        typeIntoField(&f, "pirel_login", kUser.login);
        typeIntoField(&f, "pirel_pwd", kUser.password);
        typeIntoField(&f, "pirel_xmlsign", kUser.signKey);
        typeIntoField(&f, "pirel_exchange", kUser.exchangeKey);
        QTest::mouseClick(f.findChild<QPushButton*>("btOK"), Qt::LeftButton);
        // No message may be shown while saving; if one is, its text becomes the failure message.
        ASSERT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    }
    // The expected stored value is the SHA-512 of the password's UTF-8 bytes, written as
    // upper-case hex, so the database holds a 128-character digest and not the typed password.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(kUser.password.toUtf8(), QCryptographicHash::Sha512)
            .toHex()
            .toUpper());
    ASSERT_EQ(testdb::adminStr("SELECT pirel_pwd FROM tulajdonos", "?"), digest);

    // What the start-up reads, the client sends.
    pirelTitkokBetolt(Beall);
    // Set after the secrets are loaded, so the request carries the double's tax number.
    Beall.Adoszam8 = kUser.taxNumber;
    PirelBeallitas b = pirelBeallitasAkt();
    // Points the client at the double instead of the stored address.
    b.urlTemplate = nav.urlTemplate();
    b.timeoutMs = 20000;
    const Result<QString> encoded = pirelTokenKer(b, -1);
    ASSERT_TRUE(encoded.ok()) << encoded.error().toStdString();
    // Exactly one token was issued, and the first exchange carries no error code.
    EXPECT_EQ(nav.issuedTokens().size(), 1);
    EXPECT_EQ(nav.exchanges().value(0).errorCode, "");

    QSqlQuery q(mainDb());
    ASSERT_TRUE(q.exec("SELECT xmltext FROM szla_pirel"));
    int rows = 0;
    while (q.next()) {
        ++rows;
        const QString text = q.value(0).toString();
        // Each logged text is checked for each of the four secrets, the digest included.
        for (const QString& secret : {kUser.password, digest, kUser.signKey, kUser.exchangeKey})
            EXPECT_FALSE(text.contains(secret)) << text.toStdString();
    }
    // The single token request must leave exactly two log rows.
    EXPECT_EQ(rows, 2);
    Beall = TBeall{};
}
