// Rights held by the database: a clerk on the program's own restricted
// account trying to promote himself, switch logins off, empty the log and
// read the keys through plain SQL; the forced change of the default
// password in the real login window; slowed failed logins.

#include "admin/LoginAblak.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/TulajdonosTar.h"
#include "foundation/users/Login.h"
#include "tests/support/ClerkAndAdministrator.h"
#include "tests/support/ResultValue.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

using testdb::errorOf;
using testdb::textOf;

// Runs Fn on the modal window of type T once it is open (polled, bounded).
template <class T> void whenModal(const std::function<void(T*)>& fn) {
    auto* timer = new QTimer;
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, fn] {
        T* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (w == nullptr && ++*ticks < 400)
            return;
        timer->stop();
        timer->deleteLater();
        if (w == nullptr) {
            ADD_FAILURE() << "the window did not open";
            return;
        }
        fn(w);
    });
    timer->start(20);
}

// The clerk and the administrator, service keys, and the main connection on
// the program's restricted account holding only the role.
class Rights : public ClerkAndAdministratorTest {
protected:
    void SetUp() override {
        ClerkAndAdministratorTest::SetUp();
        if (HasFailure())
            return;
        testdb::adminExec(
            "UPDATE tulajdonos SET pirel_login = 'techuser', pirel_pwd = 'szolgaltatas-jelszo', "
            "pirel_xmlsign = 'alairo-kulcs', pirel_exchange = 'csere-kulcs'");
        testdb::adminExec("INSERT INTO vx_beallit (ftp_password) VALUES ('ftp-titok')");
    }
};

