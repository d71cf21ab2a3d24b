// Logins that end: a logout and the program's close end the session, and a
// token opens nothing afterwards; a login whose connection ended another
// way is taken over only by the same database account, within the grace
// after its last sign of life, within a day of the login, and never when
// the server started after it.

#include "foundation/db/Connection.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/settings/Beall.h"
#include "foundation/users/Login.h"
#include "tests/support/ClerkAndAdministrator.h"
#include "tests/support/ResultValue.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <functional>

namespace {

using testdb::textOf;

// An administrator whose password is stored as an old MD5 digest, so that
// a plain client logs in with the digest alone (no salt to work with).
constexpr char kOldAdmin[] = "regi";
constexpr char kOldPassword[] = "r1";

QString md5Proof() {
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray(kOldPassword), QCryptographicHash::Md5).toHex());
}

class SessionEnd : public ClerkAndAdministratorTest {
protected:
    void SetUp() override {
        ClerkAndAdministratorTest::SetUp();
        if (HasFailure())
            return;
        testdb::adminExec(QStringLiteral("INSERT INTO felhasznalo (felhasznalo, jelszomd5, "
                                         "telephely, rendszergazda) VALUES (?, ?, 1, 'I')"),
                          {QString::fromLatin1(kOldAdmin), md5Proof()});
        other = testdb::programAccount(params, QStringLiteral("masik_"));
    }
    void TearDown() override {
        for (const QString& name : opened) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
        if (!other.user.isEmpty())
            testdb::dropAccount(other);
        ClerkAndAdministratorTest::TearDown();
    }

    // A plain client's connection on Account.
    QSqlDatabase connect(const QString& name, const ConnParams& account) {
        opened << name;
        return openNamedConnection(name, account);
    }
    // The plain client's login as the administrator: the token it gets.
    static QString login(QSqlDatabase db) {
        QSqlQuery q(db);
        QString token;
        try {
            const qsizetype variables =
                execRows(db, q, QStringLiteral("CALL sp_belepes(?, ?)"),
                         {QString::fromLatin1(kOldAdmin), md5Proof()}, QString());
            if (q.next() && q.value(0).toString() == QLatin1String("I"))
                token = q.value(QStringLiteral("token")).toString();
            q.clear();
            clearRowValues(db, variables);
        } catch (const SqlError& e) {
            ADD_FAILURE() << e.what();
        }
        return token;
    }
    static QString takeOver(QSqlDatabase db, const QString& token) {
        return textOf(db, QStringLiteral("CALL sp_munkamenet_folytat(?)"), {token});
    }
    // The administrator's right as the database sees it on the connection:
    // "1" only while a logged-in administrator's session is on it.
    static QString adminRight(QSqlDatabase db) {
        return textOf(db, QStringLiteral("SELECT fn_jog('rendszergazda')"));
    }
    QString sessions() const { return rootStr(QStringLiteral("SELECT COUNT(*) FROM munkamenet")); }
    // Closes Db as a lost connection ends (no logout) and waits until the
    // server no longer lists it.
    void lose(QSqlDatabase db) {
        const QString id = textOf(db, QStringLiteral("SELECT CONNECTION_ID()"));
        db.close();
        QTRY_COMPARE(rootStr(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                            "WHERE ID = ?"),
                             {id}),
                     QStringLiteral("0"));
    }

    ConnParams other;
    QStringList opened;
};

// What happens to the first connection's login before another connection
// offers its token.
struct TakeOverCase {
    const char* name;
    // Run on the administrator's connection (the clock of the login moved
    // back, the server's start after it), or on the first connection.
    std::function<void(QSqlDatabase& first)> before;
    bool firstStaysOpen;
    // The first connection, left open, keeps its login.
    bool firstKeepsLogin;
    bool otherAccount;
    const char* answer;
    // The login row is there afterwards.
    bool rowLeft;
};

