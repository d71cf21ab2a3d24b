// No secret is judged true unless it matches: a plain client on the
// program's database account sends missing, empty and malformed password
// proofs, session tokens and new password digests to the login routines,
// and opens no session, changes no password and promotes no one.

#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/users/Login.h"
#include "tests/support/ClerkAndAdministrator.h"
#include "tests/support/ResultValue.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QSqlError>
#include <QSqlQuery>
#include <utility>

namespace {

using testdb::errorOf;
using testdb::textOf;

const QString kPlain = QStringLiteral("plain_client");

// A well-formed digest of the program's kind that no one typed.
const QString kIdegenKivonat =
    QStringLiteral("$pbkdf2-sha256$600000$AAAAAAAAAAAAAAAAAAAAAA$") + QString(43, QLatin1Char('B'));

// A database with logins required, an administrator ("fonok", "f1"), a
// clerk ("kata", "k1"), a clerk who may issue accounting vouchers only
// ("szamvitel", "s1"), the seeded administrator still on his first
// password, and the program's account as the install makes it: the main
// connection runs on it, and so does a plain client of its own; root keeps a
// connection to look.
class LoginSecrets : public ClerkAndAdministratorTest {
protected:
    // Prepares users, settings and secrets as the administrator and opens
    // the program's accounts it attacks or works on itself.
    bool onProgramAccount() const override { return false; }
    void SetUp() override {
        ClerkAndAdministratorTest::SetUp();
        if (HasFailure())
            return;
        sqlExec("INSERT INTO felhasznalo (felhasznalo, jelszomd5, telephely, szb) VALUES "
                "('szamvitel', '" +
                jelszoHash("s1").value() + "', 1, 'I')");
        program = testdb::programAccount(params, QStringLiteral("ls_"));
        ASSERT_FALSE(HasFailure());
        root = openNamedConnection(QStringLiteral("root_") + program.user, params);
        plain = openNamedConnection(kPlain, program);
        openMainConnection(program);
    }
    void TearDown() override {
        plain.close();
        plain = QSqlDatabase();
        QSqlDatabase::removeDatabase(kPlain);
        root.close();
        root = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("root_") + program.user);
        if (!program.user.isEmpty())
            testdb::dropAccount(program);
        ClerkAndAdministratorTest::TearDown();
    }
    QString rootText(const QString& sql) { return textOf(root, sql); }
    // The rights the plain client holds now, as the database sees them.
    QString plainRights() {
        return textOf(plain, QStringLiteral("SELECT CONCAT(fn_jog('rendszergazda'), "
                                            "fn_jog('szamlazhat'), fn_jog('iras'))"));
    }

    ConnParams program;
    QSqlDatabase root;
    QSqlDatabase plain;
};

// Runs SQL once: the server's error number (0 when it ran) and the first
// value of its first row ("<nincs>" when it answered none).
std::pair<int, QString> run(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        return {q.lastError().nativeErrorCode().toInt(), QString()};
    return {0, q.next() ? q.value(0).toString() : QStringLiteral("<nincs>")};
}

} // namespace

// sp_belepes with every kind of proof that is not the password, for the
// administrator, a clerk, the seeded administrator on his first password
// and no name at all: each is a logged failure, no session, no right.
TEST_F(LoginSecrets, NoProofButThePasswordOpensASession) {
    const QString stored = rootText("SELECT SUBSTRING_INDEX(jelszomd5, '$', -1) FROM felhasznalo "
                                    "WHERE felhasznalo = 'fonok'");
    ASSERT_EQ(stored.size(), 64);
    const QStringList proofs = {
        QStringLiteral("NULL"),
        QStringLiteral("''"),
        QStringLiteral("' '"),
        QStringLiteral("'NULL'"),
        QStringLiteral("'0'"),
        QStringLiteral("'x'' OR ''1''=''1'"),
        // right form, wrong digest: PBKDF2 (43 letters, with and without
        // its padding) and the old MD5 form
        "'" + QString(43, QLatin1Char('A')) + "'",
        "'" + QString(43, QLatin1Char('A')) + "='",
        QStringLiteral("MD5('kulpera')"),
        // what a reader of the stored verifier would try
        "'" + stored + "'",
        // a proof with a hidden end
        "CONCAT('" + QString(43, QLatin1Char('A')) + "', CHAR(0))",
    };
    const QStringList names = {QStringLiteral("'fonok'"), QStringLiteral("'kata'"),
                               QStringLiteral("'rendszergazda'"), QStringLiteral("NULL"),
                               QStringLiteral("''")};
    for (const QString& name : names) {
        for (const QString& proof : proofs) {
            const QString call = "CALL sp_belepes(" + name + ", " + proof + ")";
            EXPECT_EQ(textOf(plain, call), "N") << call.toStdString();
            EXPECT_EQ(plainRights(), "000") << call.toStdString();
            EXPECT_EQ(rootText("SELECT COUNT(*) FROM munkamenet"), "0") << call.toStdString();
            // Each attempt is logged as a failure; the log is emptied so that
            // the slowing of repeated failures does not hold the next one.
            EXPECT_EQ(rootText("SELECT GROUP_CONCAT(sikeres) FROM naplo"), "N")
                << call.toStdString();
            ASSERT_EQ(errorOf(root, "DELETE FROM naplo"), 0);
        }
    }
    // Without a session the plain client promotes no one.
    EXPECT_EQ(errorOf(plain, "CALL sp_felhasznalo_ment('kata', 'kata', '', 1, "
                             "'IIIIIIIIIIIIIII', '')"),
              1142);
    EXPECT_EQ(rootText("SELECT rendszergazda FROM felhasznalo WHERE felhasznalo = 'kata'"), "N");
    // The passwords still open their sessions.
    EXPECT_EQ(loginBelep("kata", "k1"), LoginEredmeny::Sikeres);
    EXPECT_EQ(loginBelep("rendszergazda", "kulpera"), LoginEredmeny::JelszoCsere);
    EXPECT_EQ(loginBelep("fonok", "f1"), LoginEredmeny::Sikeres);
    EXPECT_TRUE(Beall.Rendszergazda);
}

