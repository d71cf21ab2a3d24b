// Rights the document tables hold themselves: a plain client on the
// program's account or on a workstation's own account, without a login and
// with a clerk's login that lacks the right to the document's kind, writes
// no draft header or line, puts no booked row in, books no draft and changes
// no payment reference or cash voucher number; the same work through the
// program's document store by a user who holds the right is done.

#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlError.h"
#include "foundation/settings/Beall.h"
#include "foundation/users/Login.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/PlainClientRights.h"
#include "tests/support/ResultValue.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace {

using testdb::documentLine;
using testdb::errorOf;

Decimal d(const char* text) {
    return Decimal::parse(QString::fromLatin1(text)).value();
}

// The demo database with, made while logins were off: a booked forint
// invoice of 2 x 1000 at 27 % (gross 2 540) paid in full with reference
// "B-1", a draft invoice of 3 x 100, and a draft offer of 1 x 50; then
// logins required, a clerk without rights ("kata"), an administrator
// ("fonok"), and a second program account as a workstation's own.
class DocumentRights : public PlainClientRightsTest {
protected:
    void SetUp() override {
        PlainClientRightsTest::SetUp();
        if (HasFailure())
            return;
        QSqlDatabase root = testdb::adminDb();
        booked = newDocument(root, "S", documentLine("A4-80", "2", "1000"), true);
        draft = newDocument(root, "S", documentLine("TOLL-KEK", "3", "100"), false);
        offer = newDocument(root, "A", documentLine("TOLL-KEK", "1", "50"), false);
        ASSERT_GT(booked, 0);
        ASSERT_GT(draft, 0);
        ASSERT_GT(offer, 0);
        ASSERT_EQ(errorOf(root, "CALL sp_kifizet(?, 2540, CURDATE(), 'B-1', 'teszt')", {booked}),
                  0);
        requireLogins(QStringLiteral("wd_"));
    }

    // The document tables' contents, read by the administrator.
    static QString fingerprint() { return checksums("szla, szla_sor, szla_sor1, eljaras_jel"); }

    // The statement with its "%1" the booked invoice, "%2" the draft
    // invoice and "%3" the draft offer.
    QString bound(const char* sql) const {
        return QString::fromUtf8(sql)
            .replace(QStringLiteral("%1"), QString::number(booked))
            .replace(QStringLiteral("%2"), QString::number(draft))
            .replace(QStringLiteral("%3"), QString::number(offer));
    }

    int booked = 0;
    int draft = 0;
    int offer = 0;
};

// An attack on the document tables, and whether it is refused with logins
// off too (booked rows are the booking routines' whatever the login switch
// says; the rest is the kind's right, which every connection holds then).
struct Attack {
    const char* sql;
    bool refusedWithLoginsOff;
};

const Attack kAttacks[] = {
    // a draft's header and lines
    {"UPDATE szla SET kedvezmeny = 50 WHERE szla = %2", false},
    {"UPDATE szla SET ugyfel_nev = 'Más vevő', netto = 1 WHERE szla = %2", false},
    {"DELETE FROM szla WHERE szla = %2", false},
    {"UPDATE szla_sor1 SET egysar = 1, netto = 1 WHERE szla = %2", false},
    {"UPDATE szla_sor1 SET db = 1000 WHERE szla = %3", false},
    // a draft line is put in and removed by the document routines only
    {"DELETE FROM szla_sor1 WHERE szla = %2", true},
    {"INSERT INTO szla_sor1 (szla, sor, cikkszam, db, egysar) VALUES (%2, 9, 'A4-80', 1, 1)", true},
    {"INSERT INTO szla (szlatip, ugyfel) VALUES ('S', 1)", false},
    {"INSERT INTO szla (szlatip, ugyfel) VALUES ('A', 1)", false},
    // booked rows around the booking
    {"INSERT INTO szla_sor (szla, sor, cikkszam, db, egysar) VALUES (%1, 9, 'A4-80', -5, 1000)",
     true},
    {"INSERT INTO szla_sor (szla, sor, cikkszam, db, egysar) VALUES (%2, 9, 'A4-80', 1, 1)", true},
    {"INSERT INTO szla_sor SELECT * FROM szla_sor1 WHERE szla = %2", true},
    // the variable through which a booked line's trigger hands the mark to the sums trigger,
    // set by the very statement that writes the line
    {"INSERT INTO szla_sor (szla, sor, cikkszam, db, egysar) SELECT %1, 9, 'A4-80', 1, 1 "
     "FROM (SELECT @pennar_sor_jel := 1) x",
     true},
    // a booked line of a document that has no header
    {"INSERT INTO szla_sor (szla, sor, cikkszam, db, egysar) VALUES (987654321, 1, 'A4-80', 1, 1)",
     true},
    {"INSERT INTO szla (szlatip, ugyfel, konyvelve, szlastr, netto, brutto) VALUES ('S', 1, "
     "'I', 'HAMIS-1', 1, 1)",
     true},
    {"UPDATE szla SET konyvelve = 'I' WHERE szla = %2", true},
    {"UPDATE szla SET konyvelve = 'I', szlastr = 'HAMIS-2' WHERE szla = %3", true},
    // a booked invoice's payment reference, print count and cash voucher
    {"UPDATE szla SET fizbiz = 'HAMIS' WHERE szla = %1", true},
    {"UPDATE szla SET penztarbiz = 77 WHERE szla = %1", true},
    {"UPDATE szla SET penztarbiz = 77 WHERE szla = %2", true},
    {"UPDATE szla SET nyomtatva = nyomtatva + 1 WHERE szla = %1", false},
};

