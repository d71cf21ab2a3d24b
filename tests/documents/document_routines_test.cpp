// The server's document routines: headers, lines, totals, booking,
// copying, cancelling, and numbers and keys under several workstations.

#include "documents/BizParancs.h"
#include "documents/Kozos.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/Connection.h"
#include "tests/support/DocumentTestSetup.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/TestDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>
#include <set>

using namespace doctest;
using editorteszt::ModalLepesek;
using editorteszt::pressKeyOnFocus;

class Eljarasok : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        alapadatok();
    }
};

TEST_F(Eljarasok, NewHeaderCarriesCustomerSellerAndItsOwnKey) {
    // The seller's tax number and city are set to values unlike customer 1's, so the header's
    // tvaros and tadoszam columns show they come from tulajdonos and not from the customer.
    sqlExec(QStringLiteral("UPDATE tulajdonos SET adoszam = '11111111-2-42', varos = 'Győr';"));
    // A header made on another connection between the read of the maximum
    // and the call must not be taken for ours.
    const int k1 = szlaLetrehoz(QStringLiteral("S"), 1, false);
    // Keys come out consecutive, k1 then k1 + 1, and each call returns the header it made itself.
    const int k2 = szlaLetrehoz(QStringLiteral("S"), 3, false);
    ASSERT_GT(k1, 0);
    EXPECT_EQ(k2, k1 + 1);
    // Joined in order: customer name, city and tax number, seller city and tax number, booked
    // flag, user, payment kind and currency; a new header is unbooked, so konyvelve is N.
    EXPECT_EQ(
        queryText(QStringLiteral(
                      "SELECT "
                      "CONCAT(ugyfel_nev,'|',szla_varos,'|',adoszam,'|',tvaros,'|',tadoszam,'|',"
                      "konyvelve,'|',felhasznalo,'|',fiztip_nev,'|',vat) FROM szla WHERE szla=?"),
                  {k1}),
        QStringLiteral("Alfa Kft|Budapest|12345678-2-41|Győr|11111111-2-42|N|teszt|"
                       "Átutalás|HUF"));
    // Transfer: due in 8 days, not paid.
    EXPECT_EQ(
        queryInt(QStringLiteral("SELECT DATEDIFF(dat_fizhat, dat_kiadva) FROM szla WHERE szla=?"),
                 {k1}),
        8);
    EXPECT_EQ(queryText(QStringLiteral("SELECT fizetve FROM szla WHERE szla=?"), {k1}), "N");
    // Reverse charge makes the document not VAT-liable.
    const int fa = szlaLetrehoz(QStringLiteral("S"), 1, true);
    EXPECT_EQ(queryText(QStringLiteral("SELECT CONCAT(fa, afas) FROM szla WHERE szla=?"), {fa}),
              "IN");
}

TEST_F(Eljarasok, NumbersComeAtBookingForInvoicesAndAtCreationForOffers) {
    const int s = piszkozat(QStringLiteral("S"), 1, {{"A1", 1, 1000}});
    const int p = piszkozat(QStringLiteral("P"), 1, {{"A1", 1, 1000}});
    const int p2 = piszkozat(QStringLiteral("P"), 1, {{"A1", 1, 1000}});
    const QString ev = QString::number(QDate::currentDate().year());
    EXPECT_EQ(headerreads::numberNow(s), QString());
    // Offers are numbered from 1 in their own series, with the current year and six-digit padding.
    EXPECT_EQ(headerreads::numberNow(p), "SA-P-" + ev + "/000001");
    EXPECT_EQ(headerreads::numberNow(p2), "SA-P-" + ev + "/000002");
    EXPECT_TRUE(spKonyveles(s));
    // The invoice series is separate from the offers': the first booked S gets 000001 although two
    // offers were numbered before it.
    EXPECT_EQ(headerreads::numberNow(s), "SA-S-" + ev + "/000001");
    // The PDF name is the number with the slash replaced by a dash.
    EXPECT_EQ(headerreads::pdfNameNow(s, true), "SA-S-" + ev + "-000001");
    // A second booking call changes nothing and says so.
    EXPECT_FALSE(spKonyveles(s));
    // Booked lines sit in szla_sor; a repeated booking that copied the draft lines again would
    // make this count 2.
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla_sor WHERE szla=?", {s}), 1);
}

