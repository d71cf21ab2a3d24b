// Document numbers on the main road: the number text of every kind under the
// series settings, numbers of every kind booked from four workstations at
// once, a cancel whose report fails, and the upgrade of an older database.

#include "documents/BizParancs.h"
#include "documents/Kozos.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/OutputScriptedOutput.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include "PennarPaths.h"
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>

using namespace numbering;
using editorteszt::ModalLepesek;
using editorteszt::pressKeyOnFocus;

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

class Szamozas : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        alapadatok();
        ev = QString::number(yearNow());
    }
    void TearDown() override {
        Beall.OrszagHU = false;
        DbTest::TearDown();
    }
    static void beallit(bool folyt, bool uj) {
        sqlExec(
            QStringLiteral("UPDATE beallit SET szlabetu = 'SA', folytsorszam = ?, ujsorszam = ?"),
            {folyt ? "I" : "N", uj ? "I" : "N"});
    }
    static QString k(int n) { return QString::number(n); }
    QString ev;
};

// The number text of a kind under the settings, worked out by hand.
TEST_F(Szamozas, NumberTextOfEveryKindUnderTheSeriesSettings) {
    struct Eset {
        bool folyt, uj;
        const char* tip;
        int szam;
        const char* vart; // {ev} is the year
    };
    const Eset esetek[] = {
        {false, false, "S", 123, "SA-S-{ev}/000123"},   {false, false, "W", 4, "SA-W-{ev}/000004"},
        {false, false, "P", 1, "SA-P-{ev}/000001"},     {false, true, "E", 7, "SA-E-{ev}/000007"},
        {true, false, "S", 123, "SA-{ev}/000123"},      {true, false, "N", 9, "SA-{ev}/000009"},
        {true, false, "D", 1234567, "SA-{ev}/1234567"}, {true, false, "P", 5, "SA-P-{ev}/000005"},
        {true, false, "A", 5, "SA-A-{ev}/000005"},      {true, true, "J", 123, "SA/00123"},
        {true, true, "X", 123456, "SA/123456"},         {true, true, "A", 2, "SA-A-{ev}/000002"},
    };
    for (const Eset& e : esetek) {
        beallit(e.folyt, e.uj);
        EXPECT_EQ(testdb::adminStr(QStringLiteral("SELECT fn_szlaszam(?, ?, 'SA', CURDATE())"),
                                   {e.szam, e.tip}, QString()),
                  QString::fromLatin1(e.vart).replace("{ev}", ev))
            << e.tip << " folyt=" << e.folyt << " uj=" << e.uj;
    }
}

// Four workstations book drafts of every kind at once (and create the kinds
// numbered at creation): every number is unique across kinds, each series
// is 1..n without a gap, and numbers and issue dates ascend together.
TEST_F(Szamozas, EveryKindBookedFromFourWorkstationsAtOnce) {
    const QStringList konyvelt = {"S", "E", "J", "W", "X", "D", "N", "K"};
    const QStringList letrehozott = {"P", "A"};
    for (const bool folyt : {false, true}) {
        beallit(folyt, false);
        sqlExec(QStringLiteral("UPDATE beallit SET szlabetu = ?"), {folyt ? "FS" : "KS"});
        const QString betu = folyt ? "FS" : "KS";
        // Three drafts of each booked kind per workstation.
        QList<QList<int>> piszkozatok(4);
        for (int w = 0; w < 4; ++w)
            for (int i = 0; i < 3; ++i)
                for (const QString& t : konyvelt)
                    piszkozatok[w] << piszkozat(t);
        const QStringList hibak =
            parhuzamosan(params, 4, [&](int w, QSqlDatabase& db, QStringList& h) {
                int i = 0;
                for (int szla : piszkozatok[w]) {
                    EXPECT_EQ(hivas(db, "CALL sp_konyveles(?)", {szla}, h), 1);
                    // The kinds numbered at creation come in between.
                    if (++i % 4 == 0)
                        hivas(db, QStringLiteral("CALL sp_szlafej(1, ?, 'N', 'N', 'teszt', 1)"),
                              {letrehozott[(w + i) % 2]}, h);
                }
            });
        EXPECT_TRUE(hibak.isEmpty()) << hibak.join("\n").toStdString();
        QStringList vart;
        const QString y = ev + "/";
        if (folyt) {
            // S, N, E, J, W, X, D share one series: 4 × 3 × 7 = 84.
            vart << szovegek(betu + "-" + y, 1, 84) << szovegek(betu + "-K-" + y, 1, 12);
        } else {
            for (const QString& t : konyvelt)
                vart << szovegek(betu + "-" + t + "-" + y, 1, 12);
        }
        // 24 bookings per workstation, a creation after every fourth: 6 each;
        // workstations 0 and 2 make proformas, 1 and 3 offers.
        vart << szovegek(betu + "-P-" + y, 1, 12) << szovegek(betu + "-A-" + y, 1, 12);
        vart.sort();
        EXPECT_EQ(szamok("szlabetu = ?", {betu}), vart) << "folyt=" << folyt;
        EXPECT_TRUE(nemNovekvoSorozatok().isEmpty());
    }
}

