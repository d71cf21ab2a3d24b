// Login against the database, the login log, rights in the settings record,
// password digests and the user list and editor.
#include "admin/Felhasznalo.h"
#include "admin/LoginAblak.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Digest.h"
#include "foundation/users/Login.h"
#include "tests/support/ResultValue.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableWidget>

namespace {

const QString kWrong = QStringLiteral("Érvénytelen felhasználó, vagy jelszó");

class LoginTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Beall = TBeall{};
        // The forced change of the default password has tests of its own.
        testdb::adminExec("UPDATE felhasznalo SET jelszocsere = 'N'");
    }
    void TearDown() override {
        Beall = TBeall{};
        DbTest::TearDown();
    }
    QString digestOf(const QString& user) {
        return testdb::adminStr("SELECT jelszomd5 FROM felhasznalo WHERE felhasznalo = ?", {user},
                                "");
    }
    int logRows(const QString& name, const QString& ok) {
        return testdb::adminInt("SELECT COUNT(*) FROM naplo WHERE BINARY felhasznalo = ? AND "
                                "sikeres = ? AND datum = CURDATE()",
                                {name, ok}, -1);
    }
    // Flags: the columns of the user's rights and their values, as SQL text
    // ("iras|'I'").
    void addUser(const QString& name, const QString& password, const QString& flags) {
        testdb::adminExec("INSERT INTO felhasznalo (felhasznalo, jelszomd5, telephely, " +
                              flags.section('|', 0, 0) + ") VALUES (?, ?, 2, " +
                              flags.section('|', 1, 1) + ")",
                          {name, jelszoHash(password).value()});
    }
    TestMsgSink sink;
};

} // namespace

TEST(JelszoDigest, SaltedAndSlow) {
    const QString a = jelszoHash("Titok 1").value();
    const QString b = jelszoHash("Titok 1").value();
    EXPECT_TRUE(a.startsWith("$pbkdf2-sha256$600000$")) << a.toStdString();
    EXPECT_NE(a, b); // salted
    EXPECT_LE(a.size(), 255);
    EXPECT_FALSE(a.contains("Titok"));
}

// A user stored with the digest logs in with exactly that password; another
// letter case, a trailing space or nothing is refused, and so is every
// password against a damaged or foreign digest.
TEST_F(LoginTest, OnlyTheSamePasswordMatchesTheDigest) {
    addUser("titkos", "Titok 1", "iras|'I'");
    for (const char* wrong : {"titok 1", "Titok 1 ", ""}) {
        EXPECT_EQ(loginBelep("titkos", QString::fromUtf8(wrong)).error(), kWrong) << wrong;
        // The login window shows the refusal, not the check below it.
        EXPECT_TRUE(sink.shown.isEmpty());
    }
    EXPECT_EQ(loginBelep("titkos", "Titok 1"), LoginEredmeny::Sikeres);
    const char* damaged[] = {"", "kulpera", "$pbkdf2-sha256$0$AAAA$BBBB", "$md5$1$x$y",
                             "$pbkdf2-sha256$600000$$"};
    for (const char* bad : damaged) {
        testdb::adminExec(QStringLiteral("UPDATE felhasznalo SET jelszomd5 = '%1' WHERE "
                                         "felhasznalo = 'titkos'")
                              .arg(QString::fromLatin1(bad)));
        EXPECT_EQ(loginBelep("titkos", "kulpera").error(), kWrong) << bad;
    }
}

TEST_F(LoginTest, LegacyMd5IsAcceptedOnceAndReplaced) {
    testdb::adminExec(
        "UPDATE felhasznalo SET jelszomd5 = MD5('kulpera') WHERE felhasznalo = 'rendszergazda'");
    // Kept as the server's verifier of the old digest, never the digest itself.
    ASSERT_TRUE(digestOf("rendszergazda").startsWith("$md5-k$"));
    Tfrm_Login dlg;
    dlg.findChild<QLineEdit*>("edFelhasznalo")->setText("rendszergazda");
    dlg.findChild<QLineEdit*>("edJelszo")->setText("kulpera");
    EXPECT_TRUE(dlg.ok());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(sink.shown.isEmpty());
    const QString digest = digestOf("rendszergazda");
    EXPECT_TRUE(digest.startsWith("$pbkdf2-sha256-k$")) << digest.toStdString();
    EXPECT_NE(digest, md5Hex("kulpera"));
    // The new digest lets the same password in.
    EXPECT_EQ(loginBelep("rendszergazda", "kulpera"), LoginEredmeny::Sikeres);
    EXPECT_EQ(digestOf("rendszergazda"), digest);
    // The server logs every check: the window's and the one above.
    EXPECT_EQ(logRows("rendszergazda", "I"), 2);
    EXPECT_EQ(Beall.Felhasznalo, "rendszergazda");
}

