// Reporting one invoice and the checks around it.
#include "tests/support/OnlineInvoiceFixture.h"

#include "documents/BizParancs.h"
#include "documents/DocumentOutput.h"
#include "documents/Konyvel.h"
#include "documents/Kozos.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "interfaces/Pirel.h"
#include "interfaces/PirelFeltolt.h"
#include "interfaces/PirelParancs.h"
#include "interfaces/PirelStatusz.h"
#include "interfaces/UgyfelAdoszamLekerdez.h"
#include "main_window/Szolgaltatasok.h"
#include "master_data/UgyfelAlap.h"
#include "master_data/data/Ugyfel.h"
#include "tests/support/MainwinFakeServices.h"
#include "tests/support/NavDouble.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QSqlQuery>
#include <QTimer>

using namespace navseged;

namespace {

std::string toStdText(const QString& s) {
    return s.toStdString();
}

} // namespace

// Each test starts from the demo database. Before the services are registered, SetUp passes nav to
// alapadatok. The NavDouble stands in for the online service: tests set its outcomes and faults
// and read back the transactions and exchanges it received. TestMsgSink collects the texts shown
// to the user and supplies answers to prompts.
class OnlineFeltoltTest : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        alapadatok(nav);
        szolgaltatasokRegisztral();
    }
    void TearDown() override {
        // Sets the global document output back to null before the base teardown, so the next test
        // does not get whatever this test left installed.
        setDocumentOutput(nullptr);
        DemoDbTest::TearDown();
    }
    QString columnOf(int szla, const char* column) { return invoiceColumn(szla, column); }
    // Counts the exchange log rows of one invoice with one tipus. The fallback is -1 rather than
    // 0, so a query that gives no value cannot pass as an empty log. After one upload, the tests
    // expect a single row with tipus -1.
    int logRows(int szla, int tipus) {
        return sqlInt(
            QStringLiteral("SELECT COUNT(*) FROM szla_pirel WHERE szla = ? AND tipus = ?"),
            {szla, tipus}, -1);
    }
    // A booked invoice that was not reported.
    int KonyveltNemJelentett() {
        // Makes a one-line "S" draft and books it with spKonyveles without reporting it. A failed
        // booking only records a failed expectation; the id is returned either way.
        const int k = piszkozat("S", 1, {{"A4-80", 2, 1890, 0}});
        EXPECT_TRUE(spKonyveles(k));
        return k;
    }

    // Each test reconfigures this double through setOutcome and setFault. A fault stays in place
    // until it is set back to Fault::None.
    NavDouble nav;
    TestMsgSink sink;
};

// The main road: the pre-send check passes, booking reports the invoice,
// the poll follows it until the service has finished with it.
TEST_F(OnlineFeltoltTest, BookingReportsAndThePollReachesDone) {
    // With this outcome the double answers PROCESSING to the first status query and DONE to the
    // next one, as the two poll ticks below show.
    nav.setOutcome(NavDouble::Outcome::Done, 1);
    const int k = piszkozat("S", 1, {{"A4-80", 2, 1890, 0}, {"TOLL-KEK", 10, 120, 0}});
    const Result<void> check = documentOutput().PirelEllenoriz(k);
    EXPECT_TRUE(check.ok()) << toStdText(check.error());
    // Passing false books and reports in one call. If it fails, every text the sink collected is
    // joined into the failure message.
    ASSERT_TRUE(szlaKonyvel(k, false)) << toStdText(sink.texts().join(" | "));
    EXPECT_EQ(columnOf(k, "konyvelve"), "I");
    EXPECT_EQ(columnOf(k, "nav1"), "OK");
    // Exactly one upload reached the double. The document stores that transaction's id in trid,
    // and the number it sent matches szlastr.
    ASSERT_EQ(nav.transactions().size(), 1);
    EXPECT_EQ(columnOf(k, "trid"), nav.transactions().first().id);
    EXPECT_EQ(toStdText(nav.transactions().first().schemaErrors), "");
    EXPECT_EQ(nav.transactions().first().invoiceNumber, columnOf(k, "szlastr"));
    // A successful upload leaves exactly one tipus -1 log row and a non-empty pirelido.
    EXPECT_EQ(logRows(k, -1), 1);
    EXPECT_NE(columnOf(k, "pirelido"), "");

    // One waiting report: each tick of the poll asks its status.
    statusPollTick();
    EXPECT_EQ(columnOf(k, "nav2"), "PROCESSING");
    statusPollTick();
    EXPECT_EQ(columnOf(k, "nav2"), "DONE");
    // None waits any more: a tick sends and asks nothing.
    const int asked = nav.exchanges().size();
    statusPollTick();
    EXPECT_EQ(nav.exchanges().size(), asked);
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM vw_pirelstatusz", -1), 0);
    // Across upload and polling, manageInvoice was called only once; the status ticks never
    // resend.
    EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 1);
}

