// The master-data stores against a real database: each record's round trip
// (hostile text, NULLs, exact decimals), updates and deletes, the statement
// builders' refusal of names that are no identifiers, and the transaction
// guard rolling back every write of a unit that fails in the middle.

#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/Statements.h"
#include "foundation/db/Tranzakcio.h"
#include "master_data/data/Afakod.h"
#include "master_data/data/Cikk.h"
#include "master_data/data/Deviza.h"
#include "master_data/data/Fiztip.h"
#include "master_data/data/Telephely.h"
#include "master_data/data/Ugyfel.h"
#include "tests/support/TestDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace masterdata;

namespace {

// Quotes of both kinds, backslashes (also a trailing one), the statement
// separator, a comment, LIKE wildcards, Hungarian accents and the euro sign.
const QString kHostile = QStringLiteral("O'Brien \"Kft.\" \\n; DROP TABLE ugyfel; -- %_ őŰ€\\");
const QString kHostile2 = QStringLiteral("'); DELETE FROM cikkszam; -- Árvíztűrő \\' tükör");

Decimal dec(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

// Every column of A and B holds the same value (decimals by value, so
// 12.5 and 12.500000 are equal).
template <class R> void expectSame(const Table<R>& table, const R& a, const R& b) {
    for (const Column<R>& c : table.columns()) {
        const QVariant va = c.get(a);
        const QVariant vb = c.get(b);
        if (c.kind == ColumnKind::Number) {
            EXPECT_EQ(Decimal::fromVariant(va), Decimal::fromVariant(vb)) << c.name.toStdString();
            continue;
        }
        EXPECT_EQ(va.isNull(), vb.isNull()) << c.name.toStdString();
        EXPECT_EQ(va.toString(), vb.toString()) << c.name.toStdString();
    }
}

QString cell(const QString& sql, const QVariantList& values = {}) {
    return sqlStr(sql, values, QStringLiteral("<no row>"));
}

} // namespace

using MasterUnits = DbTest;

TEST_F(MasterUnits, CustomerRoundTripKeepsTextNullsAndDecimals) {
    UgyfelStore store;
    Ugyfel u;
    u.ugyfelkod = 4711;
    u.ugyfel_nev = kHostile;
    u.szla_orsz = QStringLiteral("HU");
    u.szla_varos = QStringLiteral("Hódmezővásárhely");
    u.cim_cim = kHostile2;
    u.adoszam = QStringLiteral("12345678-2-41");
    u.kedvezmeny = dec("12.34");
    u.fiztip = 2;
    u.vat = QStringLiteral("EUR");
    u.afas = true;
    u.maganszemely = false;
    u.kellemil = true;
    u.webpwd = QStringLiteral("\\x00'\"");
    store.insert(u);
    ASSERT_GT(u.ugyfel, 0);

    auto back = store.read(u.ugyfel);
    ASSERT_TRUE(back.has_value());
    expectSame(ugyfelTable(), u, *back);
    EXPECT_FALSE(back->adoszamellenorizve.has_value());
    // Stored as typed, and the NULL date is a NULL in the row.
    const QString where = QStringLiteral(" FROM ugyfel WHERE ugyfel = ?");
    const QVariantList key = {u.ugyfel};
    EXPECT_EQ(cell(QStringLiteral("SELECT ugyfel_nev") + where, key), kHostile);
    EXPECT_EQ(cell(QStringLiteral("SELECT adoszamellenorizve IS NULL") + where, key), "1");
    EXPECT_EQ(cell(QStringLiteral("SELECT kedvezmeny = 12.34") + where, key), "1");
    EXPECT_EQ(cell(QStringLiteral("SELECT CONCAT(afas, maganszemely, kellemil)") + where, key),
              "INI");
    EXPECT_EQ(cell(QStringLiteral("SELECT COUNT(*) FROM ugyfel;")), "1");

    Ugyfel changed = *back;
    changed.ugyfel_nev = kHostile2;
    changed.adoszamellenorizve = QDate(2026, 2, 28);
    changed.kedvezmeny = dec("-0.01");
    changed.afas = false;
    EXPECT_TRUE(store.update(changed));
    back = store.read(u.ugyfel);
    ASSERT_TRUE(back.has_value());
    expectSame(ugyfelTable(), changed, *back);
    EXPECT_EQ(back->adoszamellenorizve, QDate(2026, 2, 28));
    EXPECT_EQ(cell(QStringLiteral("SELECT kedvezmeny = -0.01") + where, key), "1");

    // Saving a record that changed nothing still finds its row.
    EXPECT_TRUE(store.update(*back));

    EXPECT_TRUE(store.remove(u.ugyfel));
    EXPECT_FALSE(store.read(u.ugyfel).has_value());
    EXPECT_FALSE(store.remove(u.ugyfel));
    EXPECT_FALSE(store.update(changed));
}

TEST_F(MasterUnits, ItemRoundTripKeepsSixDecimalsAndMovesItsCode) {
    CikkStore store;
    Cikk c;
    c.cikkszam = QStringLiteral("A'B\\C;D");
    c.cikkszam_nev = kHostile.left(50);
    c.cikkszam_nev2 = kHostile2;
    c.megjegyzes = QStringLiteral("két\nsor");
    c.mert = QStringLiteral("db");
    c.afakod = 1;
    c.afakulcs = dec("27");
    c.netto = dec("123456789012.345678");
    c.afa = dec("33333333033.333333");
    c.brutto = dec("156790122045.679011");
    c.netto4 = dec("0.000001");
    c.suly = dec("1.5");
    c.eloleg = true;
    c.kulonb_szer_szab = 2;
    store.insert(c);

    auto back = store.read(c.cikkszam);
    ASSERT_TRUE(back.has_value());
    expectSame(cikkTable(), c, *back);
    EXPECT_EQ(back->netto.toString(6), "123456789012.345678");
    EXPECT_EQ(back->netto4.toString(6), "0.000001");
    EXPECT_EQ(cell(QStringLiteral("SELECT CONCAT(cikkszam, '|', brutto = 156790122045.679011) "
                                  "FROM cikkszam;")),
              c.cikkszam + QStringLiteral("|1"));

    // A typed key may change: the row stored under the old code moves.
    Cikk moved = *back;
    moved.cikkszam = QStringLiteral("ÚJ-1");
    moved.afakulcs = dec("5");
    EXPECT_TRUE(store.update(moved, c.cikkszam));
    EXPECT_FALSE(store.read(c.cikkszam).has_value());
    back = store.read(moved.cikkszam);
    ASSERT_TRUE(back.has_value());
    expectSame(cikkTable(), moved, *back);
    EXPECT_EQ(cell(QStringLiteral("SELECT COUNT(*) FROM cikkszam;")), "1");

    // The stock columns are no field of the record: saving leaves them.
    sqlExec(QStringLiteral("UPDATE cikkszam SET db = 7.125;"));
    EXPECT_TRUE(store.update(*back));
    EXPECT_EQ(cell(QStringLiteral("SELECT db FROM cikkszam;")), "7.125");
}

TEST_F(MasterUnits, CodeTableRecordsRoundTrip) {
    // Payment type: a nullable memo, NULL and empty kept apart.
    FiztipStore fiztipStore;
    Fiztip f;
    f.fiztip_nev = QStringLiteral("Ut'alás\\");
    f.fizhat = 30;
    f.fizetve = true;
    f.pirel = QStringLiteral("TRANSFER");
    f.megjegyzes = std::nullopt;
    fiztipStore.insert(f);
    ASSERT_GT(f.fiztip, 0);
    auto fb = fiztipStore.read(f.fiztip);
    ASSERT_TRUE(fb.has_value());
    expectSame(fiztipTable(), f, *fb);
    EXPECT_FALSE(fb->megjegyzes.has_value());
    fb->megjegyzes = QString();
    EXPECT_TRUE(fiztipStore.update(*fb));
    EXPECT_EQ(
        cell(QStringLiteral("SELECT megjegyzes IS NULL FROM fiztip WHERE fiztip = ?"), {f.fiztip}),
        "0");
    fb->megjegyzes = kHostile;
    EXPECT_TRUE(fiztipStore.update(*fb));
    EXPECT_EQ(fiztipStore.read(f.fiztip)->megjegyzes, kHostile);

    // VAT code: a typed integer key and a rate of two decimals.
    AfakodStore afakodStore;
    Afakod a;
    a.afakod = 77;
    a.afakod_nev = kHostile2.left(50);
    a.afakulcs = dec("7.25");
    a.tm = true;
    a.pirel_nev = kHostile;
    afakodStore.insert(a);
    auto ab = afakodStore.read(77);
    ASSERT_TRUE(ab.has_value());
    expectSame(afakodTable(), a, *ab);
    EXPECT_EQ(ab->afakulcs.toString(2), "7.25");

    // Currency: text key, multiplier of six decimals.
    DevizaStore devizaStore;
    Deviza d;
    d.vat = QStringLiteral("X'Y");
    d.vat_nev = kHostile2.left(50);
    d.bankszamlaszam = QStringLiteral("11111111-22222222");
    d.vatszorzo = dec("392.123456");
    d.jel = QStringLiteral("€");
    d.tizedesjegy = 2;
    devizaStore.insert(d);
    auto db = devizaStore.read(QStringLiteral("X'Y"));
    ASSERT_TRUE(db.has_value());
    expectSame(devizaTable(), d, *db);
    EXPECT_EQ(db->vatszorzo.toString(6), "392.123456");
    // The seeded currencies are read as they were written.
    auto eur = devizaStore.read(QStringLiteral("EUR"));
    ASSERT_TRUE(eur.has_value());
    EXPECT_EQ(eur->vatszorzo, Decimal(400));
    EXPECT_EQ(eur->jel, "€");

    // Site: database key; delete only removes its own row.
    TelephelyStore telephelyStore;
    Telephely t;
    t.telephely_nev = kHostile.left(50);
    t.telephely_cim = kHostile2;
    telephelyStore.insert(t);
    ASSERT_GT(t.telephely, 1);
    auto tb = telephelyStore.read(t.telephely);
    ASSERT_TRUE(tb.has_value());
    expectSame(telephelyTable(), t, *tb);
    const QString before = cell(QStringLiteral("SELECT COUNT(*) FROM telephely;"));
    EXPECT_TRUE(telephelyStore.remove(t.telephely));
    EXPECT_EQ(cell(QStringLiteral("SELECT COUNT(*) FROM telephely;")),
              QString::number(before.toInt() - 1));
    EXPECT_TRUE(telephelyStore.read(1).has_value());
}

TEST_F(MasterUnits, RefusedRowLeavesNothingAndCarriesTheServerNumber) {
    // A duplicate typed key: the server's error reaches the caller and the
    // first row stays as it was.
    CikkStore store;
    Cikk c;
    c.cikkszam = QStringLiteral("DUP");
    c.cikkszam_nev = QStringLiteral("első");
    store.insert(c);
    Cikk again = c;
    again.cikkszam_nev = QStringLiteral("második");
    try {
        store.insert(again);
        FAIL() << "a duplicate code was stored";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.number(), 1062);
    }
    EXPECT_EQ(store.read(QStringLiteral("DUP"))->cikkszam_nev, "első");
}