TEST_F(Eljarasok, LinesAndTotalsFromTheProcedures) {
    const int k = szlaLetrehoz(QStringLiteral("S"), 1, false);
    // Name with a quote and a backslash arrives unchanged.
    EXPECT_EQ(szlaSorHozza(k, 1, "A1", "O'Neil \\ alma", "N", 2, 1000, 0, "m"), 1);
    // Each call returns the new line's number, 1, 2 and 3 in the order of adding.
    EXPECT_EQ(szlaSorHozza(k, 3, "B2", "", "N", 3, 200, 0, ""), 2);
    // A fractional quantity goes in as a parsed Decimal; with code 0 the line takes its item's
    // rate, 27 % as the totals show.
    EXPECT_EQ(szlaSorHozza(k, 0, "A1", "", "N", *Decimal::parse("0.5"), 100, 0, ""), 3);
    EXPECT_EQ(queryText("SELECT cikkszam_nev FROM szla_sor1 WHERE szla=? AND sor=1", {k}),
              "O'Neil \\ alma");
    // Empty name: the item's; code 0: the item's code and rate.
    EXPECT_EQ(queryText("SELECT CONCAT(cikkszam_nev,'|',afakod,'|',afakulcs) FROM szla_sor1 WHERE "
                        "szla=? AND sor=2",
                        {k}),
              "Könyv|3|5.00");
    // Per unit: afa = price * rate / 100. Header totals are the sums of the
    // line amounts: net = qty * price, VAT of the line's net, each in whole
    // forints (0.5 * 100 at 27 %: 50 + 13.5 -> 14 = 64).
    EXPECT_EQ(testdb::queryDecimal("SELECT afa FROM szla_sor1 WHERE szla=? AND sor=2", {k}),
              Decimal(10));
    EXPECT_EQ(testdb::queryDecimal("SELECT netto FROM szla WHERE szla=?", {k}),
              Decimal(2000 + 600 + 50));
    EXPECT_EQ(testdb::queryDecimal("SELECT brutto FROM szla WHERE szla=?", {k}),
              Decimal(2540 + 630 + 64));
    EXPECT_EQ(testdb::queryDecimal("SELECT afaft FROM szla WHERE szla=?", {k}),
              Decimal(540 + 30 + 14));
}

TEST_F(Eljarasok, DeleteAndSwapKeepNumbersAndSerialNumbersTogether) {
    // Prices 1 to 4 make each line's place visible in the egysar column after a delete or a swap.
    const int k = piszkozat("S", 1, {{"A1", 1, 1}, {"B2", 1, 2}, {"A1", 1, 3}, {"B2", 1, 4}});
    sqlExec(
        "INSERT INTO szla_sor_gyszam (szla, sor, gyszam) VALUES (?,2,'G2'),(?,3,'G3'),(?,4,'G4')",
        {k, k, k});
    docdata::DocumentStore().deleteLine(k, 2);
    EXPECT_EQ(
        queryText(
            "SELECT GROUP_CONCAT(CONCAT(sor,':',egysar) ORDER BY sor) FROM szla_sor1 WHERE szla=?",
            {k}),
        "1:1.000000,2:3.000000,3:4.000000");
    EXPECT_EQ(queryText("SELECT GROUP_CONCAT(CONCAT(sor,':',gyszam) ORDER BY sor) FROM "
                        "szla_sor_gyszam WHERE szla=?",
                        {k}),
              "2:G3,3:G4");
    docdata::DocumentStore().swapLines(k, 2, 3);
    EXPECT_EQ(
        queryText(
            "SELECT GROUP_CONCAT(CONCAT(sor,':',egysar) ORDER BY sor) FROM szla_sor1 WHERE szla=?",
            {k}),
        "1:1.000000,2:4.000000,3:3.000000");
    EXPECT_EQ(queryText("SELECT GROUP_CONCAT(CONCAT(sor,':',gyszam) ORDER BY sor) FROM "
                        "szla_sor_gyszam WHERE szla=?",
                        {k}),
              "2:G4,3:G3");
    // A missing line changes nothing.
    docdata::DocumentStore().deleteLine(k, 9);
    docdata::DocumentStore().swapLines(k, 1, 9);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla_sor1 WHERE szla=?", {k}), 3);
}