TEST_F(SessionEnd, ALoginIsTakenOverOnlyShortlyAndByItsOwnAccount) {
    const auto admin = [](const char* sql) {
        return [sql](QSqlDatabase&) { testdb::adminExec(QString::fromUtf8(sql)); };
    };
    const TakeOverCase cases[] = {
        // A lost connection, the program back within the grace.
        {"lost, same account", [](QSqlDatabase&) {}, false, false, false, "I", true},
        // A network that dropped the connection without the server noticing.
        {"still open, same account", [](QSqlDatabase&) {}, true, false, false, "I", true},
        // Another workstation's account holding the token takes nothing,
        // and the login stays for its own program.
        {"lost, other account", [](QSqlDatabase&) {}, false, false, true, "N", true},
        {"still open, other account", [](QSqlDatabase&) {}, true, true, true, "N", true},
        // The logout ends it, on a connection that stays open too.
        {"logged out",
         [](QSqlDatabase& first) { testdb::errorOf(first, QStringLiteral("CALL sp_kilepes()")); },
         true, false, false, "N", false},
        // The grace (two minutes) after the last sign of life is over.
        {"past the grace", admin("UPDATE munkamenet SET elo = SYSDATE() - INTERVAL 121 SECOND"),
         false, false, false, "N", false},
        {"just within the grace",
         admin("UPDATE munkamenet SET elo = SYSDATE() - INTERVAL 100 SECOND"), false, false, false,
         "I", true},
        // The login is more than a day old: expired, though the connection
        // gave a sign of life a moment ago.
        {"expired", admin("UPDATE munkamenet SET belepve = SYSDATE() - INTERVAL 25 HOUR"), false,
         false, false, "N", false},
        // Bound before the server started: its connection ended with the
        // server, whatever its clock says.
        {"older than the server",
         admin("UPDATE munkamenet SET letrehozva = SYSDATE() - INTERVAL ((SELECT "
               "CAST(VARIABLE_VALUE AS UNSIGNED) FROM information_schema.GLOBAL_STATUS WHERE "
               "VARIABLE_NAME = 'UPTIME') + 60) SECOND, elo = SYSDATE()"),
         false, false, false, "N", false},
    };
    int n = 0;
    for (const TakeOverCase& c : cases) {
        SCOPED_TRACE(c.name);
        testdb::adminExec(QStringLiteral("DELETE FROM munkamenet"));
        QSqlDatabase first = connect(QStringLiteral("elso_%1").arg(n), params);
        const QString token = login(first);
        ASSERT_EQ(token.size(), 64);
        EXPECT_EQ(adminRight(first), "1");
        c.before(first);
        if (!c.firstStaysOpen)
            lose(first);
        QSqlDatabase second =
            connect(QStringLiteral("masodik_%1").arg(n), c.otherAccount ? other : params);
        ++n;
        EXPECT_EQ(adminRight(second), "0");
        EXPECT_EQ(takeOver(second, token), c.answer);
        const bool taken = QByteArray(c.answer) == "I";
        EXPECT_EQ(adminRight(second), taken ? "1" : "0");
        EXPECT_EQ(sessions(), c.rowLeft ? "1" : "0");
        // The connection that lost its login (taken over, or logged out)
        // has no rights; one whose token another account offered keeps them.
        if (c.firstStaysOpen) {
            EXPECT_EQ(adminRight(first), c.firstKeepsLogin ? "1" : "0");
        }
        // A login that was refused for its age stays ended: its row is
        // gone, so the same token opens nothing on a later try either.
        if (!c.rowLeft) {
            QSqlDatabase third = connect(QStringLiteral("harmadik_%1").arg(n), params);
            EXPECT_EQ(takeOver(third, token), "N");
            EXPECT_EQ(adminRight(third), "0");
        }
    }
}

// The connection the token was taken over to is the login's now: a
// connection that gets the same number after a restart of the server
// finds no login, and a row older than the server is not taken back.
TEST_F(SessionEnd, ARowOlderThanTheServerIsNotRevived) {
    QSqlDatabase first = connect(QStringLiteral("elso"), params);
    const QString token = login(first);
    ASSERT_EQ(token.size(), 64);
    // The row as a connection of the same number left it before the
    // server's start.
    testdb::adminExec(QStringLiteral(
        "UPDATE munkamenet SET letrehozva = SYSDATE() - INTERVAL ((SELECT "
        "CAST(VARIABLE_VALUE AS UNSIGNED) FROM information_schema.GLOBAL_STATUS WHERE "
        "VARIABLE_NAME = 'UPTIME') + 60) SECOND, elo = SYSDATE()"));
    EXPECT_EQ(adminRight(first), "0");
    EXPECT_EQ(takeOver(first, token), "N");
    EXPECT_EQ(adminRight(first), "0");
    EXPECT_EQ(sessions(), "0");
}

