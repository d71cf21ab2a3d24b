// Rights the database holds against a clerk with the program's database
// password and a plain client: the helpers and the stored passwords out of
// reach, one settings row, booked documents final by every road, counters
// written by the numbering routines only, the server's clock at login,
// cancels and credits checked by the server, amounts that do not fit
// refused, workstations on their own accounts apart, and an older database
// brought to all of it by its upgrade.

#include "PennarPaths.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlError.h"
#include "foundation/settings/Beall.h"
#include "foundation/users/Login.h"
#include "tests/support/ResultValue.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QDir>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

using testdb::errorOf;
using testdb::textOf;

// A statement and the values of its "?" marks.
struct Bound {
    Bound(const QString& text, QVariantList v = {}) : sql(text), values(std::move(v)) {}
    Bound(const char* text) : sql(QString::fromUtf8(text)) {}
    QString sql;
    QVariantList values;
};

int boundError(QSqlDatabase db, const Bound& b) {
    return testdb::errorOf(db, b.sql, b.values);
}

// The server's message of a failed statement; empty when it ran.
QString messageOf(QSqlDatabase db, const Bound& b) {
    QSqlQuery q(db);
    try {
        const qsizetype variables = execRows(db, q, b.sql, b.values, QString());
        q.clear();
        clearRowValues(db, variables);
        return QString();
    } catch (const SqlError& e) {
        // The server's own text, without the number the error adds to it.
        QString text = e.message();
        const QString number = QStringLiteral(" (%1)").arg(e.number());
        if (e.number() != 0 && text.endsWith(number))
            text.chop(number.size());
        return text;
    }
}

// One line of szla_sorok_beir's array: item, quantity, unit price.
QString line(const char* item, const char* qty, const char* price) {
    return QStringLiteral("[\"%1\",\"\",\"\",\"%2\",\"%3\",0,\"\",null,\"\",null]")
        .arg(QString::fromLatin1(item), QString::fromLatin1(qty), QString::fromLatin1(price));
}

// The demo database with logins required, a clerk ("kata", "k1") and an
// administrator ("fonok", "f1"), a booked invoice of one line (2 x 1000 of
// A4-80) with its PDF copy, a draft, and the program's account as the
// install makes it, on which the main connection runs; root keeps a
// connection of its own to set up and to look.
class ProgramDb : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        if (HasFailure())
            return;
        Beall = TBeall{};
        root = openNamedConnection(QStringLiteral("root_") + params.database, adminParams);
        // The documents first: with logins required, only a logged-in user
        // with the invoicing right makes one.
        booked = newDocument(root, "S", {line("A4-80", "2", "1000")}, true);
        draft = newDocument(root, "S", {line("TOLL-KEK", "3", "100")}, false);
        ASSERT_GT(booked, 0);
        ASSERT_GT(draft, 0);
        const char* setup[] = {
            "UPDATE beallit SET belepjelszo = 'I', alapjelszo = 'Titkos-Alap-1'",
            "INSERT INTO vx_beallit (ftp_host) VALUES ('ftp.example')",
        };
        for (const char* sql : setup)
            ASSERT_EQ(errorOf(root, QString::fromLatin1(sql)), 0) << sql;
        ASSERT_EQ(
            boundError(root, Bound("INSERT INTO felhasznalo (felhasznalo, jelszomd5, telephely) "
                                   "VALUES ('kata', ?, 1)",
                                   {jelszoHash("k1").value()})),
            0);
        ASSERT_EQ(
            boundError(root, Bound("INSERT INTO felhasznalo (felhasznalo, jelszomd5, telephely, "
                                   "rendszergazda) VALUES ('fonok', ?, 1, 'I')",
                                   {jelszoHash("f1").value()})),
            0);
        ASSERT_EQ(errorOf(root,
                          QStringLiteral(
                              "INSERT INTO szla_pdf (szla, pdf) VALUES (?, 'az eredeti másolat')"),
                          {booked}),
                  0);
        program = testdb::programAccount(params, QStringLiteral("pd_"));
        openMainConnection(program);
    }
    void TearDown() override {
        root.close();
        root = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("root_") + params.database);
        if (!program.user.isEmpty())
            testdb::dropAccount(program);
        Beall = TBeall{};
        DemoDbTest::TearDown();
    }

    // A new document of customer 1 through the server's routine, booked or
    // left a draft; its key (0 when refused, the transaction rolled back).
    static int newDocument(QSqlDatabase db, const char* kind, const QStringList& lines, bool book) {
        if (errorOf(db, QStringLiteral("CALL szla_uj_zar(1, ?, 'N', 'N', 'teszt', 1, ?, ?, @uj)"),
                    {QString::fromLatin1(kind),
                     QLatin1Char('[') + lines.join(QLatin1Char(',')) + QLatin1Char(']'),
                     book ? QStringLiteral("I") : QStringLiteral("N")}) != 0) {
            errorOf(db, QStringLiteral("ROLLBACK"));
            return 0;
        }
        return textOf(db, QStringLiteral("SELECT @uj")).toInt();
    }

    // The contents of every table an attack aims at.
    QString fingerprint() {
        QSqlQuery q(root);
        if (!q.exec(QStringLiteral(
                "CHECKSUM TABLE beallit, tulajdonos, vx_beallit, felhasznalo, munkamenet, "
                "schema_lepes, verzio, szla, szla_sor, szla_sor1, szla_pdf, szlasorszam, "
                "szla_modszamlalo, eljaras_jel, cikkszam, szla_afa_osszeg, szla_nap_osszeg, "
                "szla_kategoria_nap")))
            return q.lastError().text();
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
        return out.join(QLatin1Char(' '));
    }
    QString rootText(const Bound& b) { return textOf(root, b.sql, b.values); }
    // A statement about the document Key, bound to its "?".
    static Bound doc(const char* sql, int key) { return {QString::fromUtf8(sql), {key}}; }

    ConnParams program;
    QSqlDatabase root;
    int booked = 0;
    int draft = 0;
    TestMsgSink sink;
};

