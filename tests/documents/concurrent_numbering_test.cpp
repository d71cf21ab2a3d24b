// Numbering under eight workstations at once (new series, new year, mixed
// kinds with failing bookings, delivery notes): no error, no duplicate, no
// gap, each call made as a workstation makes it (a call that waited past the
// lock wait for another workstation's lock made again, as the program's
// guard makes it again, and nothing else); and booked documents that no
// client can change.

#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <algorithm>
#include <mutex>

using namespace numbering;

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

class SzamozasVerseny : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        alapadatok();
        ev = yearNow();
    }
    static QString k(int n) { return QString::number(n); }
    int ev = 0;
};

struct Sorozat {
    const char* elotag; // {ev} is the year of the bookings
    int db;
    int szeles = 6;
};

struct Eset {
    const char* nev;
    const char* betu;
    bool folyt;
    bool uj;
    bool jovoEv;         // the workstations' clock is on 2 January of next year
    const char* tipusok; // kinds of each workstation's drafts, in order
    int hibas;           // every n-th draft holds a line that fails at booking (0: none)
    bool letrehozas;     // the workstations create the drafts (kinds numbered then)
    QList<Sorozat> vart;
};

TEST_F(SzamozasVerseny, EightWorkstationsOnSeriesWithoutCounters) {
    // Each case's series has no counter row yet when the workstations start.
    const QList<Eset> esetek = {
        {"new letters",
         "UJ",
         false,
         false,
         false,
         "SESESE",
         0,
         false,
         {{"UJ-S-{ev}/", 24}, {"UJ-E-{ev}/", 24}}},
        {"new letters, continuous",
         "UF",
         true,
         false,
         false,
         "SWXDSW",
         0,
         false,
         {{"UF-{ev}/", 48}}},
        {"continuous without year", "UU", true, true, false, "SJSJ", 0, false, {{"UU/", 32, 5}}},
        {"new year", "NY", false, false, true, "SSSSS", 0, false, {{"NY-S-{ev}/", 40}}},
        {"new year, continuous", "NZ", true, false, true, "SESEX", 0, false, {{"NZ-{ev}/", 40}}},
        {"mixed kinds, one in four failing",
         "MX",
         false,
         false,
         false,
         "SWSWSWSW",
         4,
         false,
         {{"MX-S-{ev}/", 32}, {"MX-W-{ev}/", 16}}},
        {"numbered when created",
         "CR",
         false,
         false,
         false,
         "PNPNA",
         0,
         true,
         {{"CR-P-{ev}/", 16}, {"CR-N-{ev}/", 16}, {"CR-A-{ev}/", 8}}},
        {"numbered when created, continuous",
         "CF",
         true,
         false,
         false,
         "NPNP",
         0,
         true,
         {{"CF-{ev}/", 16}, {"CF-P-{ev}/", 16}}},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.nev);
        sqlExec(QStringLiteral("UPDATE beallit SET szlabetu = ?, folytsorszam = ?, ujsorszam = ?"),
                {QString::fromLatin1(e.betu), e.folyt ? "I" : "N", e.uj ? "I" : "N"});
        const QString tipusok = QString::fromLatin1(e.tipusok);
        QList<QList<int>> piszkozatok(8);
        int vartHibak = 0;
        if (!e.letrehozas)
            for (int w = 0; w < 8; ++w)
                for (int i = 0; i < tipusok.size(); ++i) {
                    const bool hibas = e.hibas > 0 && (i + 1) % e.hibas == 0;
                    vartHibak += hibas;
                    piszkozatok[w] << piszkozat(tipusok.mid(i, 1), hibas ? "HIBA" : "A1");
                }
        const QString ora = QStringLiteral("%1-01-02 09:00:00").arg(ev + 1);
        const QStringList hibak =
            parhuzamosan(params, 8, [&](int w, QSqlDatabase& db, QStringList& h) {
                if (e.jovoEv) {
                    QSqlQuery q(db);
                    execBound(q, "SET timestamp = UNIX_TIMESTAMP(?)", {ora});
                }
                if (e.letrehozas) {
                    for (const QChar t : tipusok)
                        hivasUjra(db, QStringLiteral("CALL sp_szlafej(1, ?, 'N', 'N', 'teszt', 1)"),
                                  {QString(t)}, h);
                    return;
                }
                for (int szla : piszkozatok[w])
                    hivasUjra(db, "CALL sp_konyveles(?)", {szla}, h);
            });
        // The failing bookings fail with their own error and nothing else does.
        EXPECT_EQ(hibak.size(), vartHibak) << hibak.join("\n").toStdString();
        for (const QString& h : hibak)
            EXPECT_TRUE(h.contains("teszt hiba")) << h.toStdString();
        QStringList vart;
        const QString evStr = QString::number(e.jovoEv ? ev + 1 : ev);
        for (const Sorozat& s : e.vart)
            vart << szovegek(QString::fromLatin1(s.elotag).replace("{ev}", evStr), 1, s.db,
                             s.szeles);
        vart.sort();
        EXPECT_EQ(szamok("szlabetu = ?", {QString::fromLatin1(e.betu)}), vart);
        EXPECT_TRUE(nemNovekvoSorozatok().isEmpty())
            << nemNovekvoSorozatok().join(",").toStdString();
        // A failed booking left its draft a draft without a number.
        EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM szla s WHERE (s.konyvelve = 'I' OR s.szlastr <> '') "
                         "AND EXISTS (SELECT 1 FROM szla_sor1 l WHERE l.szla = s.szla AND "
                         "l.cikkszam = 'HIBA')",
                         -1),
                  0);
    }
}