TEST_F(MasterUnits, GuardRollsBackEveryWriteOfAFailedUnit) {
    UgyfelStore customers;
    CikkStore items;
    AfakodStore vatCodes;
    Cikk item;
    item.cikkszam = QStringLiteral("K1");
    item.cikkszam_nev = QStringLiteral("eredeti");
    item.netto = dec("100");
    items.insert(item);

    Ugyfel u;
    u.ugyfel_nev = QStringLiteral("Félkész Kft.");
    u.vat = QStringLiteral("HUF");
    Afakod existing;
    existing.afakod = 1; // seeded: the insert in the middle of the unit fails
    existing.afakod_nev = QStringLiteral("másik");
    bool thirdReached = false;
    try {
        db::runTransaction(QStringLiteral("próba"), [&] {
            customers.insert(u); // part of this unit, not committed alone
            Cikk changed = *items.read(QStringLiteral("K1"));
            changed.cikkszam_nev = QStringLiteral("módosított");
            changed.netto = dec("999.99");
            ASSERT_TRUE(items.update(changed));
            thirdReached = true;
            vatCodes.insert(existing);
            Telephely never;
            never.telephely_nev = QStringLiteral("soha");
            TelephelyStore().insert(never);
        });
        FAIL() << "the unit did not fail";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.number(), 1062);
    }
    EXPECT_TRUE(thirdReached);
    EXPECT_FALSE(db::inTransactionUnit(mainDb()));
    EXPECT_EQ(cell(QStringLiteral("SELECT COUNT(*) FROM ugyfel;")), "0");
    auto back = items.read(QStringLiteral("K1"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->cikkszam_nev, "eredeti");
    EXPECT_EQ(back->netto, Decimal(100));
    EXPECT_EQ(cell(QStringLiteral("SELECT afakod_nev FROM afakod WHERE afakod = 1;")), "27%");
    EXPECT_EQ(cell(QStringLiteral("SELECT COUNT(*) FROM telephely WHERE telephely_nev = 'soha';")),
              "0");

    // The connection is usable and not left inside a transaction: a store
    // write after the failure is committed on its own.
    customers.insert(u);
    EXPECT_EQ(cell(QStringLiteral("SELECT COUNT(*) FROM ugyfel;")), "1");
}

