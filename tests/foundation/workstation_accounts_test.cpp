// Workstations apart: each workstation on a database account of its own
// (the program's role only) sees nothing of another's statements and cannot
// end its connection; the accounts are made, listed and removed only by an
// administrator logged in on the connection, through the server's routines,
// and from the connection list window, which puts a new account with its
// password into this workstation's own profile.
#include "PennarPaths.h"
#include "admin/Adatbazis.h"
#include "admin/Munkaallomas.h"
#include "foundation/db/ConStr.h"
#include "foundation/db/Jelszotar.h"
#include "foundation/dialogs/InpStr.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/IniFile.h"
#include "foundation/text/Seged.h"
#include "foundation/users/Login.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/ResultValue.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

using testdb::errorOf;
using testdb::textOf;

// The server's refusal text of SQL with Values bound; empty when it ran.
std::string messageOf(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
    // prepare and exec are both needed for `ran` to hold. A failed prepare skips exec but still
    // reports the server's message. The chop drops as many characters as " (number)" is long. For
    // a message ending " (1644)" with number 1644, it drops 7.
    QSqlQuery q(db);
    bool ran = q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    ran = ran && q.exec();
    if (ran)
        return std::string();
    const SqlError e = SqlError::fromQt(q.lastError());
    return e.message().chopped(QStringLiteral(" (%1)").arg(e.number()).size()).toStdString();
}

// A statement that runs until it is ended, on a plain client of an account.
class LongStatement {
public:
    // The password goes through MYSQL_PWD rather than the argument list. --no-defaults keeps local
    // option files out. The account's host is used as the socket path. The marker is selected so
    // that it shows in the statement's INFO column, and SLEEP(120) keeps the statement running
    // long enough to be looked at.
    LongStatement(const ConnParams& account, const QString& marker) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MYSQL_PWD"), account.password);
        proc_.setProcessEnvironment(env);
        proc_.start(QStringLiteral("mariadb"),
                    {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + account.host,
                     QStringLiteral("-u") + account.user, account.database, QStringLiteral("-e"),
                     QStringLiteral("SELECT '%1' AS jel, SLEEP(120)").arg(marker)});
    }
    // The client process is killed and awaited for up to 5 seconds. In each case the test ends the
    // statement on the server with root's KILL before this runs.
    ~LongStatement() {
        proc_.kill();
        proc_.waitForFinished(5000);
    }
    LongStatement(const LongStatement&) = delete;
    LongStatement& operator=(const LongStatement&) = delete;
    // Stays true while the client waits on its statement, so a KILL refused to another account
    // leaves it running.
    bool running() const { return proc_.state() == QProcess::Running; }

private:
    QProcess proc_;
};