TEST_F(ProgramDb, EveryRoadOfAPlainClientIsRefusedWithTheDataUnchanged) {
    struct Attack {
        Bound sql;
        int error;
    };
    const int k = booked;
    const QList<Attack> attacks = {
        // the helpers behind the login, and the grants themselves
        {"SELECT fn_jelszo_tarolt('rendszergazda')", 1370},
        {"SELECT fn_jelszo_egyezik('a', 'b')", 1370},
        {"CALL belepes_probal('rendszergazda', 'x', @ok)", 1370},
        {"CALL szerep_jogok()", 1370},
        {"SELECT fn_jelszo_uj_ervenyes('x')", 1370},
        // the workstation accounts' checks behind their routines
        {"CALL munkaallomas_jog_kell()", 1370},
        {"CALL munkaallomas_nev_kell('pennar_x', 'localhost')", 1370},
        {"SELECT fn_munkaallomas_fiok('pennar_x', 'localhost')", 1370},
        // the line nature's rule, which only the line routines apply
        {"SELECT fn_sor_szolgaltatas('I', 'N')", 1370},
        {"SELECT jelszomd5 FROM felhasznalo", 1142},
        // a second settings row, the row removed, the steering columns
        {"INSERT INTO beallit (beallit) VALUES (0)", 1142},
        {"INSERT INTO beallit (beallit) VALUES (2)", 1142},
        {"DELETE FROM beallit", 1142},
        {"UPDATE beallit SET belepjelszo = 'N'", 1143},
        {"UPDATE beallit SET curlindit = 'https://tamado.example/%SERVICE%'", 1143},
        {"UPDATE beallit SET letolteslink = 'https://tamado.example/pennar.zip'", 1143},
        {"UPDATE beallit SET alapjelszo = 'ismert'", 1143},
        {"SELECT alapjelszo FROM beallit", 1143},
        {"CALL sp_alapjelszo()", 1142},
        {"CALL sp_curlindit_allit('https://tamado.example/%SERVICE%')", 1142},
        {"INSERT INTO tulajdonos (tulajdonos) VALUES ('Második cég')", 1142},
        {"INSERT INTO vx_beallit (ftp_host) VALUES ('tamado.example')", 1142},
        {"DELETE FROM tulajdonos", 1142},
        {"DELETE FROM vx_beallit", 1142},
        // the upgrade record and the version
        {"INSERT INTO schema_lepes (lepes, alkalmazva) VALUES ('9999_x.sql', NOW())", 1142},
        {"DELETE FROM schema_lepes", 1142},
        {"UPDATE verzio SET verzio = '1'", 1142},
        // the counters and the routines that write them
        {"UPDATE szlasorszam SET utolso = 1000", 1142},
        {"UPDATE szlasorszam SET utolso = 0", 1142},
        {"DELETE FROM szlasorszam", 1142},
        {"INSERT INTO szlasorszam (szlatip, szlabetu, ev, utolso) VALUES ('S', 'XX', 2099, 5)",
         1142},
        {"INSERT INTO szla_modszamlalo (eredetistr, utolso) VALUES ('X-1', 7)", 1142},
        {"CALL szallev_kiad(@szam)", 1370},
        {"CALL szamlalo_keszit('S', 'XX', 2099)", 1370},
        {doc("CALL szla_sorszam_kiad_zar(?, 'I')", draft), 1370},
        // the routines' marks and a temporary table hiding a real one
        {"CALL eljaras_jel_be('sztorno')", 1370},
        // the kept sums' writers, which only the booking's triggers call
        {doc("CALL szla_nap_osszeg_ad(?, CURDATE(), 'S', 1)", k), 1370},
        {doc("CALL szla_kategoria_nap_ad(?, CURDATE(), 'S', 1)", k), 1370},
        {doc("CALL szla_kategoria_nap_sor(?, 'A4-80', 1000, 1)", k), 1370},
        {"CALL szla_kategoria_nap_cikk('A4-80', '', 'IRODA')", 1370},
        {doc("CALL szla_afa_osszeg_sor(?, 1, 2, 1000, 1270, 'N', 27, 2000, 540)", k), 1370},
        // the long period's page of the summary by VAT type, which only its
        // granted routine calls
        {"CALL rpt_afatipus_lap_sorban('2000-01-01', '2100-12-31', -1, -1, 'N', 'N', NULL, NULL, "
         "NULL, NULL, 100)",
         1370},
        {"INSERT INTO eljaras_jel (kapcsolat, jel) VALUES (CONNECTION_ID(), 'atszamoz')", 1142},
        {"CREATE TEMPORARY TABLE szla (szla INT PRIMARY KEY, konyvelve CHAR(1))", 1044},
        // the booked invoice: its key moved, its lines, its cancel, its copy
        {doc("UPDATE szla SET szla = 100001 WHERE szla = ?", k), 1644},
        {doc("UPDATE szla SET konyvelve = 'N' WHERE szla = ?", k), 1644},
        {doc("DELETE FROM szla WHERE szla = ?", k), 1644},
        {doc("UPDATE szla SET storno = 'I' WHERE szla = ?", k), 1644},
        {doc("UPDATE szla SET ugyfel_nev = UPPER(ugyfel_nev) WHERE szla = ?", k), 1644},
        {doc("UPDATE szla_sor SET szla = 100001 WHERE szla = ?", k), 1644},
        {doc("UPDATE szla_sor SET sor = 7 WHERE szla = ?", k), 1644},
        {doc("UPDATE szla_sor SET db = 1 WHERE szla = ?", k), 1644},
        {doc("UPDATE szla_sor SET szolgaltatas = 'I' WHERE szla = ?", k), 1644},
        {doc("UPDATE szla_sor SET cikkszam = 'TOLL-KEK' WHERE szla = ?", k), 1644},
        {doc("DELETE FROM szla_sor WHERE szla = ?", k), 1644},
        // a booked line is the booking's to write
        {doc("INSERT INTO szla_sor (szla, sor, cikkszam, db, egysar) VALUES (?, 9, 'A4-80', 1, "
             "1)",
             k),
         1142},
        {doc("INSERT INTO szla_sor1 (szla, sor, cikkszam, db, egysar) VALUES (?, 9, 'A4-80', 1, "
             "1)",
             k),
         1644},
        {doc("UPDATE szla_sor1 SET szla = ?", k), 1644},
        {doc("UPDATE szla_pdf SET pdf = 'hamis' WHERE szla = ?", k), 1644},
        {doc("UPDATE szla_pdf SET szla = 0 WHERE szla = ?", k), 1644},
        {doc("DELETE FROM szla_pdf WHERE szla = ?", k), 1644},
        {doc("INSERT INTO szla_pdf (szla, pdf) VALUES (?, 'hamis')", k), 1644},
    };
    const QString before = fingerprint();
    for (const Attack& a : attacks) {
        EXPECT_EQ(boundError(mainDb(), a.sql), a.error) << a.sql.sql.toStdString();
        EXPECT_EQ(fingerprint(), before) << a.sql.sql.toStdString();
    }

    // The item renumbering's exception, tried by hand: the item renamed to
    // a code the lines do not know, then the booked line pointed at it.
    ASSERT_EQ(errorOf(mainDb(), "UPDATE cikkszam SET cikkszam = 'A4-UJ' WHERE cikkszam = 'A4-80'"),
              0);
    EXPECT_EQ(boundError(mainDb(), doc("UPDATE szla_sor SET cikkszam = 'A4-UJ' WHERE szla = ?", k)),
              1644);
    EXPECT_EQ(rootText(doc("SELECT cikkszam FROM szla_sor WHERE szla = ?", k)), "A4-80");
    // What a booked document may still change, for a user who holds the
    // right to its kind (its payment reference only with a payment).
    ASSERT_EQ(loginBelep(QStringLiteral("fonok"), QStringLiteral("f1")), LoginEredmeny::Sikeres);
    EXPECT_EQ(boundError(mainDb(), doc("UPDATE szla SET nyomtatva = nyomtatva + 1, jelolve = 'I', "
                                       "hmegj = 'belső' WHERE szla = ?",
                                       k)),
              0);
    EXPECT_EQ(boundError(mainDb(), doc("UPDATE szla SET fizbiz = 'B-1' WHERE szla = ?", k)), 1142);
    // A draft's copy is still replaced.
    EXPECT_EQ(boundError(mainDb(), doc("INSERT INTO szla_pdf (szla, pdf) VALUES (?, 'v1')", draft)),
              0);
    EXPECT_EQ(boundError(mainDb(), doc("UPDATE szla_pdf SET pdf = 'v2' WHERE szla = ?", draft)), 0);
    EXPECT_EQ(rootText(doc("SELECT pdf FROM szla_pdf WHERE szla = ?", k)), "az eredeti másolat");
}

