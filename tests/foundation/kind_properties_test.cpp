// What each document kind does: the flags of the kind table as the program
// reads them, the same answers from the server's functions, the sets of
// kinds the server's views and routines take from them, and the upgrade of
// an older database to the same flags.
#include "PennarPaths.h"
#include "documents/data/KindProperties.h"
#include "foundation/codes/CodeTable.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/KozosDB.h"
#include "tests/support/TestDb.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The kinds with each flag, worked out from what the kinds do.
struct FlagCase {
    KindFlag flag;
    const char* column;
    QList<DocKind> kinds;
};

const QList<FlagCase>& flagCases() {
    using K = DocKind;
    static const QList<FlagCase> cases = {
        {KindFlag::Reportable,
         "pirelkell",
         {K::Invoice, K::Cancelling, K::Corrective, K::Advance, K::DataModifying}},
        {KindFlag::NumberedAtCreation,
         "szamozas_letrehozaskor",
         {K::Proforma, K::Offer, K::DeliveryNote}},
        {KindFlag::InvoiceList,
         "szamlalista",
         {K::Invoice, K::Cancelling, K::Corrective, K::Advance, K::DataModifying,
          K::EditableInvoice}},
        {KindFlag::SharedSeries,
         "kozos_sorozat",
         {K::Invoice, K::Cancelling, K::Corrective, K::Advance, K::DataModifying, K::DeliveryNote,
          K::Voucher}},
        {KindFlag::Modifying, "modosito", {K::Cancelling, K::Corrective, K::DataModifying}},
        {KindFlag::ModifiesItems, "tetelmodosito", {K::Cancelling, K::Corrective}},
        {KindFlag::OriginalInvoice, "eredeti_szamla", {K::Invoice, K::Advance, K::EditableInvoice}},
        {KindFlag::Arrears,
         "hatralek",
         {K::Invoice, K::Corrective, K::Advance, K::EditableInvoice}},
        {KindFlag::ProformaPrinter, "proformanyomtato", {K::Proforma, K::Offer, K::DeliveryNote}},
        {KindFlag::OfferLike, "ajanlat", {K::Proforma, K::Offer}},
        {KindFlag::BookedSameDay,
         "aznapi_lezaras",
         {K::Invoice, K::Cancelling, K::Corrective, K::Advance}},
        {KindFlag::Sales,
         "ertekesites",
         {K::Invoice, K::Cancelling, K::Corrective, K::Advance, K::EditableInvoice}},
        {KindFlag::CategoryRevenue, "bevetel_kategoria", {K::Invoice, K::EditableInvoice}},
        {KindFlag::StoredWhenBooked,
         "dokutar_konyvelve",
         {K::Invoice, K::Cancelling, K::Corrective}},
        {KindFlag::StoredInAnyState, "dokutar_mindig", {K::Proforma}},
    };
    return cases;
}

QString sqlFlag(DocKind kind, const QString& column) {
    return sqlStr(QStringLiteral("SELECT fn_szlatip_jel(?, ?)"), {toSql(kind), column},
                  QStringLiteral("?"));
}

// The kind's flag; a kind without its row fails the test.
bool flagOf(DocKind kind, KindFlag flag) {
    const Result<KindFlags> flags = kindFlags(kind);
    EXPECT_TRUE(flags.ok()) << flags.error().toStdString();
    return flags.ok() && flags.value().has(flag);
}

// Every kind's flags as one text, in a fixed order, from the open database.
// The letters of the kinds with the flag, in the order of the kinds: "S W J".
QString lettersWith(KindFlag flag) {
    QStringList letters;
    const Result<QList<DocKind>> kinds = kindsWith(flag);
    EXPECT_TRUE(kinds.ok()) << kinds.error().toStdString();
    for (DocKind k : kinds.valueOr({}))
        letters << toSql(k);
    return letters.join(QLatin1Char(' '));
}

QString flagTable() {
    QStringList cols;
    for (const FlagCase& c : flagCases())
        cols << kindFlagColumn(c.flag);
    return testdb::joinedOf(QStringLiteral("SELECT CONCAT(szlatip, ':', ") +
                                cols.join(QStringLiteral(", ")) +
                                QStringLiteral(") FROM szlatip ORDER BY szlatip"),
                            QStringLiteral(" "));
}