// A document that modifies an unreported one reports that one first.
TEST_F(OnlineFeltoltTest, ModifiedDocumentIsReportedFirst) {
    const int s = KonyveltNemJelentett();
    const int w = szlaMasol(s, "W", -1);
    ASSERT_GT(w, 0);
    // Booking w produces two uploads in order: first s, the still unreported invoice w was copied
    // from, as CREATE, then w itself as STORNO. Both documents end with nav1 OK.
    ASSERT_TRUE(szlaKonyvel(w, false)) << toStdText(sink.texts().join(" | "));
    const auto tr = nav.transactions();
    ASSERT_EQ(tr.size(), 2);
    EXPECT_EQ(tr[0].invoiceNumber, columnOf(s, "szlastr"));
    EXPECT_EQ(toStdText(tr[0].operation), "CREATE");
    EXPECT_EQ(tr[1].invoiceNumber, columnOf(w, "szlastr"));
    EXPECT_EQ(toStdText(tr[1].operation), "STORNO");
    EXPECT_EQ(toStdText(tr[1].schemaErrors), "");
    EXPECT_EQ(columnOf(s, "nav1"), "OK");
    EXPECT_EQ(columnOf(w, "nav1"), "OK");
}

// The service takes the upload but its answer is lost: the invoice is not
// sent again, the document takes the service's transaction and ends DONE.
TEST_F(OnlineFeltoltTest, LostAnswerIsRecoveredWithoutSendingAgain) {
    // The double takes this manageInvoice upload but cuts the connection before answering. The
    // single recorded transaction at the end shows the service did get it.
    nav.setFault(NavDouble::Fault::CutConnection, 0, 400, {}, "manageInvoice", 1);
    const int k = piszkozat("S", 1, {{"A4-80", 2, 1890, 0}});
    // Booking reports failure and shows the connection message. The booking itself is kept:
    // konyvelve stays I, while nav1 records that the outcome is unknown.
    EXPECT_FALSE(szlaKonyvel(k, false));
    EXPECT_TRUE(sink.lastText().contains("NAV Online szerver nem")) << toStdText(sink.lastText());
    EXPECT_EQ(columnOf(k, "konyvelve"), "I");
    EXPECT_EQ(columnOf(k, "nav1"), kPirelBizonytalan);
    ASSERT_EQ(nav.transactions().size(), 1);

    // The user repeats the report.
    feltoltParancs(k);
    // The repeated command asks the service instead of uploading again. It adopts the transaction
    // the double already holds, so trid matches it, and it follows that transaction to DONE.
    EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 1);
    EXPECT_EQ(nav.transactions().size(), 1);
    EXPECT_EQ(columnOf(k, "nav1"), "OK");
    EXPECT_EQ(columnOf(k, "trid"), nav.transactions().first().id);
    EXPECT_EQ(columnOf(k, "nav2"), "DONE");
}

TEST_F(OnlineFeltoltTest, LostAnswerOfAnUploadTheServiceNeverGotIsSent) {
    const int k = KonyveltNemJelentett();
    // Puts the invoice into the "sending started, no answer" state directly. The double holds no
    // transaction for it, so the upload goes out once and ends OK.
    sqlExec(QStringLiteral("UPDATE szla SET nav1 = 'KULDES', pirelido = NOW() WHERE szla = ?"),
            {k});
    const Result<Feltoltes> sent = pirelSzlaFeltolt(clientSettings(), k);
    EXPECT_TRUE(sent.ok()) << toStdText(sent.error());
    EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 1);
    EXPECT_EQ(columnOf(k, "nav1"), "OK");
}

