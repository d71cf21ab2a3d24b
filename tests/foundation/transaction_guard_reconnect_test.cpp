// The transaction guard opening a connection again: a session that keeps
// saying an existing table is missing, a connection killed in the middle of
// a unit; the login, the session settings and the store's prepared
// statements come back with the new connection, and the work is done once.

#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/settings/Beall.h"
#include "foundation/users/Login.h"
#include "tests/support/ResultValue.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

using docdata::DocumentLine;
using docdata::DocumentStore;
using docdata::NewDocument;
using testdb::textOf;

DocumentLine line(const QString& marker, int quantity) {
    DocumentLine l;
    l.item = QStringLiteral("A4-80");
    l.name = QStringLiteral("Másolópapír A4 80g 500 lap");
    l.remark = marker;
    l.quantity = Decimal(quantity);
    l.unitPrice = Decimal(1000);
    l.vatCode = 1;
    return l;
}

NewDocument head() {
    NewDocument h;
    h.kind = DocKind::Invoice;
    h.customer = 1;
    h.user = QStringLiteral("kata");
    return h;
}

// The demo database with logins required, the clerk "kata" logged in on
// the program's own account (the main connection), and a trigger that
// makes a session stale on purpose: while @elavult is set on a connection,
// every new document header it writes is refused with the server's
// "Table '<db>.szla' doesn't exist" (1146), as a session whose cached
// table state went stale is, although the table is there for any new
// connection.
class Reconnect : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        if (HasFailure())
            return;
        Beall = TBeall{};
        testdb::adminExec("UPDATE beallit SET belepjelszo = 'I'");
        testdb::adminExec("INSERT INTO felhasznalo (felhasznalo, jelszomd5, telephely, iras, "
                          "szamlazhat) VALUES ('kata', ?, 1, 'I', 'I')",
                          {jelszoHash("k1").value()});
        testdb::runSqlScript(
            params.database,
            "DELIMITER //\n"
            "CREATE TRIGGER proba_elavult BEFORE INSERT ON szla FOR EACH ROW\n"
            "BEGIN\n"
            "  DECLARE m VARCHAR(200) DEFAULT CONCAT('Table ''', DATABASE(), "
            "'.szla'' doesn''t exist');\n"
            "  IF @elavult = 1 THEN\n"
            "    SIGNAL SQLSTATE '42S02' SET MYSQL_ERRNO = 1146, MESSAGE_TEXT = m;\n"
            "  END IF;\n"
            "END //\n");
        account = testdb::programAccount(params, QStringLiteral("uj_"));
        ASSERT_FALSE(HasFailure());
        root = openNamedConnection("root_" + account.user, adminParams);
        openMainConnection(account);
        ASSERT_EQ(loginBelep("kata", "k1"), LoginEredmeny::Sikeres);
    }
    void TearDown() override {
        root.close();
        root = QSqlDatabase();
        QSqlDatabase::removeDatabase("root_" + account.user);
        if (!account.user.isEmpty())
            testdb::dropAccount(account);
        Beall = TBeall{};
        DbTest::TearDown();
    }
    QString rootText(const QString& sql, const QVariantList& values = {}) {
        return textOf(root, sql, values);
    }
    QString mainText(const QString& sql) { return textOf(mainDb(), sql); }
    // Who the server has logged in on the main connection ("" for nobody),
    // as the server's session table and the user list the account reads
    // tell it.
    QString loggedIn() {
        const QString bySession =
            rootText("SELECT COALESCE(MAX(felhasznalo), '') FROM munkamenet WHERE kapcsolat = ?",
                     {mainText("SELECT CONNECTION_ID()")});
        EXPECT_EQ(mainText("SELECT COALESCE(MAX(felhasznalo), '') FROM vw_felhasznalo"), bySession);
        return bySession;
    }
    // Documents whose lines carry Marker, draft or booked, as the server
    // holds them.
    int documentsWith(const QString& marker) {
        return rootText(
                   "SELECT COUNT(DISTINCT szla) FROM (SELECT szla FROM szla_sor1 WHERE megjegyzes "
                   "= ? UNION ALL SELECT szla FROM szla_sor WHERE megjegyzes = ?) x",
                   {marker, marker})
            .toInt();
    }

    ConnParams account;
    QSqlDatabase root;
    TestMsgSink sink;
};