TEST_F(DocumentRights, EveryAttackIsRefusedOnEveryProgramAccountWithoutTheRight) {
    struct Who {
        const char* name;
        bool workstationAccount;
        const char* user;
    };
    const Who whos[] = {
        {"program account, no login", false, ""},
        {"program account, clerk", false, "kata"},
        {"workstation account, no login", true, ""},
        {"workstation account, clerk", true, "kata"},
    };
    const QString before = fingerprint();
    for (const Who& w : whos) {
        SCOPED_TRACE(w.name);
        connectAs(w.workstationAccount ? workstation : params, QString::fromLatin1(w.user),
                  QStringLiteral("k1"));
        if (HasFailure())
            return;
        for (const Attack& a : kAttacks) {
            EXPECT_EQ(errorOf(mainDb(), bound(a.sql)), 1142) << a.sql;
            EXPECT_EQ(fingerprint(), before) << a.sql;
        }
    }
}

// The right is the kind's: a clerk who may make proformas and offers but
// not invoices changes the offer and not the invoice, and the other way
// round; the refusal is the database's Hungarian message.
TEST_F(DocumentRights, TheRightAskedIsTheKinds) {
    struct Case {
        const char* name;
        const char* rights;
        bool invoice;
        bool offer;
    };
    const Case cases[] = {
        {"invoicing only", "szamlazhat = 'I', proformazhat = 'N'", true, false},
        {"proformas only", "szamlazhat = 'N', proformazhat = 'I'", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testdb::adminExec(QStringLiteral("UPDATE felhasznalo SET %1 WHERE felhasznalo = 'kata'")
                              .arg(QString::fromLatin1(c.rights)));
        connectAs(params, QStringLiteral("kata"), QStringLiteral("k1"));
        if (HasFailure())
            return;
        errorOf(mainDb(), "START TRANSACTION");
        EXPECT_EQ(errorOf(mainDb(), bound("UPDATE szla_sor1 SET db = 4 WHERE szla = %2")),
                  c.invoice ? 0 : 1142);
        EXPECT_EQ(errorOf(mainDb(), bound("UPDATE szla_sor1 SET db = 4 WHERE szla = %3")),
                  c.offer ? 0 : 1142);
        errorOf(mainDb(), "ROLLBACK");
        docdata::DocumentStore store;
        const int refused = c.invoice ? offer : draft;
        try {
            store.setLineQuantity(refused, 1, d("5"));
            ADD_FAILURE() << "the line of a kind without the right was written";
        } catch (const SqlError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("Nincs jogosultság a művelethez.")))
                << e.message().toStdString();
        }
        EXPECT_EQ(
            testdb::adminStr("SELECT CONCAT('', db) FROM szla_sor1 WHERE szla = ? AND sor = 1",
                             {refused}, QString()),
            c.invoice ? "1.000" : "3.000");
    }
}