TEST_F(OnlineFeltoltTest, LostAnswerAndAServiceThatCannotTellSendsNothing) {
    const int k = KonyveltNemJelentett();
    sqlExec(QStringLiteral("UPDATE szla SET nav1 = 'KULDES', pirelido = NOW() WHERE szla = ?"),
            {k});
    // With the transaction list answering only with an HTML 503 page, there is no way to learn
    // whether the invoice arrived. So manageInvoice is never called, an error text is returned,
    // and nav1 becomes kPirelBizonytalan.
    nav.setFault(NavDouble::Fault::Html503, 0, 503, {}, "queryTransactionList");
    const Result<Feltoltes> sent = pirelSzlaFeltolt(clientSettings(), k);
    EXPECT_FALSE(sent.ok());
    EXPECT_FALSE(sent.error().isEmpty());
    EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 0);
    EXPECT_EQ(columnOf(k, "nav1"), kPirelBizonytalan);
}

// Each way an upload can fail, and what the document keeps.
TEST_F(OnlineFeltoltTest, UploadFailures) {
    // arrange sets the fault for one case. msgContains must appear in the returned error. nav1 is
    // the column value expected afterwards.
    struct Case {
        const char* what;
        std::function<void(NavDouble&)> arrange;
        const char* msgContains;
        const char* nav1;
    };
    // Token failures leave nav1 empty because no upload started. Refusals answered with 400 give
    // ERROR. A 500 answer or an unreadable page give kPirelBizonytalan. In every case trid stays
    // empty.
    const Case cases[] = {
        {"token refused",
         [](NavDouble& n) {
             n.setFault(NavDouble::Fault::ErrorCode, 0, 401, "INVALID_SECURITY_USER",
                        "tokenExchange");
         },
         "Hiba a token lekérés közben:", ""},
        {"token exchange without answer",
         [](NavDouble& n) {
             n.setFault(NavDouble::Fault::CutConnection, 0, 400, {}, "tokenExchange");
         },
         "Hiba a token lekérés közben:", ""},
        {"upload refused",
         [](NavDouble& n) {
             n.setFault(NavDouble::Fault::ErrorCode, 0, 400, "INVALID_REQUEST", "manageInvoice");
         },
         "INVALID_REQUEST", "ERROR"},
        {"expired token",
         [](NavDouble& n) {
             n.setFault(NavDouble::Fault::ErrorCode, 0, 400, "INVALID_EXCHANGE_TOKEN",
                        "manageInvoice");
         },
         "INVALID_EXCHANGE_TOKEN", "ERROR"},
        {"service failed while taking it",
         [](NavDouble& n) {
             n.setFault(NavDouble::Fault::ErrorCode, 0, 500, "OPERATION_FAILED", "manageInvoice");
         },
         "OPERATION_FAILED", kPirelBizonytalan},
        {"an error page instead of an answer",
         [](NavDouble& n) { n.setFault(NavDouble::Fault::Html503, 0, 503, {}, "manageInvoice"); },
         "nem értelmezhető", kPirelBizonytalan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case uses a freshly booked invoice so that no earlier case's columns carry over.
        const int k = KonyveltNemJelentett();
        c.arrange(nav);
        const Result<Feltoltes> sent = pirelSzlaFeltolt(clientSettings(), k);
        EXPECT_FALSE(sent.ok());
        EXPECT_TRUE(sent.error().contains(QString::fromUtf8(c.msgContains)))
            << toStdText(sent.error());
        EXPECT_EQ(toStdText(columnOf(k, "nav1")), c.nav1);
        EXPECT_EQ(columnOf(k, "trid"), "");
        // Clears the fault so the next case's booking and upload meet a working double.
        nav.setFault(NavDouble::Fault::None);
    }
}

TEST_F(OnlineFeltoltTest, KindsNeverReportedAndAFailedCheckSendNothing) {
    for (const char* tip : {"A", "P"}) {
        SCOPED_TRACE(tip);
        const int k = piszkozat(tip, 1, {{"A4-80", 1, 1890, 0}});
        // For "A" and "P" documents the upload is refused with an empty error text, and nothing is
        // sent.
        const Result<Feltoltes> sent = pirelSzlaFeltolt(clientSettings(), k);
        EXPECT_FALSE(sent.ok());
        EXPECT_EQ(sent.error(), "");
    }
    // A booked document is final: the faulty address was there at booking.
    const int k = piszkozat("S", 1, {{"A4-80", 2, 1890, 0}});
    // The city is blanked before booking. spKonyveles still books the invoice, so the failing
    // check appears only at upload.
    sqlExec(QStringLiteral("UPDATE szla SET szla_varos = '' WHERE szla = ?"), {k});
    EXPECT_TRUE(spKonyveles(k));
    // The caller that shows the checks gets each message; the failure then
    // has nothing more to say.
    QStringList checks;
    const Result<Feltoltes> shown =
        pirelSzlaFeltolt(clientSettings(), k, [&](const QString& m) { checks << m; });
    EXPECT_FALSE(shown.ok());
    EXPECT_EQ(shown.error(), "");
    EXPECT_EQ(checks, QStringList{"Nem megfelelő település a címben"});
    // Without one, the failure holds them.
    const Result<Feltoltes> silent = pirelSzlaFeltolt(clientSettings(), k);
    EXPECT_FALSE(silent.ok());
    EXPECT_EQ(silent.error(), "Nem megfelelő település a címben");
    // In neither call does anything reach the user, the double or the exchange log.
    EXPECT_TRUE(sink.shown.isEmpty()) << toStdText(sink.texts().join(" | "));
    EXPECT_TRUE(nav.exchanges().isEmpty());
    EXPECT_EQ(logRows(k, -1), 0);
}

TEST_F(OnlineFeltoltTest, ServerModeAsksTheReportingScript) {
    // Server mode points at the double's port. pirelBeallitasAkt reads these settings, so they
    // must be set before it is called.
    Beall.Pirelserver = true;
    Beall.Pirelserver_lnk = QStringLiteral("http://127.0.0.1:%1").arg(nav.port());
    Beall.Pirelserver_id = QStringLiteral("ceg 1&2");
    const int s = KonyveltNemJelentett();
    const int w = szlaMasol(s, "W", -1);
    spKonyveles(w);
    // spKonyveles's result is not checked here; the test relies only on the request the upload
    // makes.
    const Result<Feltoltes> sent = pirelSzlaFeltolt(pirelBeallitasAkt(), w);
    ASSERT_TRUE(sent.ok()) << toStdText(sent.error());
    const QString path = QString::fromUtf8(nav.exchanges().last().request);
    // The id is percent-encoded into the query: the space becomes %20 and the ampersand %26. The
    // path runs from manageinvoice.php with szla, id and timestamp and ends in sleep=99.
    EXPECT_TRUE(path.startsWith(QStringLiteral("/manageinvoice.php?szla=%1&id=ceg%201%262&"
                                               "timestamp=")
                                    .arg(w)))
        << toStdText(path);
    EXPECT_TRUE(path.endsWith("&sleep=99")) << toStdText(path);
    EXPECT_EQ(columnOf(w, "nav1"), ""); // the reporting service keeps the columns

    // An error page of the script is no report.
    Beall.Pirelserver_lnk += QStringLiteral("/nincs");
    const Result<Feltoltes> refused = pirelSzlaFeltolt(pirelBeallitasAkt(), s);
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.error().isEmpty());
    // The status query is skipped unless forced.
    EXPECT_TRUE(pirelStatuszLekerdez(pirelBeallitasAkt(), s, "X", false).ok());
}

