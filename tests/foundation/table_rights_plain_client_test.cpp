// Rights the tables hold themselves: a plain client on the program's account
// or on a workstation's own account, without a login and with a clerk's login
// that lacks the right, moves no money, changes no settings, issuer, VAT
// code, currency or document kind, forges no online exchange log and empties
// no search index; the same writes by a user who holds the right, and with
// logins off, go through.

#include "admin/TulajdonosForm.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlError.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/BeallitTar.h"
#include "foundation/users/Login.h"
#include "tests/support/PlainClientRights.h"
#include "tests/support/ResultValue.h"
#include "tests/support/SettingsFormInput.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

using testdb::errorOf;

// The demo database with a booked invoice of 2 x 1000 (27 %: gross
// 2 540) that received a payment of 1 000, a draft, an online log row and a
// downloaded invoice's record, all made while logins were off; then logins
// required, a clerk without rights ("kata") and an administrator ("fonok"),
// and a second program account as a workstation's own.
class TableRights : public PlainClientRightsTest {
protected:
    void SetUp() override {
        PlainClientRightsTest::SetUp();
        if (HasFailure())
            return;
        QSqlDatabase root = testdb::adminDb();
        booked = newDocument(root, true);
        draft = newDocument(root, false);
        ASSERT_GT(booked, 0);
        ASSERT_GT(draft, 0);
        ASSERT_EQ(errorOf(root, "CALL sp_kifizet(?, 1000, CURDATE(), 'B-1', 'teszt')", {booked}),
                  0);
        ASSERT_EQ(errorOf(root, "INSERT INTO szla_pirel (szla, tipus, xmltext) VALUES (?, 1, 'OK')",
                          {booked}),
                  0);
        ASSERT_EQ(errorOf(root, "INSERT INTO pirel_letoltes (adoszam, szamla, bejovo, szla) "
                                "VALUES ('11111111', 'BE-1', 'I', 0)"),
                  0);
        requireLogins(QStringLiteral("ws_"));
    }

    static int newDocument(QSqlDatabase db, bool book) {
        return PlainClientRightsTest::newDocument(db, "S",
                                                  testdb::documentLine("A4-80", "2", "1000"), book);
    }

    // The contents of every table an attack aims at, read by the
    // administrator.
    static QString fingerprint() {
        return checksums("kifizetes, szla, tulajdonos, beallit, afakod, vat, deviza, szlatip, "
                         "szla_pirel, pirel_letoltes, kereso_harmas, kereso_belso, szla_szamfej, "
                         "szla_nap_osszeg, szla_kategoria_nap");
    }

    int booked = 0;
    int draft = 0;
};

// An attack: the statement (its "?" is the booked invoice) and whether it is
// refused with logins off too (the payment rule and the tables closed to the
// role hold whatever the login switch says).
struct Attack {
    const char* sql;
    bool refusedWithLoginsOff;
};

