// Booking a document: every check and message in its order, the voucher
// rules, the online report order with a stand-in reporter, and the lookups.

#include "documents/BizParancs.h"
#include "documents/ElolegKeres.h"
#include "documents/Konyvel.h"
#include "documents/Kozos.h"
#include "documents/data/BoundQuery.h"
#include "tests/support/DocumentTestSetup.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/OutputScriptedOutput.h"

#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>

using namespace doctest;
using editorteszt::ModalLepesek;

namespace {

// The rows the advance choice shows.
int shownRows(QDialog& d) {
    // Counts the grid rows that are not hidden, so rows the model still holds but the view hides
    // are not counted.
    auto* grid = d.findChild<QTableView*>("grid");
    int n = 0;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        n += grid->isRowHidden(r) ? 0 : 1;
    return n;
}

} // namespace

// Each test starts from the DbTest database with alapadatok loaded. The tests set the callbacks of
// out_ to script the online report, the PDF save and the pre-send check.
class Konyveles : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        alapadatok();
    }
    void TearDown() override { DbTest::TearDown(); }
    ScriptedOutput out_;
    // Turns a document key into the text that the upload log collects, so key lists compare as
    // QStringLists.
    static QString k(int n) { return QString::number(n); }
    // Reads the booked state from the database when called, so it sees writes made earlier in the
    // same test.
    static bool booked(int szla) { return headerreads::bookedNow(szla); }
};

// Each refusal returns false with its own message: already booked, no such document, and another
// user's document while Csaksajat is on. The last case also checks that not even the booking time
// was written, and that clearing Csaksajat lets the same draft book.
TEST_F(Konyveles, RefusalsStopBeforeAnyWrite) {
    TestMsgSink sink;
    const int kesz = piszkozat("S", 1, {{"A1", 1, 1000}});
    // Booking kesz here makes the next attempt meet the already-booked refusal.
    spKonyveles(kesz);
    EXPECT_FALSE(szlaKonyvel(kesz, false));
    EXPECT_EQ(sink.lastText(), "A bizonylat már könyvelve lett.");

    EXPECT_FALSE(szlaKonyvel(9999, false));
    EXPECT_EQ(sink.lastText(), "A bizonylat nem létezik.");

    const int masik = piszkozat("S", 1, {{"A1", 1, 1000}});
    // The draft now belongs to another user name, so the own-documents setting can refuse it.
    sqlExec("UPDATE szla SET felhasznalo='masik' WHERE szla=?", {masik});
    Beall.Csaksajat = true;
    EXPECT_FALSE(szlaKonyvel(masik, false));
    EXPECT_EQ(sink.lastText(), "Másik felhasználó bizonylata.");
    EXPECT_FALSE(booked(masik));
    // COALESCE turns a NULL booking time into an empty string, so an empty result means nothing
    // was stamped.
    EXPECT_EQ(queryText("SELECT COALESCE(dat_konyvelve_utc,'') FROM szla WHERE szla=?", {masik}),
              "");
    Beall.Csaksajat = false;
    EXPECT_TRUE(szlaKonyvel(masik, false));
}

// The empty-lines question comes once per attempt. A No refuses without booking and a Yes on a new
// attempt books. Exactly two messages over both tries means the successful booking showed nothing
// more.
TEST_F(Konyveles, EmptyDocumentAsksOnce) {
    TestMsgSink sink;
    const int ures = piszkozat("S", 1, {});
    sink.answers = {IdNo};
    EXPECT_FALSE(szlaKonyvel(ures, false));
    EXPECT_EQ(sink.lastText(), "Számlának nincsenek tételei. Folytatod?");
    EXPECT_EQ(sink.lastCaption(), "Hiba");
    EXPECT_FALSE(booked(ures));
    sink.answers = {IdYes};
    EXPECT_TRUE(szlaKonyvel(ures, false));
    EXPECT_EQ(sink.shown.size(), 2);
    EXPECT_TRUE(booked(ures));
}