TEST_F(OnlineFeltoltTest, PreSendCheckCodes) {
    struct Case {
        const char* what;
        const char* sql;
        int code;
    };
    const Case cases[] = {
        {"sound", "UPDATE szla SET megjegyzes = '' WHERE szla = %1", -1},
        {"buyer city missing", "UPDATE szla SET szla_varos = '' WHERE szla = %1", 3},
        {"buyer tax number cut", "UPDATE szla SET adoszam = '2345678' WHERE szla = %1", 1},
        {"issuer tax number missing", "UPDATE szla SET tadoszam = '' WHERE szla = %1", 15},
        {"foreign currency without rate",
         "UPDATE szla SET vat = 'EUR', vatszorzo = 0 WHERE szla = %1", 7},
        {"no lines", "DELETE FROM szla_sor1 WHERE szla = %1", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages a fresh one-line draft with admin SQL, then runs the pre-send check on
        // it. Code -1 marks the case that must pass.
        const int k = piszkozat("S", 1, {{"A4-80", 1, 1890, 0}});
        testdb::adminExec(QString::fromUtf8(c.sql).arg(k));
        const Result<void> check = documentOutput().PirelEllenoriz(k);
        if (c.code < 0) {
            EXPECT_TRUE(check.ok()) << toStdText(check.error());
        } else {
            EXPECT_FALSE(check.ok());
            // The text of the code's row (each code has a text of its own).
            EXPECT_EQ(
                check.error(),
                sqlStr(QStringLiteral("SELECT pirelhiba_nev FROM pirelhiba WHERE pirelhiba = ?"),
                       {c.code}, "?"));
        }
    }
}

TEST_F(OnlineFeltoltTest, ReportCommandRules) {
    // Unlike the main road, this outcome takes no second argument. The first status command below
    // already reaches DONE.
    nav.setOutcome(NavDouble::Outcome::Done);
    const int k = KonyveltNemJelentett();
    feltoltParancs(k);
    EXPECT_EQ(columnOf(k, "nav1"), "OK");
    // Accepted, not processed yet: a repeat is asked first; No sends nothing.
    feltoltParancs(k);
    EXPECT_EQ(sink.lastText(), "A számla egyszer már küldve lett. Megpróbálod újraküldeni?");
    EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 1);
    statuszParancs(k);
    EXPECT_EQ(columnOf(k, "nav2"), "DONE");
    feltoltParancs(k);
    EXPECT_EQ(sink.lastText(), "A számla már fel lett töltve, be lett fogadva.");
    statuszParancs(k);
    EXPECT_EQ(sink.lastText(), "Ez a számla már fel lett dolgozva.");

    const int draft = piszkozat("S", 1, {{"A4-80", 1, 1890, 0}});
    statuszParancs(draft);
    EXPECT_EQ(sink.lastText(), "Ez a számla még nincs feltöltve.");
    // Yes to the prompt makes the upload command book the draft first, then report it.
    sink.answers = {IdYes};
    feltoltParancs(draft);
    EXPECT_EQ(columnOf(draft, "konyvelve"), "I");
    EXPECT_EQ(columnOf(draft, "nav1"), "OK");

    Beall.Rendszergazda = false;
    // Once Rendszergazda is false, the upload is refused before any exchange. The two
    // manageInvoice calls are k's first upload and the draft's.
    feltoltParancs(k);
    EXPECT_EQ(sink.lastText(), "Nincs jogosultság a művelethez.");
    EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 2);
}