TEST_F(Eljarasok, CopyAndCancel) {
    const int s = piszkozat("S", 1, {{"A1", 2, 1000}, {"B2", 1, 200}});
    ASSERT_TRUE(spKonyveles(s));
    // A print count and a nav1 status are set on the original so the copy can be seen to start
    // without them.
    sqlExec("UPDATE szla SET nyomtatva = 3, nav1 = 'OK' WHERE szla = ?", {s});
    const int copy = szlaMasol(s, "S", 1);
    ASSERT_GT(copy, s);
    // The copy starts unbooked (N), unprinted (0), with empty nav1, eredeti 0 and no number
    // string.
    EXPECT_EQ(queryText(QStringLiteral(
                            "SELECT CONCAT(konyvelve,nyomtatva,'|',nav1,'|',eredeti,'|',szlastr) "
                            "FROM szla WHERE szla=?"),
                        {copy}),
              "N0||0|");
    // The quantities come from the booked invoice into the draft line table szla_sor1, in line
    // order.
    EXPECT_EQ(queryText(QStringLiteral(
                            "SELECT GROUP_CONCAT(db ORDER BY sor) FROM szla_sor1 WHERE szla=?"),
                        {copy}),
              "2.000,1.000");

    TestMsgSink sink;
    // The cancelling document opens in the editor; the user closes it.
    QStringList opened;
    // Steps are registered by the dialog's object name and started before the call, since the
    // cancel opens the editor as a dialog and returns only after it is closed.
    ModalLepesek lepesek;
    lepesek.add(QStringLiteral("frm_Mozgas"), [&opened](QDialog& d) {
        opened << d.objectName();
        pressKeyOnFocus(Qt::Key_Escape);
    });
    lepesek.start();
    // A successful cancel returns the cancelling document's key; a refusal returns -1, as the next
    // test shows.
    const int w = szlaSztornoz(s);
    ASSERT_GT(w, 0);
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
    EXPECT_EQ(opened, QStringList{"frm_Mozgas"});
    // The original is marked cancelled, and also booked, fulfilled and paid: storno, konyvelve,
    // teljesult and fizetve are all I.
    EXPECT_EQ(
        queryText(QStringLiteral(
                      "SELECT CONCAT(storno,konyvelve,teljesult,fizetve) FROM szla WHERE szla=?"),
                  {s}),
        "IIII");
    // The cancelling document is of kind W, booked and paid, and eredeti holds the original's key.
    EXPECT_EQ(
        queryText(
            QStringLiteral(
                "SELECT CONCAT(szlatip,konyvelve,fizetve,'|',eredeti) FROM szla WHERE szla=?"),
            {w}),
        "WII|" + QString::number(s));
    EXPECT_EQ(queryText(QStringLiteral("SELECT eredetistr FROM szla WHERE szla=?"), {w}),
              headerreads::numberNow(s));
    // Its booked lines carry the original quantities negated, 2 and 1 becoming -2 and -1, and its
    // gross total is the original's with the sign turned.
    EXPECT_EQ(
        queryText(QStringLiteral("SELECT GROUP_CONCAT(db ORDER BY sor) FROM szla_sor WHERE szla=?"),
                  {w}),
        "-2.000,-1.000");
    const std::optional<Decimal> cancelled =
        testdb::queryDecimal(QStringLiteral("SELECT brutto FROM szla WHERE szla=?"), {s});
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_EQ(testdb::queryDecimal(QStringLiteral("SELECT brutto FROM szla WHERE szla=?"), {w}),
              -*cancelled);
    // No message was shown anywhere along the way.
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
}