TEST_F(LoginTest, RefusedAttemptsAreLoggedAsTyped) {
    struct Case {
        const char* name;
        const char* password;
    } cases[] = {
        {"rendszergazda", "rossz"},   // wrong password
        {"rendszergazda", "KULPERA"}, // password case matters
        {"Rendszergazda", "kulpera"}, // name in another letter case
        {"senki", "kulpera"},         // no such user
        {"x' OR '1'='1", "kulpera"},  // text stays data
    };
    const QString before = digestOf("rendszergazda");
    for (const Case& c : cases) {
        Tfrm_Login dlg;
        dlg.findChild<QLineEdit*>("edFelhasznalo")->setText(QString::fromUtf8(c.name));
        dlg.findChild<QLineEdit*>("edJelszo")->setText(QString::fromUtf8(c.password));
        sink.shown.clear();
        EXPECT_FALSE(dlg.ok()) << c.name;
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        ASSERT_EQ(sink.shown.size(), 1) << c.name;
        EXPECT_EQ(sink.lastText(), kWrong);
        EXPECT_EQ(sink.lastCaption(), "Hiba");
    }
    EXPECT_EQ(logRows("rendszergazda", "N"), 2);
    EXPECT_EQ(logRows("Rendszergazda", "N"), 1);
    EXPECT_EQ(logRows("senki", "N"), 1);
    EXPECT_EQ(testdb::adminInt("SELECT COUNT(*) FROM naplo", 0), 5);
    // A refused attempt leaves the stored digest alone.
    EXPECT_EQ(digestOf("rendszergazda"), before);
}

TEST_F(LoginTest, RightsSiteAndViewFlagsReachTheSettingsRecord) {
    addUser(
        "kata", "k1",
        "iras, cikkszerkeszt, nyomtathat, visszanezhet, szamlazhat, proformazhat, szb, excelbe, "
        "adoszmodosithat, globalnezet, csaksajat, bejovotlathat"
        "|'I','N','I','N','I','N','N','I','I','I','I','N'");
    sqlExec("INSERT INTO adoszam (adoszam, adoszam_nev, torolve) VALUES ('11111111-1-11','A','N')");
    ASSERT_EQ(loginBelep("kata", "k1"), LoginEredmeny::Sikeres);
    EXPECT_FALSE(Beall.Rendszergazda);
    EXPECT_TRUE(Beall.Iras);
    EXPECT_FALSE(Beall.Cikkszerkeszt);
    EXPECT_TRUE(Beall.Nyomtathat);
    EXPECT_FALSE(Beall.Visszanezhet);
    EXPECT_TRUE(Beall.Szamlazhat);
    EXPECT_FALSE(Beall.Proformazhat);
    EXPECT_FALSE(Beall.Szb);
    EXPECT_TRUE(Beall.Excelbe);
    EXPECT_TRUE(Beall.Globalnezet);
    EXPECT_TRUE(Beall.Csaksajat);
    EXPECT_FALSE(Beall.Bejovotlathat);
    EXPECT_EQ(Beall.Telephely, 2);
    EXPECT_EQ(Beall.Felhasznalo, "kata");
    // One active tax number: no choice, whatever the flag says.
    const int active = sqlInt("SELECT COUNT(*) FROM adoszam WHERE torolve = 'N'", 0);
    EXPECT_EQ(Beall.Adoszmodosithat, active > 1);
    sqlExec("INSERT INTO adoszam (adoszam, adoszam_nev, torolve) VALUES ('22222222-2-22','B','N')");
    ASSERT_EQ(loginBelep("kata", "k1"), LoginEredmeny::Sikeres);
    EXPECT_TRUE(Beall.Adoszmodosithat);
}

TEST_F(LoginTest, AdministratorHasEveryRightButThreeFlags) {
    addUser("fonok", "f1", "rendszergazda, bejovotlathat|'I','N'");
    testdb::adminExec("UPDATE felhasznalo SET telephely = NULL WHERE felhasznalo = 'fonok'");
    ASSERT_EQ(loginBelep("fonok", "f1"), LoginEredmeny::Sikeres);
    for (bool right : {Beall.Rendszergazda, Beall.Iras, Beall.Cikkszerkeszt, Beall.Nyomtathat,
                       Beall.Visszanezhet, Beall.Szamlazhat, Beall.Proformazhat, Beall.Excelbe,
                       Beall.Szb, Beall.Bejovotlathat})
        EXPECT_TRUE(right);
    EXPECT_FALSE(Beall.Csaksajat);
    EXPECT_FALSE(Beall.Globalnezet);
    EXPECT_FALSE(Beall.Adoszmodosithat);
    EXPECT_EQ(Beall.Telephely, 0); // no site: the start-up asks for one
}