// Every header column outside the changeable list is final once booked:
// each one changed alone is refused.
TEST_F(ProgramDb, EachHeaderColumnOfABookedInvoiceIsFinal) {
    QSqlQuery cols(root);
    ASSERT_TRUE(cols.exec("SELECT COLUMN_NAME, DATA_TYPE FROM information_schema.COLUMNS "
                          "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'szla' "
                          "AND IS_GENERATED = 'NEVER' AND NOT fn_konyvelt_valtozhat(COLUMN_NAME) "
                          "ORDER BY ORDINAL_POSITION"));
    const QString before = fingerprint();
    int tried = 0;
    while (cols.next()) {
        const QString c = QLatin1Char('`') + cols.value(0).toString() + QLatin1Char('`');
        const QString type = cols.value(1).toString();
        QString value;
        if (type.contains(QLatin1String("char")) || type.contains(QLatin1String("text")))
            value = QStringLiteral("IF(BINARY COALESCE(%1, '') = 'I', 'N', 'I')").arg(c);
        else if (type.startsWith(QLatin1String("date")))
            value = QStringLiteral("COALESCE(%1, '2020-01-01') + INTERVAL 1 DAY").arg(c);
        else
            value = QStringLiteral("COALESCE(%1, 0) + 1").arg(c);
        const QString sql = QStringLiteral("UPDATE szla SET %1 = %2 WHERE szla = ?").arg(c, value);
        EXPECT_EQ(errorOf(mainDb(), sql, {booked}), 1644) << sql.toStdString();
        ++tried;
    }
    EXPECT_GT(tried, 100);
    EXPECT_EQ(fingerprint(), before);
}