// The token that takes a login over to a new connection: only the one the
// login handed out does, so nothing else a plain client sends takes the
// administrator's session.
TEST_F(LoginSecrets, NoTokenButTheLoginsOwnTakesTheSessionOver) {
    ASSERT_EQ(loginBelep("fonok", "f1"), LoginEredmeny::Sikeres);
    const QString hash = rootText("SELECT token FROM munkamenet");
    ASSERT_EQ(hash.size(), 64);
    const QStringList tokens = {
        QStringLiteral("NULL"),
        QStringLiteral("''"),
        QStringLiteral("' '"),
        "'" + QString(64, QLatin1Char('0')) + "'",
        "'" + QString(64, QLatin1Char('g')) + "'",
        "'" + QString(63, QLatin1Char('a')) + "'",
        // the stored digest itself, in both cases
        "'" + hash + "'",
        "'" + hash.toUpper() + "'",
        QStringLiteral("(SELECT token FROM munkamenet LIMIT 1)"),
    };
    for (const QString& token : tokens) {
        const QString call = "CALL sp_munkamenet_folytat(" + token + ")";
        const QString answer = textOf(plain, call);
        EXPECT_TRUE(answer == "N" || answer == "<hiba>") << call.toStdString();
        EXPECT_EQ(plainRights(), "000") << call.toStdString();
    }
    // The administrator's own connection keeps his session.
    EXPECT_EQ(textOf(mainDb(), "SELECT fn_jog('rendszergazda')"), "1");
    EXPECT_EQ(rootText("SELECT COUNT(*) FROM munkamenet"), "1");
    // And the login's own token still takes it over to a new connection
    // after the old one was lost (not closed by the program, which ends
    // the login).
    mainDb().close();
    openMainConnection(program);
    EXPECT_EQ(textOf(mainDb(), "SELECT fn_jog('rendszergazda')"), "0");
    EXPECT_TRUE(munkamenetFolytat());
    EXPECT_EQ(textOf(mainDb(), "SELECT fn_jog('rendszergazda')"), "1");
}

// A password change needs a name, the current password's proof and a new
// digest of the program's form; anything else changes nothing.
TEST_F(LoginSecrets, PasswordChangesRefuseWhatIsNoPassword) {
    const QString before = rootText("SELECT GROUP_CONCAT(CONCAT(felhasznalo, jelszomd5, "
                                    "jelszocsere) ORDER BY felhasznalo) FROM felhasznalo");
    struct Case {
        QString sql;
        int error;      // the server's error number, 0 when it ran
        QString answer; // its answer when it ran
    };
    const QString a43 = "'" + QString(43, QLatin1Char('A')) + "'";
    const QString good = "'" + kIdegenKivonat + "'";
    const QList<Case> cases = {
        {"CALL sp_jelszo_csere('kata', NULL, " + good + ")", 0, "N"},
        {"CALL sp_jelszo_csere('kata', '', " + good + ")", 0, "N"},
        {"CALL sp_jelszo_csere('kata', " + a43 + ", " + good + ")", 0, "N"},
        {"CALL sp_jelszo_csere('rendszergazda', NULL, " + good + ")", 0, "N"},
        {"CALL sp_jelszo_csere(NULL, NULL, " + good + ")", 1644, {}},
        {"CALL sp_jelszo_csere('', NULL, " + good + ")", 1644, {}},
        // new digests that are no password of the program's form
        {"CALL sp_jelszo_csere('kata', NULL, NULL)", 1644, {}},
        {"CALL sp_jelszo_csere('kata', NULL, '')", 1644, {}},
        {"CALL sp_jelszo_csere('kata', NULL, 'kulpera')", 1644, {}},
        {"CALL sp_jelszo_csere('kata', NULL, MD5('kulpera'))", 1644, {}},
        {"CALL sp_jelszo_csere('kata', NULL, '$pbkdf2-sha256$1$AAAAAAAAAAAAAAAAAAAAAA$" +
             QString(43, QLatin1Char('B')) + "')",
         1644,
         {}},
        {"CALL sp_jelszo_csere('kata', NULL, '$pbkdf2-sha256$600000$$" +
             QString(60, QLatin1Char('B')) + "')",
         1644,
         {}},
        {"CALL sp_jelszo_csere('kata', NULL, '$pbkdf2-sha256$600000$AAAAAAAAAAAAAAAAAAAAAA$" +
             QString(43, QLatin1Char('B')) + "'' OR ''1''=''1')",
         1644,
         {}},
        // the replacement of an old digest wants a session and a real digest
        {"CALL sp_jelszo_frissit(NULL, " + good + ")", 0, "<nincs>"},
    };
    for (const Case& c : cases) {
        const auto [error, answer] = run(plain, c.sql);
        EXPECT_EQ(error, c.error) << c.sql.toStdString();
        EXPECT_EQ(answer, c.answer) << c.sql.toStdString();
        EXPECT_EQ(plainRights(), "000") << c.sql.toStdString();
        ASSERT_EQ(errorOf(root, "DELETE FROM naplo"), 0);
    }
    EXPECT_EQ(rootText("SELECT GROUP_CONCAT(CONCAT(felhasznalo, jelszomd5, jelszocsere) "
                       "ORDER BY felhasznalo) FROM felhasznalo"),
              before);
    EXPECT_EQ(loginBelep("kata", "k1"), LoginEredmeny::Sikeres);
}