TEST_F(LoginTest, StartWithoutLogin) {
    loginNelkul(Beall);
    EXPECT_TRUE(Beall.Rendszergazda);
    EXPECT_TRUE(Beall.Globalnezet);
    EXPECT_FALSE(Beall.Csaksajat);
    EXPECT_EQ(Beall.Felhasznalo, "rendszergazda");
    EXPECT_EQ(Beall.Telephely, 1);
    EXPECT_EQ(Beall.Adoszmodosithat,
              sqlInt("SELECT COUNT(*) FROM adoszam WHERE torolve='N'", 0) > 1);
}

TEST_F(LoginTest, OwnPasswordChange) {
    Tfrm_Login dlg;
    dlg.findChild<QLineEdit*>("edFelhasznalo")->setText("rendszergazda");
    dlg.findChild<QLineEdit*>("edJelszo")->setText("rossz");
    EXPECT_FALSE(dlg.ujJelszo("uj jelszó", "uj jelszó"));
    EXPECT_EQ(sink.lastText(), kWrong);

    dlg.findChild<QLineEdit*>("edJelszo")->setText("kulpera");
    EXPECT_FALSE(dlg.ujJelszo("uj jelszó", "uj jelszo"));
    EXPECT_EQ(sink.lastText(), "A megadott jelszavak nem egyezőek");
    EXPECT_EQ(loginBelep("rendszergazda", "kulpera"), LoginEredmeny::Sikeres);

    EXPECT_TRUE(dlg.ujJelszo("uj jelszó", "uj jelszó"));
    EXPECT_EQ(sink.lastText(), "Jelszó változtatás kész.");
    EXPECT_EQ(sink.lastCaption(), "Üzenet");
    EXPECT_NE(dlg.result(), QDialog::Accepted); // the window stays open
    EXPECT_EQ(loginBelep("rendszergazda", "uj jelszó"), LoginEredmeny::Sikeres);
    sink.shown.clear();
    EXPECT_NE(loginBelep("rendszergazda", "kulpera"), LoginEredmeny::Sikeres);
    // The whole password, not two letters a random salt may happen to hold.
    EXPECT_FALSE(digestOf("rendszergazda").contains("uj jelszó"));
    // Failed checks of the current password are logged like failed logins:
    // the one through "Új jelszó" and the old password afterwards.
    EXPECT_EQ(logRows("rendszergazda", "N"), 2);
}

TEST_F(LoginTest, NewUserGetsAFirstPasswordOfHisOwn) {
    EXPECT_EQ(alapJelszo(), "kulpera");
    Beall.Rendszergazda = true;
    QSqlRecord row = Tfrm_Felhasznalo::ujSor();
    EXPECT_FALSE(row.contains("jelszomd5"));
    EXPECT_EQ(row.value("bejovotlathat").toString(), "I");
    EXPECT_EQ(row.value("rendszergazda").toString(), "N");
    EXPECT_EQ(row.value("szamlazhat").toString(), "N");
    EXPECT_TRUE(row.isNull("telephely"));

    Tfrm_FelhasznaloSzerkeszt ed;
    ed.setRow(row, true);
    EXPECT_EQ(ed.findChild<QLabel*>("lbTelephely")->text(), "Nincs megadva");
    // The editor offers a random first password.
    const QString first = ed.findChild<QLineEdit*>("edElsoJelszo")->text();
    EXPECT_EQ(first.size(), 12);
    ed.findChild<QLineEdit*>("edKod")->setText("uj");
    ed.findChild<QLineEdit*>("edNev")->setText("Új Ember");
    ed.check("szamlazhat")->setChecked(true);
    ASSERT_TRUE(ed.ment());
    // The first password lets the new user in only to change it; the
    // default password does not.
    EXPECT_EQ(loginBelep("uj", "kulpera").error(), kWrong);
    EXPECT_EQ(loginBelep("uj", first), LoginEredmeny::JelszoCsere);
    ASSERT_TRUE(jelszoCsere("uj", first, "Saját-jelszó1", "Saját-jelszó1"));
    EXPECT_EQ(loginBelep("uj", "Saját-jelszó1"), LoginEredmeny::Sikeres);
    EXPECT_TRUE(Beall.Szamlazhat);
    EXPECT_FALSE(Beall.Iras);

    // An installation with its own default password: no one may choose it.
    testdb::adminExec("UPDATE beallit SET alapjelszo = 'Tavasz2024'");
    EXPECT_EQ(alapJelszo(), "Tavasz2024");
    Tfrm_FelhasznaloSzerkeszt ed2;
    ed2.setRow(Tfrm_Felhasznalo::ujSor(), true);
    EXPECT_NE(ed2.findChild<QLineEdit*>("edElsoJelszo")->text(), first);
    ed2.findChild<QLineEdit*>("edKod")->setText("uj2");
    ed2.findChild<QLineEdit*>("edElsoJelszo")->setText("Tavasz2024");
    EXPECT_FALSE(ed2.ment());
    EXPECT_EQ(sink.lastText(), "Az első jelszó nem lehet az alapértelmezett jelszó.");
    EXPECT_EQ(jelszoCsereEll("x", "Tavasz2024", "Tavasz2024").error(),
              "Az új jelszó nem lehet a régi, sem az alapértelmezett jelszó.");
}