// A clerk with the invoicing right does the whole work through the
// program's document store: a forint and a euro invoice made, a line added
// and changed, the header saved, booked (the booked lines written by the
// booking), paid, the cash voucher numbered; the stored totals follow the
// lines (gross = net + VAT, header = sum of lines).
TEST_F(DocumentRights, AClerkWithTheRightDoesTheWorkThroughTheProgram) {
    testdb::adminExec("UPDATE felhasznalo SET szamlazhat = 'I' WHERE felhasznalo = 'kata'");
    testdb::adminExec("UPDATE vat SET vatszorzo = 400 WHERE vat = 'EUR'");
    connectAs(params, QStringLiteral("kata"), QStringLiteral("k1"));
    if (HasFailure())
        return;
    struct Case {
        const char* name;
        const char* currency;
        const char* rate;
        const char* price;
        const char* net;   // 2 lines: 2 x price, then 1 x price
        const char* vat;   // 27 %
        const char* gross; // net + VAT
    };
    const Case cases[] = {
        {"forint", "HUF", "1", "1000", "3000.00", "810.00", "3810.00"},
        {"euro", "EUR", "400", "10.50", "31.50", "8.51", "40.01"},
    };
    docdata::DocumentStore store;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        docdata::NewDocument head;
        head.customer = 1;
        head.user = QStringLiteral("kata");
        docdata::DocumentLine l;
        l.item = QStringLiteral("A4-80");
        l.quantity = d("2");
        l.unitPrice = d(c.price);
        int key = 0;
        ASSERT_NO_THROW(key = store.create(head, {l}));
        ASSERT_GT(key, 0);
        ASSERT_NO_THROW(store.setCurrency(key, QString::fromLatin1(c.currency), d(c.rate)));
        l.quantity = d("1");
        ASSERT_NO_THROW(store.appendLines(key, {l}));
        ASSERT_NO_THROW(store.setLineQuantity(key, 2, d("1")));
        const std::optional<docdata::Document> doc = headerreads::readHeader(store, key);
        ASSERT_TRUE(doc.has_value());
        EXPECT_TRUE(store.saveHeader(*doc).ok());
        bool booked = false;
        ASSERT_NO_THROW(booked = store.book(key));
        EXPECT_TRUE(booked);
        EXPECT_EQ(testdb::adminStr("SELECT CONCAT(konyvelve, '/', netto, '/', afa, '/', brutto, "
                                   "'/', (SELECT COUNT(*) FROM szla_sor l WHERE l.szla = s.szla)) "
                                   "FROM szla s WHERE szla = ?",
                                   {key}, QString()),
                  QStringLiteral("I/%1/%2/%3/2")
                      .arg(QString::fromLatin1(c.net), QString::fromLatin1(c.vat),
                           QString::fromLatin1(c.gross)));
        // header = sum of lines, from the money view
        EXPECT_EQ(testdb::adminStr("SELECT CONCAT('', SUM(sorbrutto)) FROM vw_sorosszeg WHERE "
                                   "szla = ?",
                                   {key}, QString()),
                  QString::fromLatin1(c.gross));
        const docdata::PaymentResult r = store.pay(key, d(c.gross), QDate::currentDate(),
                                                   QStringLiteral("P-1"), QStringLiteral("kata"));
        EXPECT_EQ(r.recorded.toString(), QString::fromLatin1(c.gross));
        EXPECT_GT(store.voucherNumber(key), 0);
        EXPECT_EQ(testdb::adminStr("SELECT CONCAT(fizetve, '/', fizbiz, '/', penztarbiz > 0) "
                                   "FROM szla WHERE szla = ?",
                                   {key}, QString()),
                  "I/P-1/1");
    }
    // The print count and marks of a booked invoice, which any print sets.
    EXPECT_EQ(errorOf(mainDb(), bound("UPDATE szla SET nyomtatva = nyomtatva + 1, jelolve = 'I' "
                                      "WHERE szla = %1")),
              0);
}