TEST_F(Eljarasok, CancelChecksInOrder) {
    TestMsgSink sink;
    // A refused cancel opens no window.
    ModalLepesek lepesek;
    // Started with no step, so the refusals below run without one; a step is added only for the
    // last, successful cancel.
    lepesek.start();
    const int draft = piszkozat("S", 1, {{"A1", 1, 1}});
    const int p = piszkozat("P", 1, {{"A1", 1, 1}});
    // Booked without the booking: the administrator's fixture.
    testdb::adminExec("UPDATE szla SET konyvelve='I' WHERE szla=?", {p});
    // Booked yesterday (issued on its booking day).
    const int regi = piszkozat("S", 1, {{"A1", 1, 1}});
    // SET timestamp moves this session's NOW() back one day so the booking falls on yesterday;
    // DEFAULT restores the clock.
    sqlExec("SET timestamp = UNIX_TIMESTAMP(NOW() - INTERVAL 1 DAY)");
    spKonyveles(regi);
    sqlExec("SET timestamp = DEFAULT");
    const int modositott = piszkozat("S", 1, {{"A1", 1, 1}});
    spKonyveles(modositott);
    // A J copy of the booked invoice is what the modification check below refuses.
    szlaMasol(modositott, "J", -1);
    const int kesz = piszkozat("S", 1, {{"A1", 1, 1}});
    spKonyveles(kesz);
    // Cancelled the one way the database allows: with its cancelling document.
    ASSERT_GT(queryInt("CALL sp_szlasztorno(?, 'teszt')", {kesz}), 0);

    struct Eset {
        int szla;
        bool rendszergazda;
        const char* uzenet;
    };
    // Each case breaks one rule and expects that rule's message; only the yesterday case runs
    // without the administrator flag, so only it is refused for its date.
    const Eset esetek[] = {
        {kesz, true, "A bizonylat már sztornózva lett!"},
        {regi, false, "Csak aznapi bizonylat sztornózható."},
        {draft, true, "A bizonylat még nem lett lezárva, nem sztornózható!"},
        {p, true, "Csak eredeti számla sztornózható!"},
        {modositott, true, "Ebből a számlából már módosítás készült, nem sztornózható."},
    };
    // The same-day rule stays on for the whole loop; the last block shows it does not stop an
    // administrator.
    Beall.Sztornocsakma = true;
    for (const Eset& e : esetek) {
        Beall.Rendszergazda = e.rendszergazda;
        // Comparing the header count before and after shows a refusal creates no cancelling
        // header.
        const int elotte = queryInt("SELECT COUNT(*) FROM szla");
        EXPECT_EQ(szlaSztornoz(e.szla), -1);
        EXPECT_EQ(sink.lastText(), QString::fromUtf8(e.uzenet));
        EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla"), elotte);
    }
    // An administrator may cancel yesterday's invoice: only then does the
    // editor open, with the cancelling document, and the user closes it.
    Beall.Rendszergazda = true;
    lepesek.add(QStringLiteral("frm_Mozgas"), [](QDialog&) { pressKeyOnFocus(Qt::Key_Escape); });
    EXPECT_GT(szlaSztornoz(regi), 0);
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
    EXPECT_TRUE(lepesek.kesz());
}

TEST_F(Eljarasok, FailureInTheMiddleOfCancellingLeavesNothing) {
    const int s = piszkozat("S", 1, {{"A1", 2, 1000}, {"B2", 1, 200}});
    ASSERT_TRUE(spKonyveles(s));
    // The copy's second line fails: by then the invoice is marked and the
    // cancelling header and first line exist inside the transaction.
    testdb::adminExec(
        QStringLiteral("CREATE TRIGGER hiba_teszt BEFORE INSERT ON szla_sor1 FOR EACH ROW "
                       "BEGIN IF NEW.db < 0 AND NEW.sor = 2 THEN SIGNAL SQLSTATE '45000' SET "
                       "MESSAGE_TEXT = 'tesztelt hiba'; END IF; END"));
    // Header count, number of cancelled headers and highest key, compared after the failed cancel.
    const QString elotte =
        queryText("SELECT CONCAT(COUNT(*), '|', SUM(storno='I'), '|', MAX(szla)) FROM szla");
    TestMsgSink sink;
    ModalLepesek lepesek;
    lepesek.start();
    // The trigger's error makes the cancel return -1, and its text reaches the message sink.
    EXPECT_EQ(szlaSztornoz(s), -1);
    EXPECT_TRUE(sink.lastText().contains("tesztelt hiba"));
    EXPECT_EQ(queryText("SELECT CONCAT(COUNT(*), '|', SUM(storno='I'), '|', MAX(szla)) FROM szla"),
              elotte);
    // The negated first line written before the failure is gone, as is the cancelling header, and
    // the invoice is not marked cancelled, paid or fulfilled.
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla_sor1"), 0);
    EXPECT_EQ(queryText("SELECT CONCAT(storno, fizetve, teljesult) FROM szla WHERE szla=?", {s}),
              "NNN");
    // Without the fault the same cancellation goes through, and its editor
    // opens; the user closes it.
    testdb::adminExec(QStringLiteral("DROP TRIGGER hiba_teszt"));
    lepesek.add(QStringLiteral("frm_Mozgas"), [](QDialog&) { pressKeyOnFocus(Qt::Key_Escape); });
    EXPECT_GT(szlaSztornoz(s), 0);
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
    EXPECT_TRUE(lepesek.kesz());
}