TEST_F(LoginTest, EditorResetSiteAndRefusedRow) {
    addUser("bela", "b1", "iras|'I'");
    sqlExec("INSERT INTO telephely (telephely, telephely_nev) VALUES (7, 'Raktár')");
    Beall.Rendszergazda = true;
    Tfrm_Felhasznalo list;
    ASSERT_TRUE(list.locate("bela"));

    {
        // A reset followed by "Mégsem" leaves the old password.
        Tfrm_FelhasznaloSzerkeszt ed;
        ed.setRow(list.currentRow(), false);
        ed.jelszoVisszaallit();
    }
    EXPECT_EQ(loginBelep("bela", "b1"), LoginEredmeny::Sikeres);

    Tfrm_FelhasznaloSzerkeszt ed;
    ed.setRow(list.currentRow(), false);
    EXPECT_TRUE(ed.check("iras")->isChecked());
    ed.telephelyValasztva(7);
    EXPECT_EQ(ed.findChild<QLabel*>("lbTelephely")->text(), "Raktár");
    ed.jelszoVisszaallit();
    const QString given = ed.findChild<QLineEdit*>("edElsoJelszo")->text();
    ASSERT_TRUE(ed.ment());
    EXPECT_EQ(loginBelep("bela", "kulpera").error(), kWrong);
    EXPECT_EQ(loginBelep("bela", given), LoginEredmeny::JelszoCsere);
    ASSERT_TRUE(jelszoCsere("bela", given, "b2", "b2"));
    EXPECT_EQ(loginBelep("bela", "b2"), LoginEredmeny::Sikeres);
    EXPECT_EQ(Beall.Telephely, 7);

    ed.telephelyTorol();
    EXPECT_EQ(ed.findChild<QLabel*>("lbTelephely")->text(), "Nincs megadva");
    ASSERT_TRUE(ed.ment());
    EXPECT_EQ(testdb::adminInt("SELECT telephely FROM felhasznalo WHERE felhasznalo='bela'", 0),
              -1);

    // A login name the table refuses (taken, or empty) keeps the dialog open.
    ed.findChild<QLineEdit*>("edKod")->setText("rendszergazda");
    EXPECT_FALSE(ed.ment());
    EXPECT_EQ(sink.lastText(), "A(z) „Felhasználó kódja” mezőben megadott érték (rendszergazda) "
                               "már létezik, adjon meg másikat!");
    ed.findChild<QLineEdit*>("edKod")->setText("");
    EXPECT_FALSE(ed.ment());
    EXPECT_EQ(testdb::adminInt("SELECT COUNT(*) FROM felhasznalo", 0), 2);
}

TEST_F(LoginTest, UserListDeletesOnlyAfterYes) {
    addUser("bela", "b1", "iras|'I'");
    Beall.Rendszergazda = true;
    Tfrm_Felhasznalo list;
    EXPECT_EQ(list.windowTitle(), "Felhasználók adatai");
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.grid()->item(0, 0)->text(), "bela");
    ASSERT_TRUE(list.locate("bela"));
    sink.answers = {IdNo};
    EXPECT_FALSE(list.torol());
    EXPECT_EQ(sink.lastText(), "Valóban töröljem a sort?");
    EXPECT_EQ(sink.lastCaption(), "Megerősítés");
    EXPECT_EQ(list.rowCount(), 2);
    sink.answers = {IdYes};
    EXPECT_TRUE(list.torol());
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(testdb::adminInt("SELECT COUNT(*) FROM felhasznalo WHERE felhasznalo = 'bela'", -1),
              0);
}

TEST_F(LoginTest, NonAdministratorCannotOpenTheUserList) {
    Beall.Rendszergazda = false;
    felhasznaloLista();
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.lastText(), "Nincs jogosultság a művelethez.");
    EXPECT_EQ(sink.lastCaption(), "Hiba");
}