// A booked invoice's reference changes with a payment only; a booked
// document of the kind whose booked documents stay editable ("K") keeps its
// reference editable in the editor, for a user who holds its right.
TEST_F(DocumentRights, APaymentReferenceChangesWithThePaymentOrOnAnEditableKind) {
    testdb::adminExec("UPDATE felhasznalo SET szamlazhat = 'I', proformazhat = 'I' WHERE "
                      "felhasznalo = 'kata'");
    // Made while logins are off, as the fixture's documents.
    testdb::adminExec("UPDATE beallit SET belepjelszo = 'N'");
    ASSERT_EQ(errorOf(testdb::adminDb(), "CALL szamlalo_keszit_tip('K')"), 0);
    const int editable =
        newDocument(testdb::adminDb(), "K", documentLine("A4-80", "1", "100"), true);
    testdb::adminExec("UPDATE beallit SET belepjelszo = 'I'");
    ASSERT_GT(editable, 0);
    connectAs(params, QStringLiteral("kata"), QStringLiteral("k1"));
    if (HasFailure())
        return;
    EXPECT_EQ(errorOf(mainDb(), bound("UPDATE szla SET fizbiz = 'KÉZI' WHERE szla = %1")), 1142);
    docdata::DocumentStore store;
    // A withdrawal and a payment again: the reference the payment names.
    store.pay(booked, d("-2540"), QDate::currentDate(), QString(), QStringLiteral("kata"));
    store.pay(booked, d("2540"), QDate::currentDate(), QStringLiteral("B-2"),
              QStringLiteral("kata"));
    EXPECT_EQ(testdb::adminStr("SELECT fizbiz FROM szla WHERE szla = ?", {booked}, QString()),
              "B-2");
    std::optional<docdata::Document> doc = headerreads::readHeader(store, editable);
    ASSERT_TRUE(doc.has_value());
    doc->paymentSlip = QStringLiteral("K-1");
    EXPECT_TRUE(store.saveHeader(*doc).ok());
    EXPECT_EQ(testdb::adminStr("SELECT fizbiz FROM szla WHERE szla = ?", {editable}, QString()),
              "K-1");
}

// With logins off every connection holds every right, as the program gives
// it: the drafts' headers and lines take the changes; the booked rows stay
// the booking's, and the draft lines' insert and removal the routines'.
TEST_F(DocumentRights, LoginsOffKeepEveryRightButTheBookedRows) {
    testdb::adminExec("UPDATE beallit SET belepjelszo = 'N'");
    for (const bool ws : {false, true}) {
        SCOPED_TRACE(ws ? "workstation account" : "program account");
        connectAs(ws ? workstation : params, QString(), QString());
        for (const Attack& a : kAttacks) {
            QSqlDatabase db = mainDb();
            errorOf(db, "START TRANSACTION");
            EXPECT_EQ(errorOf(db, bound(a.sql)), a.refusedWithLoginsOff ? 1142 : 0) << a.sql;
            errorOf(db, "ROLLBACK");
        }
    }
}