// Compares the server's own helper routines (not the program's to call) and
// upgrades a second database: the administrator.
using KindProps = AdminDbTest;

} // namespace

TEST_F(KindProps, EveryFlagIsTheSameInTheProgramAndOnTheServer) {
    // A case for every flag, the last one of the list included.
    ASSERT_EQ(flagCases().size(), qsizetype(KindFlag::StoredInAnyState) + 1);
    // The invoice list's condition keeps the order it has always been written in.
    EXPECT_EQ(lettersWith(KindFlag::InvoiceList), QStringLiteral("S W J E X K"));
    for (const FlagCase& c : flagCases()) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(kindFlagColumn(c.flag), QString::fromLatin1(c.column));
        const Result<QList<DocKind>> kinds = kindsWith(c.flag);
        ASSERT_TRUE(kinds.ok()) << kinds.error().toStdString();
        EXPECT_EQ(kinds.value(), c.kinds);
        for (DocKind k : allDocKinds()) {
            SCOPED_TRACE(toSql(k).toStdString());
            const bool expected = c.kinds.contains(k);
            EXPECT_EQ(flagOf(k, c.flag), expected);
            const Result<bool> byLetter = letterKindHas(toSql(k), c.flag);
            ASSERT_TRUE(byLetter.ok()) << byLetter.error().toStdString();
            EXPECT_EQ(byLetter.value(), expected);
            EXPECT_EQ(sqlFlag(k, kindFlagColumn(c.flag)), toSql(yesNo(expected)));
        }
    }
}

TEST_F(KindProps, TheServersKindFunctionsReadTheFlags) {
    sqlExec(QStringLiteral("UPDATE tulajdonos SET orszag = 'HU'"));
    sqlExec(QStringLiteral("UPDATE beallit SET folytsorszam = 'I'"));
    for (DocKind k : allDocKinds()) {
        const QString l = toSql(k);
        SCOPED_TRACE(l.toStdString());
        EXPECT_EQ(sqlStr("SELECT fn_szamozas_letrehozaskor(?)", {l}, {}),
                  toSql(yesNo(flagOf(k, KindFlag::NumberedAtCreation))));
        EXPECT_EQ(sqlStr("SELECT fn_kellpirel_tip(?)", {l}, {}),
                  toSql(yesNo(flagOf(k, KindFlag::Reportable))));
        EXPECT_EQ(sqlStr("SELECT fn_szlasorozat(?)", {l}, {}),
                  flagOf(k, KindFlag::SharedSeries) ? QStringLiteral("*") : l);
    }
    // An issuer outside Hungary reports nothing; without the continuous
    // series every kind counts on its own.
    sqlExec(QStringLiteral("UPDATE tulajdonos SET orszag = 'AT'"));
    sqlExec(QStringLiteral("UPDATE beallit SET folytsorszam = 'N'"));
    for (DocKind k : allDocKinds()) {
        EXPECT_EQ(sqlStr("SELECT fn_kellpirel_tip(?)", {toSql(k)}, {}), "N");
        EXPECT_EQ(sqlStr("SELECT fn_szlasorozat(?)", {toSql(k)}, {}), toSql(k));
    }
    // A kind without a row has no flag; a name that is no flag is an error.
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT fn_szlatip_jel('Q', 'pirelkell')"), {}), "N");
    EXPECT_THROW(sqlStr(QStringLiteral("SELECT fn_szlatip_jel('S', 'szlatip_nev')"), {}), SqlError);
}

// The documents waiting for their report are those of the reportable kinds.
TEST_F(KindProps, TheViewsTakeTheirKindsFromTheTable) {
    sqlExec(QStringLiteral("INSERT INTO ugyfel (ugyfel, ugyfel_nev) VALUES (1, 'Alfa Kft')"));
    for (DocKind k : allDocKinds())
        testdb::adminExec(
            QStringLiteral("INSERT INTO szla (szlatip, ugyfel, konyvelve, kellpirel, nav1) "
                           "VALUES (?, 1, 'I', 'I', '')"),
            {toSql(k)});
    EXPECT_EQ(
        testdb::joinedOf(QStringLiteral("SELECT s.szlatip FROM vw_pirelkuldendo v JOIN szla s "
                                        "ON (s.szla = v.szla) ORDER BY s.szlatip"),
                         QStringLiteral(",")),
        QStringLiteral("E,J,S,W,X"));
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT fn_vanmegpirel()"), -1), 5);
    // A kind the owner stops reporting leaves both at once.
    sqlExec(QStringLiteral("UPDATE szlatip SET pirelkell = 'N' WHERE szlatip = 'X'"));
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM vw_pirelkuldendo"), -1), 4);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT fn_vanmegpirel()"), -1), 4);
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT fn_kellpirel_tip('X')"), {}), "N");
}