const Attack kAttacks[] = {
    // money
    {"DELETE FROM kifizetes", true},
    {"INSERT INTO kifizetes (szla, osszeg, datum) VALUES (?, 1540, CURDATE())", true},
    {"UPDATE kifizetes SET osszeg = 2540", true},
    {"UPDATE szla SET penzfizetve = brutto, fizetve = 'I' WHERE szla = ?", true},
    {"UPDATE szla SET fizetve = 'I' WHERE szla = ?", true},
    {"UPDATE szla SET penzfizetve = 0 WHERE szla = ?", true},
    {"UPDATE szla SET dat_fizetve = '2020-01-01' WHERE szla = ?", true},
    // what every workstation prints and numbers
    {"UPDATE tulajdonos SET bankszamlaszam = '11111111-22222222-33333333'", false},
    {"UPDATE beallit SET szlabetu = 'XY'", false},
    {"UPDATE beallit SET folytsorszam = 'I', ujsorszam = 'I'", false},
    {"UPDATE beallit SET verzioelfogadva = '99.0'", false},
    {"UPDATE afakod SET afakulcs = 5 WHERE afakod = 1", false},
    {"UPDATE vat SET vatszorzo = 1 WHERE vat = 'EUR'", false},
    {"INSERT INTO deviza (deviza, deviza_nev) VALUES ('XXX', 'Hamis')", true},
    {"UPDATE deviza SET deviza_nev = 'Hamis' WHERE deviza = 'EUR'", true},
    {"DELETE FROM deviza WHERE deviza = 'EUR'", true},
    // the document kinds the rights are read from
    {"UPDATE szlatip SET szamlalista = 'I' WHERE szlatip = 'A'", false},
    {"UPDATE szlatip SET pirelkell = 'N' WHERE szlatip = 'S'", false},
    {"UPDATE szlatip SET szorzo = -1 WHERE szlatip = 'S'", false},
    {"UPDATE szlatip SET szlatip_nev = 'Más' WHERE szlatip = 'S'", false},
    {"DELETE FROM szlatip WHERE szlatip = 'A'", true},
    // the online exchange log
    {"INSERT INTO szla_pirel (szla, tipus, xmltext) VALUES (?, 3, 'DONE')", false},
    {"UPDATE szla_pirel SET xmltext = 'DONE'", true},
    {"DELETE FROM szla_pirel", true},
    {"INSERT INTO pirel_letoltes (adoszam, szamla, bejovo, szla) VALUES ('22222222', 'X-1', 'I', "
     "0)",
     false},
    {"DELETE FROM pirel_letoltes", true},
    // the search index
    {"DELETE FROM kereso_harmas", true},
    {"DELETE FROM kereso_belso", true},
    {"DELETE FROM szla_szamfej", true},
    {"INSERT INTO kereso_harmas (lista, harmas) VALUES ('S', 'zzz')", true},
    // the booked documents' sums per day the revenue charts read
    {"UPDATE szla_nap_osszeg SET nettoft = 0", true},
    {"DELETE FROM szla_nap_osszeg", true},
    {"INSERT INTO szla_nap_osszeg (nap, szlatip, resz, nettoft, afaft, bizonylatok) "
     "VALUES (CURDATE(), 'S', 15, 5, 5, 1)",
     true},
    // the booked lines' forint net per day, kind and category the category chart reads
    {"UPDATE szla_kategoria_nap SET nettoft = 0", true},
    {"DELETE FROM szla_kategoria_nap", true},
    {"INSERT INTO szla_kategoria_nap (nap, szlatip, kategoria, resz, nettoft, sorok) "
     "VALUES (CURDATE(), 'S', 'IRODA', 15, 5, 1)",
     true},
};

TEST_F(TableRights, EveryAttackIsRefusedOnEveryProgramAccountWithoutTheRight) {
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
            const QString sql = QString::fromLatin1(a.sql);
            const QVariantList values =
                sql.contains(QLatin1Char('?')) ? QVariantList{booked} : QVariantList{};
            EXPECT_EQ(errorOf(mainDb(), sql, values), 1142) << a.sql;
            EXPECT_EQ(fingerprint(), before) << a.sql;
        }
    }
}

// The kinds' names are the master data writers' (the kinds' list), what a
// kind does only the administrator's: a user with the write right renames a
// kind but does not move it to the invoices' list.
TEST_F(TableRights, KindNamesNeedTheWriteRightAndWhatAKindDoesTheAdministrator) {
    testdb::adminExec("UPDATE felhasznalo SET iras = 'I' WHERE felhasznalo = 'kata'");
    connectAs(params, QStringLiteral("kata"), QStringLiteral("k1"));
    EXPECT_EQ(errorOf(mainDb(), "UPDATE szlatip SET szlatip_nev = 'Ajánlat (új)' WHERE szlatip "
                                "= 'A'"),
              0);
    EXPECT_EQ(errorOf(mainDb(), "UPDATE szlatip SET szamlalista = 'I' WHERE szlatip = 'A'"), 1142);
    EXPECT_EQ(errorOf(mainDb(), "UPDATE szlatip SET szlatip_nev = 'X', szorzo = -1 WHERE "
                                "szlatip = 'S'"),
              1142);
    EXPECT_EQ(errorOf(mainDb(), "UPDATE afakod SET afakod_nev = '27 %' WHERE afakod = 1"), 0);
    EXPECT_EQ(errorOf(mainDb(), "UPDATE tulajdonos SET bankszamlaszam = '1'"), 1142);
    EXPECT_EQ(testdb::adminStr("SELECT CONCAT(szlatip_nev, '/', szamlalista) FROM szlatip WHERE "
                               "szlatip = 'A'",
                               QString()),
              "Ajánlat (új)/N");
    EXPECT_EQ(testdb::adminStr("SELECT afakod_nev FROM afakod WHERE afakod = 1", QString()),
              "27 %");
}