// A demo database with logins required, a clerk ("kata", "k1") and an
// administrator ("fonok", "f1"); the main connection runs on the program's
// account as the install makes it, root keeps a connection to look.
class Workstations : public DemoDbTest {
protected:
    // Prepares users, settings and secrets as the administrator and opens
    // the program's accounts it attacks or works on itself.
    bool onProgramAccount() const override { return false; }
    // If the base setup failed, nothing here runs. Root requires logins, adds the clerk and the
    // administrator with hashed passwords, and creates the program's own account. The tag is the
    // first 12 hex digits of the database name's MD5, so account names built from it stay apart
    // between test databases and fit the 32-character limit with a 4-character prefix.
    void SetUp() override {
        DemoDbTest::SetUp();
        if (HasFailure())
            return;
        Beall = TBeall{};
        root = openNamedConnection(QStringLiteral("root_") + params.database, params);
        ASSERT_EQ(errorOf(root, "UPDATE beallit SET belepjelszo = 'I'"), 0);
        ASSERT_EQ(
            errorOf(
                root,
                "INSERT INTO felhasznalo (felhasznalo, jelszomd5, telephely) VALUES ('kata', ?, 1)",
                {jelszoHash("k1").value()}),
            0);
        ASSERT_EQ(errorOf(root,
                          "INSERT INTO felhasznalo (felhasznalo, jelszomd5, telephely, "
                          "rendszergazda) VALUES ('fonok', ?, 1, 'I')",
                          {jelszoHash("f1").value()}),
                  0);
        program = testdb::programAccount(params, QStringLiteral("w3_"));
        openMainConnection(program);
        tag = QString::fromLatin1(
            QCryptographicHash::hash(params.database.toUtf8(), QCryptographicHash::Md5)
                .toHex()
                .left(12));
    }
    // Connections are removed first, then every account recorded by accountName is dropped on the
    // server, then the program's account. This runs even when a test stopped halfway, because
    // accountName records a name before it is used.
    void TearDown() override {
        for (const QString& name : opened)
            QSqlDatabase::removeDatabase(name);
        root.close();
        root = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("root_") + params.database);
        for (const QString& user : made)
            testdb::runSqlScript(params.database,
                                 QStringLiteral("DROP USER IF EXISTS '%1'@'localhost';").arg(user));
        if (!program.user.isEmpty())
            testdb::dropAccount(program);
        Beall = TBeall{};
        DemoDbTest::TearDown();
    }

    // A workstation account name unique to this test.
    QString accountName(const QString& prefix) {
        // The name is recorded before anything creates it, so TearDown drops it whether or not the
        // account was made.
        made << prefix + tag;
        return prefix + tag;
    }
    // Same socket and database as the program's account, so only the login differs.
    ConnParams account(const QString& user, const QString& password) const {
        ConnParams p = program;
        p.user = user;
        p.password = password;
        return p;
    }
    // The running count in the name gives each call a fresh connection, so two opens on the same
    // account never share one. The name is kept for TearDown.
    QSqlDatabase connect(const ConnParams& p) {
        const QString name = QStringLiteral("w3_%1_%2").arg(opened.size()).arg(params.database);
        opened << name;
        return openNamedConnection(name, p);
    }
    // The connection ids whose statement holds Marker, as Db sees them.
    static QString seenRunning(QSqlDatabase db, const QString& marker) {
        return textOf(db,
                      QStringLiteral("SELECT COALESCE(GROUP_CONCAT(ID), '') FROM "
                                     "information_schema.PROCESSLIST WHERE INFO LIKE CONCAT('%', "
                                     "?, '%') AND INFO NOT LIKE '%PROCESSLIST%'"),
                      {marker});
    }
    // Column 0 is the id and column 7 the statement text. On an error the error text is returned,
    // so a later `contains` check still has something to look in.
    static QString fullProcessList(QSqlDatabase db) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SHOW FULL PROCESSLIST")))
            return q.lastError().text();
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + QLatin1Char(' ') + q.value(7).toString();
        return out.join(QLatin1Char('\n'));
    }

    // Login details of the program's account, which the main connection uses and which workstation
    // accounts copy.
    ConnParams program;
    // Root's own connection, used to set up data and to see and end every account's statements.
    QSqlDatabase root;
    QString tag;
    QStringList made;
    QStringList opened;
    TestMsgSink sink;
};

} // namespace