// The limit is strict on both sides: a gap of 15 days either way books with no question, and 16
// either way asks. Because the reply is No, asking also means the document stays unbooked.
TEST_F(Konyveles, FulfilmentMoreThanFifteenDaysFromIssueAsks) {
    struct Eset {
        int napok;
        bool kerdez;
    };
    for (const Eset e : {Eset{15, false}, Eset{-15, false}, Eset{16, true}, Eset{-16, true}}) {
        TestMsgSink sink;
        sink.answers = {IdNo};
        const int d = piszkozat("S", 1, {{"A1", 1, 1000}});
        // Shifts fulfilment by napok days from the issue date. For example, -16 puts it 16 days
        // before issue, which is more than 15, so the question is asked.
        sqlExec("UPDATE szla SET dat_szallhat = dat_kiadva + INTERVAL ? DAY WHERE szla=?",
                {e.napok, d});
        EXPECT_EQ(szlaKonyvel(d, false), !e.kerdez) << e.napok;
        EXPECT_EQ(booked(d), !e.kerdez);
        if (e.kerdez) {
            EXPECT_EQ(sink.lastText(), "Teljesítés dátuma 15 napnál többel eltér a kiadás "
                                       "dátumától. Folytatod?");
            EXPECT_EQ(sink.lastCaption(), "Szabálytalan számla");
            // The booking time is stamped only after every check passed.
            EXPECT_EQ(
                queryText("SELECT COALESCE(dat_konyvelve_utc,'') FROM szla WHERE szla=?", {d}), "");
        } else {
            // On the quiet path nothing at all reaches the sink.
            EXPECT_TRUE(sink.shown.isEmpty());
            EXPECT_NE(
                queryText("SELECT COALESCE(dat_konyvelve_utc,'') FROM szla WHERE szla=?", {d}), "");
        }
    }
}

// The checks and the booking answer with their errors, questions and
// messages; nothing below the window shows one.
TEST_F(Konyveles, ChecksAnswerWithoutShowing) {
    // szlaKonyvelesElott runs the checks and shows nothing. A refusal comes back as the Result's
    // error, and each question comes back as a text and caption pair for the caller to ask.
    TestMsgSink sink;
    const QString nincsTetel = "Számlának nincsenek tételei. Folytatod?";
    const QString eltero = "Teljesítés dátuma 15 napnál többel eltér a kiadás dátumától. "
                           "Folytatod?";
    const int kesz = piszkozat("S", 1, {{"A1", 1, 1000}});
    spKonyveles(kesz);
    const int ures = piszkozat("S", 1, {});
    // The empty draft also gets a 20-day gap, so two questions come back: empty lines first, then
    // the date gap.
    sqlExec("UPDATE szla SET dat_szallhat = dat_kiadva + INTERVAL 20 DAY WHERE szla=?", {ures});
    const int rendes = piszkozat("S", 1, {{"A1", 1, 1000}});
    struct Eset {
        int szla;
        QString hiba;
        QStringList kerdesek; // text and caption, in the order they are asked
    };
    const Eset esetek[] = {
        {kesz, "A bizonylat már könyvelve lett.", {}},
        {9999, "A bizonylat nem létezik.", {}},
        {ures, {}, {nincsTetel, "Hiba", eltero, "Szabálytalan számla"}},
        {rendes, {}, {}},
    };
    for (const Eset& e : esetek) {
        const Result<KonyvelesElott> r = szlaKonyvelesElott(e.szla);
        // A refusal carries its error text, and a passing check has an empty error(), so both are
        // compared against e.hiba.
        EXPECT_EQ(r.ok(), e.hiba.isEmpty()) << e.szla;
        EXPECT_EQ(r.error(), e.hiba) << e.szla;
        QStringList kerdesek;
        if (r.ok())
            for (const BizKerdes& q : r.value().kerdesek)
                kerdesek << q.szoveg << q.cim;
        EXPECT_EQ(kerdesek, e.kerdesek) << e.szla;
    }
    // The checks stamp nothing: the booking time is written by the booking.
    EXPECT_EQ(queryText("SELECT COALESCE(dat_konyvelve_utc,'') FROM szla WHERE szla=?", {rendes}),
              "");

    // A voucher with a line of another VAT code: the error comes back, the
    // voucher stays a draft.
    sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod) VALUES ('ATK', 'Díj', 7);");
    // A D voucher that mixes ATK with B2 still passes szlaKonyvelesElott. The VAT-code rule only
    // bites in szlaKonyvelesVegrehajt.
    const int rossz = piszkozat("D", 1, {{"ATK", 1, 100}, {"B2", 1, 100}});
    const Result<KonyvelesElott> elott = szlaKonyvelesElott(rossz);
    ASSERT_TRUE(elott.ok());
    // The execution step returns its message in the result instead of showing it. kesz false with
    // an error icon means nothing was booked.
    const KonyvelesEredmeny hiba = szlaKonyvelesVegrehajt(elott.value().doc, false);
    EXPECT_FALSE(hiba.kesz);
    ASSERT_TRUE(hiba.uzenet.has_value());
    EXPECT_EQ(hiba.uzenet->fajta, MsgIcon::Error);
    EXPECT_EQ(hiba.uzenet->szoveg,
              "Számviteli bizonylaton csak ATK áfa kódos termék szerepeltethető.");
    EXPECT_FALSE(booked(rossz));
    // An ordinary invoice is booked without a message.
    const KonyvelesEredmeny jo =
        szlaKonyvelesVegrehajt(szlaKonyvelesElott(rendes).value().doc, false);
    EXPECT_TRUE(jo.kesz);
    EXPECT_FALSE(jo.uzenet.has_value());
    EXPECT_TRUE(booked(rendes));
    // The sink stayed empty through both steps, so neither the checks nor the execution shows a
    // message by itself.
    EXPECT_TRUE(sink.shown.isEmpty());
}