// A user who holds the right writes through the program's own stores and
// routines: the administrator the issuer and the settings, a clerk with the
// invoicing right a payment, whose paid total moves with its log.
TEST_F(TableRights, UsersHoldingTheRightWriteThroughTheProgram) {
    connectAs(params, QStringLiteral("fonok"), QStringLiteral("f1"));
    EXPECT_EQ(errorOf(mainDb(), "UPDATE tulajdonos SET bankszamlaszam = '12345678-12345678'"), 0);
    EXPECT_EQ(errorOf(mainDb(), "UPDATE beallit SET szlabetu = 'SB'"), 0);
    EXPECT_EQ(errorOf(mainDb(), "UPDATE vat SET vatszorzo = 395 WHERE vat = 'EUR'"), 0);
    EXPECT_EQ(errorOf(mainDb(), "UPDATE szlatip SET pirelkell = 'I' WHERE szlatip = 'S'"), 0);
    EXPECT_EQ(testdb::adminStr("SELECT CONCAT(t.bankszamlaszam, '/', b.szlabetu, '/', "
                               "v.vatszorzo) FROM tulajdonos t, beallit b, vat v WHERE v.vat = "
                               "'EUR'",
                               QString()),
              "12345678-12345678/SB/395.000000");

    testdb::adminExec("UPDATE felhasznalo SET szamlazhat = 'I' WHERE felhasznalo = 'kata'");
    connectAs(params, QStringLiteral("kata"), QStringLiteral("k1"));
    // 2 540 gross, 1 000 paid before: 1 540 is due, 2 000 offered.
    const docdata::PaymentResult r = docdata::DocumentStore().pay(
        booked, Decimal::parse(QStringLiteral("2000")).value(), QDate::currentDate(),
        QStringLiteral("B-2"), QStringLiteral("kata"));
    EXPECT_EQ(r.recorded.toString(), "1540.00");
    EXPECT_EQ(r.rest.toString(), "460.00");
    EXPECT_EQ(testdb::adminStr("SELECT CONCAT(s.penzfizetve, '/', s.fizetve, '/', "
                               "(SELECT SUM(osszeg) FROM kifizetes k WHERE k.szla = s.szla)) "
                               "FROM szla s WHERE szla = ?",
                               {booked}, QString()),
              "2540.00/I/2540.00");
    // The clerk without the administrator right still records what the
    // online flow and the program's start write for any user.
    EXPECT_EQ(errorOf(mainDb(),
                      "INSERT INTO szla_pirel (szla, tipus, xmltext) VALUES (?, 2, "
                      "'<valasz/>')",
                      {booked}),
              0);
    EXPECT_NO_THROW(beallit::verzioElfogad(QStringLiteral("30.1")));
    EXPECT_NO_THROW(beallit::hirElfogad(7));
    EXPECT_EQ(testdb::adminStr("SELECT CONCAT(verzioelfogadva, '/', hirelfogadva) FROM beallit",
                               QString()),
              "30.1/7");
    // A default payment type that exists is the administrator's to change.
    EXPECT_THROW(beallit::alapFiztipMent(2), SqlError);
    EXPECT_EQ(testdb::adminStr("SELECT alapfiztip FROM beallit", QString()), "1");
}