// The program's own login: closing the program (its connection closed by
// it) ends the session on the server; a lost connection is taken over
// within the grace and not after it.
TEST_F(SessionEnd, TheProgramsCloseEndsItsLoginAndALostOneIsTakenOverInTime) {
    ASSERT_EQ(loginBelep(QStringLiteral("fonok"), QStringLiteral("f1")), LoginEredmeny::Sikeres);
    EXPECT_TRUE(jogVan("rendszergazda"));
    EXPECT_EQ(rootStr(QStringLiteral("SELECT COUNT(*) FROM munkamenet WHERE felhasznalo = "
                                     "'fonok' AND fiok = ?"),
                      {params.user}),
              "1");

    // Lost (not closed by the program): taken over.
    lose(mainDb());
    openMainConnection(params);
    EXPECT_FALSE(jogVan("rendszergazda"));
    EXPECT_TRUE(munkamenetFolytat());
    EXPECT_TRUE(jogVan("rendszergazda"));

    // Lost, and the program back only after the grace: the login ended,
    // and every right check refuses.
    lose(mainDb());
    testdb::adminExec(
        QStringLiteral("UPDATE munkamenet SET elo = SYSDATE() - INTERVAL 10 MINUTE WHERE "
                       "felhasznalo = 'fonok'"));
    openMainConnection(params);
    EXPECT_FALSE(munkamenetFolytat());
    EXPECT_FALSE(jogVan("rendszergazda"));
    EXPECT_EQ(testdb::errorOf(mainDb(), QStringLiteral("CALL sp_belepjelszo_allit('N')")), 1142);
    EXPECT_EQ(sessions(), "0");

    // The program's close: the login row goes with the connection.
    ASSERT_EQ(loginBelep(QStringLiteral("fonok"), QStringLiteral("f1")), LoginEredmeny::Sikeres);
    EXPECT_EQ(sessions(), "1");
    closeMainConnection();
    EXPECT_EQ(sessions(), "0");
    openMainConnection(params);
    EXPECT_FALSE(munkamenetFolytat());
    EXPECT_FALSE(jogVan("rendszergazda"));
    EXPECT_EQ(rootStr(QStringLiteral("SELECT belepjelszo FROM beallit")), "I");
}

// The sign of life the main window's clock gives moves the grace on, at
// most every half minute.
TEST_F(SessionEnd, TheSignOfLifeKeepsTheGraceOpen) {
    ASSERT_EQ(loginBelep(QStringLiteral("kata"), QStringLiteral("k1")), LoginEredmeny::Sikeres);
    testdb::adminExec(QStringLiteral("UPDATE munkamenet SET elo = SYSDATE() - INTERVAL 10 SECOND"));
    munkamenetJelez();
    EXPECT_EQ(rootStr(QStringLiteral("SELECT elo < SYSDATE() - INTERVAL 5 SECOND FROM munkamenet")),
              "1");
    testdb::adminExec(QStringLiteral("UPDATE munkamenet SET elo = SYSDATE() - INTERVAL 10 MINUTE"));
    munkamenetJelez();
    EXPECT_EQ(rootStr(QStringLiteral("SELECT elo >= SYSDATE() - INTERVAL 5 SECOND FROM "
                                     "munkamenet")),
              "1");
    // So a connection lost now is taken over, ten minutes after the login
    // went quiet.
    lose(mainDb());
    openMainConnection(params);
    EXPECT_TRUE(munkamenetFolytat());
}

} // namespace

// The session routines as a plain client on the program's account and on a
// workstation account reaches them: the helpers behind the takeover are not
// granted, and the logout and the sign of life touch only the calling
// connection's own login, so a clerk without a login ends or keeps alive no
// one else's.
TEST_F(SessionEnd, APlainClientReachesOnlyItsOwnSessionThroughTheSessionRoutines) {
    QSqlDatabase admin = connect(QStringLiteral("admin"), params);
    ASSERT_FALSE(login(admin).isEmpty());
    testdb::adminExec(
        QStringLiteral("UPDATE munkamenet SET elo = SYSDATE() - INTERVAL 100 SECOND"));
    const QString before = rootStr(QStringLiteral("SELECT CAST(elo AS CHAR) FROM munkamenet"));
    for (const ConnParams& account : {params, other}) {
        SCOPED_TRACE(account.user.toStdString());
        QSqlDatabase clerk = connect(QStringLiteral("plain_") + account.user, account);
        // 1370: execute command denied.
        for (const char* helper : {"SELECT fn_szerver_indult()", "SELECT fn_munkamenet_fiok()",
                                   "SELECT fn_munkamenet_turelem()"})
            EXPECT_EQ(testdb::errorOf(clerk, QString::fromLatin1(helper)), 1370) << helper;
        EXPECT_EQ(testdb::errorOf(clerk, QStringLiteral("CALL sp_kilepes()")), 0);
        EXPECT_EQ(testdb::errorOf(clerk, QStringLiteral("CALL sp_munkamenet_el()")), 0);
        EXPECT_EQ(sessions(), QStringLiteral("1"));
        EXPECT_EQ(rootStr(QStringLiteral("SELECT CAST(elo AS CHAR) FROM munkamenet")), before);
        EXPECT_EQ(adminRight(admin), QStringLiteral("1"));
    }
    // The administrator's own logout ends it.
    EXPECT_EQ(testdb::errorOf(admin, QStringLiteral("CALL sp_kilepes()")), 0);
    EXPECT_EQ(sessions(), QStringLiteral("0"));
    EXPECT_EQ(adminRight(admin), QStringLiteral("0"));
}