TEST_F(Workstations, TwoWorkstationAccountsRunAtOnceEachBlindToTheOther) {
    // The second workstation's account, made by the administrator.
    ASSERT_EQ(loginBelep("fonok", "f1"), LoginEredmeny::Sikeres);
    // The account can only be made once the administrator is logged in, as the next test checks.
    const QString second = accountName(QStringLiteral("w3b_"));
    ASSERT_NO_THROW(munkaallomasKeszit(second, QStringLiteral("localhost"), "masik-jelszo-1"));
    const ConnParams secondAccount = account(second, QStringLiteral("masik-jelszo-1"));

    // The role holds no right to see or end other accounts' connections.
    const QString grants = textOf(root, "SHOW GRANTS FOR pennar_felhasznalo");
    // Any one of these rights would let the role see or end other accounts' connections, so none
    // may appear in its grants.
    for (const char* right : {"PROCESS", "SUPER", "CONNECTION ADMIN", "ALL PRIVILEGES"})
        EXPECT_FALSE(grants.contains(QLatin1String(right)))
            << right << ": " << grants.toStdString();
    // The role is active at login without SET ROLE, which is what the rest of the test relies on.
    EXPECT_EQ(textOf(connect(secondAccount), "SELECT CURRENT_ROLE()"), "pennar_felhasznalo");

    struct Case {
        const char* name;
        ConnParams runs;    // the account running the statement
        ConnParams watches; // the account looking at it
    };
    // Both directions are checked: the program's account must not see the new one, and the new one
    // must not see the program's.
    const QList<Case> cases = {
        {"the second watches the first", program, secondAccount},
        {"the first watches the second", secondAccount, program},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The runner's user name and the tag make the marker unique to this case and this
        // database.
        const QString marker = QStringLiteral("titok_%1_%2").arg(c.runs.user, tag);
        LongStatement statement(c.runs, marker);
        // The client needs time to start. Root sees every connection, so an empty result within 30
        // seconds means the statement never started.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !seenRunning(root, marker).isEmpty(); }, 30000));
        const QString id = seenRunning(root, marker);
        // A plain client on the same account sees it: the view itself works.
        EXPECT_EQ(seenRunning(connect(c.runs), marker).toStdString(), id.toStdString());

        QSqlDatabase other = connect(c.watches);
        // Hidden from the other account in three ways: the filtered view, a lookup by id and SHOW
        // FULL PROCESSLIST. Both KILL forms are refused with 1095, not owner of thread.
        EXPECT_EQ(seenRunning(other, marker).toStdString(), "");
        EXPECT_EQ(
            textOf(other, "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ?", {id}),
            "0");
        EXPECT_FALSE(fullProcessList(other).contains(marker));
        EXPECT_EQ(errorOf(other, "KILL QUERY " + id), 1095);
        EXPECT_EQ(errorOf(other, "KILL " + id), 1095);
        // After the refused kills the same id still runs, and so does the client.
        EXPECT_EQ(seenRunning(root, marker).toStdString(), id.toStdString());
        EXPECT_TRUE(statement.running());
        // Root ends the statement, so the next case starts with no long statement left.
        ASSERT_EQ(errorOf(root, "KILL " + id), 0);
    }
}