// Vouchers refuse a line of another VAT code and payment type 3, each with its own message and
// without booking. A voucher of ATK lines only books through both szlaKonyvel and bizKonyvel.
TEST_F(Konyveles, VoucherRules) {
    TestMsgSink sink;
    sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod) VALUES ('ATK', 'Díj', 7);");
    const int rossz = piszkozat("D", 1, {{"ATK", 1, 100}, {"B2", 1, 100}});
    EXPECT_FALSE(szlaKonyvel(rossz, false));
    EXPECT_EQ(sink.lastText(), "Számviteli bizonylaton csak ATK áfa kódos termék szerepeltethető.");
    const int kartya = piszkozat("D", 1, {{"ATK", 1, 100}});
    sqlExec("UPDATE szla SET fiztip = 3 WHERE szla=?", {kartya});
    EXPECT_FALSE(szlaKonyvel(kartya, false));
    EXPECT_EQ(sink.lastText(),
              "Számviteli bizonylat csak KP, vagy Utalásos fizetési mód lehetséges.");
    EXPECT_FALSE(booked(kartya));
    const int jo = piszkozat("D", 1, {{"ATK", 1, 100}});
    EXPECT_TRUE(szlaKonyvel(jo, false));
    EXPECT_TRUE(booked(jo));
    // The main window's voucher view books it the same way.
    const int jo2 = piszkozat("D", 1, {{"ATK", 1, 100}});
    EXPECT_TRUE(bizKonyvel(jo2, 8));
}

// Booking the modifying J document first uploads its unreported original. While eredetiHibas is
// set, the upload of any S document fails, so the first attempt stops at the original.
TEST_F(Konyveles, ReportingOrderWithAStandInReporter) {
    TestMsgSink sink;
    QStringList feltoltve;
    bool eredetiHibas = true;
    // Every document is treated as one that needs the online report.
    out_.onPirelKell = [](int) { return true; };
    out_.onPirelSzlaFeltoltes = [&](int szla) -> Result<Feltoltes> {
        feltoltve << QString::number(szla);
        // Every upload attempt is logged in call order, and only S documents fail, and only while
        // eredetiHibas holds.
        if (eredetiHibas && queryText("SELECT szlatip FROM szla WHERE szla = ?", {szla}) == "S")
            return Failure("nincs kapcsolat");
        sqlExec("UPDATE szla SET nav1 = 'OK' WHERE szla = ?", {szla});
        return Feltoltes{};
    };
    const int s = piszkozat("S", 1, {{"A1", 1, 1000}});
    spKonyveles(s); // booked earlier, never reported
    // j is a J copy of s, whose original was booked but never uploaded.
    const int j = szlaMasol(s, "J", -1);
    // The modified invoice fails: nothing is booked, it is marked for retry.
    EXPECT_FALSE(szlaKonyvel(j, false));
    EXPECT_TRUE(sink.lastText().startsWith(
        "Az eredeti számla (" + queryText("SELECT szlastr FROM szla WHERE szla=?", {s}) + ")"))
        << sink.lastText().toStdString();
    EXPECT_TRUE(sink.lastText().contains("Oka: nincs kapcsolat\r\nEzért ez a bizonylat nincs "
                                         "könyvelve."))
        << sink.lastText().toStdString();
    // Only the original was tried: its failure stopped j before j's own upload.
    EXPECT_EQ(feltoltve, QStringList{k(s)});
    EXPECT_FALSE(booked(j));
    // kellpirel 'I' with kesz 'N' keeps the original marked and unfinished, so the next booking of
    // j retries it.
    EXPECT_EQ(queryText("SELECT CONCAT(kellpirel, kesz) FROM szla WHERE szla=?", {s}), "IN");
    // Once it gets through, it goes first, then the modifying one.
    eredetiHibas = false;
    feltoltve.clear();
    EXPECT_TRUE(szlaKonyvel(j, false));
    // The order is part of the rule: the original's key comes first, then the modifying
    // document's, giving {s, j}.
    EXPECT_EQ(feltoltve, (QStringList{k(s), k(j)}));
    EXPECT_TRUE(booked(j));
}