// The stored value of a password is a verifier: read by anyone (here by
// root), it does not log in; the password itself does.
TEST_F(ProgramDb, AStoredPasswordValueDoesNotLogIn) {
    const QString stored =
        rootText("SELECT jelszomd5 FROM felhasznalo WHERE felhasznalo = 'fonok'");
    ASSERT_TRUE(stored.startsWith("$pbkdf2-sha256-k$")) << stored.toStdString();
    for (const QString& proof : {stored.section(QLatin1Char('$'), -1), stored})
        EXPECT_EQ(textOf(mainDb(), "CALL sp_belepes('fonok', ?)", {proof}), "N");
    EXPECT_EQ(rootText("SELECT COUNT(*) FROM munkamenet"), "0");
    EXPECT_EQ(errorOf(mainDb(), "CALL sp_felhasznalo_ment('kata', 'kata', '', 1, "
                                "'IIIIIIIIIIIIIII', '')"),
              1142);
    ASSERT_EQ(loginBelep("fonok", "f1"), LoginEredmeny::Sikeres);
    EXPECT_TRUE(Beall.Rendszergazda);
    // The administrator reads the default password (which no one may choose).
    EXPECT_EQ(alapJelszo(), "Titkos-Alap-1");
    EXPECT_EQ(errorOf(mainDb(), "CALL sp_curlindit_allit('https://api.example/%SERVICE%')"), 0);
    EXPECT_EQ(rootText("SELECT curlindit FROM beallit"), "https://api.example/%SERVICE%");
}

// A user given a password by the administrator changes it only for
// himself: a connection logged in as someone else cannot.
TEST_F(ProgramDb, AnotherUsersPasswordIsNotChangedFromALoggedInConnection) {
    ASSERT_EQ(loginBelep("kata", "k1"), LoginEredmeny::Sikeres);
    const QString before =
        rootText("SELECT jelszomd5 FROM felhasznalo WHERE felhasznalo = 'fonok'");
    EXPECT_EQ(
        errorOf(mainDb(), "CALL sp_jelszo_csere('fonok', 'x', ?)", {jelszoHash("atvett").value()}),
        1142);
    EXPECT_EQ(rootText("SELECT jelszomd5 FROM felhasznalo WHERE felhasznalo = 'fonok'"), before);
    EXPECT_NE(alapJelszo(), "Titkos-Alap-1") << "the clerk never sees the installation's default";
}