TEST_F(Reconnect, AStaleSessionIsOpenedAgainWithItsLoginAndTheWorkDoneOnce) {
    DocumentStore store(mainDb());
    // The store has prepared its statements on the first session.
    ASSERT_GT(store.create(head(), {line("elso", 1)}), 0);
    const QString firstSession = mainText("SELECT CONNECTION_ID()");
    ASSERT_EQ(loggedIn(), "kata");

    // Every try on this session fails; only a new one gets through.
    sqlExec("SET @elavult = 1");
    sqlExec("SET @ittmarad = 'regi'");
    const int key = store.create(head(), {line("masodik", 2), line("masodik", 3)});
    ASSERT_GT(key, 0);

    // Opened again once: the new session knows nothing of @elavult, and
    // its first try got through.
    EXPECT_NE(mainText("SELECT CONNECTION_ID()"), firstSession);
    // A new session: nothing of the old one's variables.
    EXPECT_EQ(mainText("SELECT COALESCE(@ittmarad, 'nincs')"), "nincs");
    // Logged in as before, on the new connection, without a second login:
    // the server knows the clerk there and her rights hold.
    EXPECT_EQ(loggedIn(), "kata");
    EXPECT_EQ(mainText("SELECT fn_jog('szamlazhat')"), "1");
    EXPECT_EQ(mainText("SELECT fn_jog('rendszergazda')"), "0");
    EXPECT_EQ(rootText("SELECT COUNT(*) FROM munkamenet"), "1");
    EXPECT_EQ(rootText("SELECT COUNT(*) FROM naplo WHERE felhasznalo = 'kata'"), "1");
    // The session settings of the program.
    EXPECT_EQ(mainText("SELECT @@collation_connection"), "utf8mb4_hungarian_ci");
    EXPECT_EQ(mainText("SELECT @@character_set_client"), "utf8mb4");
    // The document was made once, with both lines.
    EXPECT_EQ(documentsWith("masodik"), 1);
    EXPECT_EQ(rootText("SELECT COUNT(*) FROM szla_sor1 WHERE szla = ?", {key}), "2");
    EXPECT_EQ(rootText("SELECT ugyfel FROM szla WHERE szla = ?", {key}), "1");
    // The store's statements are prepared again on the new session.
    EXPECT_GT(store.create(head(), {line("harmadik", 1)}), key);
    EXPECT_EQ(documentsWith("harmadik"), 1);
}

TEST_F(Reconnect, AConnectionKilledInsideAUnitRunsTheUnitAgainOnANewOne) {
    DocumentStore store(mainDb());
    const int key = store.create(head(), {line("alap", 1)});
    ASSERT_GT(key, 0);
    const QString firstSession = mainText("SELECT CONNECTION_ID()");
    int calls = 0;
    db::runTransaction("a próba munka", [&] {
        ++calls;
        store.appendLines(key, {line("hozzaadott", 4)});
        if (calls == 1) {
            // Another session ends this one while its transaction is open.
            QSqlQuery kill(root);
            ASSERT_TRUE(kill.exec("KILL CONNECTION " + firstSession))
                << kill.lastError().text().toStdString();
        }
        sqlExec("UPDATE szla SET megjegyzes = 'kesz' WHERE szla = ?", {key});
    });
    EXPECT_EQ(calls, 2);
    EXPECT_NE(mainText("SELECT CONNECTION_ID()"), firstSession);
    EXPECT_EQ(loggedIn(), "kata");
    // The killed try left nothing; the second wrote its line once.
    EXPECT_EQ(rootText("SELECT COUNT(*) FROM szla_sor1 WHERE megjegyzes = 'hozzaadott'"), "1");
    EXPECT_EQ(rootText("SELECT COUNT(*) FROM szla_sor1 WHERE szla = ?", {key}), "2");
    EXPECT_EQ(rootText("SELECT megjegyzes FROM szla WHERE szla = ?", {key}), "kesz");
}

// A session that cannot get its login back is not left working as nobody:
// the unit stops with a message that says what to do, and nothing is
// written.
TEST_F(Reconnect, ALoginTheServerNoLongerHoldsStopsTheUnit) {
    DocumentStore store(mainDb());
    ASSERT_GT(store.create(head(), {line("elso", 1)}), 0);
    // The session stays logged in, but its login can no longer be taken
    // over (as when the server lost its record of it).
    QSqlQuery q(root);
    ASSERT_TRUE(q.exec("UPDATE munkamenet SET token = ''"));
    sqlExec("SET @elavult = 1");
    try {
        store.create(head(), {line("nem", 1)});
        ADD_FAILURE() << "the document was made";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains("lépjen be újra")) << e.message().toStdString();
    }
    EXPECT_EQ(documentsWith("nem"), 0);
    EXPECT_EQ(loggedIn(), "");
}

// A table that a new connection does not find either is an error at once:
// the connection stays the one it was.
TEST_F(Reconnect, ATableMissingEverywhereKeepsTheConnection) {
    const QString session = mainText("SELECT CONNECTION_ID()");
    int calls = 0;
    EXPECT_THROW(db::runTransaction("a próba munka",
                                    [&] {
                                        ++calls;
                                        sqlExec("SELECT * FROM nincs_ilyen_tabla");
                                    }),
                 SqlError);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(mainText("SELECT CONNECTION_ID()"), session);
}

} // namespace