TEST_F(OnlineFeltoltTest, TaxNumberCommandTakesTheRegisteredAddress) {
    NavDouble::Taxpayer tp;
    tp.name = "ALFA IRODATECHNIKA KORLÁTOLT FELELŐSSÉGŰ TÁRSASÁG";
    NavDouble::Address hq;
    hq.postalCode = "1052";
    hq.city = "BUDAPEST";
    hq.streetName = "VÁCI";
    hq.publicPlaceCategory = "UTCA";
    hq.number = "10";
    tp.addresses = {hq};
    nav.addTaxpayer("23456787", tp);
    // For customer 1 the registered address is written with normalised case: BUDAPEST becomes
    // Budapest, VÁCI becomes Váci, UTCA becomes utca. The command returns true.
    ASSERT_TRUE(adoszamParancs(1));
    EXPECT_EQ(sink.lastText(), "Adószám rendben.");
    const auto col = [](const char* c) {
        return sqlStr(QStringLiteral("SELECT %1 FROM ugyfel WHERE ugyfel = 1").arg(c), "?");
    };
    EXPECT_EQ(col("szla_irsz"), "1052");
    EXPECT_EQ(col("szla_varos"), "Budapest");
    EXPECT_EQ(col("szla_cim"), "Váci");
    EXPECT_EQ(col("szla_kozterulet"), "utca");
    EXPECT_EQ(col("ugyfel_nev"), "Alfa Irodatechnika Kft."); // the name is not written
    // The check date is stored and must equal the server's date, not the client's.
    EXPECT_EQ(testdb::queryDate("SELECT adoszamellenorizve FROM ugyfel WHERE ugyfel = 1"),
              serverDate());

    // A group member (ninth digit 5) is confirmed, its address kept.
    sqlExec("UPDATE ugyfel SET adoszam = '23456787-5-41', szla_irsz = '9999' WHERE ugyfel = 1");
    // The command returns false yet shows the success text. The postal code 9999 written just
    // before shows the address was not replaced.
    EXPECT_FALSE(adoszamParancs(1));
    EXPECT_EQ(sink.lastText(), "Adószám rendben.");
    EXPECT_EQ(col("szla_irsz"), "9999");

    // An unknown number changes nothing.
    sqlExec("UPDATE ugyfel SET adoszam = '11111111-2-41' WHERE ugyfel = 1");
    // A number the double does not know gives the error text and leaves every address column as it
    // was.
    EXPECT_FALSE(adoszamParancs(1));
    EXPECT_TRUE(sink.lastText().startsWith("Hibás adószám, vagy hiba a lekérdezés közben."));
    EXPECT_EQ(col("szla_irsz"), "9999");
}