TEST_F(Workstations, TheAccountRoutinesServeOnlyAnAdministratorLoggedIn) {
    const QString name = accountName(QStringLiteral("w3r_"));
    // The procedure takes a verifier derived from the password, not the password itself. The plain
    // password and a lowercased verifier are refused further down.
    const QString verifier = fiokJelszoEllenorzo(QStringLiteral("uj-jelszo-1"));
    const QString keszit = QStringLiteral("CALL sp_munkaallomas_keszit(?, 'localhost', ?)");
    const QString torol = QStringLiteral("CALL sp_munkaallomas_torol(?, 'localhost')");
    const std::string refused = "Munkaállomás fiókot csak bejelentkezett rendszergazda kezelhet.";
    // An account exists when mysql.global_priv has a row for its user name.
    const QString exists = QStringLiteral("SELECT COUNT(*) FROM mysql.global_priv WHERE User = ?");

    struct Caller {
        const char* name;
        std::function<QSqlDatabase()> open;
    };
    // Three callers, all refused: a connection with no program login, a clerk's login on the main
    // connection, and a connection while logins are switched off.
    const QList<Caller> callers = {
        {"a plain client without a login", [this] { return connect(program); }},
        {"a clerk logged in",
         [] {
             EXPECT_EQ(loginBelep("kata", "k1"), LoginEredmeny::Sikeres);
             return mainDb();
         }},
        {"a plain client while logins are off",
         [this] {
             EXPECT_EQ(errorOf(root, "UPDATE beallit SET belepjelszo = 'N'"), 0);
             return connect(program);
         }},
    };
    for (const Caller& c : callers) {
        SCOPED_TRACE(c.name);
        QSqlDatabase db = c.open();
        EXPECT_EQ(messageOf(db, "CALL sp_munkaallomas_lista()"), refused);
        EXPECT_EQ(messageOf(db, keszit, {name, verifier}), refused);
        // A refused call must leave no account behind and must not remove the program's own
        // account.
        EXPECT_EQ(textOf(root, exists, {name}), "0");
        EXPECT_EQ(messageOf(db, torol, {program.user}), refused);
        EXPECT_EQ(
            textOf(root, "SELECT COUNT(*) FROM mysql.global_priv WHERE User = ?", {program.user}),
            "1");
    }
    // The third caller left logins switched off, so they are required again before the
    // administrator logs in.
    ASSERT_EQ(errorOf(root, "UPDATE beallit SET belepjelszo = 'I'"), 0);

    // The administrator logged in on the program's account.
    ASSERT_EQ(loginBelep("fonok", "f1"), LoginEredmeny::Sikeres);
    struct Bad {
        QVariant name;
        QVariant host;
        QVariant verifier;
        std::string message;
    };
    const std::string badName = "Érvénytelen fióknév: csak az angol ábécé betűi, számjegyek és "
                                "„_” állhatnak benne (legfeljebb 32).";
    // Refused names: a quote, empty, NULL, root, the role's own name, a space, a non-ASCII letter,
    // and one past 32 characters (16 + 32 = 48). A bad or NULL host is refused, so is a verifier
    // in the wrong form, and so is a name that already exists.
    const QList<Bad> bad = {
        {QStringLiteral("x'y"), "localhost", verifier, badName},
        {QString(), "localhost", verifier, badName},
        {QVariant(), "localhost", verifier, badName},
        {QStringLiteral("root"), "localhost", verifier, badName},
        {QStringLiteral("pennar_felhasznalo"), "localhost", verifier, badName},
        {QStringLiteral("két szó"), "localhost", verifier, badName},
        {QStringLiteral("á") + name, "localhost", verifier, badName},
        {name + QString(32, QLatin1Char('x')), "localhost", verifier, badName},
        {name, "a'b", verifier, "Érvénytelen gépnév a fiókhoz."},
        {name, QVariant(), verifier, "Érvénytelen gépnév a fiókhoz."},
        {name, "localhost", "uj-jelszo-1", "A fiók jelszava nem a várt alakú."},
        {name, "localhost", QVariant(), "A fiók jelszava nem a várt alakú."},
        {name, "localhost", verifier.toLower(), "A fiók jelszava nem a várt alakú."},
        {program.user, "localhost", verifier, "Ilyen nevű adatbázis-fiók már van."},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name.toString().toStdString() + "@" + b.host.toString().toStdString());
        EXPECT_EQ(messageOf(mainDb(), "CALL sp_munkaallomas_keszit(?, ?, ?)",
                            {b.name, b.host, b.verifier}),
                  b.message);
    }
    // None of the refused calls created the account.
    EXPECT_EQ(textOf(root, exists, {name}), "0");

    // An empty message means the call ran. The account now exists.
    EXPECT_EQ(messageOf(mainDb(), keszit, {name, verifier}), "");
    EXPECT_EQ(textOf(root, exists, {name}), "1");
    // The new account logs in with the password, holding the role only.
    QSqlDatabase fresh = connect(account(name, QStringLiteral("uj-jelszo-1")));
    EXPECT_EQ(textOf(fresh, "SELECT CURRENT_ROLE()"), "pennar_felhasznalo");
    // The new account can log in but holds only the role, which is refused read access to the
    // password hashes (1142).
    EXPECT_EQ(errorOf(fresh, "SELECT jelszomd5 FROM felhasznalo"), 1142);
    // `listed` gives "account@host own|other" for an account, or an empty string when it is not
    // listed. The program's account is marked as its own, and root is never listed.
    const QList<MunkaallomasFiok> list = munkaallomasFiokok();
    auto listed = [&list](const QString& who) {
        for (const MunkaallomasFiok& f : list)
            if (f.fiok == who)
                return QStringLiteral("%1@%2 %3").arg(f.fiok, f.gep, f.sajat ? "sajat" : "mas");
        return QString();
    };
    EXPECT_EQ(listed(name), name + "@localhost mas");
    EXPECT_EQ(listed(program.user), program.user + "@localhost sajat");
    EXPECT_EQ(listed(QStringLiteral("root")), QString());

    // Not its own account, not one with more than the role, not a role.
    EXPECT_EQ(messageOf(mainDb(), torol, {program.user}),
              "Ezen a fiókon fut a program: a saját munkaállomás fiókja nem törölhető.");
    // This account holds the role plus SELECT on mysql.*, so the procedure refuses to remove it.
    const QString wider = accountName(QStringLiteral("w3x_"));
    ASSERT_EQ(errorOf(root, "CREATE USER '" + wider + "'@'localhost'"), 0);
    ASSERT_EQ(errorOf(root, "GRANT pennar_felhasznalo TO '" + wider + "'@'localhost'"), 0);
    ASSERT_EQ(errorOf(root, "GRANT SELECT ON mysql.* TO '" + wider + "'@'localhost'"), 0);
    EXPECT_EQ(messageOf(mainDb(), torol, {wider}),
              "Ez a fiók több jogot is kapott, mint egy munkaállomás: a kiszolgálón törölhető.");
    // root and the role itself are refused on the name check, whatever the host.
    EXPECT_EQ(messageOf(mainDb(), torol, {QStringLiteral("root")}), badName);
    EXPECT_EQ(messageOf(mainDb(), "CALL sp_munkaallomas_torol(?, ?)",
                        {QStringLiteral("pennar_felhasznalo"), QString()}),
              badName);
    // All three still exist: the wider account, the program's account and the role.
    EXPECT_EQ(textOf(root,
                     "SELECT COUNT(*) FROM mysql.global_priv WHERE User IN (?, ?, "
                     "'pennar_felhasznalo')",
                     {wider, program.user}),
              "3");

    // Removal works once. A second call on the same name reports that no such account exists.
    EXPECT_EQ(messageOf(mainDb(), torol, {name}), "");
    EXPECT_EQ(textOf(root, exists, {name}), "0");
    EXPECT_EQ(messageOf(mainDb(), torol, {name}), "Nincs ilyen munkaállomás fiók.");
}

