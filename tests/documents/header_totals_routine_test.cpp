// The one routine of a document's header totals, run through the document store (and the
// print's store, which hands it on) on the program's account: forint and euro documents,
// exempt and reverse-charge lines, each header worked out by hand from its lines.
#include "PennarPaths.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/money/Decimal.h"
#include "reports/data/PrintStore.h"
#include "tests/support/DocumentTotals.h"
#include "tests/support/TestDb.h"

#include <QFile>
#include <QProcess>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Line {
    const char* db;
    const char* price; // net unit price in the document's currency
    int vatCode;       // 1: 27 %, 5: exempt (TAM), 21: domestic reverse charge, 12: EUFAD37
};

struct TotalsCase {
    const char* name;
    bool reverseCharge;
    bool euro; // at 400 Ft
    std::vector<Line> lines;
    const char* netto;
    const char* afa;
    const char* brutto;
    const char* afaft; // the VAT in forints
};

// Worked out by hand, line by line (forint lines rounded to whole forints,
// euro lines to cents, each line's VAT rounded on its own):
//   A  3 x 333 Ft at 27 %: 999, VAT 269.73 -> 270; 50 000 Ft exempt, VAT 0
//   B  289.50 EUR at 27 %: VAT 78.165 -> 78.17 (31 268 Ft);
//      2 x 150.25 = 300.50 EUR at 27 %: VAT 81.135 -> 81.14 (32 456 Ft)
//   C  100 000 Ft domestic reverse charge: no VAT
//   D  2 x 150.25 = 300.50 EUR reverse-charged in another member state: no VAT
const std::vector<TotalsCase> kCases = {
    {"A forint, 27 % and exempt",
     false,
     false,
     {{"3", "333", 1}, {"1", "50000", 5}},
     "50999",
     "270",
     "51269",
     "270"},
    {"B euro at 27 %",
     false,
     true,
     {{"1", "289.50", 1}, {"2", "150.25", 1}},
     "590.00",
     "159.31",
     "749.31",
     "63724.00"},
    {"C forint reverse charge", true, false, {{"1", "100000", 21}}, "100000", "0", "100000", "0"},
    {"D euro reverse charge", true, true, {{"2", "150.25", 12}}, "300.50", "0", "300.50", "0"},
};

Decimal dec(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

// A draft of kind S made by the server's document routines, in Case's
// currency, with Case's lines added as the editor adds them.
int draft(const TotalsCase& c) {
    const int k = sqlInt(QStringLiteral("CALL sp_szlafej(?, 'S', ?, 'N', 'teszt', 1);"),
                         {1, c.reverseCharge ? QStringLiteral("I") : QStringLiteral("N")}, 0);
    EXPECT_GT(k, 0);
    if (c.euro)
        sqlExec(QStringLiteral("UPDATE szla SET vat = 'EUR', vatszorzo = 400 WHERE szla = ?"), {k});
    // The lines one by one, through the store the editor adds them with.
    docdata::DocumentStore store;
    for (const Line& l : c.lines) {
        docdata::DocumentLine line;
        line.item = QStringLiteral("A4-80");
        line.name = QStringLiteral("Papír");
        line.quantity = dec(l.db);
        line.unitPrice = dec(l.price);
        line.vatCode = l.vatCode;
        store.appendLines(k, {line});
    }
    return k;
}

using TotalsRoutine = DemoDbTest;

TEST_F(TotalsRoutine, HeaderTotalsAreTheSumsOfTheLinesWorkedByHand) {
    const std::vector<std::pair<const char*, std::function<void(int)>>> ways = {
        {"document store", [](int k) { docdata::DocumentStore().recompute(k); }},
        {"print store", [](int k) { printdata::PrintStore().recomputeTotals(k); }},
    };
    for (const TotalsCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const int k = draft(c);
        for (const auto& [way, recompute] : ways) {
            SCOPED_TRACE(way);
            // Stale totals, so only the routine's own result can pass.
            sqlExec(QStringLiteral("UPDATE szla SET netto = 1, afa = 1, brutto = 1, afaft = 1 "
                                   "WHERE szla = ?"),
                    {k});
            recompute(k);
            const std::optional<DocumentTotals> head = headerTotals(k);
            ASSERT_TRUE(head);
            EXPECT_EQ(head->netto, dec(c.netto));
            EXPECT_EQ(head->afa, dec(c.afa));
            EXPECT_EQ(head->brutto, dec(c.brutto));
            EXPECT_EQ(head->afaft, dec(c.afaft));
            EXPECT_EQ(head->brutto, head->netto + head->afa);
            // The header is the sum of its lines as the money view gives them.
            const std::optional<DocumentTotals> sums = draftLineSums(k);
            ASSERT_TRUE(sums);
            EXPECT_EQ(sums->netto, head->netto);
            EXPECT_EQ(sums->afa, head->afa);
            EXPECT_EQ(sums->brutto, head->brutto);
        }
    }
}

// The routines named sp_szlaossz... of a database.
QString totalsRoutines(const QString& database) {
    return testdb::adminStr(
        QStringLiteral("SELECT GROUP_CONCAT(ROUTINE_NAME ORDER BY ROUTINE_NAME) "
                       "FROM information_schema.ROUTINES WHERE "
                       "ROUTINE_SCHEMA = ? AND ROUTINE_NAME LIKE "
                       "'sp\\_szlaossz%'"),
        {database}, QString());
}

// One routine of the header totals is left, in a new database and in an
// older one brought up to date (which still had the twin), and the
// program's role is given only that one.
TEST_F(TotalsRoutine, OneTotalsRoutineNewAndUpgraded) {
    EXPECT_EQ(totalsRoutines(params.database), QStringLiteral("sp_szlaossz,sp_szlaosszar"));
    const QString db = params.database + "_regi";
    QFile regi(QStringLiteral(PENNAR_TESTS_DIR "/schema/elozo/elozo_tablak.sql"));
    ASSERT_TRUE(regi.open(QIODevice::ReadOnly));
    testdb::runSqlScript("mysql", "DROP DATABASE IF EXISTS `" + db + "`; CREATE DATABASE `" + db +
                                      "` CHARACTER SET utf8mb4 COLLATE utf8mb4_hungarian_ci;");
    testdb::runSqlScript(db, QString::fromUtf8(regi.readAll()) +
                                 "\nCREATE PROCEDURE sp_szlaosszbeall(IN pszla INT) BEGIN END;");
    ASSERT_EQ(totalsRoutines(db), QStringLiteral("sp_szlaosszbeall"));
    QProcess p;
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    p.start(QStringLiteral(PENNAR_SOURCE_DIR "/scripts/upgrade-schema"), {db});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(totalsRoutines(db), QStringLiteral("sp_szlaossz,sp_szlaosszar"));
    testdb::dropDatabase(db);
    EXPECT_EQ(testdb::adminStr(QStringLiteral("SELECT CONCAT(fn_szerep_rutin('sp_szlaosszar'), "
                                              "fn_szerep_rutin('sp_szlaosszbeall'))"),
                               QString()),
              QStringLiteral("10"));
}

} // namespace