TEST_F(KindProps, AReopenedConnectionReadsTheTableAgain) {
    EXPECT_FALSE(flagOf(DocKind::DeliveryNote, KindFlag::OfferLike));
    sqlExec(QStringLiteral("UPDATE szlatip SET ajanlat = 'I' WHERE szlatip = 'N'"));
    closeMainConnection();
    openMainConnection(params);
    EXPECT_TRUE(flagOf(DocKind::DeliveryNote, KindFlag::OfferLike));
    EXPECT_EQ(lettersWith(KindFlag::OfferLike), QStringLiteral("P A N"));
}

TEST_F(KindProps, AKindWithoutItsRowIsAnErrorNotANo) {
    sqlExec(QStringLiteral("DELETE FROM szlatip WHERE szlatip = 'W'"));
    // The program reads the table again on its next connection.
    closeMainConnection();
    openMainConnection(params);
    EXPECT_TRUE(flagOf(DocKind::Invoice, KindFlag::Reportable));
    EXPECT_EQ(kindFlags(DocKind::Cancelling).error(),
              QStringLiteral("A(z) „W” bizonylattípus hiányzik a bizonylattípusok táblájából."));
    EXPECT_EQ(letterKindHas(QStringLiteral("W"), KindFlag::Reportable).error(),
              QStringLiteral("A(z) „W” bizonylattípus hiányzik a bizonylattípusok táblájából."));
    EXPECT_EQ(kindsWith(KindFlag::Reportable).error(),
              QStringLiteral("A(z) „W” bizonylattípus hiányzik a bizonylattípusok táblájából."));
    EXPECT_EQ(sqlKindWith(QStringLiteral("szlatip"), KindFlag::OfferLike).error(),
              QStringLiteral("A(z) „W” bizonylattípus hiányzik a bizonylattípusok táblájából."));
    EXPECT_EQ(letterKindHas(QStringLiteral("Q"), KindFlag::Reportable).error(),
              QStringLiteral("Ismeretlen bizonylattípus az adatbázisban: „Q”."));
    // The empty text of a document that is not there has no flag.
    const Result<bool> missing = letterKindHas(QString(), KindFlag::Reportable);
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing.value());
}

// An older database's kind table, with its rows as the previous version
// seeded them, gets the same flags as a new database.
TEST_F(KindProps, UpgradeGivesAnOlderDatabaseTheSameFlags) {
    const QString fresh = flagTable();
    ASSERT_FALSE(fresh.isEmpty());
    const QString db = params.database + "_regi";
    QFile regi(QStringLiteral(PENNAR_TESTS_DIR "/schema/elozo/elozo_tablak.sql"));
    ASSERT_TRUE(regi.open(QIODevice::ReadOnly));
    testdb::runSqlScript("mysql", "DROP DATABASE IF EXISTS `" + db + "`; CREATE DATABASE `" + db +
                                      "` CHARACTER SET utf8mb4 COLLATE utf8mb4_hungarian_ci;");
    // An older database may also lack a kind's row.
    testdb::runSqlScript(db, QString::fromUtf8(regi.readAll()) +
                                 "\nDELETE FROM szlatip WHERE szlatip = 'D';");
    QProcess p;
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    p.start(QStringLiteral(PENNAR_SOURCE_DIR "/scripts/upgrade-schema"), {db});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    ConnParams regiParams = params;
    regiParams.database = db;
    closeMainConnection();
    openMainConnection(regiParams);
    EXPECT_EQ(flagTable(), fresh);
    EXPECT_EQ(lettersWith(KindFlag::Reportable), QStringLiteral("S W J E X"));
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT szlatip_nev FROM szlatip WHERE szlatip = 'D'"), {}),
              QStringLiteral("Számviteli bizonylat"));
    closeMainConnection();
    openMainConnection(params);
    testdb::dropDatabase(db);
}
