// First passwords are private: the administrator gives each new user a
// first password of his own in the users window (a random one offered and
// shown once), the user must change it at his first login, and no one who
// knows the default password takes a new account over; users an earlier
// version left on the default password lose it at the upgrade, the seeded
// administrator keeps his documented start.

#include "PennarPaths.h"
#include "admin/Felhasznalo.h"
#include "admin/LoginAblak.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/users/Login.h"
#include "tests/support/ClerkAndAdministrator.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/ResultValue.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

using testdb::errorOf;
using testdb::textOf;

const QString kWrong = QStringLiteral("Érvénytelen felhasználó, vagy jelszó");

// Clicks the push button of W captioned Text.
void click(QWidget* w, const QString& text) {
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        if (b->text() == text) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
}

// The text of the box that shows a saved first password.
QString shownOnce(const QString& user, const QString& password) {
    return QStringLiteral("A(z) „%1” felhasználó első jelszava: %2\r\nAdja át neki: az első "
                          "belépéskor meg kell változtatnia. Ez a jelszó többé nem "
                          "jeleníthető meg.")
        .arg(user, password);
}

// Logins required, an administrator ("fonok", "f1") and a clerk ("kata",
// "k1"); the main connection on the program's account as the install makes
// it, root on a connection of its own.
class FirstPasswords : public ClerkAndAdministratorTest {
protected:
    // Prepares users, settings and secrets as the administrator and opens
    // the program's accounts it attacks or works on itself.
    bool onProgramAccount() const override { return false; }
    void SetUp() override {
        ClerkAndAdministratorTest::SetUp();
        if (HasFailure())
            return;
        program = testdb::programAccount(params, QStringLiteral("fp_"));
        ASSERT_FALSE(HasFailure());
        root = openNamedConnection(QStringLiteral("root_") + program.user, params);
        openMainConnection(program);
    }
    void TearDown() override {
        root.close();
        root = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("root_") + program.user);
        if (!program.user.isEmpty())
            testdb::dropAccount(program);
        ClerkAndAdministratorTest::TearDown();
    }
    QString rootText(const QString& sql, const QVariantList& values = {}) {
        return textOf(root, sql, values);
    }

    // Another workstation: a new connection on the program's account, no
    // one logged in.
    void newWorkstation() {
        closeMainConnection();
        openMainConnection(program);
        Beall = TBeall{};
    }

    // "Új Felhasználó" in the users window: the login name and one right
    // typed and ticked, the offered first password read, "OK". Returns the
    // password the editor offered.
    QString newUserInTheWindow(Tfrm_Felhasznalo& list, const QString& name, const char* right) {
        QString offered;
        onModal<Tfrm_FelhasznaloSzerkeszt>([&](Tfrm_FelhasznaloSzerkeszt* ed) {
            offered = ed->findChild<QLineEdit*>("edElsoJelszo")->text();
            QTest::keyClicks(ed->findChild<QLineEdit*>("edKod"), name);
            QCheckBox* box = ed->check(QString::fromLatin1(right));
            ASSERT_NE(box, nullptr);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
            click(ed, QStringLiteral("OK"));
            if (ed->isVisible())
                ed->reject();
        });
        click(&list, QStringLiteral("Új Felhasználó"));
        return offered;
    }

    // The login window with Name and Password typed; the forced change
    // types New twice. True when the window closed logged in.
    bool loginWindow(const QString& name, const QString& password, const QString& uj, bool* asked) {
        Tfrm_Login dlg;
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        dlg.findChild<QLineEdit*>("edFelhasznalo")->setFocus();
        QTest::keyClicks(dlg.findChild<QLineEdit*>("edFelhasznalo"), name);
        QTest::keyClick(dlg.findChild<QLineEdit*>("edFelhasznalo"), Qt::Key_Return);
        QTest::keyClicks(dlg.findChild<QLineEdit*>("edJelszo"), password);
        *asked = false;
        if (!uj.isEmpty())
            onModal<Tfrm_JelszoCsere>([&](Tfrm_JelszoCsere* change) {
                *asked = true;
                auto* ed1 = change->findChild<QLineEdit*>(QStringLiteral("edUj"));
                auto* ed2 = change->findChild<QLineEdit*>(QStringLiteral("edUj2"));
                ASSERT_NE(ed1, nullptr);
                ASSERT_NE(ed2, nullptr);
                QTest::keyClicks(ed1, uj);
                QTest::keyClick(ed1, Qt::Key_Return);
                QTest::keyClicks(ed2, uj);
                QTest::keyClick(ed2, Qt::Key_Return);
                if (change->isVisible())
                    change->reject();
            });
        QTest::keyClick(dlg.findChild<QLineEdit*>("edJelszo"), Qt::Key_Return);
        return dlg.result() == QDialog::Accepted;
    }

    ConnParams program;
    QSqlDatabase root;
};

} // namespace