TEST_F(Workstations, TheConnectionListMakesListsAndRemovesThisWorkstationsAccount) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The config home points into the temporary directory, D-Bus is unset and program paths are
    // set to it, so IniPath and this run's profile stay out of the user's real settings. The end
    // of the test puts the config home and the paths back.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    segedInitFor(dir.filePath("prog"));
    // This workstation runs on the program's account through its profile.
    const QString profile = QStringLiteral("%1;%2;0;%3;%4;Cég")
                                .arg(params.database, program.host, program.user, program.password);
    {
        // conStrAddNew returns the new profile's index, which is 1 in an empty file.
        // Beall.ConStrIndex below points at it.
        IniFile ini(IniPath);
        ASSERT_EQ(conStrAddNew(ini, profile), 1);
        ASSERT_TRUE(ini.save());
    }
    Beall.ConStr = profile;
    Beall.ConStrIndex = 1;
    ASSERT_EQ(loginBelep("fonok", "f1"), LoginEredmeny::Sikeres);
    Beall.Rendszergazda = true;

    const QString name = accountName(QStringLiteral("w3u_"));
    // The connection list is loaded from the file just written, and its workstation accounts
    // button is found by its text.
    Tfrm_Adatbazis list(true, false);
    list.load(IniFile(IniPath));
    QPushButton* accounts = nullptr;
    for (QPushButton* b : list.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Munkaállomás fiókok"))
            accounts = b;
    ASSERT_NE(accounts, nullptr);
    list.show();

    // Buttons in the accounts window are found by object name, such as aUj, aTorol and aBezar.
    auto button = [](QWidget* w, const char* action) {
        return w->findChild<QPushButton*>(QString::fromLatin1(action));
    };
    // Column 0 holds the account name. -1 means the account is not listed.
    auto rowOf = [](Tfrm_Munkaallomas* w, const QString& fiok) {
        for (int i = 0; i < w->grid()->rowCount(); ++i)
            if (w->grid()->item(i, 0)->text() == fiok)
                return i;
        return -1;
    };
    // Collects, in order: column 2 of the own row, the name the input dialog offers, and the host
    // column of the new row.
    QStringList seen;
    // Make: the name asked, the account made and put into this workstation's profile.
    onModal<Tfrm_Munkaallomas>([&](Tfrm_Munkaallomas* w) {
        const int own = rowOf(w, program.user);
        EXPECT_GE(own, 0);
        if (own >= 0)
            seen << w->grid()->item(own, 2)->text();
        // The input dialog's handler must be registered before aUj is clicked, because the click
        // opens it modally. The offered name is replaced with this test's name.
        onModal<Tfrm_InpStr>([&](Tfrm_InpStr* d) {
            seen << d->field()->text();
            d->field()->clear();
            QTest::keyClicks(d->field(), name);
            QTest::mouseClick(d->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
        });
        QTest::mouseClick(button(w, "aUj"), Qt::LeftButton);
        const int made = rowOf(w, name);
        EXPECT_GE(made, 0);
        if (made >= 0)
            seen << w->grid()->item(made, 1)->text();
        // Escape closes the accounts window, so the click on `accounts` returns.
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::mouseClick(accounts, Qt::LeftButton);
    // Three entries show that all three steps ran, whatever their values.
    ASSERT_EQ(seen.size(), 3) << seen.join(" | ").toStdString();
    EXPECT_EQ(seen.at(0), "igen");
    EXPECT_EQ(seen.at(1), munkaallomasAjanlottNev());
    EXPECT_EQ(seen.at(2), "localhost");
    EXPECT_TRUE(sink.lastText().contains(name)) << sink.lastText().toStdString();

    // The profile now names the new account; its password is in this
    // workstation's store only, not in the settings file.
    const QList<ConStrEntry> stored = conStrReadAll(IniFile(IniPath));
    // Still one profile: the new account replaced the user in the existing profile rather than
    // adding one. Its password field is 32 characters long, matches this workstation's stored
    // entry and never appears in the settings file.
    ASSERT_EQ(stored.size(), 1);
    const TConStr p = conStrParse(stored.at(0).profile);
    EXPECT_EQ(p.felhasznalo, name);
    EXPECT_EQ(p.jelszo.size(), 32);
    EXPECT_EQ(p.jelszo, jelszoKeres({program.host, 0, name, params.database}));
    QFile settings(IniPath);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settings.readAll().contains(p.jelszo.toUtf8()));
    // The program's shared account's password left the store with its use.
    EXPECT_EQ(jelszoKeres({program.host, 0, program.user, params.database}), QString());
    QSqlDatabase mine = connect(profileParams(stored.at(0).profile));
    EXPECT_EQ(textOf(mine, "SELECT CURRENT_USER()"), name + "@localhost");
    EXPECT_EQ(textOf(mine, "SELECT CURRENT_ROLE()"), "pennar_felhasznalo");

    // Remove: its own account is refused, the new one goes.
    sink.defaultAnswer = IdYes;
    onModal<Tfrm_Munkaallomas>([&](Tfrm_Munkaallomas* w) {
        // Removing the own account is refused and its row stays. The new account's row goes once
        // its removal is confirmed.
        ASSERT_TRUE(w->locate(program.user));
        QTest::mouseClick(button(w, "aTorol"), Qt::LeftButton);
        EXPECT_GE(rowOf(w, program.user), 0);
        ASSERT_TRUE(w->locate(name));
        QTest::mouseClick(button(w, "aTorol"), Qt::LeftButton);
        EXPECT_EQ(rowOf(w, name), -1);
        QTest::mouseClick(button(w, "aBezar"), Qt::LeftButton);
    });
    QTest::mouseClick(accounts, Qt::LeftButton);
    // The refusal reaches the user as a message, with the same text the procedure gives.
    EXPECT_TRUE(sink.texts().contains(
        QStringLiteral("Ezen a fiókon fut a program: a saját munkaállomás fiókja nem törölhető.")))
        << sink.texts().join(" | ").toStdString();
    EXPECT_EQ(textOf(root, "SELECT COUNT(*) FROM mysql.global_priv WHERE User = ?", {name}), "0");
    EXPECT_EQ(textOf(root, "SELECT COUNT(*) FROM mysql.global_priv WHERE User = ?", {program.user}),
              "1");

    qputenv("XDG_CONFIG_HOME", oldConfig);
    segedInit();
}

// The same from the server's side: scripts/program-account lists the
// workstation accounts and removes one whose only grant is the role.
TEST_F(Workstations, TheAccountScriptListsAndRemovesWorkstationAccounts) {
    // Output and errors are read together. The result is the exit code, or -1 when the script did
    // not end normally. It may take up to 120 seconds.
    auto script = [](const QStringList& args, QString* out) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(PENNAR_SOURCE_DIR "/scripts/program-account"), args);
        p.waitForFinished(120000);
        *out = QString::fromUtf8(p.readAll());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    // The role plus PROCESS makes this account more than a workstation's. It is still listed, but
    // it may not be removed.
    const QString wider = accountName(QStringLiteral("w3s_"));
    ASSERT_EQ(errorOf(root, "CREATE USER '" + wider + "'@'localhost'"), 0);
    ASSERT_EQ(errorOf(root, "GRANT pennar_felhasznalo TO '" + wider + "'@'localhost'"), 0);
    ASSERT_EQ(errorOf(root, "GRANT PROCESS ON *.* TO '" + wider + "'@'localhost'"), 0);
    QString out;
    ASSERT_EQ(script({QStringLiteral("--list")}, &out), 0) << out.toStdString();
    const QStringList listed = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(listed.contains(program.user + "@localhost")) << out.toStdString();
    EXPECT_TRUE(listed.contains(wider + "@localhost")) << out.toStdString();
    EXPECT_FALSE(listed.contains(QStringLiteral("root@localhost"))) << out.toStdString();

    // Exit codes: 1 for an account the script will not remove or that does not exist, 2 for a name
    // it refuses outright, 0 for a removal.
    const struct {
        QString user;
        int code;
    } cases[] = {
        {wider, 1},                  // holds more than the role
        {QStringLiteral("root"), 1}, // not a workstation's
        {QStringLiteral("x'y"), 2},  // not a name
        {QStringLiteral("nincs_") + tag, 1},
        {program.user, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(script({QStringLiteral("--remove"), c.user}, &out), c.code)
            << c.user.toStdString() << ": " << out.toStdString();
    }
    // The refused removals left the wider account and root in place, while the program's account
    // is gone and no longer listed.
    EXPECT_EQ(textOf(root,
                     "SELECT COUNT(*) FROM mysql.global_priv WHERE (User, Host) IN ((?, "
                     "'localhost'), ('root', 'localhost'))",
                     {wider}),
              "2");
    EXPECT_EQ(textOf(root, "SELECT COUNT(*) FROM mysql.global_priv WHERE User = ?", {program.user}),
              "0");
    ASSERT_EQ(script({QStringLiteral("--list")}, &out), 0);
    EXPECT_FALSE(out.contains(program.user)) << out.toStdString();
}