// Delivery-note numbers from eight workstations, the counter not there yet:
// each document is given its own number once.
TEST_F(SzamozasVerseny, DeliveryNoteNumbersFromEightWorkstations) {
    QList<QList<int>> piszkozatok(8);
    for (int w = 0; w < 8; ++w)
        for (int i = 0; i < 10; ++i)
            piszkozatok[w] << piszkozat("S");
    QList<int> kapott;
    std::mutex m;
    const QStringList hibak = parhuzamosan(params, 8, [&](int w, QSqlDatabase& db, QStringList& h) {
        QList<int> sajat;
        for (int szla : piszkozatok[w]) {
            sajat << hivasUjra(db, "CALL sp_szallevszam(?)", {szla}, h);
            // Asked again, the document keeps its number.
            EXPECT_EQ(hivasUjra(db, "CALL sp_szallevszam(?)", {szla}, h), sajat.last());
        }
        std::lock_guard<std::mutex> l(m);
        kapott << sajat;
    });
    EXPECT_TRUE(hibak.isEmpty()) << hibak.join("\n").toStdString();
    std::sort(kapott.begin(), kapott.end());
    QList<int> vart;
    for (int i = 1; i <= 80; ++i)
        vart << i;
    EXPECT_EQ(kapott, vart);
    EXPECT_EQ(sqlInt("SELECT COUNT(DISTINCT szallev) FROM szla WHERE szallev > 0", 0), 80);
}