TEST_F(FirstPasswords, ANewUserGetsAPrivateFirstPasswordAndChangesItAtTheFirstLogin) {
    ASSERT_EQ(loginBelep("fonok", "f1"), LoginEredmeny::Sikeres);
    Tfrm_Felhasznalo list;
    list.show();

    // Two new users: each is offered a random first password of twelve
    // letters and digits, none of them the default, and each is shown once
    // when saved.
    const QString first = newUserInTheWindow(list, QStringLiteral("uj"), "szamlazhat");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z2-9]{12}$")).match(first).hasMatch())
        << first.toStdString();
    EXPECT_EQ(sink.lastText(), shownOnce(QStringLiteral("uj"), first));
    const QString second = newUserInTheWindow(list, QStringLiteral("uj2"), "iras");
    EXPECT_EQ(sink.lastText(), shownOnce(QStringLiteral("uj2"), second));
    EXPECT_NE(first, second);
    for (const QString& p : {first, second})
        EXPECT_NE(p, alapJelszo());
    EXPECT_EQ(list.rowCount(), 5);
    EXPECT_EQ(rootText("SELECT GROUP_CONCAT(CONCAT(felhasznalo, jelszocsere, szamlazhat, iras) "
                       "ORDER BY felhasznalo) FROM felhasznalo WHERE felhasznalo LIKE 'uj%'"),
              "ujIIN,uj2INI");
    // Stored as a verifier only: neither the password nor the digest the
    // program sent.
    EXPECT_FALSE(
        rootText("SELECT jelszomd5 FROM felhasznalo WHERE felhasznalo = 'uj'").contains(first));
    // Opened again, the editor does not show it.
    ASSERT_TRUE(list.locate(QStringLiteral("uj")));
    {
        Tfrm_FelhasznaloSzerkeszt ed;
        ed.setRow(list.currentRow(), false);
        EXPECT_EQ(ed.findChild<QLineEdit*>("edElsoJelszo")->text(), "");
    }

    // Another workstation, where a clerk knows the default password: he
    // neither logs in as the new user nor chooses the new user's password.
    newWorkstation();
    sink.shown.clear();
    EXPECT_EQ(loginBelep("uj", "kulpera").error(), kWrong);
    EXPECT_EQ(jelszoCsere("uj", "kulpera", "Az-enyem-1", "Az-enyem-1").error(), kWrong);
    EXPECT_TRUE(sink.shown.isEmpty());
    EXPECT_EQ(textOf(mainDb(), "SELECT fn_jog('szamlazhat')"), "0");
    // Logged in as himself, he cannot make the new user an administrator.
    ASSERT_EQ(loginBelep("kata", "k1"), LoginEredmeny::Sikeres);
    EXPECT_EQ(errorOf(mainDb(), "CALL sp_felhasznalo_ment('uj', 'uj', '', 1, 'IIIIIIIIIIIIIII', "
                                "'')"),
              1142);
    EXPECT_EQ(rootText("SELECT CONCAT(rendszergazda, jelszocsere) FROM felhasznalo "
                       "WHERE felhasznalo = 'uj'"),
              "NI");

    // The new user's first login through the login window: the first
    // password lets him in only after he chose his own.
    newWorkstation();
    bool asked = false;
    EXPECT_TRUE(loginWindow(QStringLiteral("uj"), first, QStringLiteral("Sajat-Jelszo-7"), &asked));
    EXPECT_TRUE(asked);
    EXPECT_EQ(Beall.Felhasznalo, "uj");
    EXPECT_TRUE(Beall.Szamlazhat);
    EXPECT_FALSE(Beall.Rendszergazda);
    EXPECT_EQ(textOf(mainDb(), "SELECT fn_jog('szamlazhat')"), "1");
    EXPECT_EQ(rootText("SELECT jelszocsere FROM felhasznalo WHERE felhasznalo = 'uj'"), "N");
    newWorkstation();
    sink.shown.clear();
    EXPECT_EQ(loginBelep("uj", first).error(), kWrong);
    EXPECT_EQ(loginBelep("uj", QStringLiteral("Sajat-Jelszo-7")), LoginEredmeny::Sikeres);
}