// A draft line goes in and out only through the document routines, which
// ask the user's right to the kind once: the line's removal and the copy
// work for a user who holds it (with logins off everyone does) and are
// refused, changing nothing, for a clerk who lacks it; a plain insert or
// delete of a draft line is refused on every program account with the
// database's own message.
TEST_F(DocumentRights, DraftLinesGoInAndOutThroughTheRoutinesOnly) {
    struct Case {
        const char* name;
        bool logins;
        const char* rights; // kata's
        bool allowed;
    };
    const Case cases[] = {
        {"logins off", false, "szamlazhat = 'N', proformazhat = 'N'", true},
        {"clerk with the invoicing right", true, "szamlazhat = 'I', proformazhat = 'N'", true},
        {"clerk with the proforma right only", true, "szamlazhat = 'N', proformazhat = 'I'", false},
    };
    const auto linesOf = [](int key) {
        return testdb::adminStr(
            "SELECT GROUP_CONCAT(CONCAT(sor, ':', cikkszam, ':', db, ':', egysar) ORDER BY sor "
            "SEPARATOR ' ') FROM szla_sor1 WHERE szla = ?",
            {key}, QString());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testdb::adminExec("UPDATE beallit SET belepjelszo = 'N'");
        const int doc = newDocument(testdb::adminDb(), "S",
                                    documentLine("A4-80", "2", "1000") + QLatin1Char(',') +
                                        documentLine("TOLL-KEK", "3", "100"),
                                    false);
        ASSERT_GT(doc, 0);
        testdb::adminExec(QStringLiteral("UPDATE felhasznalo SET %1 WHERE felhasznalo = 'kata'")
                              .arg(QString::fromLatin1(c.rights)));
        testdb::adminExec(QStringLiteral("UPDATE beallit SET belepjelszo = '%1'")
                              .arg(c.logins ? QLatin1Char('I') : QLatin1Char('N')));
        connectAs(params, c.logins ? QStringLiteral("kata") : QString(), QStringLiteral("k1"));
        if (HasFailure())
            return;
        const QString both =
            QStringLiteral("1:A4-80:2.000:1000.000000 2:TOLL-KEK:3.000:100.000000");
        ASSERT_EQ(linesOf(doc), both);
        for (const char* plain : {"INSERT INTO szla_sor1 (szla, sor, cikkszam, db, egysar) VALUES "
                                  "(?, 3, 'A4-80', 1, 1)",
                                  "DELETE FROM szla_sor1 WHERE szla = ? AND sor = 2"}) {
            QSqlQuery q(mainDb());
            q.prepare(QString::fromLatin1(plain));
            q.addBindValue(doc);
            EXPECT_FALSE(q.exec()) << plain;
            EXPECT_EQ(q.lastError().nativeErrorCode(), QStringLiteral("1142")) << plain;
            const QString why = SqlError::fromQt(q.lastError()).message();
            EXPECT_TRUE(why.contains(QStringLiteral(
                "Bizonylat tételét csak a bizonylat eljárásai vehetik fel vagy törölhetik.")))
                << why.toStdString();
        }
        EXPECT_EQ(linesOf(doc), both);
        // The triggers' refusal is theirs alone: the account may not run it.
        EXPECT_EQ(errorOf(mainDb(), "CALL bizonylat_sor1_jel_kell()"), 1370);
        // Nor the line routines' own check of the header.
        EXPECT_EQ(errorOf(mainDb(), "CALL szla_sor1_fej_ellenoriz(1, 'N')"), 1370);
        docdata::DocumentStore store;
        int copy = 0;
        if (c.allowed) {
            ASSERT_NO_THROW(store.deleteLine(doc, 1));
            EXPECT_EQ(linesOf(doc), QStringLiteral("1:TOLL-KEK:3.000:100.000000"));
            ASSERT_NO_THROW(copy = store.copy(doc, QStringLiteral("S"), 1, QStringLiteral("kata")));
            ASSERT_GT(copy, 0);
            EXPECT_EQ(linesOf(copy), QStringLiteral("1:TOLL-KEK:3.000:100.000000"));
        } else {
            const auto refusal = [](const std::function<void()>& work) {
                try {
                    work();
                } catch (const SqlError& e) {
                    return e.message();
                }
                return QString();
            };
            EXPECT_TRUE(refusal([&] {
                            store.deleteLine(doc, 1);
                        }).contains(QStringLiteral("Nincs jogosultság a művelethez.")));
            const int before = testdb::adminStr("SELECT MAX(szla) FROM szla", QString()).toInt();
            EXPECT_TRUE(refusal([&] {
                            copy = store.copy(doc, QStringLiteral("S"), 1, QStringLiteral("kata"));
                        }).contains(QStringLiteral("Nincs jogosultság a művelethez.")));
            EXPECT_EQ(copy, 0);
            EXPECT_EQ(testdb::adminStr("SELECT MAX(szla) FROM szla", QString()).toInt(), before);
            EXPECT_EQ(linesOf(doc), both);
        }
        EXPECT_EQ(testdb::adminStr("SELECT COUNT(*) FROM eljaras_jel", QString()), "0");
    }
}

// The triggers a booking's and a draft's line statements fire reach none of
// the rights routines, directly or through the routines they call: a
// statement locks every table its triggers could read, so a path into the
// rights chain there would lock the users', sessions' and settings' tables
// for every booking even while the mark lets the write through.
TEST_F(DocumentRights, TheDraftLinesTriggersReachNoRightsRoutine) {
    QHash<QString, QString> bodies;
    {
        QSqlQuery q(testdb::adminDb());
        ASSERT_TRUE(q.exec("SELECT LOWER(ROUTINE_NAME), ROUTINE_DEFINITION FROM "
                           "information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE()"));
        while (q.next())
            bodies.insert(q.value(0).toString(), q.value(1).toString().toLower());
    }
    ASSERT_TRUE(bodies.contains(QStringLiteral("bizonylat_jog_kell")));
    const QRegularExpression word(QStringLiteral("[a-z_][a-z0-9_]*"));
    const QStringList rights = {
        "jog_kell", "bizonylat_jog_kell", "bizonylat_tabla_jog_kell", "bizonylat_sor_jog_kell",
        "fn_jog",   "fn_belepes_kell",    "fn_munkamenet_felhasznalo"};
    QSqlQuery q(testdb::adminDb());
    ASSERT_TRUE(q.exec("SELECT TRIGGER_NAME, LOWER(ACTION_STATEMENT) FROM "
                       "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() AND "
                       "EVENT_OBJECT_TABLE = 'szla_sor1' AND EVENT_MANIPULATION IN ('INSERT', "
                       "'DELETE')"));
    int triggers = 0;
    while (q.next()) {
        ++triggers;
        const QString trigger = q.value(0).toString();
        QSet<QString> reached;
        QStringList todo{q.value(1).toString()};
        while (!todo.isEmpty()) {
            const QString body = todo.takeLast();
            for (auto m = word.globalMatch(body); m.hasNext();) {
                const QString name = m.next().captured(0);
                if (bodies.contains(name) && !reached.contains(name)) {
                    reached.insert(name);
                    todo << bodies.value(name);
                }
            }
        }
        EXPECT_TRUE(reached.contains(QStringLiteral("fn_program_fiok"))) << trigger.toStdString();
        for (const QString& r : rights)
            EXPECT_FALSE(reached.contains(r))
                << trigger.toStdString() << " reaches " << r.toStdString();
    }
    EXPECT_EQ(triggers, 2);
}