// When the document's own upload fails, the document stays booked. The call returns false, the
// message gives its number and the reason, and kesz stays N.
TEST_F(Konyveles, OwnUploadFailureLeavesItBookedAndMarked) {
    TestMsgSink sink;
    out_.onPirelSzlaFeltoltes = [](int) -> Result<Feltoltes> { return Failure("elutasítva"); };
    const int s = piszkozat("S", 1, {{"A1", 1, 1000}});
    EXPECT_FALSE(szlaKonyvel(s, true));
    EXPECT_TRUE(sink.lastText().startsWith(
        "A bizonylat könyvelve, száma: " + queryText("SELECT szlastr FROM szla WHERE szla=?", {s}) +
        ".\r\nA NAV-nak nem sikerült beküldeni. Oka: "
        "elutasítva\r\nA beküldendők között marad"))
        << sink.lastText().toStdString();
    EXPECT_TRUE(booked(s));
    EXPECT_EQ(queryText("SELECT kesz FROM szla WHERE szla=?", {s}), "N");
}

// With Pdfszla on, booking E saves exactly one PDF. A repeat booking fails the already-booked
// check before any save, so the count stays 1. With OrszagHU off, B books as well.
TEST_F(Konyveles, ReportableKindNeedingNoReportIsStillBooked) {
    TestMsgSink sink;
    int pdf = 0;
    out_.onSzlaPdfMent = [&pdf](int) {
        ++pdf;
        return true;
    };
    Beall.Pdfszla = true;
    const int e = piszkozat("E", 1, {{"A1", 1, 1000}});
    EXPECT_TRUE(szlaKonyvel(e, false));
    EXPECT_TRUE(booked(e));
    EXPECT_EQ(pdf, 1);
    // A failed check stores no PDF.
    EXPECT_FALSE(szlaKonyvel(e, false));
    EXPECT_EQ(pdf, 1);
    // An issuer outside Hungary books every kind.
    Beall.OrszagHU = false;
    const int b = piszkozat("B", 1, {{"A1", 1, 1000}});
    EXPECT_TRUE(szlaKonyvel(b, false));
    EXPECT_TRUE(booked(b));
}