// A cancel made while the online service cannot be reached: the cancelling
// document is booked and numbered, the invoice marked cancelled, and both
// wait in the list of documents to send; the user reads why.
TEST_F(Szamozas, CancelWhoseReportFailsStaysWhole) {
    TestMsgSink sink;
    Beall.OrszagHU = true;
    beallit(false, false);
    QList<int> kuldott;
    ScriptedOutput out;
    out.onPirelKell = [](int) { return true; };
    out.onPirelSzlaFeltoltes = [&kuldott](int szla) -> Result<Feltoltes> {
        kuldott << szla;
        return Failure("Nincs kapcsolat a szolgáltatással.");
    };
    // Each cancelling document opens in the editor; the user closes it.
    QStringList ablakok;
    ModalLepesek lepesek;
    const auto bezar = [&ablakok](QDialog& d) {
        ablakok << d.objectName();
        pressKeyOnFocus(Qt::Key_Escape);
    };
    lepesek.add(QStringLiteral("frm_Mozgas"), bezar);
    lepesek.start();
    const int s = piszkozat("S");
    ASSERT_EQ(sqlInt("CALL sp_konyveles(?)", {s}, 0), 1);
    sqlExec("UPDATE szla SET kellpirel = 'I', nav1 = 'OK', nav2 = 'DONE' WHERE szla = ?", {s});
    const int w = szlaSztornoz(s);
    ASSERT_GT(w, 0);
    EXPECT_EQ(sqlStr("SELECT CONCAT(szlatip, '|', konyvelve, '|', szlastr, '|', eredeti) FROM szla "
                     "WHERE szla = ?",
                     {w}, QString()),
              "W|I|SA-W-" + ev + "/000001|" + k(s));
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM szla_sor WHERE szla = ? AND db = -2", {w}, 0), 1);
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM szla_sor1 WHERE szla = ?", {w}, -1), 0);
    EXPECT_EQ(sqlStr("SELECT CONCAT(storno, teljesult, fizetve) FROM szla WHERE szla = ?", {s},
                     QString()),
              "III");
    EXPECT_EQ(kuldott, QList<int>{w});
    EXPECT_EQ(sink.lastText(), "A bizonylat könyvelve, száma: SA-W-" + ev +
                                   "/000001.\r\nA NAV-nak nem sikerült beküldeni. Oka: Nincs "
                                   "kapcsolat a szolgáltatással.\r\nA beküldendők között marad, "
                                   "a program magától nem küldi be. Küldje be kézzel: a Számlák "
                                   "listáján rajta állva a „Számlázás” menü „NAV Online "
                                   "feltöltés” parancsával (Ctrl+Alt+F5, rendszergazdai joggal), "
                                   "amint a NAV elérhető és a beállítások rendben vannak.\r\n(A "
                                   "„Pirel Figyelő indítása” beállítással a program magától küldi "
                                   "be a várakozókat.)");
    EXPECT_EQ(sqlInt("SELECT szla FROM vw_pirelkuldendo", 0), w);
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
    EXPECT_EQ(ablakok, QStringList{"frm_Mozgas"});

    // The invoice was never reported either: it goes first, and both wait.
    kuldott.clear();
    const int s2 = piszkozat("S");
    sqlInt("CALL sp_konyveles(?)", {s2}, 0);
    sqlExec("UPDATE szla SET kellpirel = 'I' WHERE szla = ?", {s2});
    lepesek.add(QStringLiteral("frm_Mozgas"), bezar);
    const int w2 = szlaSztornoz(s2);
    EXPECT_EQ(ablakok, (QStringList{"frm_Mozgas", "frm_Mozgas"}));
    EXPECT_EQ(kuldott, QList<int>{s2});
    // Both are booked and the message says so, with both numbers.
    EXPECT_TRUE(sink.lastText().startsWith(
        "Mindkét bizonylat könyvelve: SA-W-" + ev + "/000002 és az eredeti számla " +
        sqlStr("SELECT szlastr FROM szla WHERE szla = ?", {s2}, QString()) + "."))
        << sink.lastText().toStdString();
    EXPECT_TRUE(sink.lastText().contains("Mindkettő a beküldendők között vár"));
    EXPECT_EQ(sqlStr("SELECT GROUP_CONCAT(szla ORDER BY szla) FROM vw_pirelkuldendo", QString()),
              QStringList({k(w), k(s2), k(w2)}).join(","));
    EXPECT_EQ(sqlStr("SELECT szlastr FROM szla WHERE szla = ?", {w2}, QString()),
              "SA-W-" + ev + "/000002");

    // A second cancel of the same invoice changes nothing.
    EXPECT_EQ(szlaSztornoz(s), -1);
    EXPECT_EQ(sink.lastText(), "A bizonylat már sztornózva lett!");
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM szla WHERE szlatip = 'W'", 0), 2);
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
}