// A session timestamp set by the client moves neither the waits after
// failed logins nor the dates of the log.
TEST_F(ProgramDb, TheLoginUsesTheServersClock) {
    const QString now = rootText("SELECT SYSDATE()");
    for (const char* when : {"2036-01-01 00:00:00", "2001-01-01 00:00:00"}) {
        ASSERT_EQ(errorOf(mainDb(), QStringLiteral("SET SESSION timestamp = UNIX_TIMESTAMP(?)"),
                          {QString::fromLatin1(when)}),
                  0);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(textOf(mainDb(), "CALL sp_belepes('kata', 'rossz')"), "N");
    }
    // Four failures within the quarter hour: the next attempt waits
    // 2^(4-3) = 2 seconds whatever the session's clock says, as its log row
    // and the server's clock show.
    const QString before = rootText("SELECT SYSDATE()");
    EXPECT_EQ(textOf(mainDb(), "CALL sp_belepes('kata', 'rossz')"), "N");
    EXPECT_EQ(rootText({"SELECT CONCAT(varakozas, ' ', TIMESTAMPDIFF(SECOND, ?, rogzitve) >= 2) "
                        "FROM naplo WHERE felhasznalo = 'kata' ORDER BY naplo DESC LIMIT 1",
                        {before}}),
              "2 1");
    EXPECT_EQ(rootText("SELECT GROUP_CONCAT(varakozas ORDER BY naplo) FROM naplo WHERE "
                       "felhasznalo = 'kata' AND rogzitve >= '" +
                       now +
                       "' - INTERVAL 1 MINUTE AND rogzitve <= SYSDATE() AND datum = "
                       "CURDATE()"),
              "0,0,0,1,2");
    ASSERT_EQ(errorOf(mainDb(), "SET SESSION timestamp = DEFAULT"), 0);
}

// Cancelling an ordinary invoice through the other kinds' routine still
// makes its cancelling document in the same transaction.
TEST_F(ProgramDb, ACancelAlwaysMakesItsCancellingDocument) {
    ASSERT_EQ(loginBelep("fonok", "f1"), LoginEredmeny::Sikeres);
    EXPECT_EQ(errorOf(mainDb(), QStringLiteral("CALL sp_bizsztorno(?)"), {booked}), 0);
    EXPECT_EQ(rootText(doc("SELECT storno FROM szla WHERE szla = ?", booked)), "I");
    EXPECT_EQ(rootText(doc("SELECT CONCAT(COUNT(*), MIN(szlatip), MIN(konyvelve), "
                           "MIN(szlastr <> '')) FROM szla WHERE eredeti = ?",
                           booked)),
              "1WI1");
    // The cancelling document takes back the whole invoice: 2540 gross.
    EXPECT_EQ(rootText(doc("SELECT CAST(brutto AS CHAR) FROM szla WHERE eredeti = ?", booked)),
              "-2540.00");
    // A second cancel is refused and makes nothing.
    EXPECT_NE(errorOf(mainDb(), QStringLiteral("CALL sp_bizsztorno(?)"), {booked}), 0);
    EXPECT_EQ(rootText(doc("SELECT COUNT(*) FROM szla WHERE eredeti = ?", booked)), "1");
}

// A credit note that would take its invoice below zero is not booked, by
// the booking routine itself; the one that fits is.
TEST_F(ProgramDb, ACreditBeyondItsInvoiceIsRefusedByTheBooking) {
    ASSERT_EQ(loginBelep("fonok", "f1"), LoginEredmeny::Sikeres);
    const int credit =
        textOf(mainDb(), QStringLiteral("CALL sp_szlamasol(?, 'J', -1, 'teszt')"), {booked})
            .toInt();
    ASSERT_GT(credit, 0);
    const QString counters = rootText("SELECT SUM(utolso) FROM szlasorszam");
    struct Case {
        const char* qty;
        bool books;
    } cases[] = {{"-7", false}, {"-2.001", false}, {"-2", true}};
    for (const Case& c : cases) {
        ASSERT_EQ(errorOf(mainDb(), QStringLiteral("UPDATE szla_sor1 SET db = ? WHERE szla = ?"),
                          {QString::fromLatin1(c.qty), credit}),
                  0);
        const QString msg = messageOf(mainDb(), doc("CALL sp_konyveles(?)", credit));
        if (c.books) {
            EXPECT_EQ(msg, QString()) << c.qty;
        } else {
            EXPECT_EQ(msg, "A módosítás többet ír jóvá, mint amennyi a számlán és korábbi "
                           "módosításain maradt.")
                << c.qty;
            EXPECT_EQ(rootText(doc("SELECT konyvelve FROM szla WHERE szla = ?", credit)), "N");
            EXPECT_EQ(rootText("SELECT SUM(utolso) FROM szlasorszam"), counters);
        }
    }
    EXPECT_EQ(rootText(doc("SELECT konyvelve FROM szla WHERE szla = ?", credit)), "I");
    // The chain is at zero now: one more credit of a unit is refused.
    const int more =
        textOf(mainDb(), QStringLiteral("CALL sp_szlamasol(?, 'J', -1, 'teszt')"), {booked})
            .toInt();
    ASSERT_GT(more, 0);
    ASSERT_EQ(
        errorOf(mainDb(), QStringLiteral("UPDATE szla_sor1 SET db = -1 WHERE szla = ?"), {more}),
        0);
    EXPECT_NE(messageOf(mainDb(), doc("CALL sp_konyveles(?)", more)), QString());
}