// A slow service does not freeze the program: its timers run meanwhile, and
// the status poll waits for its next tick instead of starting a second
// exchange.
TEST_F(OnlineFeltoltTest, TheProgramKeepsRunningDuringAnExchange) {
    nav.setOutcome(NavDouble::Outcome::Done, 100);
    const int k = KonyveltNemJelentett();
    const Result<Feltoltes> sent = pirelSzlaFeltolt(clientSettings(), k);
    ASSERT_TRUE(sent.ok()) << toStdText(sent.error());
    // Exchanges are counted after the upload, so the final check measures only what the token
    // request and the timer caused.
    const qsizetype before = nav.exchanges().size();
    nav.setFault(NavDouble::Fault::Late, 800, 400, {}, "tokenExchange", 1);
    bool ran = false;
    bool busy = false;
    // The timer fires while pirelTokenKer is still waiting on the delayed tokenExchange. It
    // records that an exchange is in progress and tries one status poll. That poll must add no
    // exchange of its own.
    QTimer::singleShot(100, [&] {
        ran = true;
        busy = pirelKuldFolyamatban();
        pirelStatuszEgy();
    });
    EXPECT_TRUE(pirelTokenKer(clientSettings(), -1).ok());
    EXPECT_TRUE(ran);
    EXPECT_TRUE(busy);
    // The busy flag is cleared once the exchange returns.
    EXPECT_FALSE(pirelKuldFolyamatban());
    EXPECT_EQ(nav.exchanges().size(), before + 1); // the token exchange only
}

// A new domestic customer is prefilled from the taxpayer query; a service
// that does not answer leaves the data to type, with the warning.
TEST_F(OnlineFeltoltTest, NewCustomerTakesTheTaxpayerData) {
    NavDouble::Taxpayer tp;
    tp.name = "PÉLDA BETÉTI TÁRSASÁG";
    NavDouble::Address hq;
    hq.postalCode = "6720";
    hq.city = "SZEGED";
    hq.streetName = "KÁRÁSZ";
    hq.publicPlaceCategory = "UTCA";
    hq.number = "9";
    tp.addresses = {hq};
    nav.addTaxpayer("24680132", tp);
    // The customer forms ask the main window's services for the query.
    MainwinFakeServices services;
    services.taxpayerQuery = ugyfelAdoszamLekerdez;
    masterdata::Ugyfel m;
    // The registered name is shortened to "Példa Bt", and the address parts are written in
    // normalised case.
    ASSERT_TRUE(ugyfelAlapBeallit(m, 0, "24680132-1-06", "HU"));
    EXPECT_EQ(m.ugyfel_nev, "Példa Bt");
    EXPECT_EQ(m.szla_irsz, "6720");
    EXPECT_EQ(m.szla_varos, "Szeged");
    EXPECT_EQ(m.szla_kozterulet, "utca");

    nav.setFault(NavDouble::Fault::CutConnection, 0, 400, {}, "queryTaxpayer");
    masterdata::Ugyfel n;
    sink.shown.clear();
    // With the query cut off, the call still succeeds and shows exactly one warning. The tax
    // number is kept and the address stays empty for the user to fill in.
    ASSERT_TRUE(ugyfelAlapBeallit(n, 0, "24680132-1-06", "HU"));
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.lastText().startsWith("NAV Online szerver nem válaszol"))
        << toStdText(sink.lastText());
    EXPECT_EQ(n.adoszam, "24680132-1-06");
    EXPECT_EQ(n.szla_irsz, "");
}