// A database made by the previous version is brought up to date: booked
// numbers keep their texts (even one text two kinds shared), the counters
// continue, the new rules hold, and a second run changes nothing.
TEST_F(Szamozas, UpgradeOfAnOlderDatabase) {
    const QString db = params.database + "_regi";
    QFile regi(QStringLiteral(PENNAR_TESTS_DIR "/schema/elozo/elozo_tablak.sql"));
    ASSERT_TRUE(regi.open(QIODevice::ReadOnly));
    testdb::runSqlScript("mysql", "DROP DATABASE IF EXISTS `" + db + "`; CREATE DATABASE `" + db +
                                      "` CHARACTER SET utf8mb4 COLLATE utf8mb4_hungarian_ci;");
    const QString y = ev;
    // Booked documents as the previous version numbered them: each kind its
    // own counter, the same text for an invoice and an advance invoice.
    testdb::runSqlScript(
        db,
        QString::fromUtf8(regi.readAll()) +
            "\nINSERT INTO ugyfel (ugyfel, ugyfel_nev) VALUES (1, 'Alfa Kft');"
            "\nINSERT INTO szla (szla, szlatip, szlaszam, szlabetu, szlastr, ugyfel, "
            "konyvelve, dat_kiadva, netto) VALUES "
            "(1, 'S', 1, 'SA', 'SA-" +
            y + "/000001', 1, 'I', '" + y +
            "-01-10', 100),"
            "(2, 'E', 1, 'SA', 'SA-" +
            y + "/000001', 1, 'I', '" + y +
            "-01-11', 50),"
            "(3, 'S', 2, 'SA', 'SA-" +
            y + "/000002', 1, 'I', '" + y +
            "-01-12', 70),"
            "(4, 'S', 0, 'SA', '', 1, 'N', '" +
            y +
            "-01-13', 0),"
            "(5, 'N', 1, 'SA', 'SA-" +
            y + "/000001', 1, 'N', '" + y +
            "-01-13', 0);"
            "\nINSERT INTO szla_sor (szla, sor, cikkszam, db, netto) VALUES (1, 1, 'A1', 1, 100);"
            "\nINSERT INTO szla_sor1 (szla, sor, cikkszam, db, netto) VALUES (4, 1, 'A1', 1, 10);"
            "\nUPDATE szla SET szallev = 7 WHERE szla = 5;"
            "\nDELETE FROM szlasorszam; INSERT INTO szlasorszam (szlatip, szlabetu, ev, utolso) "
            "VALUES ('S', 'SA', " +
            y + ", 2), ('E', 'SA', " + y + ", 1), ('N', 'SA', " + y + ", 1), ('#', '', 0, 7);");
    auto upgrade = [&db] {
        QProcess p;
        p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        p.start(QStringLiteral(PENNAR_SOURCE_DIR "/scripts/upgrade-schema"), {db});
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    };
    upgrade();
    // The upgraded database gets its program account as an upgrade does.
    ConnParams regiAdmin = adminParams;
    regiAdmin.database = db;
    const ConnParams regiParams = testdb::programAccount(regiAdmin, QStringLiteral("pr_"));
    closeMainConnection();
    openMainConnection(regiParams);
    EXPECT_EQ(sqlStr("SELECT GROUP_CONCAT(CONCAT(szla, ':', szlastr, ':', szlastr_kozos) ORDER "
                     "BY szla SEPARATOR ' ') FROM szla",
                     QString()),
              QStringLiteral("1:SA-%1/000001: 2:SA-%1/000001:E 3:SA-%1/000002: 4:: "
                             "5:SA-%1/000001:N")
                  .arg(y));
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM schema_lepes WHERE lepes = '0100_szamozas.sql'", 0), 1);
    // The booked invoice is final now; the draft books on after the old numbers.
    EXPECT_THROW(sqlExec("UPDATE szla SET netto = 1 WHERE szla = 1"), SqlError);
    EXPECT_EQ(sqlInt("CALL sp_konyveles(4)", 0), 1);
    EXPECT_EQ(sqlStr("SELECT szlastr FROM szla WHERE szla = 4", QString()),
              "SA-S-" + y + "/000003");
    // The delivery-note counter goes on from the highest number in use.
    EXPECT_EQ(sqlInt("CALL sp_szallevszam(4)", 0), 8);
    // No text can be given twice across kinds any more.
    EXPECT_THROW(sqlExec("INSERT INTO szla (szlatip, szlastr) VALUES ('X', 'SA-" + y + "/000002')"),
                 SqlError);
    const int lepesek = sqlInt("SELECT COUNT(*) FROM schema_lepes", 0);
    closeMainConnection();
    upgrade();
    openMainConnection(regiParams);
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM schema_lepes", 0), lepesek);
    EXPECT_EQ(sqlStr("SELECT szlastr FROM szla WHERE szla = 4", QString()),
              "SA-S-" + y + "/000003");
    closeMainConnection();
    openMainConnection(params);
    testdb::dropAccount(regiParams);
    testdb::dropDatabase(db);
}

} // namespace