// A line too large for the amount columns is refused, alone or with
// others, booked at once or kept as a draft; nothing is cut.
TEST_F(ProgramDb, AmountsThatDoNotFitAreRefused) {
    ASSERT_EQ(loginBelep("fonok", "f1"), LoginEredmeny::Sikeres);
    const QString documents = rootText("SELECT COUNT(*) FROM szla");
    const QString counters = rootText("SELECT SUM(utolso) FROM szlasorszam");
    // 100 000 x 500 000 000 000 = 5 * 10^16 net, over 10^16.
    const QString big = line("A4-80", "100000", "500000000000");
    for (bool book : {true, false}) {
        EXPECT_EQ(newDocument(mainDb(), "S", {big}, book), 0) << book;
        EXPECT_EQ(newDocument(mainDb(), "S", {big, line("TOLL-KEK", "1", "100")}, book), 0) << book;
    }
    EXPECT_EQ(rootText("SELECT COUNT(*) FROM szla"), documents);
    EXPECT_EQ(rootText("SELECT SUM(utolso) FROM szlasorszam"), counters);
    // The largest net a line of this item may have, and its gross.
    const int fits = newDocument(mainDb(), "S", {line("A4-80", "1000", "5000000000")}, true);
    ASSERT_GT(fits, 0);
    EXPECT_EQ(
        rootText(doc("SELECT CONCAT(netto, ' ', afa, ' ', brutto) FROM szla WHERE szla = ?", fits)),
        "5000000000000.00 1350000000000.00 6350000000000.00");
}

// Workstations on accounts of their own (scripts/program-account once per
// workstation): one neither sees the other's connection nor kills it.
// The document routines ask the server's record of the logged-in user's
// rights, whatever calls them: a clerk who may not invoice neither makes,
// books, copies, pays, fulfils nor cancels an invoice through a plain
// client, and nothing changes; given the right, the same calls go through.
TEST_F(ProgramDb, DocumentRoutinesAskForTheRightOfTheUser) {
    ASSERT_EQ(loginBelep("kata", "k1"), LoginEredmeny::Sikeres);
    const QString lines = "[" + line("A4-80", "1", "100") + "]";
    const QString before = fingerprint();
    const QString payments = rootText("SELECT COUNT(*) FROM kifizetes");
    const QList<Bound> calls = {
        doc("CALL sp_kifizet(?, 100, CURDATE(), 'b1', 'kata')", booked),
        doc("CALL sp_teljesul(?, 'S', 'I', 'kata')", booked),
        doc("CALL sp_szlamodosit(?, 'kata')", booked),
        "CALL sp_szlakeszit_ossz(1, 'gep', 'S', 'kata')",
        doc("CALL sp_szlasztorno(?, 'kata')", booked),
        doc("CALL sp_bizsztorno(?)", booked),
        doc("CALL sp_konyveles(?)", draft),
        doc("CALL sp_szlamasol(?, 'J', -1, 'kata')", booked),
        Bound("CALL szla_uj_zar(1, 'S', 'N', 'N', 'kata', 1, ?, 'I', @uj)", {lines}),
        Bound("CALL szla_uj_zar(1, 'P', 'N', 'N', 'kata', 1, ?, 'N', @uj)", {lines}),
        Bound("CALL szla_sorok_beir(?, 2, ?, 'N')", {draft, lines}),
    };
    for (const Bound& call : calls) {
        EXPECT_EQ(messageOf(mainDb(), call), "Nincs jogosultság a művelethez.")
            << call.sql.toStdString();
        errorOf(mainDb(), "ROLLBACK");
    }
    EXPECT_EQ(fingerprint(), before);
    EXPECT_EQ(rootText("SELECT COUNT(*) FROM kifizetes"), payments);

    // The invoicing right lets the clerk pay, book and make invoices; a
    // proforma still wants the proforma right.
    ASSERT_EQ(errorOf(root, "UPDATE felhasznalo SET szamlazhat = 'I' WHERE felhasznalo = 'kata'"),
              0);
    EXPECT_EQ(messageOf(mainDb(), doc("CALL sp_kifizet(?, 100, CURDATE(), 'b1', 'kata')", booked)),
              QString());
    EXPECT_EQ(rootText(doc("SELECT CAST(penzfizetve AS CHAR) FROM szla WHERE szla = ?", booked)),
              "100.00");
    EXPECT_EQ(messageOf(mainDb(), doc("CALL sp_konyveles(?)", draft)), QString());
    EXPECT_EQ(rootText(doc("SELECT konyvelve FROM szla WHERE szla = ?", draft)), "I");
    EXPECT_GT(newDocument(mainDb(), "S", {line("A4-80", "1", "100")}, true), 0);
    EXPECT_EQ(newDocument(mainDb(), "P", {line("A4-80", "1", "100")}, false), 0);
}