TEST_F(Konyveles, PreSendCheckDefaultAsksTheAdvanceLinks) {
    TestMsgSink sink;
    // An advance invoice of customer 1 and a final invoice deducting it.
    const int e = piszkozat("E", 1, {{"EL", 1, 5000}});
    spKonyveles(e);
    const int s = piszkozat("S", 1, {{"A1", 10, 1000}, {"EL", -1, 5000}});
    // The advance choice opens; the user cancels it.
    QStringList ablakok;
    ModalLepesek lepesek;
    // Records the window title and presses the cancel button, the path that aborts the link.
    const auto megsem = [&](QDialog& d) {
        ablakok << d.windowTitle();
        QTest::mouseClick(d.findChild<QPushButton*>("btMegsem"), Qt::LeftButton);
    };
    // Queues this handler for the next frm_ElolegKeres dialog that PirelEllenoriz opens.
    lepesek.add(QStringLiteral("frm_ElolegKeres"), megsem);
    lepesek.start();
    const Result<void> megszakadt = documentOutput().PirelEllenoriz(s);
    EXPECT_FALSE(megszakadt.ok());
    EXPECT_EQ(megszakadt.error(),
              "Az előlegszámla hozzárendelése megszakadt, a bizonylat nem küldhető be.");
    EXPECT_EQ(ablakok, QStringList{"Eredeti előlegszámla kiválasztás"});
    lepesek.add(QStringLiteral("frm_ElolegKeres"), megsem);
    EXPECT_FALSE(bizKonyvel(s, 2));
    EXPECT_FALSE(booked(s));
    // kesz confirms that the queued dialog did appear, so the booking attempt ran the check before
    // refusing.
    EXPECT_TRUE(lepesek.kesz());
    // Chosen: the one advance invoice of the customer.
    lepesek.add(QStringLiteral("frm_ElolegKeres"), [](QDialog& d) {
        // The grid offers only the customer's single advance invoice.
        EXPECT_EQ(shownRows(d), 1);
        QTest::mouseClick(d.findChild<QPushButton*>("btRendben"), Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    EXPECT_TRUE(documentOutput().PirelEllenoriz(s).ok());
    EXPECT_TRUE(lepesek.kesz());
    EXPECT_EQ(queryInt("SELECT elolegszla FROM szla_sor1 WHERE szla=? AND sor=2", {s}), e);
    // Linked lines leave the view: no further window.
    EXPECT_TRUE(documentOutput().PirelEllenoriz(s).ok());
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
}

// bizKonyvelOsszes returns how many it booked. a books, b fails the scripted pre-send check, and c
// is never reached, so the count is 1 and b's error is the last message.
TEST_F(Konyveles, BookAllStopsAtTheFirstFailedCheck) {
    TestMsgSink sink;
    const int a = piszkozat("S", 1, {{"A1", 1, 1}});
    const int b = piszkozat("S", 1, {{"A1", 1, 1}});
    const int c = piszkozat("S", 1, {{"A1", 1, 1}});
    out_.onPirelEllenoriz = [b](int szla) -> Result<void> {
        if (szla == b)
            return Failure("Hiányzó adat");
        return {};
    };
    EXPECT_EQ(bizKonyvelOsszes({a, b, c}), 1);
    EXPECT_EQ(sink.lastText(), "Hiányzó adat");
    EXPECT_TRUE(booked(a));
    EXPECT_FALSE(booked(b));
    EXPECT_FALSE(booked(c));
}

// szlaModositva turns true once a J copy of s exists. A further modification of the booked s asks
// first, and No returns -1.
TEST_F(Konyveles, ModificationWarning) {
    TestMsgSink sink;
    const int s = piszkozat("S", 1, {{"A1", 1, 1}});
    EXPECT_FALSE(szlaModositva(s));
    szlaMasol(s, "J", -1);
    EXPECT_TRUE(szlaModositva(s));
    // A second modification of the booked invoice is asked first; "Nem"
    // makes none.
    spKonyveles(s);
    sink.answers = {IdNo};
    EXPECT_EQ(szlaJovairas(s), -1);
    EXPECT_EQ(sink.lastCaption(), "Módosítás figyelmeztetés");
    EXPECT_EQ(sink.lastText(), "Erről a számláról már készült módosítás. Folytatod?");
    // Still exactly one document names s as its original, so the refused modification made none.
    EXPECT_EQ(
        docdata::firstInt(QStringLiteral("SELECT COUNT(*) FROM szla WHERE eredeti = ?"), {s}, -1),
        1);
}

TEST_F(Konyveles, Lookups) {
    EXPECT_EQ(afakodKulcs(3), Decimal(5));
    EXPECT_EQ(szlaTipNev("W"), "Sztornó számla");
    EXPECT_EQ(ugyfelNev(3), "Beta GmbH");
    // Gives customer 2 the code 77 so the code lookup has a hit, while 78 matches nothing and
    // yields -1.
    sqlExec("UPDATE ugyfel SET ugyfelkod = 77 WHERE ugyfel = 2");
    EXPECT_EQ(ugyfelKeresKod(77), 2);
    EXPECT_EQ(ugyfelKeresKod(78), -1);
    EXPECT_FALSE(headerreads::bookedNow(4242));
    sqlExec("UPDATE cikkszam SET netto2 = 900 WHERE cikkszam = 'A1'");
    sqlExec("UPDATE ugyfel SET arkat = 2 WHERE ugyfel = 1");
    // Customer 1, moved to price category 2, gets netto2 (900). Customer 2 is unchanged and gets
    // 1000.
    EXPECT_EQ(ugyfelCikkAr(1, "A1"), Decimal(900));
    EXPECT_EQ(ugyfelCikkAr(2, "A1"), Decimal(1000));
    TSzla t;
    EXPECT_TRUE(szlaAdatBetolt(piszkozat("S", 3, {}), t).ok());
    EXPECT_EQ(t.szlatip, "S");
    EXPECT_EQ(t.szla_orsz, "DE");
    EXPECT_TRUE(t.afas);
    TSzla ures;
    // A missing key still returns ok and leaves the struct's szla at 0.
    EXPECT_TRUE(szlaAdatBetolt(4242, ures).ok());
    EXPECT_EQ(ures.szla, 0);
    TFiztip f;
    QString nev;
    fiztipBetolt(2, f, nev);
    EXPECT_EQ(nev, "Átutalás");
    EXPECT_EQ(f.Fizhat, 8);
    EXPECT_FALSE(f.Fizetve);
    Beall.PdfPath = "/tmp/pdf";
    const int p = piszkozat("P", 1, {});
    // The name joins PdfPath, the series prefix, the type, the current year and a six-digit
    // number. The first P document of the year gets 000001.
    EXPECT_EQ(headerreads::pdfNameNow(p, false),
              "/tmp/pdf/SA-P-" + QString::number(QDate::currentDate().year()) + "-000001.pdf");
}