TEST_F(Eljarasok, OtherKindsAreCancelledWithTheirLines) {
    TestMsgSink sink;
    const int p = piszkozat("P", 1, {{"A1", 1, 1}});
    // The offer becomes cancelled and booked, and its one line ends up in szla_sor with none left
    // in szla_sor1.
    EXPECT_TRUE(bizSztornoz(p, false));
    EXPECT_EQ(queryText("SELECT CONCAT(storno, konyvelve) FROM szla WHERE szla=?", {p}), "II");
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla_sor WHERE szla=?", {p}), 1);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla_sor1 WHERE szla=?", {p}), 0);
    // A second cancel of the same offer is refused with the already-cancelled message.
    EXPECT_FALSE(bizSztornoz(p, false));
    EXPECT_EQ(sink.lastText(), "A bizonylat már sztornózva lett!");
    const int s = piszkozat("S", 1, {{"A1", 1, 1}});
    // An S invoice is refused here even with the second argument true, and the refusal's text is
    // shown.
    EXPECT_FALSE(bizSztornoz(s, true));
    EXPECT_EQ(sink.lastText(),
              "Csak 'N' kódos bizonylat sztornózható. Számla sztornózáshoz válassza ki a számlát.");
}

TEST_F(Eljarasok, CurrencyMultiplierMustBePositive) {
    const int k = piszkozat("S", 1, {{"A1", 1, 1000}});
    // A multiplier of 0 is rejected by the procedure with an SQL error.
    EXPECT_THROW(sqlExec("CALL sp_setvat(?, 'EUR', 0)", {k}), SqlError);
    sqlExec("CALL sp_setvat(?, 'EUR', 400)", {k});
    // With 400, afaft is the line's 270 of VAT (1000 at 27 %) times the multiplier: 108000.
    EXPECT_EQ(testdb::queryDecimal("SELECT afaft FROM szla WHERE szla=?", {k}), Decimal(270 * 400));
}

TEST_F(Eljarasok, DeliveryNoteNumbersAreSharedAndNeverReused) {
    docdata::DocumentStore store;
    // The first delivery note asked for a number gets 1.
    const int first = piszkozat("N", 1, {});
    EXPECT_EQ(store.deliveryNumber(first), 1);
    // Every header's szallev is reset to 0, so the first note's 1 is gone and k's 41 below is the
    // highest.
    sqlExec("UPDATE szla SET szallev = 0");
    const int k = piszkozat("N", 1, {});
    sqlExec("UPDATE szla SET szallev = 41 WHERE szla=?", {k});
    const int next = piszkozat("N", 1, {});
    const int last = piszkozat("N", 1, {});
    // The next number follows the highest szallev stored on any header: 41 on k gives 42, then 43,
    // not 2 as a count from the first note would.
    EXPECT_EQ(store.deliveryNumber(next), 42);
    EXPECT_EQ(store.deliveryNumber(last), 43);
    // A document keeps the number it was given.
    EXPECT_EQ(store.deliveryNumber(next), 42);
}