// "Jelszó visszaállítás" offers a new random first password; "Mégsem"
// keeps the old one, "OK" saves the new one, shows it once and asks for a
// change at the next login. The administrator may type his own first
// password, but neither none for a new user nor the default one.
TEST_F(FirstPasswords, AResetGivesANewFirstPasswordAndTheDefaultIsRefused) {
    ASSERT_EQ(loginBelep("fonok", "f1"), LoginEredmeny::Sikeres);
    Tfrm_Felhasznalo list;
    list.show();
    ASSERT_TRUE(list.locate(QStringLiteral("kata")));

    onModal<Tfrm_FelhasznaloSzerkeszt>([](Tfrm_FelhasznaloSzerkeszt* ed) {
        EXPECT_EQ(ed->findChild<QLineEdit*>("edElsoJelszo")->text(), "");
        click(ed, QStringLiteral("Jelszó visszaállítás"));
        EXPECT_EQ(ed->findChild<QLineEdit*>("edElsoJelszo")->text().size(), 12);
        click(ed, QStringLiteral("Mégsem"));
    });
    click(&list, QStringLiteral("Szerkeszt"));
    EXPECT_EQ(rootText("SELECT jelszocsere FROM felhasznalo WHERE felhasznalo = 'kata'"), "N");

    QString given;
    onModal<Tfrm_FelhasznaloSzerkeszt>([&](Tfrm_FelhasznaloSzerkeszt* ed) {
        click(ed, QStringLiteral("Jelszó visszaállítás"));
        given = ed->findChild<QLineEdit*>("edElsoJelszo")->text();
        click(ed, QStringLiteral("OK"));
        if (ed->isVisible())
            ed->reject();
    });
    click(&list, QStringLiteral("Szerkeszt"));
    EXPECT_EQ(given.size(), 12);
    EXPECT_EQ(sink.lastText(), shownOnce(QStringLiteral("kata"), given));
    EXPECT_EQ(rootText("SELECT jelszocsere FROM felhasznalo WHERE felhasznalo = 'kata'"), "I");

    // What the administrator types in "Első jelszó" instead.
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"", "Az új felhasználónak első jelszót kell adni."},
        {"kulpera", "Az első jelszó nem lehet az alapértelmezett jelszó."},
    };
    for (const Case& c : cases) {
        Tfrm_FelhasznaloSzerkeszt ed;
        ed.setRow(Tfrm_Felhasznalo::ujSor(), true);
        ed.show();
        QTest::keyClicks(ed.findChild<QLineEdit*>("edKod"), QStringLiteral("masik"));
        ed.findChild<QLineEdit*>("edElsoJelszo")->clear();
        QTest::keyClicks(ed.findChild<QLineEdit*>("edElsoJelszo"), QString::fromUtf8(c.typed));
        click(&ed, QStringLiteral("OK"));
        EXPECT_EQ(sink.lastText(), QString::fromUtf8(c.message)) << c.typed;
        EXPECT_TRUE(ed.isVisible()) << c.typed;
    }
    EXPECT_EQ(rootText("SELECT COUNT(*) FROM felhasznalo WHERE felhasznalo = 'masik'"), "0");

    newWorkstation();
    sink.shown.clear();
    EXPECT_EQ(loginBelep("kata", "k1").error(), kWrong);
    EXPECT_EQ(loginBelep("kata", given), LoginEredmeny::JelszoCsere);
    ASSERT_TRUE(jelszoCsere("kata", given, "Kata-Sajat-2", "Kata-Sajat-2"));
    EXPECT_EQ(loginBelep("kata", "Kata-Sajat-2"), LoginEredmeny::Sikeres);
}