// A booked document tried through plain SQL: what the document says is
// refused and stays as booked; what may change after booking changes.
TEST_F(SzamozasVerseny, BookedDocumentIsFinalForAnyClient) {
    const int b = piszkozat("S");
    const int kk = piszkozat("K");
    const int c = piszkozat("S");
    const int d = piszkozat("S");
    for (int szla : {b, kk, c})
        ASSERT_EQ(sqlInt("CALL sp_konyveles(?)", {szla}, 0), 1);
    ASSERT_GT(sqlInt("CALL sp_szlasztorno(?, 'teszt')", {c}, 0), 0);
    const QString allapot = "SELECT CONCAT_WS('|', szlatip, szlaszam, szlastr, konyvelve, storno, "
                            "ugyfel_nev, vat, vatszorzo, netto, afa, brutto, dat_kiadva, "
                            "(SELECT GROUP_CONCAT(CONCAT(sor, ':', db)) FROM szla_sor l WHERE "
                            "l.szla = s.szla)) FROM szla s WHERE szla = %1";
    struct Eset {
        const char* sql;
        bool elutasit;
    };
    const Eset esetek[] = {
        {"UPDATE szla SET netto = netto + 1 WHERE szla = {b}", true},
        {"UPDATE szla SET szlastr = 'MAS-1' WHERE szla = {b}", true},
        {"UPDATE szla SET szlaszam = 99 WHERE szla = {b}", true},
        {"UPDATE szla SET szlatip = 'E' WHERE szla = {b}", true},
        {"UPDATE szla SET dat_kiadva = dat_kiadva - INTERVAL 1 DAY WHERE szla = {b}", true},
        {"UPDATE szla SET dat_szallhat = dat_szallhat + INTERVAL 1 DAY WHERE szla = {b}", true},
        {"UPDATE szla SET ugyfel_nev = 'Más Kft' WHERE szla = {b}", true},
        {"UPDATE szla SET adoszam = '87654321-2-41' WHERE szla = {b}", true},
        {"UPDATE szla SET vat = 'EUR', vatszorzo = 400 WHERE szla = {b}", true},
        {"UPDATE szla SET konyvelve = 'N' WHERE szla = {b}", true},
        {"UPDATE szla SET storno = 'N' WHERE szla = {c}", true},
        {"DELETE FROM szla WHERE szla = {b}", true},
        {"INSERT INTO szla_sor (szla, sor, cikkszam, db) VALUES ({b}, 9, 'A1', 1)", true},
        {"INSERT INTO szla_sor1 (szla, sor, cikkszam, db) VALUES ({b}, 1, 'A1', 1)", true},
        {"UPDATE szla_sor SET db = 5 WHERE szla = {b}", true},
        {"UPDATE szla_sor SET szla = {d} WHERE szla = {b}", true},
        {"DELETE FROM szla_sor WHERE szla = {b}", true},
        // The routine the program writes lines with, into either table.
        {"CALL szla_sorok_beir({b}, 9, '[[\"A1\",\"\",\"\",\"1\",\"100\",1,\"\",null,"
         "\"\",null,\"N\"]]', 'N')",
         true},
        {"CALL szla_sorok_beir({b}, 9, '[[\"A1\",\"\",\"\",\"1\",\"100\",1,\"\",null,"
         "\"\",null,\"N\"]]', 'I')",
         true},
        // A booked document is paid only through the payment routine.
        {"UPDATE szla SET fizetve = 'I', dat_fizetve = CURDATE(), penzfizetve = brutto WHERE "
         "szla = {b}",
         true},
        {"UPDATE szla SET nav1 = 'OK', trid = 'T1', nav2 = 'DONE', kesz = 'I' WHERE szla = {b}",
         false},
        {"UPDATE szla SET nyomtatva = nyomtatva + 1, jelolve = 'I', megjegyzes = 'Köszönjük' "
         "WHERE szla = {b}",
         false},
        {"CALL sp_szlaosszar({b})", false},
        {"UPDATE szla SET dat_szallhat = dat_szallhat + INTERVAL 1 DAY WHERE szla = {k}", false},
        // An invoice is cancelled only with its cancelling document.
        {"UPDATE szla SET storno = 'I' WHERE szla = {b}", true},
    };
    for (const Eset& e : esetek) {
        const QString sql = QString::fromLatin1(e.sql)
                                .replace("{b}", k(b))
                                .replace("{c}", k(c))
                                .replace("{d}", k(d))
                                .replace("{k}", k(kk));
        const QString elotte = sqlStr(allapot.arg(b), QString());
        bool elutasitva = false;
        try {
            sqlExec(sql);
        } catch (const SqlError&) {
            elutasitva = true;
        }
        EXPECT_EQ(elutasitva, e.elutasit) << sql.toStdString();
        if (e.elutasit) {
            EXPECT_EQ(sqlStr(allapot.arg(b), QString()), elotte) << sql.toStdString();
            EXPECT_EQ(
                sqlStr("SELECT CONCAT(storno, konyvelve) FROM szla WHERE szla = ?", {c}, QString()),
                "II");
        }
    }
}

// Two editors on one draft: the second save over a changed state writes
// nothing, says so, and keeps what the user typed.
TEST_F(SzamozasVerseny, HeaderSaveOverAChangedStateIsRefused) {
    TestMsgSink sink;
    const int szla = piszkozat("S");
    Tfrm_Mozgas elso("S", szla);
    EXPECT_TRUE(elso.betolt().ok());
    Tfrm_Mozgas masodik("S", szla);
    EXPECT_TRUE(masodik.betolt().ok());
    masodik.findChild<QLineEdit*>("szla_varos")->setText("Szeged");
    ASSERT_TRUE(masodik.FejMent());
    elso.findChild<QLineEdit*>("szla_varos")->setText("Eger");
    EXPECT_FALSE(elso.FejMent());
    EXPECT_EQ(sink.lastText(),
              "A bizonylatot időközben más módosította, a módosítás nem került mentésre.");
    EXPECT_EQ(sqlStr("SELECT szla_varos FROM szla WHERE szla = ?", {szla}, QString()), "Szeged");
    EXPECT_EQ(elso.findChild<QLineEdit*>("szla_varos")->text(), "Eger");
    // The window that saved goes on saving over its own state.
    masodik.findChild<QLineEdit*>("szla_varos")->setText("Pécs");
    EXPECT_TRUE(masodik.FejMent());
    EXPECT_EQ(sqlStr("SELECT szla_varos FROM szla WHERE szla = ?", {szla}, QString()), "Pécs");
}

} // namespace
