// Both settings windows on the program's own restricted account, as the
// program runs: an administrator saves every kind of column (plain ones,
// the login switch that only its routine may write, the secret passwords
// and keys) and a new document-store row; a clerk gets neither the secrets
// nor a save.
#include "admin/BeallitForm.h"
#include "admin/TulajdonosForm.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/users/Login.h"
#include "tests/support/ClerkAndAdministrator.h"
#include "tests/support/ResultValue.h"
#include "tests/support/SettingsFormInput.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

using settingsseged::clickButton;
using settingsseged::typeIntoField;

// The clerk and the administrator, an empty document-store table, and the
// main connection on the program's account that holds only the role.
using SettingsOnProgramAccount = ClerkAndAdministratorTest;

TEST_F(SettingsOnProgramAccount, AdministratorSavesEveryKindOfColumn) {
    ASSERT_EQ(loginBelep("fonok", "f1"), LoginEredmeny::Sikeres);
    {
        Tfrm_Beallit f;
        f.betolt();
        f.show();
        typeIntoField(&f, "alapvaros", "Győr");
        clickButton(&f, "belepjelszo"); // logins off: only its routine may write it
        typeIntoField(&f, "optipassword", "opti-titok");
        typeIntoField(&f, "targy", "Új számla");
        typeIntoField(&f, "ftp_password", "ftp-titok");
        clickButton(&f, "btOK");
        ASSERT_EQ(sink.shown.size(), 1);
        EXPECT_EQ(sink.lastCaption(), "Figyelmeztetés") << sink.lastText().toStdString();
    }
    EXPECT_EQ(rootStr("SELECT alapvaros FROM beallit"), "Győr");
    EXPECT_EQ(rootStr("SELECT belepjelszo FROM beallit"), "N");
    EXPECT_EQ(rootStr("SELECT optipassword FROM beallit"), "opti-titok");
    EXPECT_EQ(rootStr("SELECT COUNT(*) FROM vx_beallit"), "1");
    EXPECT_EQ(rootStr("SELECT CONCAT(targy, '|', ftp_password) FROM vx_beallit"),
              "Új számla|ftp-titok");

    sink.shown.clear();
    {
        Tfrm_Reg f;
        f.betolt();
        f.show();
        typeIntoField(&f, "varos", "Győr");
        typeIntoField(&f, "adoszam", "12345676-2-41");
        typeIntoField(&f, "pirel_login", "tech");
        typeIntoField(&f, "pirel_pwd", "Szolg-Jelszó");
        typeIntoField(&f, "pirel_xmlsign", "alairo");
        typeIntoField(&f, "pirel_exchange", "csere");
        clickButton(&f, "btOK");
        EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    }
    EXPECT_EQ(rootStr("SELECT varos FROM tulajdonos"), "Győr");
    EXPECT_EQ(rootStr("SELECT CONCAT(pirel_login, '|', pirel_xmlsign, '|', pirel_exchange) "
                      "FROM tulajdonos"),
              "tech|alairo|csere");
    EXPECT_EQ(rootStr("SELECT pirel_pwd FROM tulajdonos"),
              QString::fromLatin1(QCryptographicHash::hash(QStringLiteral("Szolg-Jelszó").toUtf8(),
                                                           QCryptographicHash::Sha512)
                                      .toHex()
                                      .toUpper()));
}

TEST_F(SettingsOnProgramAccount, ClerkGetsNoSecretAndNoSave) {
    ASSERT_EQ(loginBelep("kata", "k1"), LoginEredmeny::Sikeres);
    Tfrm_Beallit settings;
    EXPECT_THROW(settings.betolt(), SqlError);
    // Even with the window filled some other way, the routines refuse.
    QSqlQuery q(mainDb());
    EXPECT_FALSE(q.exec("CALL sp_ftp_jelszo_ment('opti', 'x')"));
    EXPECT_FALSE(q.exec("CALL sp_pirel_titkok_ment('x', NULL, 'x', 'x')"));
    EXPECT_FALSE(q.exec("UPDATE beallit SET optipassword = 'x'"));
    EXPECT_EQ(rootStr("SELECT optipassword FROM beallit"), "");

    Tfrm_Reg owner;
    owner.betolt(); // the clerk reads the row, the credentials come back empty
    EXPECT_EQ(owner.findChild<QLineEdit*>("pirel_xmlsign")->text(), "");
    typeIntoField(&owner, "varos", "Sopron");
    typeIntoField(&owner, "pirel_xmlsign", "hamis");
    clickButton(&owner, "btOK");
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.lastText().startsWith("Hiba az adatok mentése során"));
    // The server's refusal, readable although it came through a prepared call.
    EXPECT_TRUE(sink.lastText().contains("Nincs jogosultság a művelethez."))
        << sink.lastText().toStdString();
    EXPECT_EQ(rootStr("SELECT varos FROM tulajdonos"), "");
}

} // namespace