// An older database: users set up or reset by the earlier version and not
// logged in since are on the default password, one as the program's digest,
// one as an old MD5 digest; another user has his own password. The upgrade
// takes the default back from them (the administrator gives each a new
// first password); the seeded administrator keeps "kulpera" to change at
// his first login, as the README tells.
TEST_F(FirstPasswords, TheUpgradeTakesTheSharedDefaultBack) {
    ASSERT_EQ(errorOf(root,
                      "INSERT INTO felhasznalo (felhasznalo, jelszomd5, jelszocsere, telephely, "
                      "rendszergazda) VALUES ('regi', ?, 'I', 1, 'N'), ('regi2', MD5('kulpera'), "
                      "'I', 1, 'N'), ('regiadmin', ?, 'I', 1, 'I'), ('sajat', ?, 'N', 1, 'N')",
                      {jelszoHash("kulpera").value(), jelszoHash("kulpera").value(),
                       jelszoHash("s1").value()}),
              0);
    const QString step = QStringLiteral("2950_elso_jelszavak.sql");
    for (const QString& other : QDir(PENNAR_SOURCE_DIR "/schema/upgrade")
                                    .entryList({QStringLiteral("*.sql")}, QDir::Files))
        ASSERT_EQ(errorOf(root,
                          "INSERT IGNORE INTO schema_lepes (lepes, alkalmazva) VALUES (?, NOW())",
                          {other}),
                  0);
    ASSERT_EQ(errorOf(root, "DELETE FROM schema_lepes WHERE lepes = ?", {step}), 0);
    // Before the upgrade the default lets such a user in, to change it.
    EXPECT_EQ(loginBelep("regi", "kulpera"), LoginEredmeny::JelszoCsere);
    ASSERT_EQ(errorOf(root, "DELETE FROM naplo"), 0);

    closeMainConnection();
    QProcess p;
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    p.start(QStringLiteral(PENNAR_SOURCE_DIR "/scripts/upgrade-schema"), {params.database});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The routines were made again: the install grants the account again.
    program = testdb::programAccount(params, QStringLiteral("fp_"));
    openMainConnection(program);
    EXPECT_EQ(rootText("SELECT COUNT(*) FROM schema_lepes WHERE lepes = ?", {step}), "1");

    sink.shown.clear();
    for (const char* name : {"regi", "regi2", "regiadmin"}) {
        EXPECT_EQ(loginBelep(QString::fromLatin1(name), "kulpera").error(), kWrong) << name;
        EXPECT_EQ(jelszoCsere(QString::fromLatin1(name), "kulpera", "Atvett-1", "Atvett-1").error(),
                  kWrong)
            << name;
    }
    EXPECT_TRUE(sink.shown.isEmpty());
    EXPECT_EQ(loginBelep("rendszergazda", "kulpera"), LoginEredmeny::JelszoCsere);
    EXPECT_EQ(loginBelep("sajat", "s1"), LoginEredmeny::Sikeres);
    EXPECT_EQ(loginBelep("fonok", "f1"), LoginEredmeny::Sikeres);

    // The administrator gives "regi" a first password of his own.
    Tfrm_Felhasznalo list;
    ASSERT_TRUE(list.locate(QStringLiteral("regi")));
    Tfrm_FelhasznaloSzerkeszt ed;
    ed.setRow(list.currentRow(), false);
    ed.jelszoVisszaallit();
    const QString given = ed.findChild<QLineEdit*>("edElsoJelszo")->text();
    ASSERT_TRUE(ed.ment());
    newWorkstation();
    EXPECT_EQ(loginBelep("regi", given), LoginEredmeny::JelszoCsere);
}

// The demo database's documented start: logins switched on, the
// administrator "rendszergazda" with "kulpera", changed at the first login
// in the login window.
class DemoFirstLogin : public DemoDbTest {
protected:
    // Prepares users, settings and secrets as the administrator and opens
    // the program's accounts it attacks or works on itself.
    bool onProgramAccount() const override { return false; }
    void TearDown() override {
        if (!program.user.isEmpty())
            testdb::dropAccount(program);
        Beall = TBeall{};
        DemoDbTest::TearDown();
    }
    ConnParams program;
    TestMsgSink sink;
};

TEST_F(DemoFirstLogin, TheAdministratorStartsWithKulperaAndChangesIt) {
    sqlExec("UPDATE beallit SET belepjelszo = 'I'");
    program = testdb::programAccount(params, QStringLiteral("df_"));
    openMainConnection(program);
    Beall = TBeall{};
    Tfrm_Login dlg;
    dlg.findChild<QLineEdit*>("edFelhasznalo")->setText(QStringLiteral("rendszergazda"));
    dlg.findChild<QLineEdit*>("edJelszo")->setText(QStringLiteral("kulpera"));
    bool asked = false;
    onModal<Tfrm_JelszoCsere>([&](Tfrm_JelszoCsere* change) {
        asked = true;
        change->findChild<QLineEdit*>(QStringLiteral("edUj"))->setText(QStringLiteral("Demo-2026"));
        change->findChild<QLineEdit*>(QStringLiteral("edUj2"))
            ->setText(QStringLiteral("Demo-2026"));
        click(change, QStringLiteral("OK"));
        if (change->isVisible())
            change->reject();
    });
    EXPECT_TRUE(dlg.ok());
    EXPECT_TRUE(asked);
    EXPECT_TRUE(Beall.Rendszergazda);
    EXPECT_EQ(textOf(mainDb(), "SELECT fn_jog('rendszergazda')"), "1");
    closeMainConnection();
    openMainConnection(program);
    EXPECT_EQ(loginBelep("rendszergazda", "kulpera").error(), kWrong);
    EXPECT_EQ(loginBelep("rendszergazda", "Demo-2026"), LoginEredmeny::Sikeres);
}