// The VAT summary's column rule and the pages of the summaries by VAT type
// and by payment method are reports: a clerk without any right runs them on
// a plain client of the program's account, and they write nothing; the old
// work-table routine is gone for it too.
TEST_F(ProgramDb, TheVatSummaryRoutinesOnlyReadForAPlainClient) {
    ASSERT_EQ(loginBelep("kata", "k1"), LoginEredmeny::Sikeres);
    const QString before = fingerprint();
    EXPECT_EQ(messageOf(mainDb(), "CALL sp_szlaafa_oszlopok('2000-01-01', '2100-12-31', 'N')"),
              QString());
    EXPECT_EQ(messageOf(mainDb(), "CALL sp_rpt_afatipus_lap('2000-01-01', '2100-12-31', -1, -1, "
                                  "'N', 'N', NULL, NULL, NULL, NULL, 100)"),
              QString());
    EXPECT_EQ(messageOf(mainDb(), "CALL sp_szamlafiztip_lap('2000-01-01', '2100-12-31', -1, -1, "
                                  "'N', NULL, NULL, NULL, NULL, 100)"),
              QString());
    EXPECT_EQ(errorOf(mainDb(), "SELECT COUNT(*) FROM vw_szlaafa"), 0);
    EXPECT_NE(errorOf(mainDb(), "CALL sp_tmp_szlaafa('2000-01-01', '2100-12-31', 'N')"), 0);
    EXPECT_EQ(fingerprint(), before);
}

TEST_F(ProgramDb, WorkstationsOnTheirOwnAccountsStayApart) {
    const ConnParams other = testdb::programAccount(params, QStringLiteral("pe_"));
    QSqlDatabase second = openNamedConnection(QStringLiteral("masik_") + params.database, other);
    const QString id = textOf(second, "SELECT CONNECTION_ID()");
    ASSERT_EQ(errorOf(second, "SET @titok = 'a másik munkaállomás utasítása'"), 0);
    EXPECT_EQ(
        textOf(mainDb(), "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ?", {id}),
        "0");
    EXPECT_EQ(errorOf(mainDb(), "KILL " + id), 1095);
    EXPECT_EQ(textOf(second, "SELECT 1"), "1");
    second.close();
    second = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("masik_") + params.database);
    testdb::dropAccount(other);
}