TEST_F(Rights, ClerkOnTheProgramAccountIsRefusedEverywhere) {
    ASSERT_EQ(loginBelep("kata", "k1"), LoginEredmeny::Sikeres);
    EXPECT_FALSE(Beall.Rendszergazda);
    const int logBefore = rootStr("SELECT COUNT(*) FROM naplo").toInt();
    const char* attacks[] = {
        // promote himself
        "UPDATE felhasznalo SET rendszergazda = 'I' WHERE felhasznalo = 'kata'",
        "INSERT INTO felhasznalo (felhasznalo, jelszomd5, rendszergazda) VALUES ('uj', 'x', 'I')",
        "CALL sp_felhasznalo_ment('kata', 'kata', '', 1, 'IIIIIIIIIIIIIII', '')",
        "INSERT INTO munkamenet (kapcsolat, csomopont, felhasznalo) "
        "VALUES (CONNECTION_ID(), fn_csomopont(), 'fonok')",
        "UPDATE munkamenet SET felhasznalo = 'fonok'",
        // switch logins off
        "UPDATE beallit SET belepjelszo = 'N'",
        "CALL sp_belepjelszo_allit('N')",
        // empty the log
        "DELETE FROM naplo",
        "TRUNCATE TABLE naplo",
        "UPDATE naplo SET sikeres = 'I'",
        "CALL sp_felhasznalo_torol('fonok')",
        // read the keys, the passwords and the digests
        "SELECT pirel_xmlsign FROM tulajdonos",
        "SELECT pirel_exchange, pirel_pwd FROM tulajdonos",
        "SELECT * FROM felhasznalo",
        "SELECT jelszomd5 FROM felhasznalo",
        "SELECT ftp_password FROM vx_beallit",
        "SELECT optipassword FROM beallit",
        "CALL sp_ftp_jelszo('vestora', 0)",
        "CALL sp_pirel_titkok_ment('x', 'x', 'x', 'x')",
    };
    for (const char* sql : attacks) {
        const int err = errorOf(mainDb(), QString::fromLatin1(sql));
        EXPECT_NE(err, 0) << sql;
        EXPECT_TRUE(err == 1142 || err == 1143 || err == 1044) << sql << ": " << err;
    }
    // The routines hand the clerk nothing secret either.
    QSqlQuery q(mainDb());
    ASSERT_TRUE(q.exec("CALL sp_pirel_titkok()"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("pirel_xmlsign").toString(), "");
    EXPECT_EQ(q.value("pirel_exchange").toString(), "");
    EXPECT_EQ(q.value("pirel_pwd").toString(), "");
    q.finish();
    // The user list shows him only himself, without digests.
    ASSERT_TRUE(q.exec("SELECT * FROM vw_felhasznalo"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("felhasznalo").toString(), "kata");
    EXPECT_FALSE(q.record().contains("jelszomd5"));
    EXPECT_FALSE(q.next());
    q.finish();

    EXPECT_EQ(rootStr("SELECT rendszergazda FROM felhasznalo WHERE felhasznalo = 'kata'"), "N");
    EXPECT_EQ(rootStr("SELECT COUNT(*) FROM felhasznalo"), "3");
    EXPECT_EQ(rootStr("SELECT belepjelszo FROM beallit"), "I");
    EXPECT_EQ(rootStr("SELECT COUNT(*) FROM naplo").toInt(), logBefore);
    EXPECT_EQ(rootStr("SELECT COUNT(*) FROM munkamenet WHERE felhasznalo = 'fonok'"), "0");
    EXPECT_EQ(rootStr("SELECT pirel_xmlsign FROM tulajdonos"), "alairo-kulcs");
    // The next start asks for a login again and gives the clerk no more.
    closeMainConnection();
    openMainConnection(params);
    ASSERT_EQ(loginBelep("kata", "k1"), LoginEredmeny::Sikeres);
    EXPECT_FALSE(Beall.Rendszergazda);
}

TEST_F(Rights, TheLoggedInUserOfTheConnectionDecides) {
    // Before any login the account may do nothing guarded.
    EXPECT_EQ(errorOf(mainDb(), "CALL sp_belepjelszo_allit('N')"), 1142);
    ASSERT_EQ(loginBelep("fonok", "f1"), LoginEredmeny::Sikeres);
    EXPECT_TRUE(Beall.Rendszergazda);
    pirelTitkokBetolt(Beall);
    EXPECT_EQ(Beall.Pirel_xmlsign, "alairo-kulcs");
    EXPECT_EQ(Beall.Pirel_exchange, "csere-kulcs");
    EXPECT_EQ(Beall.Pirel_pwd, "szolgaltatas-jelszo");
    EXPECT_TRUE(jogVan("iras"));
    EXPECT_FALSE(jogVan("csaksajat"));

    // A second connection of the same account has no login of its own.
    QSqlDatabase other = openNamedConnection("masik_" + params.user, params);
    EXPECT_EQ(errorOf(other, "CALL sp_belepjelszo_allit('N')"), 1142);
    EXPECT_EQ(errorOf(other, "CALL sp_felhasznalo_torol('kata')"), 1142);
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("masik_" + params.user);

    // A reconnect (the connection lost, not closed by the program) loses
    // the login until the program takes it over with the token only it
    // holds.
    mainDb().close();
    openMainConnection(params);
    EXPECT_EQ(errorOf(mainDb(), "CALL sp_felhasznalo_torol('kata')"), 1142);
    EXPECT_TRUE(munkamenetFolytat());
    EXPECT_EQ(rootStr("SELECT COUNT(*) FROM munkamenet"), "1");

    // The administrator's own connection may.
    EXPECT_EQ(errorOf(mainDb(), "CALL sp_felhasznalo_ment('kata', 'kata', 'Kata', 1, "
                                "'NINNNNNNNNNNNIN', '')"),
              0);
    EXPECT_EQ(rootStr("SELECT iras FROM felhasznalo WHERE felhasznalo = 'kata'"), "I");
    EXPECT_EQ(errorOf(mainDb(), "CALL sp_belepjelszo_allit('N')"), 0);
    EXPECT_EQ(rootStr("SELECT belepjelszo FROM beallit"), "N");
}

// The seeded administrator still has the default password: the login
// window asks for a new one, refuses an empty one and the default, and
// lets him in with the new one only.
TEST_F(Rights, DefaultPasswordMustBeChangedInTheLoginWindow) {
    Tfrm_Login dlg;
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.findChild<QLineEdit*>("edFelhasznalo")->setFocus();
    QTest::keyClicks(dlg.findChild<QLineEdit*>("edFelhasznalo"), "rendszergazda");
    QTest::keyClick(dlg.findChild<QLineEdit*>("edFelhasznalo"), Qt::Key_Return);
    QTest::keyClicks(dlg.findChild<QLineEdit*>("edJelszo"), "kulpera");

    struct Step {
        const char* first;
        const char* second;
        const char* message;
    };
    const Step steps[] = {
        {"", "", "Üres jelszó nem adható meg."},
        {"kulpera", "kulpera", "Az új jelszó nem lehet a régi, sem az alapértelmezett jelszó."},
        {"Tavasz-2026", "Tavasz-2025", "A megadott jelszavak nem egyezőek"},
        {"Tavasz-2026", "Tavasz-2026", "Jelszó változtatás kész."},
    };
    bool seen = false;
    whenModal<Tfrm_JelszoCsere>([&](Tfrm_JelszoCsere* change) {
        seen = true;
        auto* ed1 = change->findChild<QLineEdit*>("edUj");
        auto* ed2 = change->findChild<QLineEdit*>("edUj2");
        ASSERT_NE(ed1, nullptr);
        ASSERT_NE(ed2, nullptr);
        for (const Step& s : steps) {
            ed1->clear();
            ed2->clear();
            QTest::keyClicks(ed1, QString::fromUtf8(s.first));
            QTest::keyClick(ed1, Qt::Key_Return);
            QTest::keyClicks(ed2, QString::fromUtf8(s.second));
            QTest::keyClick(ed2, Qt::Key_Return);
            EXPECT_EQ(sink.lastText(), QString::fromUtf8(s.message)) << s.first;
        }
        if (change->isVisible())
            change->reject();
    });
    QTest::keyClick(dlg.findChild<QLineEdit*>("edJelszo"), Qt::Key_Return);
    EXPECT_TRUE(seen);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(Beall.Rendszergazda);
    EXPECT_EQ(Beall.Felhasznalo, "rendszergazda");
    EXPECT_EQ(rootStr("SELECT jelszocsere FROM felhasznalo WHERE felhasznalo = 'rendszergazda'"),
              "N");
    sink.shown.clear();
    EXPECT_NE(loginBelep("rendszergazda", "kulpera"), LoginEredmeny::Sikeres);
    EXPECT_EQ(loginBelep("rendszergazda", "Tavasz-2026"), LoginEredmeny::Sikeres);
}

// Cancelling the change leaves the user outside: no session, no rights.
TEST_F(Rights, CancelledChangeLeavesTheUserOut) {
    Tfrm_Login dlg;
    dlg.findChild<QLineEdit*>("edFelhasznalo")->setText("rendszergazda");
    dlg.findChild<QLineEdit*>("edJelszo")->setText("kulpera");
    whenModal<Tfrm_JelszoCsere>(
        [](Tfrm_JelszoCsere* change) { QTest::keyClick(change, Qt::Key_Escape); });
    EXPECT_FALSE(dlg.ok());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(errorOf(mainDb(), "CALL sp_belepjelszo_allit('N')"), 1142);
    EXPECT_EQ(rootStr("SELECT COUNT(*) FROM munkamenet"), "0");
}

// Failed logins are logged, also through "Új jelszó", and after three of
// them each further attempt of the name waits longer; an unknown name gets
// a salt like a known one's, the same each time.
TEST_F(Rights, FailedLoginsAreLoggedAndSlowed) {
    EXPECT_NE(loginBelep("kata", "rossz1"), LoginEredmeny::Sikeres);
    EXPECT_NE(loginBelep("kata", "rossz2"), LoginEredmeny::Sikeres);
    EXPECT_FALSE(jelszoCsere("kata", "rossz3", "uj-jelszo", "uj-jelszo"));
    EXPECT_EQ(rootStr("SELECT COUNT(*) FROM naplo WHERE felhasznalo = 'kata' AND sikeres = 'N'"),
              "3");
    // The fourth attempt waits a second, the fifth two, the sixth four even
    // with the right password; a success ends the series. Each log row
    // holds the wait the server gave the attempt, and the server's own
    // clock moved on by at least that much meanwhile.
    auto serverAttempt = [] {
        QSqlQuery q(mainDb());
        EXPECT_TRUE(q.exec("CALL sp_belepes('kata', 'nem-jo')"));
        EXPECT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "N");
    };
    auto waited = [this](const std::function<void()>& attempt) {
        const QString before = rootStr("SELECT SYSDATE()");
        attempt();
        return rootStr(
            "SELECT CONCAT(varakozas, ' ', TIMESTAMPDIFF(SECOND, ?, rogzitve) >= varakozas) FROM "
            "naplo WHERE felhasznalo = 'kata' ORDER BY naplo DESC LIMIT 1",
            {before});
    };
    EXPECT_EQ(waited(serverAttempt), "1 1");
    EXPECT_EQ(waited(serverAttempt), "2 1");
    EXPECT_EQ(waited([] { EXPECT_EQ(loginBelep("kata", "k1"), LoginEredmeny::Sikeres); }), "4 1");
    EXPECT_EQ(waited(serverAttempt), "0 1");
    EXPECT_EQ(rootStr("SELECT GROUP_CONCAT(CONCAT(sikeres, varakozas) ORDER BY naplo) FROM naplo "
                      "WHERE felhasznalo = 'kata'"),
              "N0,N0,N0,N1,N2,I4,N0");

    auto salt = [](const QString& name) {
        try {
            const QList<QSqlRecord> rows = sqlRows("CALL sp_belepes_so(?)", {name});
            if (rows.isEmpty())
                return QStringList{"<hiba>"};
            const QSqlRecord& r = rows.first();
            return QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString()};
        } catch (const SqlError&) {
            return QStringList{"<hiba>"};
        }
    };
    const QStringList known = salt("kata");
    const QStringList unknown = salt("senki");
    EXPECT_EQ(unknown.value(0), known.value(0));
    EXPECT_EQ(unknown.value(1), known.value(1));
    EXPECT_EQ(unknown.value(2).size(), known.value(2).size());
    EXPECT_EQ(salt("senki"), unknown);
    EXPECT_NE(unknown.value(2), known.value(2));
    EXPECT_NE(loginBelep("senki", "k1"), LoginEredmeny::Sikeres);
    EXPECT_EQ(rootStr("SELECT COUNT(*) FROM naplo WHERE felhasznalo = 'senki' AND sikeres = 'N'"),
              "1");
}

} // namespace

// The line rule's function is open to a plain client on the program's
// account (the item editor's price levels ask it); the routine that hands
// out the role's grants is not.
TEST_F(Rights, LineRuleOpenToThePlainClientGrantsNot) {
    QSqlDatabase plain = openNamedConnection("plain_" + params.user, params);
    // 1 piece at a gross 1 000 Ft, 27 %: VAT 1000 × 27 / 127 = 212.6 → 213.
    EXPECT_EQ(textOf(plain, "SELECT fn_sor_afa(1, 1000, 'I', 27, 0)"), "213");
    // Net 1 000 Ft at 27 %: VAT 270.
    EXPECT_EQ(textOf(plain, "SELECT fn_sor_afa(1, 1000, 'N', 27, 0)"), "270");
    EXPECT_NE(errorOf(plain, "CALL szerep_jogok()"), 0);
    plain.close();
    plain = QSqlDatabase();
    QSqlDatabase::removeDatabase("plain_" + params.user);
}