TEST(MasterStatements, NamesThatAreNoIdentifiersAreRefused) {
    const QString bad[] = {QStringLiteral("ugyfel; DROP TABLE x"),
                           QStringLiteral("a b"),
                           QStringLiteral("1abc"),
                           QStringLiteral("`x`"),
                           QStringLiteral(""),
                           QStringLiteral("nev'")};
    for (const QString& name : bad) {
        EXPECT_FALSE(isPlainIdentifier(name)) << name.toStdString();
        EXPECT_THROW(selectByKeySql(name, {QStringLiteral("a")}, QStringLiteral("a")),
                     std::logic_error);
        EXPECT_THROW(insertStatement(QStringLiteral("t"), {name}), std::logic_error);
        EXPECT_THROW(updateStatement(QStringLiteral("t"), {QStringLiteral("a")}, name),
                     std::logic_error);
        EXPECT_THROW(deleteStatement(QStringLiteral("t"), name), std::logic_error);
    }
}

// The statement of a record's write: the row of the old key gets the new
// key and values, and no other row changes.
TEST_F(MasterUnits, UpdateStatementWritesTheRowOfItsOldKey) {
    sqlExec(QStringLiteral("INSERT INTO vat (vat, jel) VALUES ('XAA', 'a'), ('XBB', 'b')"));
    QSqlQuery q(mainDb());
    ASSERT_TRUE(q.prepare(updateStatement(QStringLiteral("vat"),
                                          {QStringLiteral("vat"), QStringLiteral("jel")},
                                          QStringLiteral("vat"))))
        << q.lastError().text().toStdString();
    q.bindValue(QStringLiteral(":vat"), QStringLiteral("XCC"));
    q.bindValue(QStringLiteral(":jel"), QStringLiteral("c"));
    q.bindValue(QLatin1Char(':') + QLatin1String(db::kOldKey), QStringLiteral("XAA"));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    EXPECT_EQ(q.numRowsAffected(), 1);
    EXPECT_EQ(
        cell(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(vat, '/', jel) ORDER BY vat) FROM vat "
                            "WHERE vat LIKE 'X%'")),
        "XBB/b,XCC/c");
}