// A database of the previous version, with its weaknesses: stored digests,
// a second settings row that switched logins off, owner and store rows
// doubled, the role's grant of every routine and of temporary tables, and
// the routines that changed the download link and the default password,
// and the line routines the program no longer calls.
TEST_F(ProgramDb, TheUpgradeBringsAnOlderDatabaseToAllOfIt) {
    const char* older[] = {
        "DROP TRIGGER felhasznalo_jelszo_uj",
        "DROP TRIGGER felhasznalo_jelszo_modosit",
        "DROP TABLE eljaras_jel",
        "ALTER TABLE beallit DROP CONSTRAINT beallit_egy_sor, MODIFY alapjelszo VARCHAR(50) NOT "
        "NULL DEFAULT 'kulpera'",
        "ALTER TABLE tulajdonos DROP CONSTRAINT tulajdonos_egy_sor, DROP INDEX tulajdonos_egysor, "
        "DROP COLUMN egysor",
        "ALTER TABLE vx_beallit DROP CONSTRAINT vx_beallit_egy_sor, DROP INDEX vx_beallit_egysor, "
        "DROP COLUMN egysor",
        "INSERT INTO beallit (beallit, belepjelszo) VALUES (0, 'N')",
        "INSERT INTO tulajdonos (tulajdonos) VALUES ('Zöld cég')",
        "INSERT INTO vx_beallit (ftp_host) VALUES ('masodik.example')",
        "CREATE PROCEDURE sp_letolteslink_allit(IN pertek VARCHAR(255)) SQL SECURITY DEFINER "
        "UPDATE beallit SET letolteslink = pertek WHERE beallit = 1",
        "CREATE PROCEDURE sp_alapjelszo_allit(IN pertek VARCHAR(50)) SQL SECURITY DEFINER "
        "UPDATE beallit SET alapjelszo = pertek WHERE beallit = 1",
        "CREATE PROCEDURE sp_sorhozza(IN pszla INT) SELECT pszla",
        "CREATE PROCEDURE sp_sorhozza2(IN pszla INT) SELECT pszla",
        "CREATE PROCEDURE sp_sor12sor(IN pszla INT) SELECT pszla",
        "CREATE PROCEDURE sp_sorhozza3(IN pszla INT) SELECT pszla",
    };
    for (const char* sql : older)
        ASSERT_EQ(errorOf(root, QString::fromLatin1(sql)), 0) << sql;
    const QString digest = jelszoHash("Régi-Jelszó-1").value();
    ASSERT_EQ(
        boundError(root, Bound("UPDATE felhasznalo SET jelszomd5 = ?, jelszocsere = 'N' WHERE "
                               "felhasznalo = 'fonok'",
                               {digest})),
        0);
    ASSERT_EQ(errorOf(root, "UPDATE felhasznalo SET jelszomd5 = MD5('k2') WHERE felhasznalo = "
                            "'kata'"),
              0);
    ASSERT_EQ(errorOf(root, "GRANT EXECUTE, CREATE TEMPORARY TABLES ON `" + params.database +
                                "`.* TO pennar_felhasznalo"),
              0);
    const QString step = QStringLiteral("0900_jogok_vegleges.sql");
    const QString settersStep = QStringLiteral("3070_letolteslink_alapjelszo_allit_el.sql");
    const QString linesStep = QStringLiteral("3080_sor_eljarasok_el.sql");
    const QString lastLineStep = QStringLiteral("3090_sorhozza3_el.sql");
    for (const QString& other : QDir(PENNAR_SOURCE_DIR "/schema/upgrade")
                                    .entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        if (other == step || other == settersStep || other == linesStep || other == lastLineStep)
            continue;
        ASSERT_EQ(
            boundError(root, Bound("INSERT IGNORE INTO schema_lepes (lepes, alkalmazva) VALUES "
                                   "(?, NOW())",
                                   {other})),
            0);
    }
    QProcess p;
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    p.start(QStringLiteral(PENNAR_SOURCE_DIR "/scripts/upgrade-schema"), {params.database});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    closeMainConnection();
    program = testdb::programAccount(params, QStringLiteral("pd_"));
    openMainConnection(program);

    EXPECT_EQ(rootText("SELECT GROUP_CONCAT(CONCAT(beallit, belepjelszo)) FROM beallit"), "1I");
    EXPECT_EQ(rootText("SELECT COUNT(*) FROM tulajdonos"), "1");
    EXPECT_EQ(rootText("SELECT GROUP_CONCAT(ftp_host) FROM vx_beallit"), "ftp.example");
    EXPECT_EQ(rootText({"SELECT COUNT(*) FROM schema_lepes WHERE lepes = ?", {step}}), "1");
    EXPECT_EQ(errorOf(mainDb(), "INSERT INTO beallit (beallit) VALUES (0)"), 1142);
    EXPECT_EQ(errorOf(root, "INSERT INTO beallit (beallit) VALUES (0)"), 4025);
    EXPECT_EQ(errorOf(mainDb(), "SELECT fn_jelszo_tarolt('fonok')"), 1370);
    EXPECT_EQ(errorOf(mainDb(), "CREATE TEMPORARY TABLE szla (szla INT)"), 1044);
    EXPECT_EQ(errorOf(mainDb(), "SELECT alapjelszo FROM beallit"), 1143);
    EXPECT_EQ(rootText({"SELECT COUNT(*) FROM schema_lepes WHERE lepes = ?", {settersStep}}), "1");
    EXPECT_EQ(rootText({"SELECT COUNT(*) FROM schema_lepes WHERE lepes = ?", {linesStep}}), "1");
    EXPECT_EQ(rootText({"SELECT COUNT(*) FROM schema_lepes WHERE lepes = ?", {lastLineStep}}), "1");
    EXPECT_EQ(rootText("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = "
                       "DATABASE() AND ROUTINE_NAME IN ('sp_letolteslink_allit', "
                       "'sp_alapjelszo_allit', 'sp_sorhozza', 'sp_sorhozza2', 'sp_sor12sor', "
                       "'sp_sorhozza3')"),
              "0");
    EXPECT_EQ(errorOf(mainDb(), "UPDATE beallit SET letolteslink = 'https://tamado.example/'"),
              1143);
    EXPECT_EQ(errorOf(mainDb(), "UPDATE beallit SET alapjelszo = 'ismert'"), 1143);
    // The stored digests became verifiers: the old stored value no longer
    // logs in, the passwords do (the MD5 one is replaced at its login).
    EXPECT_TRUE(rootText("SELECT jelszomd5 FROM felhasznalo WHERE felhasznalo = 'fonok'")
                    .startsWith("$pbkdf2-sha256-k$"));
    const QString stored =
        rootText("SELECT jelszomd5 FROM felhasznalo WHERE felhasznalo = 'fonok'");
    EXPECT_EQ(
        textOf(mainDb(), "CALL sp_belepes('fonok', ?)", {stored.section(QLatin1Char('$'), -1)}),
        "N");
    EXPECT_EQ(loginBelep("fonok", "Régi-Jelszó-1"), LoginEredmeny::Sikeres);
    EXPECT_EQ(loginBelep("kata", "k2"), LoginEredmeny::Sikeres);
    EXPECT_TRUE(rootText("SELECT jelszomd5 FROM felhasznalo WHERE felhasznalo = 'kata'")
                    .startsWith("$pbkdf2-sha256-k$"));
}

} // namespace