// An administrator's save of a user takes a first password only in the
// program's digest form (a new user must get one); a console that sends
// the default password in any form is refused and nothing is written.
TEST_F(LoginSecrets, AFirstPasswordIsADigestOfTheProgramsForm) {
    ASSERT_EQ(loginBelep("fonok", "f1"), LoginEredmeny::Sikeres);
    const QStringList refused = {
        QStringLiteral("NULL"),
        QStringLiteral("''"),
        QStringLiteral("'kulpera'"),
        QStringLiteral("MD5('kulpera')"),
        "'$pbkdf2-sha256$1$AAAAAAAAAAAAAAAAAAAAAA$" + QString(43, QLatin1Char('B')) + "'",
        "'$pbkdf2-sha256-k$600000$AAAAAAAAAAAAAAAAAAAAAA$" + QString(64, QLatin1Char('b')) + "'",
    };
    for (const QString& digest : refused) {
        const QString insert =
            "CALL sp_felhasznalo_ment('', 'uj', '', 1, 'NNNNNNNNNNNNNIN', " + digest + ")";
        EXPECT_EQ(errorOf(mainDb(), insert), 1644) << insert.toStdString();
        if (digest != QLatin1String("NULL") && digest != QLatin1String("''")) {
            const QString reset =
                "CALL sp_felhasznalo_ment('kata', 'kata', '', 1, 'NNNNNNNNNNNNNIN', " + digest +
                ")";
            EXPECT_EQ(errorOf(mainDb(), reset), 1644) << reset.toStdString();
        }
    }
    // Rights that are not fifteen of "I" and "N" are refused too.
    for (const char* jogok : {"NULL", "'iiiiiiiiiiiiiii'", "'IIIIIIIIIIIIII'"})
        EXPECT_EQ(errorOf(mainDb(), QStringLiteral("CALL sp_felhasznalo_ment('kata', 'kata', '', "
                                                   "1, %1, '')")
                                        .arg(QLatin1String(jogok))),
                  1644)
            << jogok;
    EXPECT_EQ(rootText("SELECT COUNT(*) FROM felhasznalo WHERE felhasznalo = 'uj'"), "0");
    EXPECT_EQ(rootText("SELECT CONCAT(rendszergazda, jelszocsere) FROM felhasznalo "
                       "WHERE felhasznalo = 'kata'"),
              "NN");
    EXPECT_EQ(loginBelep("kata", "k1"), LoginEredmeny::Sikeres);
}

// A document routine asked about a document that does not exist (so of
// no kind) refuses a clerk who may issue accounting vouchers only, as it
// refuses him every kind but those vouchers.
TEST_F(LoginSecrets, ADocumentOfNoKindIsRefusedToAClerkWithoutTheRight) {
    ASSERT_EQ(loginBelep("szamvitel", "s1"), LoginEredmeny::Sikeres);
    const QString lines =
        QStringLiteral("[[\"TETEL\",\"\",\"\",\"1\",\"100\",0,\"\",null,\"\",null]]");
    EXPECT_EQ(errorOf(mainDb(), QStringLiteral("CALL szla_sorok_beir(987654, 1, ?, 'N')"), {lines}),
              1142);
    EXPECT_EQ(errorOf(mainDb(), QStringLiteral("CALL szla_fej_keszit(1, NULL, 'N', 'N', "
                                               "'szamvitel', 1, @uj)")),
              1142);
    EXPECT_EQ(rootText("SELECT COUNT(*) FROM szla_sor WHERE szla = 987654"), "0");
}