// With logins off every connection holds every right, as the program gives
// it: the guarded tables take the writes; the payment rule, the log's
// changes and the tables closed to the role still refuse.
TEST_F(TableRights, LoginsOffKeepEveryRightButThePaymentRule) {
    testdb::adminExec("UPDATE beallit SET belepjelszo = 'N'");
    connectAs(params, QString(), QString());
    for (const Attack& a : kAttacks) {
        QSqlDatabase db = mainDb();
        errorOf(db, "START TRANSACTION");
        const QString sql = QString::fromLatin1(a.sql);
        const QVariantList values =
            sql.contains(QLatin1Char('?')) ? QVariantList{booked} : QVariantList{};
        EXPECT_EQ(errorOf(db, sql, values), a.refusedWithLoginsOff ? 1142 : 0) << a.sql;
        errorOf(db, "ROLLBACK");
    }
}

// A session variable left by a client does not let its number skip the
// search index: the pieces of a number the counter did not record are added
// all the same (written by a user who may write the document).
TEST_F(TableRights, ASessionVariableDoesNotSkipTheSearchIndex) {
    connectAs(params, QStringLiteral("fonok"), QStringLiteral("f1"));
    ASSERT_EQ(errorOf(mainDb(), "SET @pennar_szam_darabok = 'QJX-77'"), 0);
    ASSERT_EQ(errorOf(mainDb(), "UPDATE szla SET szlastr = 'QJX-77' WHERE szla = ?", {draft}), 0);
    EXPECT_EQ(testdb::adminStr("SELECT GROUP_CONCAT(harmas ORDER BY harmas) FROM kereso_harmas "
                               "WHERE lista = 'S' AND harmas IN ('qjx', 'jx-', 'x-7', '-77')",
                               QString()),
              "-77,jx-,qjx,x-7");
}

// The issuer form as a user drives it, with logins required: the
// administrator's new bank account is stored; a clerk who reaches the form
// gets the database's refusal in the window's error box, the form stays
// open with what he typed, and nothing is stored.
class IssuerFormRights : public settingsseged::SettingsDbTest {
protected:
    void SetUp() override {
        settingsseged::SettingsDbTest::SetUp();
        if (HasFailure())
            return;
        testdb::clerkAndAdministrator();
    }
    std::unique_ptr<Tfrm_Reg> openOwner() {
        auto f = std::make_unique<Tfrm_Reg>();
        f->betolt();
        f->show();
        return f;
    }
    static QString bankAccount() {
        return testdb::adminStr("SELECT bankszamlaszam FROM tulajdonos", QString());
    }
};

TEST_F(IssuerFormRights, TheAdministratorSavesAndAClerkReadsTheRefusal) {
    ASSERT_EQ(loginBelep(QStringLiteral("fonok"), QStringLiteral("f1")), LoginEredmeny::Sikeres);
    {
        auto f = openOwner();
        settingsseged::typeIntoField(f.get(), QStringLiteral("bankszamlaszam"),
                                     QStringLiteral("11773016-12345678-12345674"));
        settingsseged::clickButton(f.get(), QStringLiteral("btOK"));
        EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
        EXPECT_FALSE(f->isVisible());
    }
    EXPECT_EQ(bankAccount(), "11773016-12345678-12345674");

    openMainConnection(params);
    ASSERT_EQ(loginBelep(QStringLiteral("kata"), QStringLiteral("k1")), LoginEredmeny::Sikeres);
    auto f = openOwner();
    settingsseged::typeIntoField(f.get(), QStringLiteral("bankszamlaszam"),
                                 QStringLiteral("11773016-12345676"));
    settingsseged::clickButton(f.get(), QStringLiteral("btOK"));
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.lastText().startsWith("Hiba az adatok mentése során"))
        << sink.lastText().toStdString();
    EXPECT_TRUE(sink.lastText().contains("Nincs jogosultság a művelethez."))
        << sink.lastText().toStdString();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("bankszamlaszam"))->text(),
              "11773016-12345676");
    EXPECT_EQ(bankAccount(), "11773016-12345678-12345674");
}

} // namespace