// A routine that fails half way leaves no mark behind that would let the
// connection's next statements write booked rows.
TEST_F(DocumentRights, AFailedRoutineLeavesNoMark) {
    testdb::adminExec("UPDATE felhasznalo SET szamlazhat = 'I' WHERE felhasznalo = 'kata'");
    connectAs(params, QStringLiteral("kata"), QStringLiteral("k1"));
    if (HasFailure())
        return;
    QSqlDatabase db = mainDb();
    errorOf(db, "START TRANSACTION");
    // The draft's first line again: the lines' insert fails on the key
    // after the routine set its mark.
    EXPECT_EQ(
        errorOf(db, "CALL szla_sorok_beir(?, 1, ?, 'N')",
                {draft, QLatin1Char('[') + documentLine("A4-80", "1", "1") + QLatin1Char(']')}),
        1062);
    EXPECT_EQ(errorOf(db, bound("INSERT INTO szla_sor (szla, sor, cikkszam, db, egysar) VALUES "
                                "(%1, 9, 'A4-80', -5, 1000)")),
              1142);
    EXPECT_EQ(errorOf(db, "COMMIT"), 0);
    EXPECT_EQ(testdb::adminStr("SELECT COUNT(*) FROM eljaras_jel", QString()), "0");
}

// The routines the program puts in and removes draft lines with hold the
// header and refuse, themselves, one that is booked (the administrator set
// the flag of the draft offer, which still has its line) or not there (a
// draft line the administrator left without its header), even to a clerk
// with the rights: the lines' triggers read only the mark under it. The
// draft invoice's own line is still removed.
TEST_F(DocumentRights, TheLineRoutinesRefuseABookedOrMissingHeaderThemselves) {
    testdb::adminExec("UPDATE felhasznalo SET szamlazhat = 'I', proformazhat = 'I' WHERE "
                      "felhasznalo = 'kata'");
    const int flagged = offer;
    testdb::adminExec(
        QStringLiteral("UPDATE szla SET konyvelve = 'I' WHERE szla = %1").arg(flagged));
    testdb::adminExec("INSERT INTO szla_sor1 (szla, sor, cikkszam, db, egysar) "
                      "VALUES (987654321, 1, 'A4-80', 1, 1)");
    connectAs(params, QStringLiteral("kata"), QStringLiteral("k1"));
    if (HasFailure())
        return;
    const QString lines = QLatin1Char('[') + documentLine("A4-80", "1", "1") + QLatin1Char(']');
    struct Call {
        const char* sql; // "%1" the flagged document
        int error;
    };
    const Call calls[] = {
        {"CALL sp_sortorol(%1, 1)", 1644},
        {"CALL szla_sorok_beir(%1, 9, ?, 'N')", 1644},
        {"CALL sp_sortorol(987654321, 1)", 1142},
        {"CALL szla_sorok_beir(987654321, 2, ?, 'N')", 1142},
    };
    const QString before = fingerprint();
    for (const Call& c : calls) {
        const QString sql =
            QString::fromUtf8(c.sql).replace(QStringLiteral("%1"), QString::number(flagged));
        const QVariantList values =
            sql.contains(QLatin1Char('?')) ? QVariantList{lines} : QVariantList{};
        EXPECT_EQ(errorOf(mainDb(), sql, values), c.error) << c.sql;
        EXPECT_EQ(fingerprint(), before) << c.sql;
    }
    EXPECT_EQ(errorOf(mainDb(), bound("CALL sp_sortorol(%2, 1)")), 0);
    EXPECT_EQ(testdb::adminStr("SELECT COUNT(*) FROM szla_sor1 WHERE szla = ?", {draft}, QString()),
              QStringLiteral("0"));
    EXPECT_EQ(testdb::adminStr("SELECT COUNT(*) FROM eljaras_jel", QString()), "0");
}