// Four workstations create and book 50 invoices each at the same time.
TEST_F(Eljarasok, FourWorkstationsGetUniqueGaplessNumbers) {
    // 4 workstations x 50 invoices x 3 lines: 200 headers and 600 booked lines are expected below.
    constexpr int kGepek = 4;
    constexpr int kSzamlak = 50;
    constexpr int kSorok = 3;
    const QStringList errors =
        numbering::parhuzamosan(params, kGepek, [](int g, QSqlDatabase& db, QStringList& hibak) {
            for (int i = 0; i < kSzamlak; ++i) {
                // A header for customer 1 of kind S with the workstation's name as user; a key of
                // 0 or less is an error.
                const int k =
                    numbering::hivas(db, QStringLiteral("CALL sp_szlafej(1,'S','N','N',?,1)"),
                                     {QStringLiteral("gep%1").arg(g)}, hibak);
                if (k <= 0) {
                    hibak << QStringLiteral("nincs fej");
                    return;
                }
                // The lines one by one, as the editor adds them.
                docdata::DocumentStore store(db);
                for (int s = 0; s < kSorok; ++s) {
                    docdata::DocumentLine l;
                    l.item = QStringLiteral("A1");
                    l.quantity = s + 1;
                    l.unitPrice = 100;
                    l.vatCode = 1;
                    try {
                        // appendLines returns the new line's number, which must be 1, 2, 3 in turn
                        // even while other workstations add lines at the same time.
                        if (store.appendLines(k, {l}) != s + 1) {
                            hibak << QStringLiteral("sor %1 nem a helyén: %2").arg(s + 1).arg(k);
                            return;
                        }
                    } catch (const SqlError& e) {
                        // An SQL error is recorded with its server number and message, and this
                        // workstation stops.
                        hibak << QString::number(e.number()) + QStringLiteral(" ") + e.message();
                        return;
                    }
                }
                if (numbering::hivas(db, QStringLiteral("CALL sp_konyveles(?)"), {k}, hibak) != 1) {
                    hibak << QStringLiteral("nincs könyvelve: %1").arg(k);
                    return;
                }
            }
        });
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    const int n = kGepek * kSzamlak;
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla WHERE konyvelve='I'"), n);
    // 200 distinct numbers running from 1 to 200 mean no number was given twice or skipped.
    EXPECT_EQ(queryInt("SELECT COUNT(DISTINCT szlaszam) FROM szla"), n);
    EXPECT_EQ(queryInt("SELECT MIN(szlaszam) FROM szla"), 1);
    EXPECT_EQ(queryInt("SELECT MAX(szlaszam) FROM szla"), n);
    EXPECT_EQ(queryInt("SELECT COUNT(DISTINCT szlastr) FROM szla"), n);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla_sor"), n * kSorok);
    // Booking moved every line out of the draft table.
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla_sor1"), 0);
    // Every document's lines are its own, numbered 1..3.
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM (SELECT szla FROM szla_sor GROUP BY szla HAVING "
                       "COUNT(*) = 3 AND MIN(sor) = 1 AND MAX(sor) = 3 AND SUM(db) = 6) x"),
              n);
    // Each invoice has 1 + 2 + 3 = 6 units at 100 under code 1, so its gross is 600 x 1.27 = 762.
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla WHERE ABS(brutto - 600 * 1.27) > 0.001"), 0);
}

// Two workstations book the same draft at once: it is booked once.
TEST_F(Eljarasok, BookingTheSameDocumentTwiceBooksItOnce) {
    const int k = piszkozat("S", 1, {{"A1", 1, 1000}, {"B2", 2, 200}});
    // Atomic because the four bodies run at the same time and each adds to it.
    std::atomic<int> konyvelt{0};
    numbering::parhuzamosan(params, 4, [k, &konyvelt](int, QSqlDatabase& db, QStringList&) {
        // A refused second booking is no error here: it books nothing.
        QStringList elutasitva;
        // A successful booking returns 1; a refused one returns 0 or less, counted as 0.
        konyvelt += std::max(
            0, numbering::hivas(db, QStringLiteral("CALL sp_konyveles(?)"), {k}, elutasitva));
    });
    EXPECT_EQ(konyvelt.load(), 1);
    // The two lines were moved once, not once per caller.
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla_sor WHERE szla=?", {k}), 2);
    // The S series counter moved by one only: the refused bookings used up no number.
    EXPECT_EQ(queryInt("SELECT utolso FROM szlasorszam WHERE szlatip='S' AND szlabetu='SA'"), 1);
}

// On the demo company the numbers continue after the documents already there.
class EljarasokDemo : public DemoDbTest {};

TEST_F(EljarasokDemo, NumbersContinueTheSeries) {
    alapBeallitasok();
    const QString ev = QString::number(QDate::currentDate().year());
    // The last number of this year's SA invoice series, 0 when the year has no row yet.
    const int elozo = sqlInt("SELECT utolso FROM szlasorszam WHERE szlatip='S' AND szlabetu='SA' "
                             "AND ev=" +
                                 ev,
                             0);
    const int s = piszkozat("S", 1, {{"A4-80", 1, 1000}});
    ASSERT_TRUE(spKonyveles(s));
    EXPECT_EQ(queryInt("SELECT szlaszam FROM szla WHERE szla=?", {s}), elozo + 1);
    // The number text pads the new number to six digits.
    EXPECT_EQ(headerreads::numberNow(s),
              "SA-S-" + ev + "/" + QString::number(elozo + 1).rightJustified(6, '0'));
}