// The document mark is the connection's own: a mark row of the
// connections next to it (left there by the administrator) lets none of the
// attacks through, nor a booking without the right.
TEST_F(DocumentRights, AnotherConnectionsMarkLetsNothingIn) {
    connectAs(params, QStringLiteral("kata"), QStringLiteral("k1"));
    if (HasFailure())
        return;
    QSqlDatabase db = mainDb();
    const QString own = testdb::textOf(db, "SELECT CONNECTION_ID()");
    ASSERT_FALSE(own.isEmpty());
    testdb::adminExec(QStringLiteral("INSERT INTO eljaras_jel (kapcsolat, jel) VALUES (%1 - 1, "
                                     "'bizonylat'), (%1 + 1, 'bizonylat'), (0, 'bizonylat')")
                          .arg(own));
    const QString before = fingerprint();
    for (const Attack& a : kAttacks) {
        EXPECT_EQ(errorOf(db, bound(a.sql)), 1142) << a.sql;
        EXPECT_EQ(fingerprint(), before) << a.sql;
    }
    EXPECT_EQ(errorOf(db, "CALL sp_konyveles(?)", {draft}), 1142);
    EXPECT_EQ(errorOf(db, "CALL szla_sorok_atmozgat(?)", {draft}), 1142);
    EXPECT_EQ(fingerprint(), before);
    testdb::adminExec("DELETE FROM eljaras_jel");
}

// The search index is never left without the pieces of an item a client
// wrote: no session variable lets its insert skip them, a text recorded
// whole is only the routine's to record, and a text sent there does not
// stand for another one.
TEST_F(DocumentRights, NoClientLetsAnItemSkipTheSearchIndex) {
    testdb::adminExec("UPDATE beallit SET belepjelszo = 'N'");
    connectAs(workstation, QString(), QString());
    QSqlDatabase db = mainDb();
    auto pieces = [](const char* list) {
        return testdb::adminStr(
            QStringLiteral("SELECT GROUP_CONCAT(harmas ORDER BY harmas) FROM kereso_harmas "
                           "WHERE lista = 'C' AND harmas IN (%1)")
                .arg(QString::fromLatin1(list)),
            QString());
    };
    ASSERT_EQ(errorOf(db, "SET @pennar_kereso_koteg = 1"), 0);
    ASSERT_EQ(errorOf(db, "INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert) VALUES "
                          "('QZW1', 'Qzwvx', 'db')"),
              0);
    EXPECT_EQ(pieces("'qzw', 'zw1', 'zwv', 'wvx'"), "qzw,wvx,zw1,zwv");
    // The routine records the text it was sent; an item of another text
    // gets its own pieces from the trigger.
    ASSERT_EQ(errorOf(db, "CALL sp_kereso_szovegek('C', '[\"Jyqfa\"]')"), 0);
    ASSERT_EQ(errorOf(db, "UPDATE cikkszam SET cikkszam_nev = 'Jyqfb' WHERE cikkszam = 'QZW1'"), 0);
    EXPECT_EQ(pieces("'jyq', 'yqf', 'qfa', 'qfb'"), "jyq,qfa,qfb,yqf");
    EXPECT_EQ(errorOf(db, "INSERT INTO kereso_szoveg (lista, kivonat) VALUES ('C', "
                          "UNHEX(SHA2('Xkcdq', 256)))"),
              1142);
    EXPECT_NE(errorOf(db, "CALL sp_kereso_darabok('C', '[]', '[]')"), 0);
    // The triggers' helpers are not granted: a plain client cannot run them.
    EXPECT_EQ(errorOf(db, "SELECT fn_kereso_kesz('C', 'Jyqfa')"), 1370);
    EXPECT_EQ(errorOf(db, "SELECT fn_szam_darabok_rogzitve('SA-1', 'S', 'SA', 1, CURDATE())"),
              1370);
}

} // namespace
